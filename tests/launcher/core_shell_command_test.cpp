// The shell command runner: the exact command tails, the cuts, COMSPEC, and the wrappers' effects
// with the real interpreter and archivers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core_child_run.h"
#include "core_recorder.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "session/session_environment.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

class ShellCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunchSettings();
    session.Mount('C', c.path(), true);
    session.Mount('Z', ZDriveDir());
  }
  void TearDown() override { hostdos::SetDosVariable("COMSPEC", ""); }

  InProcessSession session;
  TempDir c;
};

// The session's command search path, as the front end sets it, while a test runs the archivers.
class SearchPathZ {
 public:
  SearchPathZ() : saved_(hostdos::DosVariable("PATH").value_or("")) { hostdos::SetDosVariable("PATH", "Z:\\"); }
  ~SearchPathZ() { hostdos::SetDosVariable("PATH", saved_); }

 private:
  std::string saved_;
};

TEST_F(ShellCommandTest, WrappersComposeTheirTails) {
  InstallRecordingInterpreter(session, c.path());
  RenameFiles("c:\\v\\savegame.*", "c:\\v\\zantolix.*");
  MoveFiles("c:\\v\\hallfame.dat", "c:\\w\\");
  CopyFiles("c:\\m\\coll3", "c:\\v");
  DeleteFiles("c:\\v\\*.sid");
  UnzipArchive("-o c:\\g\\game3", "c:\\v\\");
  UnzipArchive("c:\\m\\hhmaps", "");
  ZipFiles("-m c:\\s\\savegame", "c:\\v\\savegame.*");
  EXPECT_EQ(lastDosError, 0);
  EXPECT_EQ(RecordedTails(c.path()), (std::vector<std::string>{
                                         "/c ren c:\\v\\savegame.* c:\\v\\zantolix.* | sort > nul",
                                         "/c move c:\\v\\hallfame.dat c:\\w\\ | sort > nul",
                                         "/c copy c:\\m\\coll3 c:\\v | sort > nul",
                                         "/c attrib -h -r c:\\v\\*.sid",
                                         "/c del c:\\v\\*.sid | sort > nul",
                                         "/c pkunzip.exe -o c:\\g\\game3 c:\\v\\ | sort > nul",
                                         "/c pkunzip.exe c:\\m\\hhmaps  | sort > nul",
                                         "/c pkzip.exe -ex -m c:\\s\\savegame c:\\v\\savegame.* | sort > nul",
                                     }));
}

TEST_F(ShellCommandTest, ArgumentsAreCutTo80AndTheTailTo126) {
  InstallRecordingInterpreter(session, c.path());
  std::string longPath = "c:\\" + std::string(90, 'p');
  std::string cut = longPath.substr(0, 80);
  DeleteFiles(longPath);
  UnzipArchive(longPath, "x");
  RenameFiles(longPath, "y");
  std::vector<std::string> tails = RecordedTails(c.path());
  ASSERT_EQ(tails.size(), 4u);
  EXPECT_EQ(tails[0], "/c attrib -h -r " + cut);
  EXPECT_EQ(tails[1], ("/c del " + cut + " | sort > nul").substr(0, 126));
  EXPECT_EQ(tails[2], ("/c pkunzip.exe " + cut + " x | sort > nul").substr(0, 126));
  // The rename's arguments are not cut; the tail keeps the DOS limit of 126 characters.
  EXPECT_EQ(tails[3], ("/c ren " + longPath + " y | sort > nul").substr(0, 126));
}

// The archivers' second arguments are cut as well; with a short first one the whole tail fits.
TEST_F(ShellCommandTest, SecondArchiverArgumentIsCutTo80) {
  InstallRecordingInterpreter(session, c.path());
  std::string longPath = "c:\\" + std::string(90, 'p');
  std::string cut = longPath.substr(0, 80);
  UnzipArchive("a", longPath);
  ZipFiles("a", longPath);
  EXPECT_EQ(RecordedTails(c.path()), (std::vector<std::string>{"/c pkunzip.exe a " + cut + " | sort > nul",
                                                               "/c pkzip.exe -ex a " + cut + " | sort > nul"}));
}

