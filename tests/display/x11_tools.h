// What the window tests do to a window through Xlib (kept apart: Xlib's macros clash with gtest's and
// our names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace display_test {

// Asks the window to close, as a window manager does when the user clicks its close button.
void SendClose(const std::string& windowId);

// The window's picture as 0xRRGGBB pixels, row by row; empty when it cannot be read.
std::vector<uint32_t> GrabWindow(const std::string& windowId, int& width, int& height);

}  // namespace display_test
