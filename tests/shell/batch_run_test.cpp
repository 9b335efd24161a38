// Batch files run by the interpreter: echo, labels, parameters, conditions, CALL and chaining,
// drive and directory changes, and a program that rewrites the running batch file.
#include <fcntl.h>

#include "session/session_environment.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using BatchRunTest = ShellTest;

TEST_F(BatchRunTest, EchoForms) {
  // A bare echo reports the state, while "echo." prints an empty line. After "echo on" the next
  // two lines need their @, or the prompt and the command would appear in the output too. Repeated
  // blanks and the byte FE must pass through unchanged.
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "echo.\r\n"
            "echo text  with  blanks\r\n"
            "echo\r\n"
            "echo on\r\n"
            "@echo\r\n"
            "@echo off\r\n"
            "rem echo not this\r\n"
            "echo \xfe bullet\r\n");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "\r\ntext  with  blanks\r\nECHO is off\r\nECHO is on\r\n\xfe bullet\r\n");
}

TEST_F(BatchRunTest, EchoOnShowsEachCommandAfterThePrompt) {
  WriteFile(C("SUB/T.BAT"), "echo hi\r\n@echo quiet\r\n:label\r\n");
  Run("cd sub");
  // The batch runs in C:\SUB so that the prompt shows a directory; the full path keeps the output
  // in the root, where the test reads it. A shown command comes after an empty line and the
  // prompt, while labels and @ lines are not shown.
  Run("t.bat > c:\\out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "\r\nC:\\SUB>echo hi\r\nhi\r\nquiet\r\n");
}

TEST_F(BatchRunTest, GotoSkipsLinesAndMissingLabelEndsTheBatch) {
  // A label may be given with or without its colon. Only the first eight characters count, in
  // either case, so LongLabelX finds :longlabel1 because both begin with "longlabe".
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "goto :second\r\n"
            "echo skipped\r\n"
            ":second\r\n"
            "echo at second\r\n"
            "goto LongLabelX\r\n"
            "echo skipped too\r\n"
            ":longlabel1\r\n"
            "echo eight characters count\r\n"
            "goto nowhere\r\n"
            "echo never\r\n");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "at second\r\neight characters count\r\nLabel not found\r\n");
}

TEST_F(BatchRunTest, ParametersAndEnvironment) {
  // A comma separates parameters just as a blank does. SHIFT moves %0 as well, so "printbar"
  // becomes %0. %% gives a single percent sign, and a variable that is not set leaves nothing.
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "echo [%0] [%1] [%2] [%3] [%9]\r\n"
            "shift\r\n"
            "echo [%0] [%1]\r\n"
            "set GAME=h&h\r\n"
            "echo %GAME%.exe %%GAME%% %UNSET%.\r\n");
  Run("t.bat printbar C:\\ZANTOLIX,NOD > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")),
            "[t.bat] [printbar] [C:\\ZANTOLIX] [NOD] []\r\n[printbar] [C:\\ZANTOLIX]\r\nh&h.exe %GAME% .\r\n");
  hostdos::SetDosVariable("GAME", "");
}

TEST_F(BatchRunTest, Conditions) {
  WriteFile(C("HIDDEN.SID"), "");
  Run("attrib +h hidden.sid");
  fs::create_directories(C("DIR"));
  WriteScript("EXIT3.COM", "exit 3\n");
  // "errorlevel N" holds for N or more, so an exit code of 3 passes the test for 3 and fails the
  // one for 4. IF EXIST sees hidden files but not directories, which are found through the NUL
  // device inside them. The quotes around %2 keep the comparison complete when the parameter is
  // missing.
  WriteFile(C("T.BAT"),
            "@echo off\r\n"
            "if exist hidden.sid echo hidden file exists\r\n"
            "if exist dir echo a directory is no file\r\n"
            "if exist dir\\nul echo but its nul is\r\n"
            "if not exist nothing.* echo nothing\r\n"
            "if exist *.sid echo wildcard\r\n"
            "exit3.com\r\n"
            "if errorlevel 4 echo four\r\n"
            "if errorlevel 3 echo three\r\n"
            "if not errorlevel 3 echo below three\r\n"
            "if %1==cd echo cd\r\n"
            "if \"%2\"==\"\" echo no second\r\n"
            "if not %1==CD echo case matters\r\n");
  Run("t.bat cd > out.txt");
  EXPECT_EQ(
      ReadFile(C("OUT.TXT")),
      "hidden file exists\r\nbut its nul is\r\nnothing\r\nwildcard\r\nthree\r\ncd\r\nno second\r\ncase matters\r\n");
  // The IF and ECHO lines that follow exit3.com leave its exit code in place.
  EXPECT_EQ(interpreter_.errorlevel, 3);
}

