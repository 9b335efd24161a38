// Boxes, outlines and the ornaments, drawn straight into the mode-13h screen. There is no clipping:
// positions wrap round the 64 KiB video segment as on the PC.
#pragma once

#include <cstdint>

enum PictureKind : uint16_t {
  SmallOrnamentLeft = 0,
  SmallOrnamentRight = 1,
  WideOrnamentLeft = 2,
  WideOrnamentRight = 3,
};

// Every pixel with x1 <= x <= x2 and y1 <= y <= y2, row by row from the top.
void FillBox(uint8_t colour, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// The outline of the same rectangle: top edge, right edge, bottom edge leftwards, left edge upwards.
void DrawFrame(uint8_t colour, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// The picture of `kind` with its top-left corner at (x, y), every pixel; other kinds draw nothing.
void DrawPicture(uint16_t x, uint16_t y, uint16_t kind);

// The byte of video memory that shows pixel (x, y); the offset wraps round the segment.
uint8_t& ScreenPixel(uint16_t x, uint16_t y);
