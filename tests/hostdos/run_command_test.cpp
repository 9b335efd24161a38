// The front end runs DOS command lines in a fresh session: drives, current directory, programs and
// their exit codes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/session_fixture.h"

using namespace test_support;

namespace {

void WriteScript(const fs::path& file, const std::string& body) {
  WriteFile(file, "#!/bin/sh\n" + body);
  chmod(file.c_str(), 0755);
}

}  // namespace

TEST(RunCommand, RunsAHostProgramInTheFolderOfTheDosCurrentDirectory) {
  TempDir temp;
  TrustedPrograms trusted({"C:\\SUB\\SHOW.EXE"});
  WriteScript(temp / "c" / "SUB" / "SHOW.EXE",
              "pwd\necho \"args=$*\"\necho \"comspec=$HOSTDOS_DOS_COMSPEC path=$DOSPATH\"\nexit 7\n");
  RunResult run = RunHostdos({"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--cd", "C:\\sub", "--",
                              "show.exe", "one", "two"});
  EXPECT_EQ(run.status, 7) << run.err;
  EXPECT_NE(run.out.find(fs::canonical(temp / "c" / "SUB").string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("args=one two"), std::string::npos);
  EXPECT_NE(run.out.find("comspec=Z:\\COMMAND.COM path=Z:\\"), std::string::npos);
}

TEST(RunCommand, TheStandInGameLogsItsCallAndWritesASavegame) {
  TempDir temp;
  TrustedPrograms trusted({"D:\\HH\\HHCD\\H&H.EXE"});
  fs::create_directories(temp / "d" / "HH" / "HHCD");
  fs::copy_file(StandInGame(), temp / "d" / "HH" / "HHCD" / "H&H.EXE");
  RunResult run = RunHostdos({"run", "--headless", "--mount", "D=" + (temp / "d").string(), "--cd", "D:\\HH\\HHCD",
                              "--", "h&h.exe", "-cd\\hh\\mix", "FUNPARK"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(temp / "d" / "HHGAME.LOG"), "cwd=D:\\HH\\HHCD args= -cd\\hh\\mix FUNPARK\r\n");
  EXPECT_TRUE(fs::exists(temp / "d" / "HH" / "HHCD" / "SAVEGAME.000"));
}

TEST(RunCommand, ReportsBadUsageAndMissingPrograms) {
  TempDir temp;
  fs::create_directories(temp / "c");
  EXPECT_EQ(RunHostdos({"run", "--bogus"}).status, 2);
  EXPECT_EQ(RunHostdos({"run", "--mount", "C=" + (temp / "nothere").string(), "--", "x"}).status, 2);
  RunResult run = RunHostdos({"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--", "nothere.exe"});
  EXPECT_EQ(run.status, 0) << "as on DOS, a missing command leaves the errorlevel as it was";
  EXPECT_NE(run.out.find("Bad command or file name"), std::string::npos);
  // A host executable that cannot start is reported by the interpreter, which goes on.
  WriteFile(temp / "c" / "BROKEN.EXE",
            "\x7f"
            "ELF, but nothing a host can run");
  WriteFile(temp / "c" / "NOEXEC.EXE",
            "\x7f"
            "ELF, but without its run bit");
  chmod((temp / "c" / "BROKEN.EXE").c_str(), 0755);
  {
    TrustedPrograms trusted({"C:\\BROKEN.EXE", "C:\\NOEXEC.EXE"});
    for (auto [program, message] :
         {std::pair{"broken.exe", "invalid format"}, std::pair{"noexec.exe", "Access denied"}}) {
      run = RunHostdos({"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--", program});
      EXPECT_EQ(run.status, 0) << program;
      EXPECT_NE(run.out.find(message), std::string::npos) << program << ": " << run.out;
    }
  }
  // One that the session does not trust is refused, and standard error says why.
  run = RunHostdos({"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--", "broken.exe"});
  EXPECT_NE(run.out.find("Access denied"), std::string::npos) << run.out;
  const size_t reason = run.err.find("C:\\BROKEN.EXE is a host executable that the session config does not name");
  EXPECT_NE(reason, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("C:\\BROKEN.EXE", reason + 1), std::string::npos) << "said once\n" << run.err;
  // An interpreter that is not there: the front end says so and ends with 1.
  WriteFile(temp / "nope.conf", "[drives]\nc = c\n[dos]\nset COMSPEC = Z:\\NOPE.COM\ncommand = rem\n");
  run = RunHostdos({"run", "--headless", "--config", (temp / "nope.conf").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot start the command interpreter Z:\\NOPE.COM: file not found"), std::string::npos)
      << run.err;
  run = RunHostdos(
      {"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--", "echo", "b", "|", "sort", ">", "out.txt"});
  EXPECT_EQ(ReadFile(temp / "c" / "out.txt"), "b \r\n")
      << "the line runs through the interpreter (DOS keeps the blank before the pipe)";
}

TEST(RunCommand, ReadsTheSessionConfig) {
  TempDir temp;
  WriteScript(temp / "drive" / "GO.EXE", "echo \"game=$HOSTDOS_DOS_GAME\"\n");
  WriteFile(temp / "my.conf",
            "[drives]\nc = drive\n[machine]\ncdrom = no\n[dos]\ncd = C:\\\nset GAME = harrow\n"
            "trusted = C:\\G?.EXE\ncommand = go.exe\n");
  RunResult run = RunHostdos({"run", "--headless", "--config", (temp / "my.conf").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("game=harrow"), std::string::npos) << run.out;
  WriteFile(temp / "bad.conf", "[machine]\ncdrom = maybe\n");
  EXPECT_EQ(RunHostdos({"run", "--config", (temp / "bad.conf").string(), "--", "go.exe"}).status, 2);
  // A drive folder that has gone (the game moved): the message names the config line to mend.
  WriteFile(temp / "moved.conf", "[drives]\nc = gone\n");
  run = RunHostdos({"run", "--headless", "--config", (temp / "moved.conf").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("does not exist; mount one that does ([drives] in " + (temp / "moved.conf").string()),
            std::string::npos)
      << run.err;
}

// A config that the session's DOS programs could change is not used: the session config or its DOSBox
// config inside a writable drive folder; inside the read-only CD-ROM drive, or beside the drives, it is.
TEST(RunCommand, RefusesAConfigThatItsOwnDosProgramsCanChange) {
  TempDir temp, configs;
  ConfigHome home(configs.path());
  fs::create_directories(temp / "c");
  fs::create_directories(temp / "cd");
  struct Case {
    const char* file;
    const char* lines;
    const char* refusal;  // "" when the config is used
  };
  const Case cases[] = {
      {"c/hostdos.conf", "[drives]\nc = .\n", "the session config "},
      {"c/sub/my.conf", "[drives]\nc = ..\n", "the session config "},
      {"outside.conf", "[drives]\nc = c\nd = cd\n[dos]\nemulator config = c/dosbox.conf\n", "the DOSBox config "},
      {"cd/hostdos.conf", "[drives]\nc = ../c\nd = .\ncdrom = d\n", ""},
      {"beside.conf", "[drives]\nc = c\n[dos]\nemulator config = cd/dosbox.conf\n", ""},
  };
  WriteFile(temp / "c" / "dosbox.conf", "[cpu]\ncycles=max\n");
  WriteFile(temp / "cd" / "dosbox.conf", "[cpu]\ncycles=max\n");
  for (const Case& c : cases) {
    WriteFile(temp / c.file, std::string(c.lines) + "[dos]\ncommand = echo used\n");
    RunResult run = RunHostdos({"run", "--headless", "--config", (temp / c.file).string()});
    if (*c.refusal == '\0') {
      EXPECT_EQ(run.status, 0) << c.file << ": " << run.err;
      EXPECT_NE(run.out.find("used"), std::string::npos) << c.file;
      continue;
    }
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_EQ(run.out.find("used"), std::string::npos) << c.file << ": nothing ran";
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << c.file << ": " << run.err;
    EXPECT_NE(run.err.find("lies inside the folder of drive C: (" + fs::canonical(temp / "c").string() + ")"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("move it out of the drives' folders, to " + home.Configs().string() + "/"),
              std::string::npos)
        << run.err;
  }
  // hostdos play finds a config by its name in the configuration folder, and says so when none is there.
  WriteFile(home.Configs() / "HH.conf", "[drives]\nc = " + (temp / "c").string() +
                                            "\n[display]\nheadless = yes\n"
                                            "[dos]\ncommand = echo played\n");
  RunResult play = RunHostdos({"play", "HH"});
  EXPECT_EQ(play.status, 0) << play.err;
  EXPECT_NE(play.out.find("played"), std::string::npos);
  play = RunHostdos({"play", "NOTHERE"});
  EXPECT_EQ(play.status, 2);
  EXPECT_NE(play.err.find("no session config NOTHERE: neither a file, a launcher directory, nor a name in"),
            std::string::npos)
      << play.err;
}

// The interpreter is the front end's own child, with no process of the front end's between them that
// only waits: a program's parent is COMMAND.COM, whose parent is the front end, whose parent is not.
// When the command line is that one program, nothing is left for the interpreter to do after it: the
// program takes the interpreter's place. Nor does the front end start anything else beside them.
TEST(RunCommand, TheInterpreterIsTheFrontEndsOnlyChild) {
  TempDir temp;
  TrustedPrograms trusted({"C:\\CHAIN.EXE"});
  WriteScript(
      temp / "c" / "CHAIN.EXE",
      "parent() { sed 's/.*) . //' /proc/$1/stat | cut -d' ' -f1; }\n"
      "frontend=$PPID\n[ \"$(cat /proc/$frontend/comm)\" = hostdos ] || frontend=$(parent $frontend)\n"
      "echo \"between=$([ $frontend = $PPID ] && echo none || cat /proc/$PPID/comm)\"\n"
      "echo \"frontend=$(cat /proc/$frontend/comm) above=$(cat /proc/$(parent $frontend)/comm)\"\n"
      "set -- $(cat /proc/$frontend/task/$frontend/children)\n"
      "echo \"children=$# first=$([ \"$1\" = $PPID ] && echo interpreter)$([ \"$1\" = $$ ] && echo program)\"\n");
  WriteFile(temp / "c" / "RUN.BAT", "@chain.exe\r\n");
  struct Case {
    const char* line;
    const char* between;
    const char* child;
  };
  for (const Case& c : {Case{"run.bat", "COMMAND.COM", "interpreter"}, Case{"chain.exe", "none", "program"}}) {
    RunResult run = RunHostdos({"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--", c.line});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("between=") + c.between + "\n"), std::string::npos) << c.line << ": " << run.out;
    EXPECT_NE(run.out.find("frontend=hostdos "), std::string::npos) << c.line << ": " << run.out;
    EXPECT_EQ(run.out.find("above=hostdos\n"), std::string::npos) << c.line << ": " << run.out;
    EXPECT_NE(run.out.find(std::string("children=1 first=") + c.child + "\n"), std::string::npos)
        << c.line << ": " << run.out;
  }
}

TEST(RunCommand, WithoutACommandLineThePromptReadsTheSessionKeyboard) {
  // The input script types at COMMAND.COM's prompt: a command, a line edited in the middle, one
  // recalled with Up and changed, a batch file ended with Ctrl+C at its PAUSE, then exit.
  TempDir temp;
  WriteFile(temp / "c" / "TWO.BAT", "@echo off\r\necho first\r\npause\r\necho second\r\n");
  WriteFile(temp / "keys.txt",
            "type echo hallo\nkey Enter\n"
            "type echo wrld\nkey Left\nkey Left\nkey Left\nkey Ins\ntype o\nkey Enter\n"
            "key Up\nkey Backspace\ntype !\nkey Enter\n"
            "type two\nkey Enter\nwait 5\nkey Ctrl+C\nwait 5\nkey y\nwait 5\n"
            "type exit\nkey Enter\n");
  RunResult run = RunHostdos({"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--input",
                              (temp / "keys.txt").string(), "--idle-limit", "5"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("C:\\>echo hallo\nhallo\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("C:\\>echo world\nworld\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("C:\\>echo worl!\nworl!\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("first\nPress any key to continue . . .\nTerminate batch job (Y/N)? y\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("second"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("C:\\>exit"), std::string::npos) << run.out;
}
