// The machine interface on an in-process session: video modes, ports, the retrace, the mouse driver,
// the keyboard and the multiplex checks.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frontend/devices/retrace_clock.h"
#include "frontend/input/key_queue.h"
#include "input/keyboard.h"
#include "video/shown_screen.h"
#include "video/vga.h"
#include "video/window_clock.h"

#include "support/session_fixture.h"

using test_support::InProcessSession;
namespace fs = std::filesystem;

TEST(Machine, ModeSetsClearOrKeepVideoMemoryAndResetTheMask) {
  InProcessSession session;
  machine::SetVideoMode(0x13);
  uint8_t* video = machine::VideoMemory();
  video[0] = 5;
  video[63999] = 9;
  machine::PortOut(0x3C6, 0);
  machine::SetVideoMode(0x93);
  EXPECT_EQ(video[0], 5);
  EXPECT_EQ(video[63999], 9);
  EXPECT_EQ(machine::PortIn(0x3C6), 0xFF) << "a mode set restores the pixel mask";
  machine::SetVideoMode(0x13);
  EXPECT_EQ(video[63999], 0);

  // Text written in text mode lies in the memory that mode 13h shows when it keeps memory.
  machine::SetVideoMode(3);
  machine::Write("AB");
  machine::SetVideoMode(0x93);
  EXPECT_EQ(video[0], 'A');
  EXPECT_EQ(video[2], 'B');
}

TEST(Machine, PollingTheStatusPortSleepsUntilTheRetraceChanges) {
  InProcessSession session;
  hostdos::Retrace& retrace = session.state().retrace;
  uint32_t before = retrace.frames.load();
  // The wait of a screen loop: while bit 3 is set, then until it is set.
  while (machine::PortIn(0x3DA) & 8) {
  }
  while (!(machine::PortIn(0x3DA) & 8)) {
  }
  EXPECT_EQ(retrace.frames.load(), before + 1);
  while (machine::PortIn(0x3DA) & 8) {
  }
  while (!(machine::PortIn(0x3DA) & 8)) {
  }
  EXPECT_EQ(retrace.frames.load(), before + 2) << "each wait costs exactly one retrace";
}

TEST(Machine, AProgramWokenAfterTheRetraceEndedStillSeesIt) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  // The window's clock, with retraces that end before the woken program gets to look at the port
  // (as on a loaded machine). Each comes once the program has had time to wait for it.
  state.selfClocked = 0;
  state.frontEndPid = getpid();
  constexpr int kRetraces = 5;
  std::atomic<int> seen{0};
  std::thread clock([&] {
    for (int i = 0; i < kRetraces; ++i) {
      for (int wait = 0; wait < 100 && seen < i; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      hostdos::frontend::StartRetrace(state);
      hostdos::frontend::EndRetrace(state);
    }
    for (int wait = 0; wait < 100 && seen < kRetraces; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state.ending = 1;
  });
  while (seen < kRetraces && !state.ending) {
    while (machine::PortIn(0x3DA) & 8) {
    }
    while (!(machine::PortIn(0x3DA) & 8) && !state.ending) {
    }
    if (!state.ending) ++seen;
  }
  clock.join();
  EXPECT_EQ(seen.load(), kRetraces) << "every wait for a retrace start ends with the retrace seen";
  state.ending = 0;
  state.selfClocked = 1;
}

// The window's clock as the program reads it, with a frame and a retrace of the test's choosing; the
// next retrace starts `firstIn` from now.
class WindowClock {
 public:
  WindowClock(hostdos::SessionState& state, std::chrono::nanoseconds frame, std::chrono::nanoseconds retrace,
              std::chrono::nanoseconds firstIn)
      : state_(state),
        saved_{state.retrace.epoch.load(), state.retrace.frameNs, state.retrace.retraceNs},
        headless_(state.headless) {
    state.selfClocked = 0;
    state.headless = 0;
    hostdos::Retrace& clock = state.retrace;
    clock.frameNs = frame.count();
    clock.retraceNs = retrace.count();
    clock.epoch.store(hostdos::video::MonotonicNow() + firstIn.count() - frame.count());
  }
  ~WindowClock() {
    state_.retrace.epoch.store(saved_.epoch);
    state_.retrace.frameNs = saved_.frameNs;
    state_.retrace.retraceNs = saved_.retraceNs;
    state_.headless = headless_;
    state_.selfClocked = 1;
  }

 private:
  hostdos::SessionState& state_;
  struct Saved {
    int64_t epoch, frameNs, retraceNs;
  } saved_;
  uint8_t headless_;
};

// Polls port 3DAh for the start of the next retrace, at most `reads` times; false if it never came.
bool PollForRetraceStart(int reads) {
  while (--reads > 0 && (machine::PortIn(0x3DA) & 8)) {
  }
  while (--reads > 0 && !(machine::PortIn(0x3DA) & 8)) {
  }
  return reads > 0;
}

TEST(Machine, WithTheWindowsClockAWaitForTheRetraceEndEndsItForTheProgram) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  using namespace std::chrono_literals;
  // A retrace far longer than the test: a program that slept it out would wait for half a minute.
  WindowClock clock(state, 40s, 30s, 50ms);
  uint32_t before = state.retrace.frames.load();
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PollForRetraceStart(100));
  EXPECT_EQ(state.retrace.frames.load(), before + 1) << "the retrace is seen once";
  hostdos::video::WaitRetraceEnd();
  EXPECT_EQ(machine::PortIn(0x3DA) & 8, 0) << "over for the program once it waited for its end";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the end of a retrace is not slept out";
}

