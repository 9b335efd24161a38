// A DOS program in DOSBox reaches nothing outside the session's drive folders: in the sandbox a link
// that leads out goes nowhere; where the sandbox cannot run, a drive holding such a link is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "demo_copy.h"
#include "dos/emulator_sandbox.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteFile;

struct SandboxCase {
  const char* name;
  bool sandbox;      // bubblewrap usable, else a sandbox command that does not exist
  bool outwardLink;  // C:\PROBE.TXT is a link to a file outside the drive
};

void PrintTo(const SandboxCase& param, std::ostream* out) { *out << param.name; }

class EmulatorSandbox : public ::testing::TestWithParam<SandboxCase> {};

TEST_P(EmulatorSandbox, OutsideFilesStayUntouched) {
  const SandboxCase& param = GetParam();
  if (!HostHas("nasm") || !HostHas("dosbox")) GTEST_SKIP() << "needs nasm and dosbox";
  if (param.sandbox && !hostdos::dos::SandboxAvailable()) GTEST_SKIP() << "bubblewrap cannot run here";
  TempDir temp;
  fs::create_directories(temp / "d" / "SUB");
  fs::create_directories(temp / "c");
  ASSERT_TRUE(test_support::AssembleDosProgram("cycle/data/session_probe.asm", temp / "c" / "PROBE.COM"));
  WriteFile(temp / "outside" / "TARGET.TXT", "outside");
  if (param.outwardLink) fs::create_symlink(temp / "outside" / "TARGET.TXT", temp / "c" / "PROBE.TXT");

  std::vector<std::string> environment;
  if (!param.sandbox) environment.push_back("HOSTDOS_SANDBOX=/nonexistent/bwrap");
  RunResult run = RunProgram(test_support::BinDir() / "hostdos",
                             {"run", "--headless", "--mount", "C=" + (temp / "c").string(), "--mount",
                              "D=" + (temp / "d").string(), "--", "probe"},
                             environment);
  EXPECT_EQ(ReadFile(temp / "outside" / "TARGET.TXT"), "outside");
  if (!param.outwardLink) {
    EXPECT_EQ(run.status, 7) << run.out << run.err;
    EXPECT_NE(ReadFile(temp / "c" / "PROBE.TXT").find("TAIL=["), std::string::npos);
  } else if (!param.sandbox) {
    EXPECT_NE(run.err.find("C:\\PROBE.TXT leads out of its drive's folder"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_symlink(temp / "c" / "PROBE.TXT"));
  } else {
    EXPECT_EQ(run.status, 1) << "the program cannot create its file through the link\n" << run.out << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmulatorSandbox,
                         ::testing::Values(SandboxCase{"SandboxedLinkLeadsNowhere", true, true},
                                           SandboxCase{"UnsandboxedLinkIsRefused", false, true},
                                           SandboxCase{"UnsandboxedWithoutLinksRuns", false, false},
                                           SandboxCase{"SandboxedWithoutLinksRuns", true, false}),
                         [](const ::testing::TestParamInfo<SandboxCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cycle
