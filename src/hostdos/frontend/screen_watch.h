// Whether what the window would show has changed since it was last drawn: a copy of everything the
// picture is made from, compared once a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/screen_picture.h"
#include "session/session_state.h"

namespace hostdos::frontend {

// Everything besides the session that decides the picture.
struct PictureInputs {
  TextLook look;
  bool pointerShown = false;
};

class ScreenWatch {
 public:
  // True when the picture differs from the one of the last call that returned true (or on the first
  // call), and remembers the new state.
  bool Changed(const SessionState& session, const PictureInputs& inputs);

 private:
  bool first_ = true;
  uint8_t mode_ = 0;
  uint8_t pixelMask_ = 0;
  uint8_t palette_[768] = {};
  std::vector<uint8_t> video_ = std::vector<uint8_t>(kGraphicsWidth * kGraphicsHeight);
  uint8_t cells_[kTextRows * kTextColumns * 2] = {};
  uint8_t cursorRow_ = 0, cursorColumn_ = 0, cursorStart_ = 0;
  PictureInputs inputs_;
  int16_t pointerX_ = 0, pointerY_ = 0, hotX_ = 0, hotY_ = 0;
  uint16_t masks_[32] = {};
};

}  // namespace hostdos::frontend
