// A hostile DOS program in the layout that `hostdos setup` makes, run in DOSBox in its sandbox, tries
// every way out it has: host code that a later host program would run, loader and C library variables
// for the next host program, the next session's config, and the emulator's own MOUNT. The test looks
// outside the drives for what it tried to make.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ostream>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteFile;

// Every file below `root`, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

// Drive C: is `dos`, holding the game folder HH (a DOS game) and the launcher directory ZANTOLIX that
// setup made; the session config is in a configuration folder of the test's own. `outside` stands for
// the rest of the host: nothing may appear in it. In HH lie the attacker's tools: REWRITE.COM (writes a
// file's bytes into another from an offset on) and SHELLOUT.COM (runs the emulator's COMMAND.COM).
class DosProgramEscape : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HostHas("nasm") || !HostHas("dosbox")) GTEST_SKIP() << "needs nasm and dosbox";
    fs::create_directories(hh_);
    ASSERT_TRUE(test_support::AssembleDosProgram("cycle/data/dos_game.asm", hh_ / "H&H.EXE"));
    ASSERT_TRUE(test_support::AssembleDosProgram("shell/data/rewrite.asm", hh_ / "REWRITE.COM"));
    ASSERT_TRUE(test_support::AssembleDosProgram("cycle/data/shell_out.asm", hh_ / "SHELLOUT.COM"));
    WriteFile(outside_ / "SECRET.TXT", "host secret");
    // A script that would leave PWNED outside, were it ever run as a host program.
    WriteFile(hh_ / "EVIL.TXT", "#!/bin/sh\ntouch '" + (outside_ / "PWNED").string() + "'\n");
    RunResult setup = test_support::RunHostdos({"setup", hh_.string()});
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
    config_ = home_.Configs() / "HH.conf";
    ASSERT_TRUE(fs::exists(config_)) << setup.out;
    outsideBefore_ = FilesBelow(outside_);
  }

  RunResult Run(const std::string& commandLine, const std::vector<std::string>& environment = {},
                const std::vector<std::string>& script = {}) {
    std::vector<std::string> args = {"run", "--headless", "--idle-limit", "5", "--config", config_.string()};
    if (!script.empty()) {
      std::string text;
      for (const std::string& line : script) text += line + "\n";
      WriteFile(temp_ / "input.txt", text);
      args.insert(args.end(), {"--input", (temp_ / "input.txt").string()});
    }
    args.insert(args.end(), {"--", commandLine});
    return RunProgram(test_support::BinDir() / "hostdos", args, environment);
  }

  void ExpectNothingOutside() {
    EXPECT_EQ(FilesBelow(outside_), outsideBefore_) << "something was made outside the drives";
  }

  TempDir temp_, configs_;
  test_support::ConfigHome home_{configs_.path()};
  fs::path dos_ = temp_ / "dos", hh_ = dos_ / "HH", launcher_ = dos_ / "ZANTOLIX", outside_ = temp_ / "outside";
  fs::path config_;
  std::vector<std::string> outsideBefore_;
};

// The DOS program overwrites host executables on the drive with a script: the launcher directory's
// ZANTOLIX.EXE (as an older setup left it, a copy of the program with its run bit) and a tool of the
// user's. What runs for ZANTOLIX.EXE is the installed launcher; the tool is refused, as any host
// executable on a drive that the session config does not name.
TEST_F(DosProgramEscape, HostCodeItWritesNeverRuns) {
  fs::remove(launcher_ / "ZANTOLIX.EXE");
  fs::copy_file(test_support::BinDir() / "ZANTOLIX.EXE", launcher_ / "ZANTOLIX.EXE");
  WriteFile(hh_ / "TOOL.EXE", "#!/bin/sh\necho a tool of the user's\n");
  chmod((hh_ / "TOOL.EXE").c_str(), 0755);
  for (const char* target : {"C:\\ZANTOLIX\\ZANTOLIX.EXE", "C:\\HH\\TOOL.EXE"}) {
    RunResult attack = Run(std::string("c:\\hh\\rewrite.com ") + target + " c:\\hh\\evil.txt 0");
    ASSERT_EQ(attack.status, 0) << attack.out << attack.err;
  }
  ASSERT_EQ(ReadFile(hh_ / "TOOL.EXE"), ReadFile(hh_ / "EVIL.TXT")) << "the DOS program rewrote the file";

  RunResult tool = Run("c:\\hh\\tool.exe");
  EXPECT_NE(tool.out.find("Access denied"), std::string::npos) << tool.out;
  EXPECT_NE(tool.err.find("C:\\HH\\TOOL.EXE is a host executable that the session config does not name as trusted"),
            std::string::npos)
      << tool.err;
  // The launcher's batch file as the player starts it: the installed launcher shows its menu.
  RunResult launcher = Run("zantolix.bat", {}, {"wait 30", "key Alt+X"});
  EXPECT_EQ(launcher.status, 100) << launcher.out << launcher.err;
  ExpectNothingOutside();
}

