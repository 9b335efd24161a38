// PKUNZIP.EXE run for real in a session: the launcher's command lines, overwriting, exclusions and
// what the exit code tells.
#include <fstream>

#include "archiver_fixture.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class PkunzipTest : public ArchiverTest {};

struct LauncherLine {
  const char* tail;
  const char* currentDir;  // made current before the run
  const char* archive;     // host path below D:
  Members members;
  std::vector<std::pair<const char*, const char*>> before;  // host files present before
  std::vector<std::pair<const char*, const char*>> after;   // host files and their data afterwards
  std::vector<const char*> absent;
};

TEST_F(PkunzipTest, LauncherCommandLinesExtractWhereTheCallersLookForTheFiles) {
  const LauncherLine lines[] = {
      // Game data into the CD-ROM version directory: the archive named without ".zip".
      {"d:\\hh\\gamedats\\game3 d:\\hh\\hhcd\\",
       "D:\\",
       "hh/gamedats/game3.zip",
       {{"GAME.DAT", "third"}},
       {{"hh/hhcd/h&h.exe", "x"}},
       {{"hh/hhcd/GAME.DAT", "third"}},
       {}},
      // -o: an older general.mix of another case is overwritten in place, no second file appears.
      {"-o d:\\x\\general.zip d:\\hh\\mix\\",
       "D:\\",
       "x/general.zip",
       {{"GENERAL.MIX", "new mix"}},
       {{"hh/mix/general.mix", "old mix"}},
       {{"hh/mix/general.mix", "new mix"}},
       {"hh/mix/GENERAL.MIX"}},
      // -x*.txt: the movie archive without its text files.
      {"-x*.txt d:\\hh\\hhcd\\hhmovies.zip d:\\hh\\hhcd\\",
       "D:\\",
       "hh/hhcd/hhmovies.zip",
       {{"INTRO.VQA", "movie"}, {"README.TXT", "text"}, {"Notes.txt", "more"}},
       {},
       {{"hh/hhcd/INTRO.VQA", "movie"}},
       {"hh/hhcd/README.TXT", "hh/hhcd/Notes.txt"}},
      // An empty second argument: into the current directory.
      {"game3 ",
       "D:\\HH\\GAMEDATS",
       "hh/gamedats/game3.zip",
       {{"GAME.DAT", "3"}},
       {},
       {{"hh/gamedats/GAME.DAT", "3"}},
       {}},
      // A target without the trailing backslash.
      {"d:\\coll\\coll3\\hhmaps d:\\hh\\hhcd",
       "D:\\",
       "coll/coll3/hhmaps.zip",
       {{"SCM01EA.INI", "map 1"}, {"SCM01EA.BIN", "map 1 bin"}},
       {{"hh/hhcd/h&h.exe", "x"}},
       {{"hh/hhcd/SCM01EA.INI", "map 1"}, {"hh/hhcd/SCM01EA.BIN", "map 1 bin"}},
       {}},
  };
  for (const LauncherLine& line : lines) {
    SCOPED_TRACE(line.tail);
    fs::remove_all(D());
    fs::create_directories(D("hh/hhcd"));
    fs::create_directories(D("hh/mix"));
    fs::create_directories(D(line.archive).parent_path());
    MakeZip(D(line.archive), line.members);
    for (const auto& [file, data] : line.before) WriteFile(D(file), data);
    Cd(line.currentDir);
    EXPECT_EQ(Pkunzip(line.tail), 0) << output();
    for (const auto& [file, data] : line.after) EXPECT_EQ(ReadFile(D(file)), data) << file;
    for (const char* file : line.absent) EXPECT_FALSE(fs::exists(D(file))) << file;
    EXPECT_TRUE(fs::exists(D(line.archive))) << "the archive stays";
    Cd("D:\\");
  }
}

TEST_F(PkunzipTest, WithoutOverwriteAnExistingFileIsKeptAndTheRestExtracted) {
  MakeZip(D("save.zip"), {{"SAVEGAME.001", "archived"}, {"SAVEGAME.002", "second"}});
  WriteFile(D("savegame.001"), "loose and newer");
  EXPECT_EQ(Pkunzip("save.zip"), 1) << "a warning: not everything was extracted";
  EXPECT_EQ(ReadFile(D("savegame.001")), "loose and newer");
  EXPECT_EQ(ReadFile(D("SAVEGAME.002")), "second");
  EXPECT_NE(output().find("SAVEGAME.001"), std::string::npos) << output();
  EXPECT_EQ(Entries(D()), (std::vector<std::string>{"SAVEGAME.002", "save.zip", "savegame.001"}));
}

