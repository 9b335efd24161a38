// What a program gets at its start, in a session run by the real front end: the session's own DOS
// environment (never the host's, never the plumbing), its own command tail, and a DOS program's
// drive and directory changes carried back into the session.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteFile;

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& each : Lines(text))
    if (each == line) return true;
  return false;
}

bool HasLineStarting(const std::string& text, const std::string& start) {
  for (const std::string& each : Lines(text))
    if (each.rfind(start, 0) == 0) return true;
  return false;
}

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(temp_ / "hostdos.conf",
              "[drives]\nc = c\nd = d\n[dos]\npath = C:\\BIN\nset GREETING = hello world\ncommand = c:\\run.bat\n"
              "trusted = C:\\BIN\\*.COM\n");
    fs::create_directories(temp_ / "d" / "SUB");
    fs::create_directories(temp_ / "c" / "BIN");
  }
  RunResult Run() {
    // A host variable that must stay out of the DOS environment, and one the loader reads, which host
    // programs keep but DOS never sees.
    return RunProgram(test_support::BinDir() / "hostdos",
                      {"run", "--headless", "--config", (temp_ / "hostdos.conf").string()},
                      {"ZANTOLIX_HOST_ONLY=leak", "LD_LIBRARY_PATH=/nonexistent-lib"});
  }
  std::string C(const std::string& name) { return ReadFile(temp_ / "c" / name); }

  TempDir temp_;
};

void ExpectDosEnvironment(const std::string& text) {
  EXPECT_TRUE(HasLine(text, "GREETING=hello world")) << text;
  EXPECT_TRUE(HasLine(text, "PATH=Z:\\;C:\\BIN")) << text;
  EXPECT_FALSE(HasLineStarting(text, "HOSTDOS_")) << text;
  EXPECT_FALSE(HasLineStarting(text, "ZANTOLIX_HOST_ONLY")) << text;
  EXPECT_FALSE(HasLineStarting(text, "HOME=")) << text;
  EXPECT_FALSE(HasLineStarting(text, "LD_LIBRARY_PATH")) << text;
}

TEST_F(ProgramStart, SetShowsTheSessionEnvironmentAndHostProgramsGetTheirOwnTail) {
  // A host program, and a program of ours that it starts by itself: that one must not take the
  // tail its caller was given for its own.
  fs::path script = temp_ / "c" / "BIN" / "SHOW.COM";
  WriteFile(script, "#!/bin/sh\nenv > env.txt\nprintf '[%s]' \"$HOSTDOS_TAIL\" > tail.txt\n'" +
                        (test_support::ZDriveDir() / "COMMAND.COM").string() + "' /c echo own > nested.txt\n");
  chmod(script.c_str(), 0755);
  WriteFile(temp_ / "c" / "RUN.BAT",
            "@echo off\r\nset > c:\\set.txt\r\necho %GREETING%> c:\\greet.txt\r\n"
            "echo [%HOSTDOS_SESSION%]> c:\\plumb.txt\r\nshow  alpha   beta\r\n");
  RunResult run = Run();
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::string set = C("set.txt");
  ExpectDosEnvironment(set);
  EXPECT_TRUE(HasLine(set, "COMSPEC=Z:\\COMMAND.COM")) << set;
  EXPECT_EQ(C("greet.txt"), "hello world\r\n");
  EXPECT_EQ(C("plumb.txt"), "[]\r\n") << "plumbing never expands in a batch file";
  std::string env = C("env.txt");
  EXPECT_TRUE(HasLine(env, "HOSTDOS_DOS_GREETING=hello world")) << "the DOS environment travels in the plumbing";
  EXPECT_FALSE(HasLineStarting(env, "GREETING=")) << env;
  EXPECT_FALSE(HasLineStarting(env, "ZANTOLIX_HOST_ONLY")) << env;
  EXPECT_TRUE(HasLine(env, "LD_LIBRARY_PATH=/nonexistent-lib")) << env;
  EXPECT_EQ(C("tail.txt"), "[  alpha   beta]");
  EXPECT_EQ(C("nested.txt"), "own\r\n");
}

std::string LineStarting(const std::string& text, const std::string& start) {
  for (const std::string& each : Lines(text))
    if (each.rfind(start, 0) == 0) return each;
  return "(none)";
}

TEST_F(ProgramStart, HostProgramsStartWithTheSessionStackAndNoSignalBlocked) {
  // The probe shows its own signal mask and stack limit; it runs once from the batch file and once
  // from an interpreter that a program started after lowering its own stack limit: both times it
  // has the session's limit, nothing blocked, and its output where the redirection sends it.
  auto script = [&](const std::string& name, const std::string& body) {
    fs::path path = temp_ / "c" / "BIN" / name;
    WriteFile(path, body);
    chmod(path.c_str(), 0755);
  };
  script("PROBE.COM", "#!/usr/bin/env -S grep -h -e SigBlk -e Max.stack /proc/self/status /proc/self/limits\n");
  script("LOWER.COM", "#!/bin/sh\nulimit -S -s 512\n'" + (test_support::ZDriveDir() / "COMMAND.COM").string() +
                          "' /c 'c:\\bin\\probe.com' '>' 'c:\\second.txt'\n");
  WriteFile(temp_ / "c" / "RUN.BAT", "@echo off\r\nprobe > c:\\first.txt\r\nlower\r\n");
  RunResult run = Run();
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::string stack = LineStarting(ReadFile("/proc/self/limits"), "Max stack size");
  for (const char* name : {"first.txt", "second.txt"}) {
    std::string shown = C(name);
    EXPECT_EQ(LineStarting(shown, "SigBlk:"), "SigBlk:\t0000000000000000") << name << ": " << shown;
    EXPECT_EQ(LineStarting(shown, "Max stack size"), stack) << name << ": " << shown;
  }
}

TEST_F(ProgramStart, DosProgramSeesTheSessionEnvironmentAndItsDirectoryChangesStay) {
  if (!HostHas("nasm") || !HostHas("dosbox")) GTEST_SKIP() << "needs nasm and dosbox";
  fs::path probe = temp_ / "c" / "BIN" / "PROBE.COM";
  ASSERT_TRUE(test_support::AssembleDosProgram("cycle/data/session_probe.asm", probe));
  WriteFile(temp_ / "c" / "RUN.BAT",
            "@echo off\r\nprobe one  two\r\nif errorlevel 7 echo seven> c:\\level.txt\r\ncd > c:\\where.txt\r\n"
            "c:\r\ncd > c:\\wherec.txt\r\n");
  RunResult run = Run();
  ASSERT_EQ(run.status, 7) << "the session's status is the last errorlevel\n" << run.out << run.err;
  std::string probeText = C("PROBE.TXT");
  ASSERT_FALSE(probeText.empty()) << run.out << run.err;
  EXPECT_NE(probeText.find("one  two]\r\n"), std::string::npos) << probeText;
  ExpectDosEnvironment(probeText);
  EXPECT_EQ(C("level.txt"), "seven\r\n");
  EXPECT_EQ(C("where.txt"), "D:\\SUB\r\n") << "the program's drive and directory stay current";
  EXPECT_EQ(C("wherec.txt"), "C:\\\r\n");
  EXPECT_NE(probeText.find("IPX=Y\r\n"), std::string::npos) << "the session's IPX flag is on";
}

}  // namespace
}  // namespace cycle