TEST(Machine, AProgramWokenAfterTheWindowsRetraceEndedStillSeesIt) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  using namespace std::chrono_literals;
  // A retrace of a microsecond: every wake from the sleep to its start comes after it ended.
  constexpr int kRetraces = 10;
  constexpr auto kFrame = 20ms;
  WindowClock clock(state, kFrame, 1us, 5ms);
  uint32_t before = state.retrace.frames.load();
  auto start = std::chrono::steady_clock::now();
  int seen = 0;
  while (seen < kRetraces && PollForRetraceStart(100)) ++seen;
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(seen, kRetraces) << "every wait for a retrace start ends with the retrace seen";
  EXPECT_GE(state.retrace.frames.load() - before, static_cast<uint32_t>(kRetraces));
  EXPECT_GE(elapsed, (kRetraces - 1) * kFrame) << "each wait costs a retrace";
}

TEST(Machine, AProgramWokenRetracesLateByTheWindowsClockGetsEachOfThem) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  using namespace std::chrono_literals;
  constexpr auto kFrame = 50ms;
  WindowClock clock(state, kFrame, 1ms, 40ms);
  // While the program sleeps to the first start, the clock moves on by two and a half frames: it
  // wakes as late as a program on a busy machine may, two more retraces having started meanwhile.
  std::thread late([&] {
    std::this_thread::sleep_for(15ms);
    state.retrace.epoch.fetch_sub(std::chrono::nanoseconds(kFrame * 5 / 2).count());
  });
  constexpr int kRetraces = 5;
  uint32_t before = state.retrace.frames.load();
  int seen = 0;
  while (seen < kRetraces && PollForRetraceStart(100)) ++seen;
  late.join();
  EXPECT_EQ(seen, kRetraces);
  EXPECT_EQ(state.retrace.frames.load() - before, static_cast<uint32_t>(kRetraces))
      << "each retrace given once, none skipped";
}

TEST(Machine, WithAWindowTheProgramTakesTheWindowsKeysAtARetrace) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  using namespace std::chrono_literals;
  WindowClock clock(state, 2ms, 100us, 1ms);
  hostdos::frontend::QueueWindowKey(state, hostdos::frontend::KeyCode::Extended(72));
  hostdos::frontend::QueueWindowKey(state, hostdos::frontend::KeyCode::Character('c'));
  hostdos::Keyboard& keyboard = state.keyboard;
  EXPECT_EQ(keyboard.tail.load(), keyboard.head.load()) << "nothing reaches the buffer within a pass";
  // A program that only polls the keyboard gets them too: its empty polls wait for a retrace.
  std::vector<int> codes;
  for (int poll = 0; poll < 200 && codes.size() < 3; ++poll) {
    bool available = false;
    uint8_t code = hostdos::input::ReadKey(available);
    if (available) codes.push_back(code);
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 72, 'c'}));
}

