// The machine interface on an in-process session: video modes, ports, the retrace, the mouse driver,
// the keyboard and the multiplex checks.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "frontend/retrace_clock.h"

#include "support/session_fixture.h"

using test_support::InProcessSession;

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

TEST(Machine, WithTheWindowsClockAWaitForTheRetraceEndEndsItForTheProgram) {
  InProcessSession session;
  hostdos::SessionState& state = session.state();
  hostdos::Retrace& retrace = state.retrace;
  const uint8_t headless = state.headless;
  state.selfClocked = 0;
  state.headless = 0;
  state.frontEndPid = getpid();
  constexpr int kRetraces = 3;
  // Retraces far longer than a frame: a program that slept each one out would take half a minute.
  std::thread clock([&] {
    for (int i = 0; i < kRetraces; ++i) {
      while (static_cast<int32_t>(retrace.requested.load() - retrace.frames.load()) <= 0 && !state.ending)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      hostdos::frontend::StartRetrace(state, 10000000000LL);
    }
  });
  uint32_t before = retrace.frames.load();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRetraces; ++i) {
    while (machine::PortIn(0x3DA) & 8) {
    }
    while (!(machine::PortIn(0x3DA) & 8)) {
    }
  }
  auto elapsed = std::chrono::steady_clock::now() - start;
  clock.join();
  EXPECT_EQ(retrace.frames.load(), before + kRetraces) << "each retrace is seen once";
  EXPECT_LT(elapsed, std::chrono::seconds(5)) << "the end of a retrace is not slept out";
  hostdos::frontend::EndRetrace(state);
  state.headless = headless;
  state.selfClocked = 1;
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
