// The headless devices: the lock-step clock, the input script and the idle limit, run against a
// program side on a thread of the test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "display_test_util.h"
#include "frontend/devices/devices.h"
#include "frontend/devices/retrace_clock.h"

namespace hostdos::frontend {
namespace {

using display_test::TempDir;

// What the program saw at each retrace it waited for.
struct Seen {
  std::vector<int> keys;
  int x = 0, y = 0, buttons = 0;
};

struct HeadlessRun {
  int status = 0;
  std::map<uint32_t, Seen> frames;  // by frame number
  std::string err;
  uint32_t lastFrame = 0;
};

// Runs the devices headless with `script` while the program side waits for `retraces` retraces (or
// for ever when 0), reading the keyboard and the mouse after each.
HeadlessRun RunScript(const std::string& script, int retraces, DeviceOptions options = {},
                      std::unique_ptr<SessionState> session = display_test::NewSession(true)) {
  TempDir dir;
  options.headless = true;
  if (!script.empty()) {
    display_test::WriteText(dir.path() / "input.txt", script);
    options.inputScript = (dir.path() / "input.txt").string();
  }
  if (options.screenshotDir.empty()) options.screenshotDir = (dir.path() / "shots").string();
  HeadlessRun run;
  std::atomic<bool> running{true};
  std::thread program([&] {
    for (int i = 0; retraces == 0 || i < retraces; ++i) {
      if (session->ending.load()) break;
      uint32_t frame = display_test::WaitRetraceStart(*session);
      if (session->ending.load()) break;
      Seen& seen = run.frames[frame];
      seen.keys = display_test::TakeKeys(*session);
      seen.x = session->mouse.x;
      seen.y = session->mouse.y;
      seen.buttons = session->mouse.buttons;
    }
    running = false;
  });
  testing::internal::CaptureStderr();
  run.status = RunDevices(*session, options, [&] { return running.load(); });
  run.err = testing::internal::GetCapturedStderr();
  // The program side of a session that the devices ended stops waiting.
  session->ending = 1;
  FutexWake(session->retrace.frames);
  program.join();
  run.lastFrame = session->retrace.frames.load();
  return run;
}

TEST(HeadlessDevices, ScriptCommandsComeAtTheirRetraces) {
  HeadlessRun run = RunScript(
      "key a\n"
      "wait 3\n"
      "key Up\n"
      "mouse 100 50\n"
      "wait 1\n"
      "click left 638 199\n"
      "wait 2\n"
      "type hi\n",
      12);
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.lastFrame, 12u);
  EXPECT_EQ(run.frames[1].keys, std::vector<int>{'a'});
  EXPECT_TRUE(run.frames[2].keys.empty());
  EXPECT_TRUE(run.frames[3].keys.empty());
  EXPECT_EQ(run.frames[4].keys, (std::vector<int>{0, 72}));
  EXPECT_EQ(run.frames[4].x, 100);
  EXPECT_EQ(run.frames[4].y, 50);
  // click: pressed during exactly one retrace at the new position
  EXPECT_EQ(run.frames[5].x, 638);
  EXPECT_EQ(run.frames[5].y, 199);
  EXPECT_EQ(run.frames[5].buttons, 1);
  EXPECT_EQ(run.frames[6].buttons, 0);
  EXPECT_TRUE(run.frames[7].keys.empty());
  EXPECT_EQ(run.frames[8].keys, (std::vector<int>{'h', 'i'}));
}

TEST(HeadlessDevices, MouseStaysWithinTheDriversLimits) {
  auto session = display_test::NewSession(true);
  session->flags.mouse = 1;
  session->mouse.installed = 1;
  session->mouse.minX = 20;
  session->mouse.maxX = 300;
  session->mouse.minY = 10;
  session->mouse.maxY = 100;
  HeadlessRun run =
      RunScript("mouse 0 0\nwait 1\nmouse 639 199\npress middle\npress right\n", 2, {}, std::move(session));
  EXPECT_EQ(run.frames[1].x, 20);
  EXPECT_EQ(run.frames[1].y, 10);
  EXPECT_EQ(run.frames[2].x, 300);
  EXPECT_EQ(run.frames[2].y, 100);
  EXPECT_EQ(run.frames[2].buttons, 6);
}

TEST(HeadlessDevices, KeysThatDoNotFitWaitForRoom) {
  // 300 keys into a buffer of 256: the program reads some every retrace, the rest follow in order.
  std::string text(300, 'k');
  for (int i = 0; i < 300; ++i) text[i] = static_cast<char>('a' + i % 26);
  HeadlessRun run = RunScript("type " + text + "\nkey Up\n", 3);
  std::string received;
  for (auto& [frame, seen] : run.frames) {
    for (int key : seen.keys) received += static_cast<char>(key);
  }
  EXPECT_EQ(received, text + std::string("\0H", 2));
  EXPECT_EQ(run.frames[1].keys.size(), 256u);
}

TEST(HeadlessDevices, IdleLimitEndsTheSessionAfterTheScript) {
  DeviceOptions options;
  options.idleLimitSeconds = 2;
  HeadlessRun run = RunScript("wait 10\nkey x\n", 0, options);
  EXPECT_EQ(run.status, 124);
  EXPECT_NE(run.err.find("the input script is used up and the program has waited for input for 2 seconds"),
            std::string::npos)
      << run.err;
  // The script is used up at retrace 11; 140 retraces (2 s) pass after it, the next never starts.
  EXPECT_EQ(run.lastFrame, 11u + 140u);
}

TEST(HeadlessDevices, IdleLimitWithoutScript) {
  DeviceOptions options;
  options.idleLimitSeconds = 1;
  HeadlessRun run = RunScript("", 0, options);
  EXPECT_EQ(run.status, 124);
  EXPECT_NE(run.err.find("there is no input script"), std::string::npos) << run.err;
  EXPECT_EQ(run.lastFrame, 70u);
}

TEST(HeadlessDevices, EndsWhenTheSessionEnds) {
  auto session = display_test::NewSession(true);
  session->ending = 1;
  DeviceOptions options;
  options.headless = true;
  EXPECT_EQ(RunDevices(*session, options, [] { return true; }), -1);
}

// The program's end wakes the loop between its look at the session and its sleep: the sleep that
// follows returns at once instead of lasting its whole timeout.
TEST(HeadlessDevices, AWakeJustBeforeTheSleepIsNotLost) {
  auto session = display_test::NewSession(true);
  WakeRetraceWait(*session);
  auto start = std::chrono::steady_clock::now();
  RetraceRequested(*session, 5000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(HeadlessDevices, AMessageLeftOnTheScreenEndsTheRunAtOnce) {
  // Nobody sees a headless screen: the run ends with the program, the text screen as it left it.
  auto session = display_test::NewSession(true);
  session->display.mode = 3;
  std::memset(session->display.text.cells, ' ', sizeof session->display.text.cells);
  session->screenHeld = 1;
  DeviceOptions options;
  options.headless = true;
  EXPECT_EQ(RunDevices(*session, options, [] { return false; }), -1);
  for (int i = 0; i < kTextRows * kTextColumns; ++i) ASSERT_EQ(session->display.text.cells[i * 2], ' ') << i;
}

TEST(HeadlessDevices, FaultyScriptIsRefusedBeforeAnythingRuns) {
  TempDir dir;
  display_test::WriteText(dir.path() / "bad.txt", "wait 1\nkey Alt+Q\n");
  DeviceOptions options;
  options.headless = true;
  options.inputScript = (dir.path() / "bad.txt").string();
  EXPECT_EQ(CheckDeviceOptions(options), (dir.path() / "bad.txt").string() + ", line 2: unknown key 'Alt+Q'");
  auto session = display_test::NewSession(true);
  testing::internal::CaptureStderr();
  int status = RunDevices(*session, options, [] { return true; });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kDevicesFailed);
  EXPECT_NE(err.find("line 2: unknown key 'Alt+Q'"), std::string::npos);
  EXPECT_EQ(session->retrace.frames.load(), 0u);
}

}  // namespace
}  // namespace hostdos::frontend
