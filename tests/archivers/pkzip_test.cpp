// PKZIP.EXE run for real in a session: the launcher's command lines, -m, -a, DOS names and wildcards,
// and what the exit code tells.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archiver_fixture.h"
#include "dos/dos_files.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class PkzipTest : public ArchiverTest {};

TEST_F(PkzipTest, SavegamesArePackedFromAnotherDirectoryUnderTheirDosNames) {
  fs::create_directories(D("hh/gdi"));
  WriteFile(D("hh/hhcd/savegame.001"), "first");
  WriteFile(D("hh/hhcd/SaveGame.002"), "second");
  WriteFile(D("hh/hhcd/savegame"), "no extension");
  WriteFile(D("hh/hhcd/savegames.txt"), "not a savegame");
  EXPECT_EQ(Pkzip("-ex d:\\hh\\gdi\\savegame d:\\hh\\hhcd\\savegame.*"), 0) << output();
  EXPECT_EQ(ReadZip(D("hh/gdi/savegame.zip")),
            (Members{{"SAVEGAME", "no extension"}, {"SAVEGAME.001", "first"}, {"SAVEGAME.002", "second"}}));
  EXPECT_EQ(Entries(D("hh/hhcd")).size(), 4u) << "without -m the files stay";
}

// A killed archiver leaves its temporary file; the next run in that folder removes it: those whose
// process is gone, and those whose process id is in use again by a process that does not hold the
// writer's lock on them. The one a live writer holds stays.
TEST_F(PkzipTest, TemporariesOfKilledArchiversGoAtTheNextRun) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  fs::create_directories(D("gd"));
  std::string stale = ".hostdos-new-" + std::to_string(gone) + "-0-0";
  std::string unpacking = ".hostdos-new-" + std::to_string(gone) + "-3-0";
  std::string reused = ".hostdos-new-" + std::to_string(getppid()) + "-0-0";
  std::string running = ".hostdos-new-" + std::to_string(getpid()) + "-1-0";
  for (const std::string& name : {stale, unpacking, reused, running}) WriteFile(D("gd") / name, "partial");
  int writer = open((D("gd") / running).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  WriteFile(D("gd/game.dat"), "data");
  Cd("D:\\GD");
  EXPECT_EQ(Pkzip("-ex game game.dat"), 0) << output();
  close(writer);
  EXPECT_FALSE(fs::exists(D("gd") / stale));
  EXPECT_FALSE(fs::exists(D("gd") / unpacking));
  EXPECT_FALSE(fs::exists(D("gd") / reused));
  EXPECT_TRUE(fs::exists(D("gd") / running));
}

TEST_F(PkzipTest, MoveDeletesEachFileOnceTheArchiveHoldsIt) {
  fs::create_directories(D("gd"));
  Cd("D:\\GD");
  WriteFile(D("gd/game.dat"), SomeBytes(100000, 1));
  EXPECT_EQ(Pkzip("-ex -m game game.dat"), 0) << output();
  EXPECT_EQ(Entries(D("gd")), std::vector<std::string>{"game.zip"});
  EXPECT_EQ(ReadZip(D("gd/game.zip")), (Members{{"GAME.DAT", SomeBytes(100000, 1)}}));
}

TEST_F(PkzipTest, AddingToAnExistingArchiveKeepsItsMembersAndReplacesOnesOfTheSameName) {
  fs::create_directories(D("coll/coll1"));
  Cd("D:\\COLL\\COLL1");
  MakeZip(D("coll/coll1/missions.zip"), {{"SCG01EA.INI", "old one"}, {"scg02ea.ini", "old two"}});
  WriteFile(D("coll/coll1/scg02ea.ini"), "new two");
  WriteFile(D("coll/coll1/scb03ea.bin"), "three");
  WriteFile(D("coll/coll1/readme.doc"), "stays");
  EXPECT_EQ(Pkzip("-ex -a -m missions.zip sc*.*"), 0) << output();
  EXPECT_EQ(ReadZip(D("coll/coll1/missions.zip")),
            (Members{{"SCB03EA.BIN", "three"}, {"SCG01EA.INI", "old one"}, {"SCG02EA.INI", "new two"}}));
  EXPECT_EQ(Entries(D("coll/coll1")), (std::vector<std::string>{"missions.zip", "readme.doc"}));
}

