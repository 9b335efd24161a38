/*
 * Turns SDL events into key codes queued for the program and into mouse state in the session.
 * Apply takes one event at a time and relies on a key press arriving before the text it produces,
 * because the press decides through skipText_ whether that text is used. Button changes go through
 * SetButton, which may hold a release back; ApplyPendingReleases must then be called at later
 * retraces, or the program goes on seeing the button down.
 */
#include "frontend/devices/window_input.h"

#include <optional>

#include "frontend/devices/retrace_clock.h"
#include "frontend/devices/sdl_keys.h"
#include "frontend/input/key_queue.h"
#include "frontend/pictures/screen_picture.h"
#include "video/window_clock.h"

namespace hostdos::frontend {

namespace {

// Measured in the frame numbers of WindowFrame: a press in frame 10 can be released from frame 12
// on.
constexpr int64_t kShortestPress = 2;  // retraces

// The slot of a button in pressFrame_. The enum values themselves serve as bit masks, so they are
// not used as indexes.
int ButtonIndex(Button button) { return button == Button::Left ? 0 : button == Button::Right ? 1 : 2; }

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_MODE: return true;
    default: return false;
  }
}

// F11 counts only without modifiers, but Caps Lock and Num Lock are not in the mask and do not
// matter. Enter needs Alt and tolerates further modifiers.
bool IsFullscreenToggle(SDL_Keycode key, uint16_t modifiers) {
  return (key == SDLK_F11 && !(modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI))) ||
         ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT));
}

}  // namespace

bool WindowInput::Apply(const SDL_Event& event, SessionState& session, const Rect& area) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (emulatorView_) break;
      MovePointer(session, area, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (emulatorView_) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) keyPressed_ = true;
      MovePointer(session, area, event.button.x, event.button.y);
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) SetButton(session, Button::Left, down);
      if (event.button.button == SDL_BUTTON_RIGHT) SetButton(session, Button::Right, down);
      if (event.button.button == SDL_BUTTON_MIDDLE) SetButton(session, Button::Middle, down);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (emulatorView_) break;
      // SDL counts away from the user as positive; the driver towards the user.
      session.mouse.wheel.fetch_add(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y);
      break;
    case SDL_KEYDOWN: {
      uint16_t modifiers = event.key.keysym.mod;
      SDL_Keycode key = event.key.keysym.sym;
      // Tested before emulatorView_, so the toggle also works in the emulator's view. Key repeats
      // are swallowed but return false, so holding the keys toggles once.
      if (IsFullscreenToggle(key, modifiers)) {
        skipText_ = true;
        return !event.key.repeat;
      }
      if (emulatorView_) break;
      if (!IsModifierKey(key)) keyPressed_ = true;
      std::optional<KeyCode> code = KeyDownCode(key, modifiers);
      if (code) QueueWindowKey(session, *code);
      // Each press sets the flag afresh. A key that gives a code but no text leaves it set, and
      // the next press must clear it or its letter would be lost.
      skipText_ = code.has_value() || (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
      break;
    }
    case SDL_TEXTINPUT:
      if (emulatorView_) break;
      if (skipText_) {
        skipText_ = false;
        break;
      }
      for (KeyCode code : TextInputCodes(event.text.text)) QueueWindowKey(session, code);
      break;
    default: break;
  }
  return false;
}

void WindowInput::MovePointer(SessionState& session, const Rect& area, int windowX, int windowY) {
  int x = 0, y = 0;
  WindowToDriver(area, GraphicsMode(session.display), windowX, windowY, x, y);
  MoveMouse(session, x, y);
}

void WindowInput::SetButton(SessionState& session, Button button, bool down) {
  int index = ButtonIndex(button);
  uint8_t bit = static_cast<uint8_t>(button);
  int64_t now = WindowFrame(session, video::MonotonicNow());
  if (down) {
    pressFrame_[index] = now;
    // A new press cancels the held release of the previous one, which would otherwise end this
    // press early.
    pendingRelease_ = static_cast<uint8_t>(pendingRelease_ & ~bit);
  } else if (now - pressFrame_[index] < kShortestPress) {
    // Pressed in frame 10 and released in frame 11: 11 - 10 is below 2, so the button stays down
    // and only the bit is noted. ApplyPendingReleases lets go in frame 12.
    pendingRelease_ = static_cast<uint8_t>(pendingRelease_ | bit);
    return;
  }
  SetMouseButton(session, button, down);
}

void WindowInput::ApplyPendingReleases(SessionState& session) {
  int64_t now = WindowFrame(session, video::MonotonicNow());
  for (Button button : {Button::Left, Button::Right, Button::Middle}) {
    uint8_t bit = static_cast<uint8_t>(button);
    if ((pendingRelease_ & bit) && now - pressFrame_[ButtonIndex(button)] >= kShortestPress) {
      pendingRelease_ = static_cast<uint8_t>(pendingRelease_ & ~bit);
      SetMouseButton(session, button, false);
    }
  }
}

}  // namespace hostdos::frontend
