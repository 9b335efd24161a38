// The window's text-mode font: our own 8 x 16 glyphs for printable ASCII and code-page-437 254 (the
// small square), drawn in 9 x 16 cells as the VGA text mode shows them.
#pragma once

#include <cstdint>

namespace hostdos::frontend {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kCellWidth = 9;

// The 16 rows of the character's glyph, most significant bit leftmost; all zero for a character the
// font does not cover.
const uint8_t* Glyph(uint8_t character);
bool HasGlyph(uint8_t character);

}  // namespace hostdos::frontend
