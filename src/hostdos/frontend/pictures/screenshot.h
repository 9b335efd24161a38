// The screenshots of the input script: what the screen shows, without the mouse pointer.
#pragma once

#include <filesystem>
#include <string>

#include "session/session_state.h"

namespace hostdos::frontend {

// Mode 13h as an indexed 320 x 200 PNG (video memory ANDed with the pixel mask, the palette scaled to
// 8 bits); text mode as a 720 x 400 picture drawn with our font, the cursor shown unless hidden.
bool SaveScreenshot(const SessionState& session, const std::filesystem::path& file, std::string& error);

}  // namespace hostdos::frontend