TEST_F(BatchRunTest, CallReturnsAndChainingLeavesTheBatch) {
  // A batch started without CALL takes the place of the one that starts it. When chain.bat starts
  // sub.bat, the end of sub.bat goes straight back to main.bat, the last caller. last.bat replaces
  // main.bat in the same way, so "never" is not written.
  WriteFile(C("MAIN.BAT"),
            "@echo off\r\n"
            "call sub.bat one\r\n"
            "echo back in main>>out.txt\r\n"
            "call chain.bat\r\n"
            "echo back after chain>>out.txt\r\n"
            "last.bat two\r\n"
            "echo never>>out.txt\r\n");
  WriteFile(C("SUB.BAT"), "echo in sub %1>>out.txt\r\n");
  WriteFile(C("CHAIN.BAT"), "@echo off\r\nsub.bat chained\r\necho never in chain>>out.txt\r\n");
  WriteFile(C("LAST.BAT"), "@echo off\r\necho last %1>>out.txt\r\n");
  Run("main.bat");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "in sub one\r\nback in main\r\nin sub chained\r\nback after chain\r\nlast two\r\n");
}

TEST_F(BatchRunTest, EchoStateComesBackWhenACalledBatchEnds) {
  // The bare echo after the call reports the state: it would say "ECHO is on" if the setting made
  // in on.bat outlived that file.
  WriteFile(C("MAIN.BAT"), "@echo off\r\ncall on.bat\r\necho>>out.txt\r\n");
  WriteFile(C("ON.BAT"), "echo on\r\n");
  Run("main.bat");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "ECHO is off\r\n");
}

TEST_F(BatchRunTest, ABatchThatStartsItselfAgainRunsFromTheTop) {
  // Line 11 of the launcher's batch file starts it anew once the repair has run.
  WriteFile(C("AGAIN.BAT"),
            "@echo off\r\n"
            "if exist done.txt goto end\r\n"
            "echo first>done.txt\r\n"
            "again.bat\r\n"
            ":end\r\n"
            "echo end>>done.txt\r\n");
  // The first pass creates done.txt and starts the file again; the second finds it and jumps to
  // :end. A single "end" in the result shows that the first pass was not resumed, since it would
  // have run on into :end and added another.
  Run("again.bat");
  EXPECT_EQ(ReadFile(C("DONE.TXT")), "first\r\nend\r\n");
}

TEST_F(BatchRunTest, DriveAndDirectoryChangesStayForTheNextLines) {
  fs::create_directories(D("HHCD"));
  // The redirection to here.txt has no path, so it shows where the batch stands. "cd c:" only
  // prints the current directory of C and does not switch drives. The two errors at the end must
  // leave drive and directory unchanged.
  WriteFile(C("T.BAT"), "@echo off\r\nd:\r\ncd \\hhcd\r\necho here>here.txt\r\ncd\r\ncd c:\r\nq:\r\ncd \\nothing\r\n");
  Run("t.bat > c:\\out.txt");
  EXPECT_EQ(ReadFile(D("HHCD/HERE.TXT")), "here\r\n");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "D:\\HHCD\r\nC:\\\r\nInvalid drive specification\r\nInvalid directory\r\n");
  // Drives count from 0 for A, so 3 is D. currentDir holds the path without the drive and the
  // leading backslash.
  EXPECT_EQ(session_.state().currentDrive, 3);
  EXPECT_STREQ(session_.state().drives[3].currentDir, "HHCD");
}

