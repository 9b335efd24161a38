// The everyday internal commands: FOR, PAUSE, DIR, PATH, PROMPT and the small ones, run in an
// in-process session on real files.
#include <utime.h>

#include <ctime>

#include "dos/dos_files.h"
#include "input/keyboard.h"
#include "session/session_environment.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace dos = hostdos::dos;

using InternalCommandTest = ShellTest;

TEST_F(InternalCommandTest, ForTakesWordsAndFileNamesInOrder) {
  WriteFile(C("SUB/B.DAT"), "b");
  WriteFile(C("SUB/A.DAT"), "a");
  WriteFile(C("SUB/H.DAT"), "h");
  WriteFile(C("SUB/C.TXT"), "c");
  fs::create_directories(C("SUB/DIR.DAT"));
  ASSERT_EQ(dos::SetAttributes("C:\\SUB\\H.DAT", dos::kHidden), dos::kOk);
  WriteFile(C("ECHO2.BAT"), "@echo called %1\r\n@for %%w in (%1) do echo inner %%w\r\n");
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "for %%f in (one sub\\*.dat,two;nothing*.x) do echo [%%f]\r\n"
            "for %%v in (x y) do call echo2 %%v\r\n"
            "for %%v in (z) do for %%w in (1) do echo nested\r\n"
            "for %%v in (x) echo no do\r\n"
            "echo end\r\n");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "[one]\r\n[sub\\A.DAT]\r\n[sub\\B.DAT]\r\n[two]\r\n"
            "called x\r\ninner x\r\ncalled y\r\ninner y\r\n"
            "FOR cannot be nested\r\nSyntax error\r\nend\r\n");
  // At the prompt the variable has one %.
  Run("for %a in (sub\\c.txt) do type %a > typed.txt");
  EXPECT_EQ(ReadFile(C("TYPED.TXT")), "c");
}

TEST_F(InternalCommandTest, ForEndsWhenItsCommandChainsToABatchFile) {
  WriteFile(C("NEXT.BAT"), "@echo next %1\r\n");
  WriteFile(C("T.BAT"), "@echo off\r\nfor %%v in (1 2) do next %%v\r\necho never\r\n");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "next 1\r\n");
}

TEST_F(InternalCommandTest, PauseWaitsForAKey) {
  // An extended key (0 and its scan code) counts as one key; the next one is left for the next PAUSE.
  session_.QueueKeys(std::string("\0\x48", 2) + "x");
  Run("pause > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Press any key to continue . . .\r\n");
  Run("pause > nul");
  bool available = true;
  hostdos::input::ReadKey(available);
  EXPECT_FALSE(available);
}

// Files with a fixed time: 12-22-26 at 6:58 p.m.
void Touch(const fs::path& path) {
  tm when{};
  when.tm_year = 126;
  when.tm_mon = 11;
  when.tm_mday = 22;
  when.tm_hour = 18;
  when.tm_min = 58;
  when.tm_isdst = -1;
  utimbuf times{mktime(&when), mktime(&when)};
  utime(path.c_str(), &times);
}

class DirTest : public ShellTest {
 protected:
  DirTest() {
    WriteFile(C("GAME/PLAY.EXE"), std::string(123456, 'p'));
    WriteFile(C("GAME/README.TXT"), "read");
    WriteFile(C("GAME/GAME.DAT"), "1234567");
    WriteFile(C("GAME/SECRET.DAT"), "s");
    fs::create_directories(C("GAME/SAVE"));
    WriteFile(C("GAME/SAVE/SAVE.000"), "00");
    EXPECT_EQ(dos::SetAttributes("C:\\GAME\\SECRET.DAT", dos::kHidden), dos::kOk);
    for (const char* name : {"GAME/PLAY.EXE", "GAME/README.TXT", "GAME/GAME.DAT", "GAME/SECRET.DAT",
                             "GAME/SAVE/SAVE.000", "GAME/SAVE", "GAME"})
      Touch(C(name));
  }

