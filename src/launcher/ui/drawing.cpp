/*
 * Writes boxes, outlines and sheet pictures pixel by pixel through ScreenPixel, which maps a
 * position to one byte of video memory.
 */
#include "ui/drawing.h"

#include "machine/machine.h"
#include "ui/picture_sheet.h"

namespace {

struct PictureRect {
  uint16_t x, y, width, height;
};

// Indexed by PictureKind, so the rows must stay in the enum's order.
constexpr PictureRect kPictures[] = {
    {36, 0, 20, 17},   // SmallOrnamentLeft
    {56, 0, 20, 17},   // SmallOrnamentRight
    {76, 0, 56, 15},   // WideOrnamentLeft
    {132, 0, 56, 15},  // WideOrnamentRight
};

}  // namespace

// The 16-bit cast does the wrap: (256, 204) gives 65280 + 256 = 65536, which becomes offset 0.
uint8_t& ScreenPixel(uint16_t x, uint16_t y) { return machine::VideoMemory()[static_cast<uint16_t>(320 * y + x)]; }

void FillBox(uint8_t colour, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  // 32-bit counters let the loops end even when x2 or y2 is 65535.
  for (uint32_t y = y1; y <= y2; ++y)
    for (uint32_t x = x1; x <= x2; ++x) ScreenPixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y)) = colour;
}

void DrawFrame(uint8_t colour, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  // Each edge stops one pixel short of its far corner, which the next edge draws. Signed counters
  // keep x2 - 1 from wrapping when x2 is 0.
  for (int32_t x = x1; x <= int32_t(x2) - 1; ++x) ScreenPixel(static_cast<uint16_t>(x), y1) = colour;
  for (int32_t y = y1; y <= int32_t(y2) - 1; ++y) ScreenPixel(x2, static_cast<uint16_t>(y)) = colour;
  for (int32_t x = x2; x >= int32_t(x1) + 1; --x) ScreenPixel(static_cast<uint16_t>(x), y2) = colour;
  for (int32_t y = y2; y >= int32_t(y1) + 1; --y) ScreenPixel(x1, static_cast<uint16_t>(y)) = colour;
}

void DrawPicture(uint16_t x, uint16_t y, uint16_t kind) {
  if (kind >= sizeof kPictures / sizeof kPictures[0]) return;
  const PictureRect& p = kPictures[kind];
  for (uint16_t j = 0; j < p.height; ++j)
    for (uint16_t i = 0; i < p.width; ++i)
      ScreenPixel(static_cast<uint16_t>(x + i), static_cast<uint16_t>(y + j)) =
          SheetBuffer[(p.y + j) * kSheetWidth + p.x + i];
}
