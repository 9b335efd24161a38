// DOS programs (here small .COM files assembled with nasm) run in DOSBox with the session's drives,
// its current drive and directory, their command tail, their redirected standard input and output,
// and their exit code brought back.
#include <cstdlib>

#include "dos_tools.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

class DosProgramTest : public ShellTest {
 protected:
  void SetUp() override {
    fs::create_directories(C("BIN"));
    for (const char* name : {"rewrite", "errlvl", "upcase"}) {
      fs::path program = AssembledCom(name);
      ASSERT_FALSE(program.empty()) << "nasm failed";
      fs::copy_file(program, C("BIN") / (std::string(name) + ".com"));
    }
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

TEST_F(DosProgramTest, OutputAndInputAreRedirectedToFilesAndPipes) {
  WriteFile(C("IN.TXT"), "hello\r\nworld\r\n");
  Run("c:\\bin\\upcase.com < in.txt > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "HELLO\r\nWORLD\r\nEND\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 7);
  Run("echo again>>out.txt");
  Run("c:\\bin\\upcase.com < nul >> out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "HELLO\r\nWORLD\r\nEND\r\nagain\r\nEND\r\n");
  // Pipes into, out of and between DOS programs; the errorlevel is the last stage's.
  Run("type in.txt | c:\\bin\\upcase.com | sort > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "END\r\nHELLO\r\nWORLD\r\n");
  Run("echo piped| c:\\bin\\upcase.com | c:\\bin\\upcase.com > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "PIPED\r\nEND\r\nEND\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 7);
  Run("c:\\bin\\upcase.com < in.txt > nul");
  Run("c:\\bin\\errlvl.com 3 > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "");
  EXPECT_EQ(interpreter_.errorlevel, 3);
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