  // DIR's output with the free-bytes line cut off (it depends on the host disk).
  std::string Dir(const std::string& args) {
    Run("dir " + args + " > c:\\out.txt");
    std::string text = ReadFile(C("OUT.TXT"));
    size_t free = text.find(" bytes free\r\n");
    if (free != std::string::npos) text.erase(text.rfind("\r\n", free) + 2);
    return text;
  }
};

TEST_F(DirTest, ListingWithHeaderSizesDatesAndTotals) {
  EXPECT_EQ(Dir("c:\\game"),
            "\r\n"
            " Volume in drive C has no label\r\n"
            " Directory of C:\\GAME\r\n"
            "\r\n"
            ".            <DIR>         12-22-26   6:58p\r\n"
            "..           <DIR>         12-22-26   6:58p\r\n"
            "GAME     DAT             7 12-22-26   6:58p\r\n"
            "PLAY     EXE       123,456 12-22-26   6:58p\r\n"
            "README   TXT             4 12-22-26   6:58p\r\n"
            "SAVE         <DIR>         12-22-26   6:58p\r\n"
            "        6 file(s)        123,467 bytes\r\n");
  Run("dir c:\\game > c:\\out.txt");
  EXPECT_TRUE(ReadFile(C("OUT.TXT")).ends_with(" bytes free\r\n"));
}

TEST_F(DirTest, Switches) {
  Run("cd game");
  struct Case {
    const char* args;
    const char* expected;
  };
  const Case cases[] = {
      {"/b", "GAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\nSAVE\r\n"},
      {"/b /a", "GAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\nSAVE\r\nSECRET.DAT\r\n"},
      {"/b /a:h", "SECRET.DAT\r\n"},
      {"/b /a-d", "GAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\nSECRET.DAT\r\n"},
      {"/b /a-d-h", "GAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\n"},
      {"/b /ad", "SAVE\r\n"},
      {"/b /o-s", "PLAY.EXE\r\nGAME.DAT\r\nREADME.TXT\r\nSAVE\r\n"},
      {"/b /o", "SAVE\r\nGAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\n"},
      {"/b /oe", "SAVE\r\nGAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\n"},
      {"/b /s *.0?0", "C:\\GAME\\SAVE\\SAVE.000\r\n"},
      {"/b /l readme", "readme.txt\r\n"},
      {"/b *.", "SAVE\r\n"},
      {"/b nothing", "File not found\r\n"},
      {"/w /a-d-h",
       "\r\n Volume in drive C has no label\r\n Directory of C:\\GAME\r\n\r\n"
       "GAME.DAT        PLAY.EXE        README.TXT\r\n        3 file(s)        123,467 bytes\r\n"},
      {"/s save.*",
       "\r\n Volume in drive C has no label\r\n"
       " Directory of C:\\GAME\r\n\r\n"
       "SAVE         <DIR>         12-22-26   6:58p\r\n        1 file(s)              0 bytes\r\n"
       "\r\n Directory of C:\\GAME\\SAVE\r\n\r\n"
       "SAVE     000             2 12-22-26   6:58p\r\n        1 file(s)              2 bytes\r\n"
       "\r\n     Total files listed:\r\n        2 file(s)              2 bytes\r\n"},
      {"nothing.*", "\r\n Volume in drive C has no label\r\n Directory of C:\\GAME\r\n\r\nFile not found\r\n"},
      {"/x", "Invalid switch - x\r\n"},
      {"/o:q", "Invalid switch - o:q\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dir(c.args), c.expected) << c.args;
  // DIRCMD holds switches that the command line can undo.
  hostdos::SetDosVariable("DIRCMD", "/b /a");
  EXPECT_EQ(Dir("/-b /a-h /b"), "GAME.DAT\r\nPLAY.EXE\r\nREADME.TXT\r\nSAVE\r\n");
  hostdos::SetDosVariable("DIRCMD", "");
}

TEST_F(DirTest, PageWaitsAfterEachScreenful) {
  for (int i = 0; i < 30; ++i) WriteFile(C("MANY/F" + std::to_string(i) + ".TXT"), "");
  session_.QueueKeys("  ");
  Run("dir /b /p many > out.txt");
  std::string text = ReadFile(C("OUT.TXT"));
  size_t pause = text.find("Press any key to continue . . .\r\n(continuing C:\\MANY)\r\n");
  ASSERT_NE(pause, std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<long>(pause), '\n'), 23);
  EXPECT_EQ(text.find("Press any key", pause + 1), std::string::npos);
}

TEST_F(InternalCommandTest, MoreShowsAScreenfulAtATime) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteFile(C("LONG.TXT"), std::string(100, 'w') + "\r\n" + text + "\x1a" + "not this\r\n");
  // The 100-character line takes two screen lines, so the first page ends with line 22.
  std::string expected = std::string(100, 'w') + "\r\n";
  for (int i = 1; i <= 30; ++i) {
    if (i == 23) expected += "-- More --\r\n";
    expected += "line " + std::to_string(i) + "\r\n";
  }
  for (const char* line : {"type long.txt | more > out.txt", "more < long.txt > out.txt", "more long.txt > out.txt"}) {
    session_.QueueKeys(" ");
    Run(line);
    EXPECT_EQ(ReadFile(C("OUT.TXT")), expected) << line;
    bool available = true;
    hostdos::input::ReadKey(available);
    EXPECT_FALSE(available) << line << ": one key per page";
  }
}

