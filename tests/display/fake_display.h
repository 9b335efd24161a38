// A display for the tests of the device loop: its window system has, at each look, the next batch of
// SDL events, which go through the window's own WindowInput; the rest is counted. It keeps the
// session's clock, as the window does. And SDL events as the window system delivers them.
#pragma once

#include <SDL.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "frontend/devices/display_device.h"
#include "frontend/devices/window_input.h"

namespace hostdos::frontend::fake {

// The window area the events are in.
constexpr Rect kArea{0, 0, 960, 600};

class FakeDisplay final : public DisplayDevice {
 public:
  std::deque<std::vector<SDL_Event>> batches;
  std::function<void(SessionState&)> beforeLook;  // runs at every look, before the batch
  int looks = 0, presents = 0, hides = 0, shows = 0, toggles = 0;
  int emulatorStarts = 0, emulatorEnds = 0;
  uint32_t emulatorWindowId = 0;  // what StartEmulatorView names in the session
  bool close = false;

  bool Update(SessionState&) override { return true; }
  void Present() override { ++presents; }
  void HandleEvents(SessionState& session) override {
    ++looks;
    if (beforeLook) beforeLook(session);
    input.ApplyPendingReleases(session);
    if (batches.empty()) return;
    for (const SDL_Event& event : batches.front()) {
      if (event.type == SDL_QUIT) close = true;
      else if (input.Apply(event, session, kArea)) ++toggles;
    }
    batches.pop_front();
  }
  void Wait(int64_t) override {}
  bool NeedsEveryFrame() const override { return input.ReleasePending(); }
  bool CloseRequested() const override { return close; }
  bool TakeKeyPressed() override { return input.TakeKeyPressed(); }
  void StartEmulatorView(SessionState& session) override {
    ++emulatorStarts;
    input.SetEmulatorView(emulatorWindowId != 0);
    session.emulatorWindow.store(emulatorWindowId);
  }
  void EndEmulatorView(SessionState& session) override {
    ++emulatorEnds;
    input.SetEmulatorView(false);
    session.emulatorWindow.store(0);
  }
  void Hide() override { ++hides; }
  void Show() override { ++shows; }

  WindowInput input;
};

inline SDL_Event Key(SDL_Keycode key, uint16_t modifiers = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

inline SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

inline SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

inline SDL_Event Button(bool down, uint8_t button, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

inline SDL_Event Wheel(int y, bool flipped) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return event;
}

inline SDL_Event Quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

}  // namespace hostdos::frontend::fake
