#include "video/shown_screen.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "session/session.h"
#include "video/window_clock.h"

namespace hostdos::video {

namespace {

// Compares the screen with the shown copy; with a writable copy (the front end's take) also copies
// what differs. True when anything differed.
template <typename Shown>
class Visit {
 public:
  static constexpr bool kTake = !std::is_const_v<Shown>;
  template <typename T, typename U>
  void Word(T& shown, const U& now) {
    if (shown == now) return;
    changed_ = true;
    if constexpr (kTake) shown = static_cast<T>(now);
  }
  void Bytes(const void* shown, const void* now, size_t size) {
    if ((!kTake && changed_) || std::memcmp(shown, now, size) == 0) return;
    changed_ = true;
    if constexpr (kTake) std::memcpy(const_cast<void*>(shown), now, size);
  }
  bool changed() const { return changed_; }

 private:
  bool changed_ = false;
};

// `memory`: also video memory, the palette and the text cells.
template <typename Shown>
bool Compare(const SessionState& session, Shown& shown, bool memory) {
  const Display& display = session.display;
  const Mouse& mouse = session.mouse;
  Visit<Shown> visit;
  visit.Word(shown.mode, display.mode);
  visit.Word(shown.emulatorRunning, session.emulatorRunning.load(std::memory_order_acquire));
  visit.Word(shown.warpVersion, mouse.warpVersion.load(std::memory_order_acquire));
  uint8_t pointer = PointerShown(session) ? 1 : 0;
  visit.Word(shown.pointerShown, pointer);
  if (pointer) {
    visit.Word(shown.pointerX, mouse.x);
    visit.Word(shown.pointerY, mouse.y);
  }
  if (display.mode == 0x13) {
    visit.Word(shown.pixelMask, display.pixelMask);
    if (pointer) {
      visit.Word(shown.hotX, mouse.hotX);
      visit.Word(shown.hotY, mouse.hotY);
      visit.Bytes(shown.masks, mouse.screenMask, sizeof mouse.screenMask);
      visit.Bytes(shown.masks + 16, mouse.cursorMask, sizeof mouse.cursorMask);
    }
    if (memory) {
      visit.Bytes(shown.palette, display.palette, sizeof shown.palette);
      visit.Bytes(shown.video, display.video, sizeof shown.video);
    }
  } else {
    const TextScreen& text = display.text;
    visit.Word(shown.cursorRow, text.cursorRow);
    visit.Word(shown.cursorColumn, text.cursorColumn);
    visit.Word(shown.cursorStart, text.cursorStart);
    if (memory) visit.Bytes(shown.cells, text.cells, sizeof shown.cells);
  }
  return visit.changed();
}

}  // namespace

bool ScreenDiffers(const SessionState& session) { return Compare(session, session.shown, true); }

bool TakeShownScreen(SessionState& session) { return Compare(session, session.shown, true); }

void WakeFrontEnd(SessionState& session) {
  session.shown.wakes.fetch_add(1, std::memory_order_acq_rel);
  FutexWake(session.shown.wakes);
}

namespace {

void AskForRedraw(SessionState& session) {
  if (session.shown.redrawWanted.load(std::memory_order_relaxed) != 0) return;
  // The exchange publishes this program's drawing to the front end, which clears the word with one
  // before it takes the screen.
  if (session.shown.redrawWanted.exchange(1, std::memory_order_acq_rel) == 0) WakeFrontEnd(session);
}

}  // namespace

void WantRedraw(SessionState& session) {
  NoteWritten(session.display);
  if (WindowClocked(session)) AskForRedraw(session);
}

void NoteScreen(SessionState& session) {
  if (!WindowClocked(session) || session.shown.redrawWanted.load(std::memory_order_relaxed) != 0) return;
  // The writers of the memory are this program and the programs it ran, which have ended: no write
  // comes between the look at the mark and its clearing.
  std::atomic<uint32_t>& written = session.display.written;
  const bool memory = written.load(std::memory_order_relaxed) != 0;
  if (memory) written.store(0, std::memory_order_relaxed);
  if (Compare(session, std::as_const(session.shown), memory)) AskForRedraw(session);
}

}  // namespace hostdos::video
