#include "frontend/screen_watch.h"

#include <cstring>

namespace hostdos::frontend {

namespace {

// Copies `from` into `copy` and tells whether they differed.
template <typename T>
bool Update(T& copy, const T& from) {
  if (copy == from) return false;
  copy = from;
  return true;
}

bool UpdateBytes(void* copy, const void* from, size_t size) {
  if (std::memcmp(copy, from, size) == 0) return false;
  std::memcpy(copy, from, size);
  return true;
}

}  // namespace

bool ScreenWatch::Changed(const SessionState& session, const PictureInputs& inputs) {
  const Display& display = session.display;
  const Mouse& mouse = session.mouse;
  bool changed = first_;
  first_ = false;
  changed |= Update(mode_, display.mode);
  if (GraphicsMode(display)) {
    changed |= Update(pixelMask_, display.pixelMask);
    changed |= UpdateBytes(palette_, display.palette, sizeof palette_);
    changed |= UpdateBytes(video_.data(), display.video, video_.size());
  } else {
    const TextScreen& text = display.text;
    changed |= UpdateBytes(cells_, text.cells, sizeof cells_);
    changed |= Update(cursorRow_, text.cursorRow);
    changed |= Update(cursorColumn_, text.cursorColumn);
    changed |= Update(cursorStart_, text.cursorStart);
  }
  changed |= Update(inputs_.look.pointerCell, inputs.look.pointerCell);
  changed |= Update(inputs_.pointerShown, inputs.pointerShown);
  if (inputs.pointerShown && GraphicsMode(display)) {
    changed |= Update(pointerX_, mouse.x);
    changed |= Update(pointerY_, mouse.y);
    changed |= Update(hotX_, mouse.hotX);
    changed |= Update(hotY_, mouse.hotY);
    uint16_t masks[32];
    std::memcpy(masks, mouse.screenMask, sizeof mouse.screenMask);
    std::memcpy(masks + 16, mouse.cursorMask, sizeof mouse.cursorMask);
    changed |= UpdateBytes(masks_, masks, sizeof masks_);
  }
  return changed;
}

}  // namespace hostdos::frontend
