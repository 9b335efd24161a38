// The picture that the display shows, composed from the session: mode 13h through the palette and
// the pixel mask, or the 80 x 25 text screen drawn with our font; the mouse pointer over it.
#pragma once

#include <cstdint>
#include <vector>

#include "session/session_state.h"

namespace hostdos::frontend {

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;
constexpr int kTextPictureWidth = kTextColumns * 9;  // 720
constexpr int kTextPictureHeight = kTextRows * 16;   // 400

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB, rows top to bottom
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
  }
};

// A 6-bit DAC value (0..63) as an 8-bit colour value (0..255).
uint8_t DacTo8Bit(uint8_t value);

inline bool GraphicsMode(const Display& display) { return display.mode == 0x13; }

// Mode 13h: each byte of video memory, ANDed with the pixel mask, through the palette.
void ComposeGraphics(const Display& display, Picture& picture);

// The 16 x 16 graphics pointer of the mouse driver at its position (pixel x = units / 2), its hot
// spot on that pixel: where the screen mask bit is 0 the pixel becomes black, then the cursor mask
// bit inverts it (so 0/1 is white, 1/0 leaves the picture, 1/1 inverts it).
void DrawGraphicsPointer(const Mouse& mouse, Picture& picture);

struct TextLook {
  int pointerCell = -1;  // the cell of the text-mode mouse pointer (attribute inverted), -1 none
};

// The text screen as 720 x 400 pixels in the 16 colours of the CGA (background 0..7; characters with
// the blink bit 7 show steadily), with the cursor as a steady underline in its cell unless bit 5 of
// the cursor start register hides it. Nothing blinks, so a text screen that does not change is never
// drawn again.
void ComposeText(const TextScreen& text, const TextLook& look, Picture& picture);

// The 16 text colours as 0xFFRRGGBB.
uint32_t TextColour(int index);

}  // namespace hostdos::frontend
