#include "frontend/pictures/screenshot.h"

#include <vector>

#include "frontend/pictures/png_file.h"
#include "frontend/pictures/screen_picture.h"

namespace hostdos::frontend {

bool SaveScreenshot(const SessionState& session, const std::filesystem::path& file, std::string& error) {
  const Display& display = session.display;
  if (GraphicsMode(display)) {
    std::vector<uint8_t> indices(kGraphicsWidth * kGraphicsHeight);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = display.video[i] & display.pixelMask;
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = DacTo8Bit(display.palette[i]);
    return WriteIndexedPng(file, kGraphicsWidth, kGraphicsHeight, indices.data(), palette, error);
  }
  Picture picture;
  ComposeText(display.text, TextLook{}, picture);
  return WriteRgbPng(file, picture, error);
}

}  // namespace hostdos::frontend
