#include "video/shown_screen.h"

#include <cstring>
#include <type_traits>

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

template <typename Shown>
bool Compare(const SessionState& session, Shown& shown) {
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
    visit.Bytes(shown.palette, display.palette, sizeof shown.palette);
    visit.Bytes(shown.video, display.video, sizeof shown.video);
  } else {
    const TextScreen& text = display.text;
    visit.Word(shown.cursorRow, text.cursorRow);
    visit.Word(shown.cursorColumn, text.cursorColumn);
    visit.Word(shown.cursorStart, text.cursorStart);
    visit.Bytes(shown.cells, text.cells, sizeof shown.cells);
  }
  return visit.changed();
}

}  // namespace

bool ScreenDiffers(const SessionState& session) {
  return Compare(session, session.shown);
}

bool TakeShownScreen(SessionState& session) { return Compare(session, session.shown); }

void WakeFrontEnd(SessionState& session) {
  session.shown.wakes.fetch_add(1, std::memory_order_acq_rel);
  FutexWake(session.shown.wakes);
}

void WantRedraw(SessionState& session) {
  if (!WindowClocked(session)) return;
  if (session.shown.redrawWanted.load(std::memory_order_relaxed) != 0) return;
  // The exchange publishes this program's drawing to the front end, which clears the word with one
  // before it takes the screen.
  if (session.shown.redrawWanted.exchange(1, std::memory_order_acq_rel) == 0) WakeFrontEnd(session);
}

void NoteScreen(SessionState& session) {
  if (!WindowClocked(session) || session.shown.redrawWanted.load(std::memory_order_relaxed) != 0) return;
  if (ScreenDiffers(session)) WantRedraw(session);
}

}  // namespace hostdos::video