// With a window the program looks for a changed picture at its retrace wait, comparing video memory
// and the palette only when they were written since; every way of writing them must be seen.
TEST(Machine, WithAWindowEveryDrawingWakesTheFrontEndAtTheRetrace) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  using namespace std::chrono_literals;
  WindowClock clock(state, 2ms, 100us, 1ms);
  // The front end's part: woken, it clears the word and takes the screen.
  auto wokenAtRetrace = [&] {
    EXPECT_TRUE(PollForRetraceStart(100));
    bool woken = state.shown.redrawWanted.exchange(0) != 0;
    hostdos::video::TakeShownScreen(state);
    return woken;
  };
  machine::SetVideoMode(0x13);
  EXPECT_TRUE(wokenAtRetrace()) << "the mode set";
  EXPECT_FALSE(wokenAtRetrace()) << "nothing drawn";
  struct Case {
    const char* what;
    void (*draw)();
  } cases[] = {
      {"a pixel", [] { machine::VideoMemory()[320 * 100 + 160] += 1; }},
      {"the last pixel shown", [] { machine::VideoMemory()[63999] += 1; }},
      {"a DAC register through the ports",
       [] {
         machine::PortOut(0x3C8, 200);
         for (int component = 0; component < 3; ++component) machine::PortOut(0x3C9, 40);
       }},
      {"a palette block",
       [] {
         static const uint8_t rgb[3] = {1, 2, 3};
         machine::LoadPaletteBlock(7, 1, rgb);
       }},
      {"a mode set that keeps the memory, resetting the palette", [] { machine::SetVideoMode(0x93); }},
  };
  for (const Case& c : cases) {
    c.draw();
    EXPECT_TRUE(wokenAtRetrace()) << c.what;
    EXPECT_FALSE(wokenAtRetrace()) << c.what << ": once";
  }
  // What an idle wait saves: memory written past VideoMemory() is not compared.
  state.display.video[0] += 1;
  EXPECT_FALSE(wokenAtRetrace());
}

TEST(Machine, EmptyInputPollsLetTimePass) {
  InProcessSession session;
  uint32_t before = session.state().retrace.frames.load();
  for (int i = 0; i < 160; ++i) EXPECT_EQ(machine::ConsoleInput(), 0);
  EXPECT_GE(session.state().retrace.frames.load(), before + 5);
  session.QueueKeys(std::string("y\0\x48", 3));
  EXPECT_EQ(machine::ConsoleInput(), 'y');
  EXPECT_EQ(machine::ConsoleInput(), 0);
  EXPECT_EQ(machine::ConsoleInput(), 0x48);
  EXPECT_EQ(machine::ConsoleInput(), 0);
}

