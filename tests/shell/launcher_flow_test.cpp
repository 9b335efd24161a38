// What the launcher asks of the interpreter: its batch file rewritten under the running interpreter,
// and the command tails of its shell operations, exactly as it composes them.
#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/trusted_programs.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace dos = hostdos::dos;

const char kRegenerated[] =
    "@echo off\r\n"
    "if not exist zantolix.exe goto error\r\n"
    "REM Re-generated ZANTOLIX.BAT\r\n"
    "zantolix.exe %1 %2 %3 %4 %5\r\n"
    "goto end\r\n"
    ":error\r\n"
    "echo ERROR:>>log.txt\r\n"
    ":end\r\n";

const char kLaunch[] =
    "@echo off\r\n"
    "if not exist zantolix.exe goto error\r\n"
    "if exist hhcrash.hhx goto fix\r\n"
    "zantolix.exe %1 %2 %3 %4 %5\r\n"
    "if errorlevel 100 goto end\r\n"
    "h&h.exe \r\n"
    "zantolix.exe printbar C:\\ZANTOLIX GDI cd C:\\\r\n"
    "goto end\r\n"
    ":fix\r\n"
    "zantolix.exe fix C:\\ZANTOLIX GDI cd\r\n"
    "zantolix.bat\r\n"
    ":error\r\n"
    "echo ERROR:>>log.txt\r\n"
    ":end\r\n";

class LauncherFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    // A stand-in launcher: a menu run rewrites ZANTOLIX.BAT with the launch variant and leaves the crash
    // marker, unless ABORT exists (then exit code 100); the after-game runs remove the marker.
    fs::create_directories(C("ZANTOLIX"));
    WriteFile(C("ZANTOLIX/LAUNCH.TXT"), kLaunch);
    WriteFile(C("ZANTOLIX/zantolix.exe"),
              "#!/bin/sh\n"
              "case \"$1\" in\n"
              "  printbar|fix) echo \"$*\" >> log.txt; rm -f hhcrash.hhx; exit 0;;\n"
              "esac\n"
              "echo menu $* >> log.txt\n"
              "[ -e ABORT ] && exit 100\n"
              "cat LAUNCH.TXT > ZANTOLIX.BAT\n"
              ": > hhcrash.hhx\n"
              "exit 0\n");
    WriteFile(C("ZANTOLIX/H&H.EXE"), "#!/bin/sh\necho game $* >> log.txt\n");
    chmod(C("ZANTOLIX/zantolix.exe").c_str(), 0755);
    chmod(C("ZANTOLIX/H&H.EXE").c_str(), 0755);
    // The stand-in runs in place of an installed launcher, as a program the session trusts.
    unsetenv(hostdos::dos::kLauncherVariable);
    trusted_.Add("C:\\ZANTOLIX\\ZANTOLIX.EXE");
    trusted_.Add("C:\\ZANTOLIX\\H&H.EXE");
    Run("cd \\zantolix");
  }
};

TEST_F(LauncherFlowTest, TheRewrittenBatchGoesOnAtLineFive) {
  ASSERT_EQ(std::string(kLaunch).find("if errorlevel 100"), 109u);
  ASSERT_EQ(std::string(kRegenerated).find("goto end"), 109u);
  WriteFile(C("ZANTOLIX/ZANTOLIX.BAT"), kRegenerated);
  Run("zantolix.bat");
  EXPECT_EQ(ReadFile(C("ZANTOLIX/LOG.TXT")), "menu\ngame\nprintbar C:\\ZANTOLIX GDI cd C:\\\n");
  EXPECT_FALSE(Exists(C("ZANTOLIX/HHCRASH.HHX")));
}

TEST_F(LauncherFlowTest, CrashMarkerRunsTheRepairThenTheMenusAnew) {
  WriteFile(C("ZANTOLIX/ZANTOLIX.BAT"), kLaunch);
  WriteFile(C("ZANTOLIX/hhcrash.hhx"), "");  // the name the stand-in removes
  WriteFile(C("ZANTOLIX/ABORT"), "");
  Run("zantolix.bat abc");
  EXPECT_EQ(ReadFile(C("ZANTOLIX/LOG.TXT")), "fix C:\\ZANTOLIX GDI cd\nmenu\n");
  EXPECT_EQ(interpreter_.errorlevel, 100);
}

TEST_F(LauncherFlowTest, MissingProgramShowsTheErrorLines) {
  WriteFile(C("ZANTOLIX/ZANTOLIX.BAT"), kLaunch);
  fs::remove(C("ZANTOLIX/zantolix.exe"));
  Run("zantolix.bat");
  EXPECT_EQ(ReadFile(C("ZANTOLIX/LOG.TXT")), "ERROR:\r\n");
}

using LauncherTailTest = ShellTest;

TEST_F(LauncherTailTest, FileOperationTails) {
  WriteFile(C("HH/SAVEGAME.000"), "0");
  WriteFile(C("HH/SAVEGAME.001"), "1");
  WriteFile(C("HH/GDAT.3"), "");
  ASSERT_EQ(dos::SetAttributes("C:\\HH\\GDAT.3", dos::kHidden), dos::kOk);
  fs::create_directories(C("GDI"));
  // The parked savegames of the movie installation and their way back.
  interpreter_.RunTail("/c ren c:\\hh\\savegame.* c:\\hh\\zantolix.* | sort > nul");
  EXPECT_EQ(Names(C("HH")), (std::vector<std::string>{"GDAT.3", "ZANTOLIX.000", "ZANTOLIX.001"}));
  interpreter_.RunTail("/c ren c:\\hh\\zantolix.* savegame.* | sort > nul");
  interpreter_.RunTail("/c copy c:\\hh\\savegame.000 c:\\gdi\\ | sort > nul");
  interpreter_.RunTail("/c move c:\\hh\\savegame.* c:\\gdi | sort > nul");
  EXPECT_EQ(Names(C("GDI")), (std::vector<std::string>{"SAVEGAME.000", "SAVEGAME.001"}));
  interpreter_.RunTail("/c attrib -h -r c:\\hh\\gdat.*");
  interpreter_.RunTail("/c del c:\\hh\\gdat.* | sort > nul");
  EXPECT_TRUE(fs::is_empty(C("HH")));
  // Nothing of it reached the screen.
  for (const std::string& line : session_.ScreenLines()) EXPECT_EQ(line, "");
}

TEST_F(LauncherTailTest, AnsiEchoSetsTheColours) {
  session_.state().flags.ansi = 1;
  interpreter_.RunTail("/c echo \x1b[0;30;40m");
  EXPECT_EQ(hostdos::console::Attribute(), 0x00);
  interpreter_.RunTail("/c echo \x1b[0;37;40m");
  EXPECT_EQ(hostdos::console::Attribute(), 0x07);
}

}  // namespace
}  // namespace shell_test
