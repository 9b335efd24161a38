// Case twins and long host names through the commands and archivers of a real session: every
// command sees each entry once under its own DOS name and acts on it once; nothing is lost.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "support/session_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;
using Contents = std::multiset<std::string>;

// The contents of the files directly in `folder`, but for the batch file, listings and archives.
Contents ContentsIn(const fs::path& folder) {
  Contents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!entry.is_regular_file() || name == "MAIN.BAT" || name == "LIST.TXT" || name.ends_with(".ZIP")) continue;
    contents.insert(ReadFile(entry.path()));
  }
  return contents;
}

struct Case {
  const char* name;
  std::string batch;
  Contents root, out;  // what the folder and its OUT folder hold afterwards
};

const Contents kAll = {"lower", "tex", "txt", "upper"};

// In each case the twins' order in the folder decides which keeps the name: the results do not.
const Case kCases[] = {
    {"del of the name deletes one twin, a second del nothing more",
     "@echo off\r\ndel savegame.001\r\ncommand /c del savegame.001\r\n",
     {},
     {}},
    {"del *.001 deletes both twins", "@echo off\r\ndel *.001\r\n", {"tex", "txt"}, {}},
    {"del of an alias deletes that file only",
     "@echo off\r\ndel longfi~1.*\r\ndel longfi~2.*\r\n",
     {"lower", "upper"},
     {}},
    {"copy *.*", "@echo off\r\ncopy *.* out>nul\r\n", kAll, kAll},
    {"move *.001", "@echo off\r\nmove *.001 out>nul\r\n", {"tex", "txt"}, {"lower", "upper"}},
    {"ren *.001 *.sav, then back in another program",
     "@echo off\r\nren *.001 *.sav\r\ncommand /c ren *.sav *.002\r\n",
     kAll,
     {}},
    {"for over twins and aliases", "@echo off\r\nfor %%f in (*.001 longfi~?.*) do copy %%f out>nul\r\n", kAll, kAll},
    {"pkzip and pkunzip", "@echo off\r\npkzip t.zip *.001 *.t*>nul\r\npkunzip t.zip out>nul\r\n", kAll, kAll},
    {"pkunzip -o over the twins themselves",
     "@echo off\r\npkzip t.zip *.*>nul\r\npkunzip -o t.zip>nul\r\npkunzip -o t.zip out>nul\r\n", kAll, kAll},
};

class AliasNames : public ::testing::Test {
 protected:
  AliasNames() {
    WriteFile(temp.path() / "SAVEGAME.001", "upper");
    WriteFile(temp.path() / "savegame.001", "lower");
    WriteFile(temp.path() / "longfilename.tex", "tex");
    WriteFile(temp.path() / "longfilename.txt", "txt");
    fs::create_directories(temp.path() / "OUT");
  }
  static test_support::RunResult Run(const fs::path& folder, const std::string& batch) {
    WriteFile(folder / "MAIN.BAT", batch);
    return test_support::RunHostdos({"run", "--headless", "--mount", "C=" + folder.string(), "--", "MAIN.BAT"});
  }
  TempDir temp;
};

TEST_F(AliasNames, DirListsEachEntryOnceUnderItsOwnName) {
  test_support::RunResult run = Run(temp.path(), "@echo off\r\ndir /b > LIST.TXT\r\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::istringstream lines(ReadFile(temp.path() / "LIST.TXT"));
  std::multiset<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    names.insert(line);
  }
  Contents longNames;
  for (const std::string& name : names)
    if (name.starts_with("LONGFI~")) longNames.insert(name.substr(0, 8));
  EXPECT_EQ(longNames, (Contents{"LONGFI~1", "LONGFI~2"}));
  for (const char* name : {"SAVEGAME.001", "SAVEGA~1.001", "OUT", "MAIN.BAT"}) EXPECT_EQ(names.count(name), 1u) << name;
  EXPECT_EQ(names.size(), std::set<std::string>(names.begin(), names.end()).size())
      << ReadFile(temp.path() / "LIST.TXT");
}

TEST_F(AliasNames, CommandsAndArchiversActOnEachEntryOnce) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    fs::copy(temp.path(), folder.path(), fs::copy_options::recursive);
    test_support::RunResult run = Run(folder.path(), c.batch);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Contents root = ContentsIn(folder.path());
    if (c.root.empty() && c.out.empty()) {
      // One of the twins is gone, the other and the long names are there.
      EXPECT_EQ(root.size(), 3u) << run.out;
      EXPECT_EQ(root.count("upper") + root.count("lower"), 1u) << run.out;
    } else {
      EXPECT_EQ(root, c.root) << run.out;
    }
    EXPECT_EQ(ContentsIn(folder.path() / "OUT"), c.out) << run.out;
  }
}

}  // namespace
}  // namespace shell_test