TEST(Machine, MouseDriver) {
  InProcessSession session;
  machine::Registers r;
  r.ax = 0;
  machine::MouseInterrupt(r);
  EXPECT_EQ(r.ax, 0xFFFF);
  r = {};
  r.ax = 7, r.cx = 0, r.dx = 638;
  machine::MouseInterrupt(r);
  r = {};
  r.ax = 4, r.cx = 700, r.dx = 250;
  machine::MouseInterrupt(r);
  r = {};
  r.ax = 3;
  machine::MouseInterrupt(r);
  EXPECT_EQ(r.cx, 638) << "positions stay inside the limits";
  EXPECT_EQ(r.dx, 199);

  hostdos::Mouse& mouse = session.state().mouse;
  EXPECT_EQ(mouse.level, -1) << "hidden after a reset";
  for (uint16_t f : {1, 1}) {
    r = {};
    r.ax = f;
    machine::MouseInterrupt(r);
  }
  EXPECT_EQ(mouse.level, 0) << "showing a shown pointer changes nothing";
  r = {};
  r.ax = 2;
  machine::MouseInterrupt(r);
  EXPECT_EQ(mouse.level, -1);

  const uint16_t shape[32] = {0x3FFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000};
  r = {};
  r.ax = 9, r.bx = 1, r.cx = 2, r.esdx = shape;
  machine::MouseInterrupt(r);
  EXPECT_EQ(mouse.hotX, 1);
  EXPECT_EQ(mouse.hotY, 2);
  EXPECT_EQ(mouse.screenMask[0], 0x3FFF);
  EXPECT_EQ(mouse.cursorMask[0], 0x8000);

  // The wheel: silent in BH until function 11h asks for it, then the notches since the last call,
  // a byte's worth at a time; a reset silences it again.
  auto buttons = [&] {
    r = {};
    r.ax = 3;
    machine::MouseInterrupt(r);
    return r.bx;
  };
  mouse.wheel.store(3);
  EXPECT_EQ(buttons() >> 8, 0);
  r = {};
  r.ax = 0x11;
  machine::MouseInterrupt(r);
  EXPECT_EQ(r.ax, 0x574D);
  EXPECT_EQ(r.cx & 1, 1);
  mouse.wheel.store(-2);
  EXPECT_EQ(static_cast<int8_t>(buttons() >> 8), -2);
  EXPECT_EQ(buttons() >> 8, 0) << "read once";
  mouse.wheel.store(300);
  EXPECT_EQ(static_cast<int8_t>(buttons() >> 8), 127);
  EXPECT_EQ(static_cast<int8_t>(buttons() >> 8), 127);
  EXPECT_EQ(static_cast<int8_t>(buttons() >> 8), 46);
  r = {};
  r.ax = 0;
  machine::MouseInterrupt(r);
  mouse.wheel.store(1);
  EXPECT_EQ(buttons() >> 8, 0);

  session.state().flags.mouse = 0;
  r = {};
  r.ax = 0;
  machine::MouseInterrupt(r);
  EXPECT_EQ(r.ax, 0) << "no driver without the mouse flag";
}

TEST(Machine, MultiplexChecksAnswerFromTheMachineFlags) {
  InProcessSession session;
  auto check = [](uint16_t ax) {
    machine::Registers r;
    r.ax = ax;
    machine::MultiplexInterrupt(r);
    return r;
  };
  EXPECT_NE(check(0x1500).bx, 0);
  EXPECT_EQ(check(0x7A00).ax & 0xFF, 0xFF);
  EXPECT_EQ(check(0x1A00).ax & 0xFF, 0xFF);
  session.state().flags = hostdos::MachineFlags{0, 0, 0, 1};
  EXPECT_EQ(check(0x1500).bx, 0);
  EXPECT_EQ(check(0x7A00).ax & 0xFF, 0);
  EXPECT_EQ(check(0x1A00).ax & 0xFF, 0);
}

TEST(Machine, TheCdRomCheckNamesEachSessionsOwnDrive) {
  for (char letter : {'F', '\0', 'E'}) {
    InProcessSession session;
    if (letter) session.state().drives[letter - 'A'].cdrom = 1;
    for (int call = 0; call < 2; ++call) {
      machine::Registers r;
      r.ax = 0x1500;
      machine::MultiplexInterrupt(r);
      EXPECT_EQ(r.cx, letter ? letter - 'A' : 'D' - 'A') << (letter ? letter : '-') << " call " << call;
    }
  }
}

