// DOS programs (here small .COM files assembled with nasm) run in DOSBox with the session's drives,
// its current drive and directory, their command tail, and their exit code brought back.
#include <cstdlib>

#include "dos_tools.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class DosProgramTest : public ShellTest {
 protected:
  void SetUp() override {
    fs::path rewrite = AssembledCom("rewrite"), errlvl = AssembledCom("errlvl");
    ASSERT_FALSE(rewrite.empty() || errlvl.empty()) << "nasm failed";
    fs::create_directories(C("BIN"));
    fs::copy_file(rewrite, C("BIN/REWRITE.COM"));
    fs::copy_file(errlvl, C("BIN/ERRLVL.COM"));
  }
};

TEST_F(DosProgramTest, RunsInTheCurrentDirectoryAndReturnsItsExitCode) {
  WriteFile(D("GAME/TARGET.TXT"), "keep-this-part|old");
  WriteFile(D("GAME/SOURCE.TXT"), "new");
  Run("d:");
  Run("cd \\game");
  Run("c:\\bin\\rewrite.com TARGET.TXT SOURCE.TXT 14");
  EXPECT_EQ(ReadFile(D("GAME/TARGET.TXT")), "keep-this-partnew");
  EXPECT_EQ(interpreter_.errorlevel, 0);
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "c:\\bin\\errlvl.com 200\r\n"
            "if errorlevel 201 echo 201>>c:\\out.txt\r\n"
            "if errorlevel 200 echo 200>>c:\\out.txt\r\n");
  Run("c:\\t.bat");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "200\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 200);
  EXPECT_EQ(session_.state().lastExitCode, 200);
}

TEST_F(DosProgramTest, MissingEmulatorIsABadCommand) {
  setenv("HOSTDOS_EMULATOR", "/nonexistent/dosbox", 1);
  Run("c:\\bin\\errlvl.com 1 > c:\\out.txt");
  unsetenv("HOSTDOS_EMULATOR");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Bad command or file name\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 0);
}

}  // namespace
}  // namespace shell_test
