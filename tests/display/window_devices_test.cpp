// The windowed device loop and the window's input, over a fake display that delivers SDL events as
// the window system would: keys, the fullscreen toggle, the pointer and the wheel, the close, the
// emulator's turn and the message that stays after the session. No display and no sleeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display_test_util.h"
#include "fake_display.h"
#include "frontend/devices/devices.h"
#include "frontend/input/input_script.h"
#include "video/window_clock.h"

namespace hostdos::frontend {
namespace {

using fake::Button;
using fake::FakeDisplay;
using fake::Key;
using fake::Motion;
using fake::Quit;
using fake::Text;
using fake::Wheel;

std::unique_ptr<SessionState> WindowSession(int mode = 3) {
  std::unique_ptr<SessionState> session = display_test::NewSession(false);
  session->display.mode = static_cast<uint8_t>(mode);
  session->retrace.frameNs = kFrameNanoseconds;
  session->retrace.epoch = video::MonotonicNow();
  return session;
}

// The keys the window queued for the program, byte by byte as they reach its buffer.
std::vector<int> QueuedKeys(SessionState& session) {
  std::vector<int> keys;
  Keyboard& keyboard = session.keyboard;
  for (uint32_t i = keyboard.windowHead.load(); i != keyboard.windowTail.load(); ++i)
    keys.push_back(keyboard.windowKeys[i % kKeyBufferSize]);
  return keys;
}

// Runs the loop until the display has delivered every batch, then lets the program end.
int RunUntilDelivered(SessionState& session, FakeDisplay& display) {
  ScriptRunner runner(InputScript{}, session, ".");
  return RunDisplayLoop(session, runner, display, [&] { return !display.batches.empty(); });
}

struct KeyCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<int> keys;  // what the program gets
  int toggles;
};

TEST(WindowInputTest, KeysReachTheProgramAndTheFullscreenToggleNever) {
  const KeyCase cases[] = {
      {"a letter comes once, as its text", {Key(SDLK_a), Text("a")}, {'a'}, 0},
      {"an extended key comes whole, its text dropped", {Key(SDLK_UP), Text("8")}, {0, 72}, 0},
      {"Alt+X is the program's", {Key(SDLK_x, KMOD_LALT), Text("x")}, {0, 45}, 0},
      {"F11 toggles", {Key(SDLK_F11)}, {}, 1},
      {"Alt+Enter toggles, its text dropped", {Key(SDLK_RETURN, KMOD_LALT), Text("\r")}, {}, 1},
      {"Alt+keypad Enter toggles", {Key(SDLK_KP_ENTER, KMOD_RALT)}, {}, 1},
      {"a held toggle key toggles once", {Key(SDLK_F11), Key(SDLK_F11, KMOD_NONE, true)}, {}, 1},
      {"Enter alone is the program's", {Key(SDLK_RETURN), Text("\r")}, {13}, 0},
      {"Shift+F11 is no toggle", {Key(SDLK_F11, KMOD_LSHIFT)}, {}, 0},
      {"text after a toggle is the program's again", {Key(SDLK_F11), Key(SDLK_b), Text("b")}, {'b'}, 1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = WindowSession();
    FakeDisplay display;
    display.batches.push_back(c.events);
    EXPECT_EQ(RunUntilDelivered(*session, display), -1);
    EXPECT_EQ(QueuedKeys(*session), c.keys);
    EXPECT_EQ(display.toggles, c.toggles);
  }
}

TEST(WindowInputTest, PointerAndWheelFollowTheHostInDriverUnits) {
  struct Case {
    int mode;
    int x, y;  // the driver's position for the window's (300, 150) in a 960 x 600 area
  };
  for (Case c : {Case{0x13, 200, 50}, Case{3, 200, 48}}) {
    SCOPED_TRACE(c.mode);
    auto session = WindowSession(c.mode);
    FakeDisplay display;
    display.batches.push_back({Motion(300, 150), Wheel(2, false), Wheel(1, true)});
    RunUntilDelivered(*session, display);
    EXPECT_EQ(session->mouse.x, c.x);
    EXPECT_EQ(session->mouse.y, c.y);
    // Away from the user is negative for the driver; a flipped wheel counts the other way.
    EXPECT_EQ(session->mouse.wheel.load(), -2 + 1);
  }
}

TEST(WindowInputTest, AQuickClickStaysPressedForTwoRetraces) {
  auto session = WindowSession(0x13);
  // Retraces pass only when the test says so.
  session->retrace.frameNs = 3600 * 1000000000LL;
  FakeDisplay display;
  display.batches.push_back({Button(true, SDL_BUTTON_LEFT, 30, 30), Button(false, SDL_BUTTON_LEFT, 30, 30)});
  display.batches.push_back({});
  std::vector<int> buttonsSeen;
  int retracesPassed = 0;
  display.beforeLook = [&](SessionState& s) {
    buttonsSeen.push_back(s.mouse.buttons);
    // One retrace of the session's clock passes between looks.
    s.retrace.epoch.fetch_sub(s.retrace.frameNs);
    ++retracesPassed;
  };
  ScriptRunner runner(InputScript{}, *session, ".");
  RunDisplayLoop(*session, runner, display, [&] { return !display.batches.empty() || display.input.ReleasePending(); });
  // Pressed after the first look, still pressed a retrace later, released two retraces after the press.
  ASSERT_GE(buttonsSeen.size(), 3u);
  EXPECT_EQ(buttonsSeen[1], 1);
  EXPECT_EQ(buttonsSeen[2], 1);
  EXPECT_EQ(session->mouse.buttons, 0);
  EXPECT_EQ(retracesPassed, 3);
}

TEST(WindowLoopTest, TheScriptsKeysWaitInTheWindowQueueAndComeAtTheClocksRetraces) {
  auto session = WindowSession();
  // Retraces pass only when the test says so: one between looks.
  session->retrace.frameNs = 3600 * 1000000000LL;
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("key a\nwait 3\nkey Up\n", script, error)) << error;
  FakeDisplay display;
  std::vector<std::vector<int>> queued;  // at each look
  display.beforeLook = [&](SessionState& s) {
    queued.push_back(QueuedKeys(s));
    s.retrace.epoch.fetch_sub(s.retrace.frameNs);
  };
  ScriptRunner runner(std::move(script), *session, ".");
  RunDisplayLoop(*session, runner, display, [&] { return queued.size() < 6; });
  // The commands of a retrace come at the first look after it, as headless; the keyboard buffer stays
  // the program's to fill.
  const std::vector<std::vector<int>> expected = {{}, {'a'}, {'a'}, {'a'}, {'a', 0, 72}, {'a', 0, 72}};
  EXPECT_EQ(queued, expected);
  EXPECT_EQ(session->keyboard.tail.load(), session->keyboard.head.load());
}

TEST(WindowLoopTest, ClosingIsTheProgramsExitAndHidesTheWindow) {
  auto session = WindowSession();
  session->screenHeld = 1;  // no message is held once the user closed the window
  FakeDisplay display;
  display.batches.push_back({Quit()});
  ScriptRunner runner(InputScript{}, *session, ".");
  // The program ends as it does on Alt+X.
  int status = RunDisplayLoop(*session, runner, display, [&] { return QueuedKeys(*session).empty(); });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(QueuedKeys(*session), (std::vector<int>{0, 45}));
  EXPECT_EQ(display.hides, 1);
  EXPECT_EQ(display.shows, 0);
}

TEST(WindowLoopTest, AMessageStaysAfterTheSessionUntilAKeyOrTheClose) {
  struct Case {
    const char* name;
    int mode;
    std::vector<SDL_Event> ending;  // the events that end the hold
    bool held;
  };
  const Case cases[] = {
      {"a key ends it, Shift alone does not", 3, {Key(SDLK_LSHIFT, KMOD_LSHIFT), Key(SDLK_SPACE)}, true},
      {"a click ends it", 3, {Button(true, SDL_BUTTON_LEFT, 5, 5)}, true},
      {"the close ends it", 3, {Quit()}, true},
      {"nothing is held over a picture", 0x13, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = WindowSession(c.mode);
    std::memset(session->display.text.cells, ' ', sizeof session->display.text.cells);
    std::memcpy(session->display.text.cells + (kTextRows - 1) * kTextColumns * 2, "E\x07r\x07r\x07", 6);
    session->screenHeld = 1;
    FakeDisplay display;
    // Two quiet looks first: the message stays while nothing happens.
    display.batches = {{}, {}};
    for (const SDL_Event& event : c.ending) display.batches.push_back({event});
    ScriptRunner runner(InputScript{}, *session, ".");
    EXPECT_EQ(RunDisplayLoop(*session, runner, display, [] { return false; }), -1);
    const uint8_t* cells = session->display.text.cells;
    std::string last, above;
    for (int column = 0; column < kTextColumns; ++column) {
      last += static_cast<char>(cells[((kTextRows - 1) * kTextColumns + column) * 2]);
      above += static_cast<char>(cells[((kTextRows - 2) * kTextColumns + column) * 2]);
    }
    if (!c.held) {
      EXPECT_EQ(display.looks, 0);
      continue;
    }
    EXPECT_TRUE(display.batches.empty()) << "ended before its last event";
    EXPECT_EQ(display.shows, 1);
    EXPECT_GE(display.presents, 2 + static_cast<int>(c.ending.size()) - 1);
    EXPECT_EQ(last.rfind("Press any key or close the window to end.", 0), 0u) << last;
    // The message's last line moved up for the notice.
    EXPECT_EQ(above.rfind("Err ", 0), 0u) << above;
    EXPECT_TRUE(QueuedKeys(*session).empty());
  }
}

TEST(WindowLoopTest, TheWindowStepsAsideForTheEmulatorAndTakesItsInputBack) {
  for (uint32_t innerWindow : {0u, 77u}) {
    SCOPED_TRACE(innerWindow);
    auto session = WindowSession();
    session->emulatorRunning = 1;
    FakeDisplay display;
    display.emulatorWindowId = innerWindow;
    // In the emulator's turn only the fullscreen toggle is ours; after it keys are the program's again.
    display.batches = {{Key(SDLK_a), Text("a"), Key(SDLK_F11)}, {}, {Key(SDLK_b), Text("b")}};
    display.beforeLook = [&](SessionState& s) {
      if (display.batches.size() == 2) s.emulatorRunning = 0;
    };
    RunUntilDelivered(*session, display);
    EXPECT_EQ(display.emulatorStarts, 1);
    EXPECT_EQ(display.emulatorEnds, 1);
    // Without a window inside this one the emulator opens its own, and this one steps aside.
    EXPECT_EQ(display.hides, innerWindow == 0 ? 1 : 0);
    EXPECT_EQ(display.shows, 1);
    EXPECT_EQ(display.toggles, 1);
    EXPECT_EQ(QueuedKeys(*session), innerWindow == 0 ? (std::vector<int>{'a', 'b'}) : (std::vector<int>{'b'}));
  }
}

}  // namespace
}  // namespace hostdos::frontend
