// Redirection, pipes, the null device and the sort filter.
#include "shell_fixture.h"

namespace shell_test {
namespace {

using RedirectionTest = ShellTest;

TEST_F(RedirectionTest, WithoutRedirectionOutputLandsOnTheScreenAndClsClearsIt) {
  Run("echo hello");
  Run("echo there > nul");
  EXPECT_EQ(session_.ScreenLines()[0], "hello");
  EXPECT_EQ(session_.ScreenLines()[1], "");
  Run("cls");
  for (const std::string& line : session_.ScreenLines()) EXPECT_EQ(line, "");
}

TEST_F(RedirectionTest, OutputCreatesAppendsAndKeepsTheBlanksBeforeIt) {
  Run("echo one > out.txt");
  Run("echo two>>out.txt");
  Run(">>out.txt echo three");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "one \r\ntwo\r\nthree\r\n");
  Run("echo new>out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "new\r\n");
}

TEST_F(RedirectionTest, AppendWritesOverAFinalCtrlZ) {
  WriteFile(C("LOG.TXT"), "old\r\n\x1a");
  Run("echo more>>log.txt");
  EXPECT_EQ(ReadFile(C("LOG.TXT")), "old\r\nmore\r\n");
}

TEST_F(RedirectionTest, NulInAnyCaseWithAnyExtensionAndPath) {
  for (const char* target : {"nul", "NUL", "Nul.txt", "c:\\nul", "d:\\nowhere\\nul.dat"})
    Run(std::string("echo x > ") + target);
  EXPECT_TRUE(fs::is_empty(C()));
  EXPECT_TRUE(fs::is_empty(D()));
}

TEST_F(RedirectionTest, RedirectionOfTheWholeLineHappensBeforeIf) {
  // DOS opens the line's redirection before IF decides, so the file appears even when it is false.
  Run("if exist nothing.txt echo x > made.txt");
  EXPECT_EQ(ReadFile(C("MADE.TXT")), "");
}

TEST_F(RedirectionTest, MissingInputFileRunsNothing) {
  Run("sort < missing.txt > out.txt");
  EXPECT_FALSE(Exists(C("OUT.TXT")));
}

TEST_F(RedirectionTest, UnwritableOutputSaysFileCreationError) {
  Run("echo x > c:\\nodir\\out.txt > c:\\msg.txt");  // the last one wins: msg.txt
  EXPECT_EQ(ReadFile(C("MSG.TXT")), "x  \r\n");
  WriteFile(C("CAPTURE.BAT"), "@echo off\r\necho x > c:\\nodir\\out.txt\r\n");
  Run("capture.bat > msg.txt");
  EXPECT_EQ(ReadFile(C("MSG.TXT")), "File creation error\r\n");
}

TEST_F(RedirectionTest, SortIsCaseInsensitiveAndReadsPipesAndFiles) {
  WriteFile(C("IN.TXT"), "pear\r\nApple\r\nbanana\r\napple\nCherry\x1aignored\r\n");
  Run("sort < in.txt > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Apple\r\napple\r\nbanana\r\nCherry\r\npear\r\n");
  Run("type in.txt | sort /r > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "pear\r\nCherry\r\nbanana\r\nApple\r\napple\r\n");
  Run("sort /+2 < in.txt > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "banana\r\npear\r\nCherry\r\nApple\r\napple\r\n");
}

TEST_F(RedirectionTest, PipesChainThroughHostFilesThatNoDriveShows) {
  Run("echo b| sort | sort /r | sort > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "b\r\n");
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"OUT.TXT"}));
  // The stage's own redirection wins over the pipe.
  Run("echo a > first.txt | sort > second.txt");
  EXPECT_EQ(ReadFile(C("FIRST.TXT")), "a  \r\n");
  EXPECT_EQ(ReadFile(C("SECOND.TXT")), "");
}

TEST_F(RedirectionTest, ABatchFileRunsAfterTheRedirectionOfTheLineThatStartsIt) {
  WriteFile(C("INNER.BAT"), "@echo off\r\necho in inner\r\necho second line\r\n");
  WriteFile(C("OUTER.BAT"), "@echo off\r\ncall inner.bat | sort /r > sorted.txt\r\necho after>>sorted.txt\r\n");
  // COMMAND.COM's own "/c" line stands for the caller's redirection: that one holds the whole run.
  Run("outer.bat > all.txt");
  EXPECT_EQ(ReadFile(C("SORTED.TXT")), "after\r\n");
  EXPECT_EQ(ReadFile(C("ALL.TXT")), "in inner\r\nsecond line\r\n");
}

TEST_F(RedirectionTest, OperatorLackingItsFileIsASyntaxError) {
  WriteFile(C("T.BAT"), "@echo off\r\necho x >\r\necho next\r\n");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Syntax error\r\nnext\r\n");
}

}  // namespace
}  // namespace shell_test
