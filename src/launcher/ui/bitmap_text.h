// Text in the bitmap font of the picture sheet.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/fixed_text.h"

enum TextStyle : uint8_t {
  ButtonNormal = 0,
  ButtonFocused = 1,
  ButtonPressed = 2,
  PlainText = 3,
  Heading = 4,
  ListEntry = 5,
  ListEntrySelected = 6,
};

// Draws `text` (its first 255 characters) from text column `column` (1-based; column c starts at
// pixel x = 6 * (c - 1)) with its cells' top on pixel row `y`. List styles cut the text to 49
// characters; ListEntrySelected draws its bar first. Every cell is opaque.
void DrawText(uint8_t style, uint16_t column, uint16_t y, std::string_view text);

template <uint8_t N>
void DrawText(uint8_t style, uint16_t column, uint16_t y, const Text<N>& text) {
  DrawText(style, column, y, text.View());
}
