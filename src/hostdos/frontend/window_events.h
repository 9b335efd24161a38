// Whether the window system may have events for the window, asked without the cost of a full SDL
// event pump: an idle menu then spends next to nothing on its window between retraces.
#pragma once

#include <SDL.h>

namespace hostdos::frontend {

class WindowEvents {
 public:
  explicit WindowEvents(SDL_Window* window);
  // True when the connection to the window system has input waiting (or when that cannot be told).
  bool MayHaveEvents() const;

 private:
  void* x11Display_ = nullptr;
  int x11Fd_ = -1;
};

}  // namespace hostdos::frontend