// C: and eight directories of eight letters (74 characters), then \NAME; the file is created empty.
std::string DeepPath(const fs::path& cRoot, const std::string& name) {
  std::string dos = "C:";
  fs::path host = cRoot;
  for (int i = 0; i < 8; ++i) {
    dos += "\\DDDDDDDD";
    host /= "DDDDDDDD";
  }
  fs::create_directories(host);
  dos += "\\" + name;
  WriteFile(host / name, "");
  return dos;
}

TEST_F(ShellCommandTest, HideFileUsesTheFirst80Characters) {
  std::string path = DeepPath(c.path(), "A.SID");
  ASSERT_EQ(path.size(), 80u);
  HideFile(path + "XYZ");
  uint8_t attributes = 0;
  ASSERT_EQ(machine::GetAttributes(path.c_str(), attributes), 0);
  EXPECT_EQ(attributes, 2);
}

TEST_F(ShellCommandTest, ProgramNameIsCutTo79) {
  InstallRecordingInterpreter(session, c.path());
  // COMSPEC names ...\R.COM, 80 characters; its first 79 name the copy of the recorder R.CO.
  std::string path = DeepPath(c.path(), "R.CO");
  fs::path host = c.path();
  for (int i = 0; i < 8; ++i) host /= "DDDDDDDD";
  fs::copy_file(c / "REC.COM", host / "R.CO", fs::copy_options::overwrite_existing);
  fs::permissions(host / "R.CO", fs::perms::owner_all, fs::perm_options::add);
  session.Trust(path);
  hostdos::SetDosVariable("COMSPEC", (path + "M").c_str());
  ASSERT_EQ(path.size() + 1, 80u);
  EXPECT_EQ(ShellCommand("/c run"), 0);
  EXPECT_EQ(RecordedTails(c.path()), std::vector<std::string>{"/c run"});
}

// FileExists searches with mask 39 (no directories, hidden and system files too), DirExists with
// mask 16 (directories and ordinary files too, but no hidden ones).
TEST_F(ShellCommandTest, ProbesFollowTheirAttributeMasks) {
  fs::create_directories(c / "DIR");
  WriteFile(c / "FILE.TXT", "");
  WriteFile(c / "GDI.SID", "");
  ASSERT_EQ(machine::SetAttributes("c:\\gdi.sid", 2), 0);
  struct Case {
    const char* path;
    bool file, dir;
  };
  for (const Case& probe :
       {Case{"c:\\dir", false, true}, Case{"c:\\file.txt", true, true}, Case{"c:\\gdi.sid", true, false},
        Case{"c:\\*.sid", true, false}, Case{"c:\\none.*", false, false}}) {
    SCOPED_TRACE(probe.path);
    EXPECT_EQ(FileExists(probe.path), probe.file);
    EXPECT_EQ(lastDosError == 0, probe.file);
    EXPECT_EQ(DirExists(probe.path), probe.dir);
  }
}

TEST_F(ShellCommandTest, ComspecIsLookedUpAtEveryCall) {
  InstallRecordingInterpreter(session, c.path());
  DeleteFiles("a");
  hostdos::SetDosVariable("COMSPEC", "");
  RenameFiles("b", "c");
  EXPECT_NE(lastDosError, 0);
  hostdos::SetDosVariable("COMSPEC", "C:\\REC.COM");
  MoveFiles("d", "e");
  EXPECT_EQ(lastDosError, 0);
  EXPECT_EQ(RecordedTails(c.path()),
            (std::vector<std::string>{"/c attrib -h -r a", "/c del a | sort > nul", "/c move d e | sort > nul"}));
}

TEST_F(ShellCommandTest, ArchiversEndWithError3WhenTheInterpreterCannotStart) {
  hostdos::SetDosVariable("COMSPEC", "");
  struct Case {
    void (*call)();
    std::string name;
  };
  for (const Case& archiver :
       {Case{[] { UnzipArchive("a", "b"); }, "PKUNZIP.EXE"}, Case{[] { ZipFiles("a", "b"); }, "PKZIP.EXE"}}) {
    SCOPED_TRACE(archiver.name);
    ChildOutcome outcome = RunInChild(archiver.call);
    EXPECT_EQ(outcome.exitCode, 100);
    std::vector<std::string> screen = session.ScreenLines();
    EXPECT_EQ(screen[3], " \xFE Error in ZANTOLIX directory.");
    EXPECT_EQ(screen[4], "   The " + archiver.name + " file cannot be found.");
  }
  // The other wrappers do nothing and go on.
  EXPECT_EQ(RunInChild([] {
              DeleteFiles("x");
              RenameFiles("a", "b");
              CopyFiles("a", "b");
            }).exitCode,
            kReturnedFromBody);
}