TEST_F(InternalCommandTest, ChoiceWaitsForOneOfItsKeys) {
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "choice /c:ync Yes, No, or Continue\r\n"
            "if errorlevel 3 echo three\r\n"
            "if not errorlevel 3 if errorlevel 2 echo two\r\n"
            "choice /n /s /c:aB\r\n"
            "if errorlevel 2 echo B\r\n"
            "choice /c:ab \"Pick a/b \"\r\n"
            "choice Defrag drive /ty,3\r\n"
            "if errorlevel 1 echo timed out to Y\r\n"
            "choice /x\r\n");
  // "q" is refused with a beep, "n" (any case) is the second key; "b" is no key under /s, "B" is.
  session_.QueueKeys("qnbBa");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "Yes, No, or Continue [Y,N,C]?\aN\r\ntwo\r\n\aB\r\nB\r\nPick a/b  [A,B]?A\r\n"
            "Defrag drive [Y,N]?Y\r\ntimed out to Y\r\nCHOICE: invalid switch - /x\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 255);
}

TEST_F(InternalCommandTest, ChoiceReadsARedirectedKey) {
  WriteFile(C("KEYS.TXT"), "x\r\nC");
  Run("echo b| choice /c:abc > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "[A,B,C]?B\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 2);
  Run("choice /c:abc /n < keys.txt > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "\a\a\aC\r\n");
  EXPECT_EQ(interpreter_.errorlevel, 3);
  // An input that ends before a key makes no choice, or the /T default.
  Run("choice < nul > out.txt");
  EXPECT_EQ(interpreter_.errorlevel, 0);
  Run("choice /t:n,9 < nul > out.txt");
  EXPECT_EQ(interpreter_.errorlevel, 2);
}

TEST_F(InternalCommandTest, DateAndTimeAskUntilTheAnswerIsValid) {
  WriteFile(C("DATES.TXT"), "13-01-99\r\n2-30-2000\r\n2-29-2000\r\n");
  Run("date < dates.txt > out.txt");
  std::string out = ReadFile(C("OUT.TXT"));
  ASSERT_TRUE(out.starts_with("Current date is ")) << out;
  EXPECT_TRUE(
      out.ends_with("\r\nEnter new date (mm-dd-yy): 13-01-99\r\nInvalid date\r\n"
                    "Enter new date (mm-dd-yy): 2-30-2000\r\nInvalid date\r\n"
                    "Enter new date (mm-dd-yy): 2-29-2000\r\n"))
      << out;
  // A value on the line is checked without a question; an empty answer keeps the clock.
  Run("date 12/31/1979 < nul > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Invalid date\r\nEnter new date (mm-dd-yy): \r\n");
  Run("date 1.4.80 > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "");
  Run("echo.| time > out.txt");
  out = ReadFile(C("OUT.TXT"));
  EXPECT_TRUE(out.starts_with("Current time is ") && out.ends_with("\r\nEnter new time: \r\n")) << out;
  for (const char* valid : {"23:59", "1:02:03.04", "12:00p", "7a", "0"}) {
    Run(std::string("time ") + valid + " < nul > out.txt");
    EXPECT_EQ(ReadFile(C("OUT.TXT")), "") << valid;
  }
  for (const char* invalid : {"24:00", "13:00p", "1:60", "1:2:3.100", "noon", "1-2"}) {
    Run(std::string("time ") + invalid + " < nul > out.txt");
    EXPECT_EQ(ReadFile(C("OUT.TXT")), "Invalid time\r\nEnter new time: \r\n") << invalid;
  }
  // From the keyboard, typed and ended with Enter; with the question redirected away, not asked.
  session_.QueueKeys("25\r\r");
  Run("time > out.txt");
  EXPECT_TRUE(ReadFile(C("OUT.TXT")).ends_with("Enter new time: \r\n"));
  Run("cls");
  Run("time");
  std::vector<std::string> screen = session_.ScreenLines();
  EXPECT_EQ(screen[1], "Enter new time: 25");
  EXPECT_EQ(screen[2], "Invalid time");
  EXPECT_EQ(screen[3], "Enter new time:");
}

TEST_F(InternalCommandTest, PathPromptAndTheSmallCommands) {
  WriteFile(C("SUB/A.TXT"), "a");
  Run("cd sub");
  struct Case {
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"path c:\\bin;d:\\tools", ""},
      {"path", "PATH=C:\\BIN;D:\\TOOLS\r\n"},
      {"path ;", ""},
      {"path", "No Path\r\n"},
      {"ver", "\r\nHOSTDOS Version 6.22\r\n"},
      {"vol", "\r\n Volume in drive C has no label\r\n"},
      {"vol d:", "\r\n Volume in drive D has no label\r\n"},
      {"vol q:", "Invalid drive specification\r\n"},
      {"truename", "C:\\SUB\r\n"},
      {"truename ..\\sub\\a.txt", "C:\\SUB\\A.TXT\r\n"},
      {"truename d:x", "D:\\X\r\n"},
      {"break", "BREAK is off\r\n"},
      {"break on", ""},
      {"break", "BREAK is on\r\n"},
      {"verify maybe", "Must specify ON or OFF\r\n"},
      {"verify", "VERIFY is off\r\n"},
      {"chcp", "Active code page: 437\r\n"},
      {"chcp 850", "Invalid code page\r\n"},
      {"lh /l:1 echo loaded high", "loaded high \r\n"},
      {"loadhigh type a.txt", "a"},
  };
  for (const Case& c : cases) {
    Run(std::string(c.line) + " > c:\\out.txt");
    EXPECT_EQ(ReadFile(C("OUT.TXT")), c.expected) << c.line;
  }
}

TEST_F(InternalCommandTest, PromptCodesShowInTheBatchEcho) {
  WriteFile(C("T.BAT"), "prompt [$n$q$p$g$l$b$$]\r\nrem one\r\nprompt\r\nrem two\r\n");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "\r\nC:\\>prompt [$n$q$p$g$l$b$$]\r\n\r\n[C=C:\\><|$]rem one\r\n\r\n[C=C:\\><|$]prompt\r\n"
            "\r\nC:\\>rem two\r\n");
}

}  // namespace
}  // namespace shell_test