TEST_F(PkzipTest, TheArchiveIsNeverAddedToItselfNorDeleted) {
  fs::create_directories(D("maps"));
  Cd("D:\\MAPS");
  WriteFile(D("maps/scm01ea.ini"), "map");
  EXPECT_EQ(Pkzip("-ex -m scmaps.zip scm*.*"), 0) << output();
  WriteFile(D("maps/scm02ea.ini"), "map 2");
  EXPECT_EQ(Pkzip("-ex -m scmaps.zip scm*.*"), 0) << output();
  EXPECT_EQ(ReadZip(D("maps/scmaps.zip")), (Members{{"SCM01EA.INI", "map"}, {"SCM02EA.INI", "map 2"}}));
  EXPECT_EQ(Entries(D("maps")), std::vector<std::string>{"scmaps.zip"});
}

TEST_F(PkzipTest, WildcardsMatchAsDosMatchesThem) {
  const struct {
    const char* pattern;
    std::vector<std::string> stored;
  } cases[] = {
      {"coll*", {"COLL1", "COLL2"}},
      {"*.", {"COLL1", "COLL2", "GAME"}},
      {"game*.*", {"GAME", "GAME.DAT", "GAME1.DAT"}},
      {"game?.dat", {"GAME.DAT", "GAME1.DAT"}},
      {"*.dat", {"GAME.DAT", "GAME1.DAT", "LONG-N~1.DAT"}},  // a long host name under its alias
  };
  for (const char* name : {"coll1", "coll2", "game", "game.dat", "game1.dat", "collect.txt", "long-name.dat"}) {
    WriteFile(D(std::string("w/") + name), name);
  }
  Cd("D:\\W");
  for (const auto& c : cases) {
    fs::remove(D("out.zip"));
    EXPECT_EQ(Pkzip(std::string("-ex d:\\out ") + c.pattern), 0) << c.pattern << "\n" << output();
    std::vector<std::string> stored;
    for (const auto& [name, data] : ReadZip(D("out.zip"))) stored.push_back(name);
    EXPECT_EQ(stored, c.stored) << c.pattern;
  }
}

TEST_F(PkzipTest, HiddenFilesAreNotAddedAndReadOnlyOnesNotDeleted) {
  fs::create_directories(D("s"));
  Cd("D:\\S");
  WriteFile(D("s/savegame.001"), "1");
  WriteFile(D("s/savegame.002"), "2");
  WriteFile(D("s/savegame.003"), "3");
  ASSERT_EQ(hostdos::dos::SetAttributes("savegame.002", hostdos::dos::kHidden), 0);
  ASSERT_EQ(hostdos::dos::SetAttributes("savegame.003", hostdos::dos::kReadOnly), 0);
  EXPECT_EQ(Pkzip("-ex -m savegame savegame.*"), 18) << output();
  EXPECT_NE(output().find("PKZIP: Warning! SAVEGAME.002 is hidden; not added"), std::string::npos) << output();
  EXPECT_EQ(ReadZip(D("s/savegame.zip")), (Members{{"SAVEGAME.001", "1"}, {"SAVEGAME.003", "3"}}));
  EXPECT_EQ(Entries(D("s")), (std::vector<std::string>{"savegame.002", "savegame.003", "savegame.zip"}));
}

TEST_F(PkzipTest, ExitCodesSayWhatHappened) {
  WriteFile(D("a.txt"), "a");
  WriteFile(D("locked.zip"), "");
  MakeZip(D("locked.zip"), {{"OLD.TXT", "old"}});
  fs::permissions(D("locked.zip"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  WriteFile(D("bad.zip"), std::string(500, 'z'));
  const struct {
    const char* tail;
    int code;
  } cases[] = {
      {"-ex", 16},
      {"-ex x.zip", 16},
      {"-ex -q x.zip a.txt", 16},
      {"-ex x.zip none.*", 12},
      {"-ex x.zip nodir\\a.txt", 12},
      {"-ex d:\\nodir\\x.zip a.txt", 13},
      {"-ex e:\\x.zip a.txt", 1},
      {"-ex x*.zip a.txt", 1},
      {"-ex locked a.txt", 15},
      {"-ex bad a.txt", 3},
      {"-ex x.zip a.txt", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Pkzip(c.tail), c.code) << c.tail << "\n" << output();
  EXPECT_EQ(ReadZip(D("locked.zip")), (Members{{"OLD.TXT", "old"}}));
  EXPECT_EQ(ReadFile(D("bad.zip")), std::string(500, 'z'));
  EXPECT_EQ(Entries(D()), (std::vector<std::string>{"a.txt", "bad.zip", "locked.zip", "x.zip"}))
      << "a failed run leaves no archive and no temporary file";
}

}  // namespace
}  // namespace archiver_tests