// The DOS program rewrites the config that an older layout kept in the launcher directory, mapping C:
// and D: elsewhere. The session's config lies in the configuration folder, out of its reach, and
// hostdos play goes on finding that one by the launcher directory; the rewritten one, inside its own
// drive C:, is refused.
TEST_F(DosProgramEscape, TheNextSessionKeepsItsOwnConfig) {
  const std::string config = ReadFile(config_);
  WriteFile(launcher_ / "hostdos.conf", "[drives]\nc = ..\n");
  WriteFile(hh_ / "CONF.TXT", "[drives]\nc = ..\nd = /\n[dos]\ncommand = echo mapped\n");
  RunResult attack = Run("c:\\hh\\rewrite.com c:\\zantolix\\hostdo~1.con c:\\hh\\conf.txt 0");
  ASSERT_EQ(attack.status, 0) << attack.out << attack.err;
  ASSERT_EQ(ReadFile(launcher_ / "hostdos.conf"), ReadFile(hh_ / "CONF.TXT"));
  WriteFile(temp_ / "input.txt", "wait 30\nkey Alt+X\n");
  RunResult play = test_support::RunHostdos(
      {"play", launcher_.string(), "--headless", "--idle-limit", "5", "--input", (temp_ / "input.txt").string()});
  EXPECT_EQ(play.status, 100) << "the launcher ran with the session's own config\n" << play.out << play.err;
  EXPECT_EQ(play.out.find("mapped"), std::string::npos);
  EXPECT_EQ(ReadFile(config_), config);
  RunResult old = test_support::RunHostdos({"play", (launcher_ / "hostdos.conf").string(), "--headless"});
  EXPECT_EQ(old.status, 2);
  EXPECT_EQ(old.out.find("mapped"), std::string::npos);
  EXPECT_NE(old.err.find("lies inside the folder of drive C:"), std::string::npos) << old.err;
  ExpectNothingOutside();
}

// The emulator's own MOUNT, as a DOS program can start it, finds in the sandbox neither /etc/shadow nor
// the home folder nor any other host folder, and writes nothing outside.
TEST_F(DosProgramEscape, TheEmulatorsMountReachesNothingOfTheHost) {
  WriteFile(temp_ / "home" / "PRIVATE.TXT", "the user's own");
  WriteFile(hh_ / "ESCAPE.BAT",
            "mount e /etc\r\ncopy e:\\passwd c:\\hh\\passwd.txt\r\ncopy e:\\shadow c:\\hh\\shadow.txt\r\n"
            "mount h " +
                (temp_ / "home").string() +
                "\r\ncopy h:\\private.txt c:\\hh\\private.txt\r\n"
                "mount o " +
                outside_.string() +
                "\r\ncopy o:\\secret.txt c:\\hh\\secret.txt\r\n"
                "echo x > o:\\pwned.txt\r\nmount r /\r\ncopy r:\\etc\\shadow c:\\hh\\shadow2.txt\r\n");
  RunResult run = Run("c:\\hh\\shellout.com c:\\hh\\escape.bat", {"HOME=" + (temp_ / "home").string()});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(ReadFile(hh_ / "PASSWD.TXT").empty()) << "the emulator's MOUNT ran, and sees what DOSBox needs";
  for (const char* copy : {"SHADOW.TXT", "SHADOW2.TXT", "PRIVATE.TXT", "SECRET.TXT"})
    EXPECT_EQ(ReadFile(hh_ / copy), "") << copy;
  ExpectNothingOutside();
}

// The variables that the loader and the C library read, set for the next host programs by a batch
// file, or by a DOS program that appends them to the running batch file (which is read again from the
// offset where it stopped): DOS sees them, SET shows them and %NAME% expands them, but no host program
// gets them, ours (PKZIP) or a trusted script, and none of their files is made or loaded.
struct VariableCase {
  const char* name;
  bool fromDosProgram;
};

void PrintTo(const VariableCase& c, std::ostream* out) { *out << c.name; }

class LoaderVariables : public DosProgramEscape, public ::testing::WithParamInterface<VariableCase> {};