TEST_F(PkunzipTest, OverwriteSkipsFilesDosWouldNotLetItReplace) {
  MakeZip(D("a.zip"), {{"LOCKED.DAT", "new"}, {"SUB", "file over a directory"}, {"FREE.DAT", "new"}});
  WriteFile(D("locked.dat"), "old");
  fs::permissions(D("locked.dat"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::create_directory(D("sub"));
  WriteFile(D("free.dat"), "old");
  EXPECT_EQ(Pkunzip("-o a.zip"), 1) << output();
  EXPECT_EQ(ReadFile(D("locked.dat")), "old");
  EXPECT_TRUE(fs::is_directory(D("sub")));
  EXPECT_EQ(ReadFile(D("free.dat")), "new");
}

TEST_F(PkunzipTest, StoredPathsAreDroppedUnlessAskedToKeepThem) {
  MakeZip(D("tree.zip"), {{"MAPS/", ""}, {"MAPS/SCM01EA.INI", "map"}, {"TOP.TXT", "top"}});
  fs::create_directories(D("flat"));
  EXPECT_EQ(Pkunzip("tree.zip flat\\"), 0) << output();
  EXPECT_EQ(FilesBelow(D("flat")), (std::vector<std::string>{"SCM01EA.INI", "TOP.TXT"}));
  EXPECT_EQ(Pkunzip("-d tree.zip d:\\kept\\"), 0) << output() << "the target is made when missing";
  EXPECT_EQ(FilesBelow(D("kept")), (std::vector<std::string>{"MAPS/SCM01EA.INI", "TOP.TXT"}));
}

TEST_F(PkunzipTest, MemberPatternsAfterTheTargetSelectMembersByDosRules) {
  MakeZip(D("m.zip"), {{"SCG01EA.INI", "1"}, {"SCB01EA.INI", "2"}, {"SCG01EA", "3"}, {"OTHER.INI", "4"}});
  fs::create_directories(D("out"));
  EXPECT_EQ(Pkunzip("m.zip out scg*.* scb*"), 0) << output();
  EXPECT_EQ(FilesBelow(D("out")), (std::vector<std::string>{"SCG01EA", "SCG01EA.INI"}))
      << "scb* matches only names without an extension";
}

TEST_F(PkunzipTest, NamesThatAreNotDosNamesAreCutAsDosCutsThem) {
  MakeZip(D("long.zip"), {{"savegame.0001", "a"}, {"my long name.text", "b"}, {"lower.dat", "c"}});
  EXPECT_EQ(Pkunzip("long.zip out\\"), 0) << output();
  EXPECT_EQ(Entries(D("out")), (std::vector<std::string>{"lower.dat", "my_long_.tex", "savegame.000"}));
}

// A UTF-8 member name is a code-page-437 name to DOS: shown so, and a UTF-8 host name again.
TEST_F(PkunzipTest, UtfEightNamesComeOutInCodePage437) {
  MakeZip(D("utf.zip"), {{"caf\xc3\xa9.txt", "cafe"}, {"\xe6\x97\xa5\xe6\x9c\xac.txt", "japan"}});
  EXPECT_EQ(Pkunzip("utf.zip out\\"), 0) << output();
  EXPECT_EQ(Entries(D("out")), (std::vector<std::string>{"__.txt", "caf\xc3\xa9.txt"}));
  EXPECT_NE(output().find("Extracting: CAF\xc3\xa9.TXT"), std::string::npos)
      << "code page 437 on the console" << output();
}

TEST_F(PkunzipTest, ExitCodesSayWhatHappened) {
  MakeZip(D("good.zip"), {{"A.TXT", "a"}});
  WriteFile(D("notzip.zip"), std::string(3000, 'x'));
  std::string whole = ReadFile(D("good.zip"));
  WriteFile(D("cut.zip"), whole.substr(0, whole.size() - 30));
  WriteFile(D("empty.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  MakeZip(D("crc.zip"), {{"DATA.BIN", std::string(1000, 'q')}}, /*store=*/true);
  std::string damaged = ReadFile(D("crc.zip"));
  damaged[damaged.find(std::string(100, 'q')) + 50] ^= 0x55;  // one byte of the stored data
  WriteFile(D("crc.zip"), damaged);

  const struct {
    const char* tail;
    int code;
  } cases[] = {
      {"missing.zip", 9},     {"missing", 9},        {"", 10},      {"-q good.zip", 10}, {"-x*.txt good", 11},
      {"good nothing.*", 11}, {"empty.zip", 11},     {"notzip", 3}, {"cut", 51},         {"crc out\\", 1},
      {"e:\\good.zip", 9},    {"good.zip out\\", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Pkunzip(c.tail), c.code) << c.tail << "\n" << output();
  EXPECT_FALSE(fs::exists(D("out/DATA.BIN"))) << "a member that fails its CRC check is not left behind";
  EXPECT_EQ(Entries(D("out")), std::vector<std::string>{"A.TXT"}) << "no temporary file is left either";
}

}  // namespace
}  // namespace archiver_tests
