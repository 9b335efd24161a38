// The commands that act on many files look each one up in the folder they resolved once, from the
// listing they read: their system calls per file do not grow with the depth of the folder. Counted
// in real runs (strace -c -f) of the same command on the same files at two depths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "support/session_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

constexpr int kFiles = 300;
const fs::path kStrace = "/usr/bin/strace";

// The DOS folder `depth` levels down (D1\D2\...), "" at the top; made with SRC (the files and an
// archive of them) and DEST below it.
std::string MakeTree(const fs::path& drive, int depth) {
  std::string dos;
  fs::path folder = drive;
  for (int level = 1; level <= depth; ++level) {
    folder /= "D" + std::to_string(level);
    dos += "D" + std::to_string(level) + "\\";
  }
  fs::create_directories(folder / "SRC");
  fs::create_directories(folder / "DEST");
  for (int i = 0; i < kFiles; ++i) WriteFile(folder / "SRC" / ("F" + std::to_string(1000 + i) + ".DAT"), "data");
  return dos;
}

// The system calls of the whole session running `command`, as strace -c -f counts them.
long CallsOf(const fs::path& drive, const std::string& command, const fs::path& summary) {
  std::vector<std::string> args{
      "-f",   "-c",         "-o",      summary.string(),      (test_support::BinDir() / "hostdos").string(),
      "run",  "--headless", "--mount", "C=" + drive.string(), "--cd",
      "C:\\", "--"};
  std::regex word(R"(\S+)");
  for (auto it = std::sregex_iterator(command.begin(), command.end(), word); it != std::sregex_iterator(); ++it)
    args.push_back(it->str());
  // The leak checker of a sanitizer build cannot work under a tracer.
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = std::string(given && *given ? std::string(given) + ":" : "") + "detect_leaks=0";
  test_support::RunResult run = test_support::RunProgram(kStrace, args, {"ASAN_OPTIONS=" + options});
  EXPECT_EQ(run.status, 0) << command << "\n" << run.out << run.err;
  std::smatch total;
  std::string text = ReadFile(summary);
  static const std::regex line(R"((\d+)(\s+\d+)?\s+total)");
  if (!std::regex_search(text, total, line)) {
    ADD_FAILURE() << "no total in the strace summary:\n" << text;
    return 0;
  }
  return std::stol(total[1]);
}

TEST(FileCommandCallsTest, CallsPerFileDoNotGrowWithTheFolderDepth) {
  if (!fs::exists(kStrace)) GTEST_SKIP() << "no strace here";
  struct Case {
    const char* name;
    const char* command;  // $ is the folder of SRC and DEST
    bool archive;
  };
  const Case cases[] = {
      {"del", "del $src\\*.dat", false},
      {"ren", "ren $src\\*.dat *.bak", false},
      {"move", "move $src\\*.dat $dest", false},
      {"copy", "copy $src\\*.dat $dest", false},
      {"copy /y", "copy /y $src\\*.dat $dest", false},
      {"pkunzip", "pkunzip $m.zip $dest\\", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long calls[2] = {0, 0};
    const int depths[2] = {1, 7};
    for (int i = 0; i < 2; ++i) {
      TempDir drive;
      TempDir outside;
      std::string folder = MakeTree(drive.path(), depths[i]);
      std::string command = std::regex_replace(c.command, std::regex(R"(\$)"), folder);
      if (c.archive) {
        test_support::RunResult zip =
            test_support::RunHostdos({"run", "--headless", "--mount", "C=" + drive.path().string(), "--", "pkzip",
                                      "C:\\" + folder + "M.ZIP", "C:\\" + folder + "SRC\\*.DAT"});
        ASSERT_EQ(zip.status, 0) << zip.out << zip.err;
      }
      calls[i] = CallsOf(drive.path(), command, outside / "calls.txt");
    }
    // Six more levels cost the walks down to the folders, once for the command: less than a call per
    // file (a walk for each file would cost a dozen).
    EXPECT_LT(calls[1] - calls[0], kFiles) << "at depth 1: " << calls[0] << ", at depth 7: " << calls[1];
  }
}

}  // namespace
}  // namespace shell_test
