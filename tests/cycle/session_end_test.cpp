// However the front end ends, the session's programs end with it and nothing of the session stays
// in /dev/shm or the temporary folder: an endless batch loop and a DOS program that never ends,
// under SIGKILL and SIGHUP.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <thread>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::TempDir;
using test_support::WriteFile;

struct Ending {
  const char* name;
  int signalNumber;
  bool dosProgram;  // an endless DOS program in the emulator, else an endless goto loop
};

void PrintTo(const Ending& param, std::ostream* out) { *out << param.name; }

class SessionEnd : public ::testing::TestWithParam<Ending> {};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Processes whose environment or command line holds `marker` (the test's own temporary folder).
std::vector<std::string> ProcessesHolding(const std::string& marker) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string text = ReadAll(entry.path() / "environ") + ReadAll(entry.path() / "cmdline");
    std::string state = ReadAll(entry.path() / "stat");
    size_t close = state.rfind(')');
    if (close != std::string::npos && close + 2 < state.size() && state[close + 2] == 'Z') continue;
    if (text.find(marker) != std::string::npos) found.push_back(pid + " " + ReadAll(entry.path() / "comm"));
  }
  return found;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) names.push_back(entry.path().string());
  return names;
}

bool WaitFor(const std::function<bool()>& condition, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

bool EmulatorStarted(const fs::path& tmp) {
  for (const std::string& name : Entries(tmp))
    if (name.find("hostdos-emu-") != std::string::npos && fs::exists(fs::path(name) / "RUN.BAT")) return true;
  return false;
}

TEST_P(SessionEnd, NoProgramAndNoFileOutlivesTheFrontEnd) {
  const Ending& ending = GetParam();
  if (ending.dosProgram && !HostHas("dosbox")) GTEST_SKIP() << "needs dosbox";
  TempDir temp;
  fs::path tmp = temp / "tmp";
  fs::create_directories(tmp);
  WriteFile(temp / "c" / "LOOP.COM", std::string("\xEB\xFE", 2));  // jmp $
  WriteFile(temp / "c" / "RUN.BAT", std::string("@echo off\r\necho started> c:\\started.txt\r\n") +
                                        (ending.dosProgram ? "loop\r\n" : ":top\r\ngoto top\r\n"));
  std::string program = (test_support::BinDir() / "hostdos").string();
  std::string mount = "C=" + (temp / "c").string();
  pid_t frontEnd = fork();
  if (frontEnd == 0) {
    setenv("TMPDIR", tmp.c_str(), 1);
    unsetenv("HOSTDOS_SESSION");
    int devnull = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(devnull, fd);
    execl(program.c_str(), program.c_str(), "run", "--headless", "--idle-limit", "0", "--mount", mount.c_str(), "--",
          "c:\\run.bat", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(frontEnd, 0);
  bool started = WaitFor([&] { return fs::exists(temp / "c" / "started.txt"); }, 20);
  if (started && ending.dosProgram) started = WaitFor([&] { return EmulatorStarted(tmp); }, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(frontEnd, ending.signalNumber), 0);
  int status = 0;
  waitpid(frontEnd, &status, 0);
  ASSERT_TRUE(started) << "the session's program did not start";
  EXPECT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));

  std::string marker = tmp.string();
  EXPECT_TRUE(WaitFor([&] { return ProcessesHolding(marker).empty(); }, 10))
      << "left running: " << ::testing::PrintToString(ProcessesHolding(marker));
  EXPECT_TRUE(WaitFor([&] { return Entries(tmp).empty(); }, 10)) << ::testing::PrintToString(Entries(tmp));
  std::vector<std::string> shared;
  for (const std::string& name : Entries("/dev/shm"))
    if (name.find("hostdos-" + std::to_string(frontEnd) + "-") != std::string::npos) shared.push_back(name);
  EXPECT_EQ(shared, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionEnd,
                         ::testing::Values(Ending{"KillDuringBatchLoop", SIGKILL, false},
                                           Ending{"HangUpDuringBatchLoop", SIGHUP, false},
                                           Ending{"KillDuringDosProgram", SIGKILL, true},
                                           Ending{"HangUpDuringDosProgram", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cycle