TEST(Machine, FindFirstAndNextWalkTheMatches) {
  test_support::TempDir temp;
  InProcessSession session;
  session.Mount('C', temp / "c", true);
  test_support::WriteFile(temp / "c" / "GAME1.DAT", "");
  test_support::WriteFile(temp / "c" / "GAME2.DAT", "");
  machine::SearchRecord record;
  ASSERT_EQ(machine::FindFirst("c:\\game*.dat", 39, record), 0);
  EXPECT_STREQ(record.name, "GAME1.DAT");
  ASSERT_EQ(machine::FindNext(record), 0);
  EXPECT_STREQ(record.name, "GAME2.DAT");
  EXPECT_EQ(machine::FindNext(record), 18);
  char dir[65];
  ASSERT_EQ(machine::ChangeDirectory("c:\\"), 0);
  ASSERT_EQ(machine::GetCurrentDirectory(0, dir), 0);
  EXPECT_STREQ(dir, "");
}

TEST(Machine, GetEnvSeesTheDosEnvironmentButNotThePlumbing) {
  InProcessSession session;
  ASSERT_NE(std::getenv("HOSTDOS_SESSION"), nullptr);
  EXPECT_EQ(machine::GetEnv("HOSTDOS_SESSION"), nullptr);
  ASSERT_NE(machine::GetEnv("COMSPEC"), nullptr);
  EXPECT_STREQ(machine::GetEnv("COMSPEC"), "Z:\\COMMAND.COM");
}

// A program's start-up resolves each folder once; from its first read of the user's input on, a
// folder replaced from outside the session is found anew, and no file of the old one is touched.
TEST(Machine, FoldersHeldAtTheStartUpAreLetGoAtTheFirstReadOfInput) {
  test_support::TempDir temp;
  InProcessSession session;
  session.Mount('C', temp / "c", true);
  test_support::WriteFile(temp / "c" / "SUB" / "A.TXT", "a");
  test_support::WriteFile(temp / "c" / "SUB" / "B.TXT", "old b");
  char program[] = "TEST.EXE";
  char* argv[] = {program, nullptr};
  machine::Start(1, argv);
  ASSERT_EQ(machine::DeleteFile("c:\\sub\\a.txt"), 0);
  std::filesystem::rename(temp / "c" / "SUB", temp / "c" / "GONE");
  test_support::WriteFile(temp / "c" / "SUB" / "B.TXT", "new b");
  machine::ConsoleInput();
  ASSERT_EQ(machine::DeleteFile("c:\\sub\\b.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists(temp / "c" / "SUB" / "B.TXT"));
  EXPECT_EQ(test_support::ReadFile(temp / "c" / "GONE" / "B.TXT"), "old b");
}

// A file rewritten whole through the machine interface: the old content stays under the name until
// the new file is closed, a program that ends before closing it leaves the old file and nothing else,
// and what may not be replaced is refused at once.
TEST(Machine, AReplacementTakesThePlaceOfItsFileOnlyWhenClosed) {
  test_support::TempDir drive;
  InProcessSession session;
  session.Mount('C', drive.path(), true);
  test_support::WriteFile(drive / "OLD.TXT", "old");
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive.path())) names.push_back(entry.path().filename());
    return names;
  };
  uint16_t handle = 0;
  uint16_t done = 0;
  pid_t child = fork();
  if (child == 0) {
    bool made =
        machine::CreateReplacement("C:\\OLD.TXT", handle) == 0 && machine::WriteFile(handle, "cut", 3, done) == 0;
    _exit(made ? 0 : 1);  // ends before the close
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"OLD.TXT"});
  EXPECT_EQ(test_support::ReadFile(drive / "OLD.TXT"), "old");

  ASSERT_EQ(machine::CreateReplacement("C:\\OLD.TXT", handle), 0);
  ASSERT_EQ(machine::WriteFile(handle, "new", 3, done), 0);
  EXPECT_EQ(test_support::ReadFile(drive / "OLD.TXT"), "old");
  ASSERT_EQ(machine::CloseFile(handle), 0);
  EXPECT_EQ(test_support::ReadFile(drive / "OLD.TXT"), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"OLD.TXT"});

  ASSERT_EQ(machine::SetAttributes("C:\\OLD.TXT", 1), 0);
  EXPECT_EQ(machine::CreateReplacement("C:\\OLD.TXT", handle), 5);
  EXPECT_EQ(machine::CreateReplacement("C:\\NUL", handle), 5);
}