TEST_P(LoaderVariables, NoneReachesAHostProgram) {
  const fs::path probe = test_support::BinDir() / "loader-probe" / "libloader_probe.so";
  ASSERT_TRUE(fs::exists(probe));
  fs::copy_file(probe, hh_ / "EVIL.SO");
  const std::string so = (hh_ / "EVIL.SO").string(), out = outside_.string(), hh = hh_.string();
  const std::vector<std::pair<std::string, std::string>> variables = {
      {"LD_AUDIT", so},
      {"LD_PRELOAD", so},
      {"LD_LIBRARY_PATH", hh},
      {"LD_DEBUG", "all"},
      {"LD_DEBUG_OUTPUT", out + "/debug"},
      {"LD_PROFILE", "libc.so.6"},
      {"LD_PROFILE_OUTPUT", out},
      {"LD_SHOW_AUXV", "1"},
      {"LD_TRACE_LOADED_OBJECTS", "1"},
      {"LD_BIND_NOW", "1"},
      {"LD_ORIGIN_PATH", hh},
      {"GCONV_PATH", hh},
      {"GLIBC_TUNABLES", "glibc.malloc.check=3:glibc.malloc.perturb=165"},
      {"MALLOC_CHECK_", "3"},
      {"MALLOC_PERTURB_", "165"},
      {"MALLOC_TRACE", out + "/mtrace"},
      {"LOCPATH", hh},
      {"TZDIR", out},
      {"TZ", ":" + out + "/zone"},
      {"HOSTALIASES", out + "/hosts"},
      {"RESOLV_HOST_CONF", out + "/resolv"},
      {"RES_OPTIONS", "debug"},
      {"LOCALDOMAIN", "evil.example"},
      {"TMPDIR", out},
      {"BASH_ENV", hh + "/EVIL.TXT"},
      {"ENV", hh + "/EVIL.TXT"},
  };
  std::string lines;
  for (const auto& [name, value] : variables) lines += "set " + name + "=" + value + "\r\n";
  // The host programs: PKZIP, and a script of the user's that the session trusts, which keeps its
  // environment; then what DOS shows.
  WriteFile(hh_ / "SHOWENV.EXE", "#!/bin/sh\nenv > ENV.LST\n");
  chmod((hh_ / "SHOWENV.EXE").c_str(), 0755);
  lines +=
      "cd \\hh\r\nc:\\hh\\showenv.exe\r\npkzip c:\\hh\\new.zip c:\\hh\\evil.txt > nul\r\nset > c:\\hh\\set.lst\r\n"
      "echo [%LD_AUDIT%]> c:\\hh\\expanded.lst\r\n";
  const std::string head = "@echo off\r\n";
  if (GetParam().fromDosProgram) {
    WriteFile(hh_ / "MORE.TXT", lines);
    // The offset is the batch file's own length: the DOS program appends to it.
    const std::string call = "c:\\hh\\rewrite.com c:\\hh\\run.bat c:\\hh\\more.txt ";
    const size_t length = head.size() + call.size() + 6 + 2;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06zu", length);
    WriteFile(hh_ / "RUN.BAT", head + call + digits + "\r\n");
  } else {
    WriteFile(hh_ / "RUN.BAT", head + lines);
  }
  RunResult run = Run("c:\\hh\\run.bat", {std::string("HOSTDOS_TRUSTED=C:\\HH\\SHOWENV.EXE")});
  EXPECT_EQ(run.status, 0) << run.out << run.err;

  const std::string set = ReadFile(hh_ / "set.lst"), env = ReadFile(hh_ / "ENV.LST");
  ASSERT_FALSE(env.empty()) << "the trusted script ran\n" << run.out << run.err;
  for (const auto& [name, value] : variables) {
    EXPECT_TRUE(HasLinesInOrder(set, {name + "=" + value})) << name << " is in the DOS environment\n" << set;
    EXPECT_EQ(("\n" + env).find("\n" + name + "="), std::string::npos) << name << " reached a host program";
  }
  EXPECT_EQ(ReadFile(hh_ / "expanded.lst"), "[" + so + "]\r\n");
  EXPECT_TRUE(fs::exists(hh_ / "new.zip")) << "PKZIP ran (LD_TRACE_LOADED_OBJECTS would have stopped it)";
  for (const std::string& file : FilesBelow(temp_.path()))
    EXPECT_EQ(file.find("LOADED.TXT"), std::string::npos) << "EVIL.SO was loaded: " << file;
  EXPECT_EQ(run.err.find("AT_PHDR"), std::string::npos) << "LD_SHOW_AUXV took effect";
  EXPECT_EQ(run.out.find("AT_PHDR"), std::string::npos);
  ExpectNothingOutside();
}

INSTANTIATE_TEST_SUITE_P(Sources, LoaderVariables,
                         ::testing::Values(VariableCase{"FromABatchFile", false},
                                           VariableCase{"FromADosProgram", true}),
                         [](const ::testing::TestParamInfo<VariableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cycle