TEST_F(ShellCommandTest, WithTheRealInterpreter) {
  SearchPathZ path;
  hostdos::SetDosVariable("COMSPEC", "Z:\\COMMAND.COM");
  fs::path v = c / "V";
  fs::create_directories(v);
  WriteFile(v / "GDI.SID", "");
  HideFile("c:\\v\\gdi.sid");
  uint8_t attributes = 0;
  ASSERT_EQ(machine::GetAttributes("c:\\v\\gdi.sid", attributes), 0);
  EXPECT_EQ(attributes, 2);
  EXPECT_TRUE(FileExists("c:\\v\\*.sid"));
  DeleteFiles("c:\\v\\*.sid");  // hidden files go too
  EXPECT_FALSE(fs::exists(v / "GDI.SID"));

  WriteFile(v / "SAVEGAME.001", "one");
  WriteFile(v / "SAVEGAME.002", "two");
  RenameFiles("c:\\v\\savegame.*", "c:\\v\\zantolix.*");  // a new name with drive and directory
  EXPECT_EQ(ReadFile(v / "ZANTOLIX.001"), "one");
  EXPECT_EQ(ReadFile(v / "ZANTOLIX.002"), "two");

  fs::create_directories(c / "W");
  ZipFiles("-m c:\\w\\savegame", "c:\\v\\zantolix.*");
  EXPECT_TRUE(fs::exists(c / "W/savegame.zip"));  // the name as given, with the archiver's extension
  EXPECT_FALSE(fs::exists(v / "ZANTOLIX.001"));
  UnzipArchive("-o c:\\w\\savegame", "c:\\v\\");
  EXPECT_EQ(ReadFile(v / "ZANTOLIX.002"), "two");

  MoveFiles("c:\\v\\zantolix.001", "c:\\w\\");
  EXPECT_EQ(ReadFile(c / "W/ZANTOLIX.001"), "one");
  CopyFiles("c:\\w\\zantolix.001", "c:\\v");
  EXPECT_EQ(ReadFile(v / "ZANTOLIX.001"), "one");
}

TEST_F(ShellCommandTest, CopyFileBinaryCopiesBytesAndLeavesTheSourceArchiveOnly) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7);
  WriteFile(c / "SRC.BIN", bytes);
  WriteFile(c / "EMPTY.BIN", "");
  machine::SetAttributes("c:\\src.bin", 2 | 4);
  CopyFileBinary("c:\\src.bin", "c:\\dst.bin");
  CopyFileBinary("c:\\empty.bin", "c:\\dst0.bin");
  // New files take the case they were given.
  EXPECT_TRUE(ReadFile(c / "dst.bin") == bytes);
  ASSERT_TRUE(fs::exists(c / "dst0.bin"));
  EXPECT_EQ(fs::file_size(c / "dst0.bin"), 0u);
  uint8_t attributes = 0;
  ASSERT_EQ(machine::GetAttributes("c:\\src.bin", attributes), 0);
  EXPECT_EQ(attributes, 32);
  // A source that cannot be opened ends the program with the run-time I/O error.
  EXPECT_EQ(RunInChild([] { CopyFileBinary("c:\\missing.bin", "c:\\x.bin"); }).exitCode, 102);
}

TEST_F(ShellCommandTest, DriveAndAnsiChecks) {
  TempDir e;
  session.Mount('E', e.path());
  SelectDrive('e');
  EXPECT_EQ(session.state().currentDrive, 4);
  SelectDrive('q');  // not mounted: nothing changes
  EXPECT_EQ(session.state().currentDrive, 4);
  session.state().flags.ansi = 1;
  EXPECT_TRUE(AnsiDriverPresent());
  session.state().flags.ansi = 0;
  EXPECT_FALSE(AnsiDriverPresent());
}

}  // namespace
