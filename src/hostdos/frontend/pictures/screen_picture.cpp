#include "frontend/pictures/screen_picture.h"

#include "frontend/pictures/text_font.h"

namespace hostdos::frontend {

namespace {

constexpr uint32_t kTextColours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

// The cursor's scan lines in a 16-line cell (the BIOS's default for the VGA text mode).
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;
constexpr uint8_t kCursorHidden = 0x20;

}  // namespace

uint8_t DacTo8Bit(uint8_t value) {
  value &= 63;
  return static_cast<uint8_t>((value * 255 + 31) / 63);
}

uint32_t TextColour(int index) { return kTextColours[index & 15]; }

void ComposeGraphics(const Display& display, Picture& picture) {
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = &display.palette[i * 3];
    colours[i] = 0xFF000000u | static_cast<uint32_t>(DacTo8Bit(rgb[0])) << 16 |
                 static_cast<uint32_t>(DacTo8Bit(rgb[1])) << 8 | DacTo8Bit(rgb[2]);
  }
  if (picture.width != kGraphicsWidth || picture.height != kGraphicsHeight) {
    picture.Resize(kGraphicsWidth, kGraphicsHeight);
  }
  const uint8_t mask = display.pixelMask;
  for (int i = 0; i < kGraphicsWidth * kGraphicsHeight; ++i) picture.pixels[i] = colours[display.video[i] & mask];
}

void DrawGraphicsPointer(const Mouse& mouse, Picture& picture) {
  const int left = mouse.x / 2 - mouse.hotX;
  const int top = mouse.y - mouse.hotY;
  for (int row = 0; row < 16; ++row) {
    int y = top + row;
    if (y < 0 || y >= picture.height) continue;
    for (int column = 0; column < 16; ++column) {
      int x = left + column;
      if (x < 0 || x >= picture.width) continue;
      uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
      uint32_t& pixel = picture.pixels[static_cast<size_t>(y * picture.width + x)];
      uint32_t colour = (mouse.screenMask[row] & bit) ? pixel : 0xFF000000u;
      if (mouse.cursorMask[row] & bit) colour ^= 0x00FFFFFFu;
      pixel = colour;
    }
  }
}

void ComposeText(const TextScreen& text, const TextLook& look, Picture& picture) {
  if (picture.width != kTextPictureWidth || picture.height != kTextPictureHeight) {
    picture.Resize(kTextPictureWidth, kTextPictureHeight);
  }
  const int cursorCell = (text.cursorStart & kCursorHidden) ? -1 : text.cursorRow * kTextColumns + text.cursorColumn;
  for (int cell = 0; cell < kTextRows * kTextColumns; ++cell) {
    uint8_t character = text.cells[cell * 2];
    uint8_t attribute = text.cells[cell * 2 + 1];
    if (cell == look.pointerCell) attribute ^= 0x77;
    uint32_t background = kTextColours[(attribute >> 4) & 7];
    uint32_t foreground = kTextColours[attribute & 15];
    const uint8_t* glyph = Glyph(character);
    int left = (cell % kTextColumns) * kCellWidth;
    int top = (cell / kTextColumns) * kGlyphHeight;
    for (int line = 0; line < kGlyphHeight; ++line) {
      uint8_t bits = glyph[line];
      bool cursorLine = cell == cursorCell && line >= kCursorFirstLine && line <= kCursorLastLine;
      uint32_t* out = &picture.pixels[static_cast<size_t>((top + line) * kTextPictureWidth + left)];
      for (int x = 0; x < kCellWidth; ++x) {
        bool on = cursorLine || (x < kGlyphWidth && (bits & (0x80 >> x)));
        out[x] = on ? foreground : background;
      }
    }
  }
}

}  // namespace hostdos::frontend