TEST_F(BatchRunTest, UnknownCommandsAndMissingBatchFile) {
  // readme.txt exists but is no program, so it gets the same message as an unknown name. Once the
  // batch has deleted itself the next line cannot be read, which shows that lines are fetched from
  // the file as the batch runs.
  WriteFile(C("T.BAT"), "@echo off\r\nnosuchprogram x\r\nreadme.txt\r\ndel t.bat\r\necho never\r\n");
  WriteFile(C("README.TXT"), "");
  Run("t.bat > out.txt");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "Bad command or file name\r\nBad command or file name\r\nBatch file missing\r\n");
}

TEST_F(BatchRunTest, HostProgramRewritesTheRunningBatchFile) {
  // Lines 1 to 3 keep their length (46 bytes); what follows them is new, as the launcher writes it.
  WriteScript("REWRITE.COM", "cat NEW.TXT > \"$1\"\n");
  WriteFile(C("GAME.BAT"), "@echo off\r\nrewrite.com GAME.BAT\r\nrem 1234567\r\necho old>>out.txt\r\n");
  WriteFile(C("NEW.TXT"), "@echo off\r\nrewrite.com GAME.BAT\r\nrem abcdefg\r\necho new>>out.txt\r\n:x\r\n");
  Run("game.bat");
  EXPECT_EQ(ReadFile(C("OUT.TXT")), "new\r\n");
}

TEST_F(BatchRunTest, ProgramsRunInTheFolderOfTheDosCurrentDirectory) {
  fs::create_directories(D("GAME/SUB"));
  // The script records its host directory, then its argument count, two arguments and
  // HOSTDOS_TAIL. The arguments are split at blanks, while the tail keeps the leading blank and
  // both blanks in the middle.
  WriteScript("WHERE.COM", "pwd > where.txt\necho \"$#:$1:$2:$HOSTDOS_TAIL\" >> where.txt\n");
  Run("d:");
  Run("cd game\\sub");
  Run("c:\\where.com -cd\\mix  funpark");
  // The temporary folder may be reached through a symbolic link, so the expected path is resolved
  // before it is compared with the output of pwd.
  EXPECT_EQ(ReadFile(D("GAME/SUB/where.txt")),
            fs::canonical(D("GAME/SUB")).string() + "\n2:-cd\\mix:funpark: -cd\\mix  funpark\n");
}

TEST_F(BatchRunTest, TypedLinesAreCutAt127Characters) {
  // The prompt reads its lines from redirected standard input ("command < typed.txt"); a line longer
  // than DOS keeps loses its end, here the redirection.
  WriteFile(C("TYPED.TXT"), "echo " + std::string(130, 'x') + ">LOST.TXT\r\necho kept>KEPT.TXT\r\nexit\r\n");
  // This copy of standard input has two uses: it stands in for the console while the file is on
  // descriptor 0, and it restores descriptor 0 afterwards.
  int saved = dup(0);
  int typed = open(C("TYPED.TXT").c_str(), O_RDONLY);
  ASSERT_GE(typed, 0);
  dup2(typed, 0);
  close(typed);
  session_.state().consoleInFd = saved;  // the console's input is elsewhere: standard input is redirected
  // An empty tail starts the prompt, which reads the typed lines until "exit". The first line has
  // 5 + 130 characters before its redirection, so the cut at 127 falls among the x's and LOST.TXT
  // is never created.
  interpreter_.RunTail("");
  // Reset before saved is closed, so that the session does not keep a closed descriptor as its
  // console.
  session_.state().consoleInFd = -1;
  dup2(saved, 0);
  close(saved);
  EXPECT_FALSE(Exists(C("LOST.TXT")));
  EXPECT_EQ(ReadFile(C("KEPT.TXT")), "kept\r\n");
}

}  // namespace
}  // namespace shell_test
