#include "video/vga.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "input/keyboard.h"
#include "session/session.h"
#include "video/shown_screen.h"
#include "video/window_clock.h"

namespace hostdos::video {

namespace {

constexpr uint32_t kPollsPerFrame = 16;

// The status bit 3 that this program saw at its last read of port 3DAh; -1 before the first.
int lastRetraceRead = -1;

// The 16 colours of the text modes (6-bit DAC values).
constexpr uint8_t kCgaPalette[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

void LoadDefaultPalette(Display& display) {
  std::memset(display.palette, 0, sizeof display.palette);
  for (int i = 0; i < 16; ++i) std::memcpy(&display.palette[i * 3], kCgaPalette[i], 3);
  // A grey ramp follows, as in the BIOS default for mode 13h.
  for (int i = 0; i < 16; ++i) {
    uint8_t level = static_cast<uint8_t>(i * 63 / 15);
    display.palette[(16 + i) * 3] = display.palette[(16 + i) * 3 + 1] = display.palette[(16 + i) * 3 + 2] = level;
  }
}

// A front end that has ended no longer clocks the session: the program ends instead of waiting for ever.
void CheckFrontEnd(SessionState& session) {
  if (session.selfClocked) return;
  if (!FrontEndAlive(session)) std::_Exit(1);
}

// While the front end stops the session, waits return at once; this pause keeps a program that
// polls in a loop until it is stopped from spinning.
bool Ending(SessionState& session) {
  if (!session.ending.load()) return false;
  usleep(10000);
  return true;
}

// With a window, the retrace that this program waited out: it is over for this program as soon as
// the program waits for its end (see WaitRetraceEnd).
int64_t endedFrame = -1;

// The retraces this program has been given (by a wait, or seen on by a read of 3DAh): the last one,
// -1 before the first look; and up to which one the retraces that started while it slept in a wait
// for an earlier one are still owed to it.
int64_t lastGiven = -1;
int64_t owedUpTo = -1;
// A program woken this many retraces late or less still gets each of them, one a wait; one further
// behind (a machine that was suspended, a program busy in between) goes on from the clock.
constexpr int64_t kMostOwed = 3;

struct ClockReading {
  int64_t frame;   // the retrace that started last
  bool inRetrace;  // and it is still on (for this program)
};

// The session's count follows what the programs were given; it never goes back.
void Give(SessionState& session, int64_t frame) {
  lastGiven = frame;
  uint32_t count = static_cast<uint32_t>(frame);
  Retrace& retrace = session.retrace;
  if (static_cast<int32_t>(count - retrace.frames.load(std::memory_order_relaxed)) > 0)
    retrace.frames.store(count, std::memory_order_release);
}

// The window's clock, read by the program itself: no system call.
ClockReading ReadClock(SessionState& session) {
  Retrace& retrace = session.retrace;
  int64_t now = MonotonicNow();
  int64_t frame = FrameAt(retrace, now);
  bool on = frame != endedFrame && now - FrameStart(retrace, frame) < retrace.retraceNs;
  // A retrace seen on is given, unless earlier ones are still owed: those come first.
  if (lastGiven < 0 || (on && frame > lastGiven && lastGiven >= owedUpTo)) Give(session, frame);
  return {frame, on};
}

// Whether the vertical retrace is on: the window's clock, or headless the phase word.
bool InRetrace(SessionState& session) {
  if (WindowClocked(session)) return ReadClock(session).inRetrace;
  return session.retrace.phase.load() == 1;
}

// With a window, from the clock as the program last read it: what the program drew is finished, so
// the window is told if the picture changed and shows it while the program sleeps to the next retrace
// start (one that starts meanwhile ends the sleep at once). A program woken late gets the retraces
// that started meanwhile one a wait, at once, rather than missing them. Woken, the program takes the
// window's keys: they reach the keyboard buffer between two passes, never within one.
void WaitWindowRetrace(SessionState& session, ClockReading clock) {
  NoteScreen(session);
  if (lastGiven < owedUpTo && clock.frame - lastGiven <= kMostOwed) {
    Give(session, lastGiven + 1);
  } else {
    if (clock.inRetrace) endedFrame = clock.frame;
    const int64_t waited = clock.frame + 1;
    SleepUntil(FrameStart(session.retrace, waited));
    owedUpTo = std::min(FrameAt(session.retrace, MonotonicNow()), waited + kMostOwed);
    Give(session, waited);
  }
  input::TakeWindowKeys(session);
}

void AdvanceSelfClock(SessionState& session) {
  session.retrace.frames.fetch_add(1);
  session.retrace.phase.store(1);
}

// Only the running program counts its input polls.
void ResetIdlePolls(Retrace& retrace) { retrace.idlePolls.store(0, std::memory_order_relaxed); }

}  // namespace

void SetVideoMode(uint8_t al) {
  SessionState& session = Session();
  Display& display = session.display;
  uint8_t mode = al & 0x7F;
  bool keep = (al & 0x80) != 0;
  uint8_t previous = display.mode;
  NoteWritten(display);
  session.screenHeld.store(0);
  display.mode = mode;
  display.pixelMask = 0xFF;
  LoadDefaultPalette(display);
  TextScreen& text = display.text;
  if (mode == 0x13) {
    if (!keep) {
      std::memset(display.video, 0, sizeof display.video);
    } else if (previous != 0x13) {
      // The text screen's character and attribute bytes lie in the same memory planes.
      std::memcpy(display.video, text.cells, sizeof text.cells);
    }
  } else {
    if (!keep) {
      for (int i = 0; i < kTextRows * kTextColumns; ++i) {
        text.cells[i * 2] = ' ';
        text.cells[i * 2 + 1] = 7;
      }
    }
    text.cursorRow = text.cursorColumn = 0;
    text.attribute = 7;
    text.cursorStart = 0x06;
  }
}

void LoadPaletteBlock(uint8_t first, uint16_t count, const uint8_t* rgb) {
  Display& display = Session().display;
  for (uint16_t i = 0; i < count && first + i < 256; ++i)
    for (int c = 0; c < 3; ++c) display.palette[(first + i) * 3 + c] = rgb[i * 3 + c] & 63;
  NoteWritten(display);
}

namespace {

// With a window from `clock`, the reading the program has just taken, or else from a new one.
void WaitForStart(SessionState& session, const ClockReading* clock) {
  Retrace& retrace = session.retrace;
  ResetIdlePolls(retrace);
  if (Ending(session)) return;
  if (WindowClocked(session)) {
    WaitWindowRetrace(session, clock ? *clock : ReadClock(session));
    return;
  }
  if (InRetrace(session)) WaitRetraceEnd();
  if (session.selfClocked) {
    AdvanceSelfClock(session);
    return;
  }
  uint32_t start = retrace.frames.load();
  retrace.requested.store(start + 1);
  FutexWake(retrace.requested);
  // The front end is asked whether it lives only when its clock has gone quiet: a retrace that came
  // is its answer, and a wake costs no further system call.
  while (retrace.frames.load() == start && !session.ending.load()) {
    FutexWait(retrace.frames, start, 200);
    if (retrace.frames.load() == start) CheckFrontEnd(session);
  }
}

}  // namespace

void WaitRetraceStart() { WaitForStart(Session(), nullptr); }

void WaitRetraceEnd() {
  SessionState& session = Session();
  Retrace& retrace = session.retrace;
  if (Ending(session)) return;
  if (WindowClocked(session)) {
    // The retrace ends for this program here and now rather than being slept out: the window has the
    // picture from the retrace start, so the rest of the retrace holds nothing for the program, and a
    // program that waits for the end and then the start of each retrace wakes once a frame.
    ClockReading clock = ReadClock(session);
    if (clock.inRetrace) endedFrame = clock.frame;
    return;
  }
  if (session.headless || session.selfClocked) {
    // Without a window the retrace ends as soon as the program waits for its end.
    retrace.phase.store(0);
    FutexWake(retrace.phase);
    return;
  }
  while (InRetrace(session) && !session.ending.load()) {
    FutexWait(retrace.phase, 1, 200);
    if (InRetrace(session)) CheckFrontEnd(session);
  }
}

void NoteInputPoll() {
  Retrace& retrace = Session().retrace;
  uint32_t polls = retrace.idlePolls.load(std::memory_order_relaxed) + 1;
  retrace.idlePolls.store(polls, std::memory_order_relaxed);
  if (polls >= kPollsPerFrame) WaitRetraceStart();
}

uint8_t PortIn(uint16_t port) {
  SessionState& session = Session();
  Display& display = session.display;
  switch (port) {
    case 0x3DA: {
      // With a window one reading of the clock serves the look and, when the program polls on, the wait.
      const bool window = WindowClocked(session);
      const ClockReading clock = window ? ReadClock(session) : ClockReading{};
      int phase = (window ? clock.inRetrace : InRetrace(session)) ? 1 : 0;
      if (phase == lastRetraceRead) {
        // Polling for a change: sleep until it comes. A program woken late may find the retrace it
        // waited for over already; it has come all the same, so this read reports it.
        uint32_t frames = session.retrace.frames.load();
        if (phase == 1) WaitRetraceEnd();
        else WaitForStart(session, window ? &clock : nullptr);
        bool started = phase == 0 && session.retrace.frames.load() != frames;
        phase = started || InRetrace(session) ? 1 : 0;
      }
      ResetIdlePolls(session.retrace);
      lastRetraceRead = phase;
      return phase ? 0x09 : 0x00;
    }
    case 0x3C6: return display.pixelMask;
    case 0x3C8: return display.dacWriteIndex;
    case 0x3D4: return display.text.crtcIndex;
    case 0x3D5: return display.text.crtcIndex == 0x0A ? display.text.cursorStart : 0;
    default: return 0xFF;
  }
}

void PortOut(uint16_t port, uint8_t value) {
  Display& display = Session().display;
  switch (port) {
    case 0x3C6: display.pixelMask = value; break;
    case 0x3C8:
      display.dacWriteIndex = value;
      display.dacComponent = 0;
      break;
    case 0x3C9:
      display.palette[display.dacWriteIndex * 3 + display.dacComponent] = value & 63;
      if (++display.dacComponent == 3) {
        display.dacComponent = 0;
        ++display.dacWriteIndex;
      }
      NoteWritten(display);
      break;
    case 0x3D4: display.text.crtcIndex = value; break;
    case 0x3D5:
      if (display.text.crtcIndex == 0x0A) display.text.cursorStart = value;
      break;
    default: break;
  }
}

}  // namespace hostdos::video

namespace hostdos::console {
void SetVideoMode(uint8_t al) { video::SetVideoMode(al); }
}  // namespace hostdos::console
