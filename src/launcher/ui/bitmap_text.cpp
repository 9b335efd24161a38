/*
 * Copies characters as 6-pixel-wide cells from the picture sheet to the screen. DrawText picks one
 * of five glyph sets by style, and CellOf finds each character's place inside the set. Background
 * pixels are copied too, so text replaces whatever lay under it.
 */
#include "ui/bitmap_text.h"

#include "ui/drawing.h"
#include "ui/picture_sheet.h"

namespace {

constexpr uint16_t kGlyphSetTop = 17;
constexpr uint16_t kGlyphSetRows = 18;
constexpr uint16_t kSecondLine = 9;
constexpr uint8_t kListLength = 49;
constexpr uint8_t kBarColour = 22;
constexpr uint8_t kBlankCell = ' ' - 3;

struct Cell {
  uint8_t glyph;
  uint16_t line;  // 0 or kSecondLine
};

// The font holds 32..63 and '[' (91) to 'z' (122) except '\'; anything else shows a blank cell.
bool InFont(uint8_t c) { return (c >= 32 && c <= 63) || (c >= 91 && c <= 122 && c != '\\'); }

// The tests run in sequence on the changed value: '[' becomes 0, 'a' (97) becomes 3 and 'z' 28,
// all below 32, so the later ranges leave them alone. A space gives 29, and '8' gives glyph 0 of
// the second line.
Cell CellOf(uint8_t c) {
  if (!InFont(c)) return {kBlankCell, 0};
  if (c == '[') c = 0;
  if (c == ']') c = 1;
  if (c >= 64 && c <= 122) c = static_cast<uint8_t>(c - 94);
  if (c >= 32 && c <= 55) c = static_cast<uint8_t>(c - 3);
  if (c >= 56 && c <= 63) return {static_cast<uint8_t>(c - 56), kSecondLine};
  return {c, 0};
}

}  // namespace

void DrawText(uint8_t style, uint16_t column, uint16_t y, std::string_view text) {
  if (style > ListEntrySelected) return;
  LongText copy(text);
  bool list = style == ListEntry || style == ListEntrySelected;
  if (list && copy.length > kListLength) copy.Assign(copy.View().substr(0, kListLength));
  if (copy.Empty()) return;

  uint16_t set = style == ListEntry ? 3 : style == ListEntrySelected ? 1 : style;
  uint16_t firstX = static_cast<uint16_t>(6 * (column - 1));
  if (style == ListEntrySelected)
    FillBox(kBarColour, static_cast<uint16_t>(firstX + 4), static_cast<uint16_t>(y + 1),
            static_cast<uint16_t>(firstX + 295), static_cast<uint16_t>(y + 6));

  // List styles copy only cell rows 1 to 6, shifted 2 pixels right, so 49 characters end at firstX
  // + 295, the bar's right edge.
  uint16_t fromRow = list ? 1 : 0, toRow = list ? 6 : 8, shift = list ? 2 : 0;
  for (uint8_t n = 0; n < copy.length; ++n) {
    Cell cell = CellOf(static_cast<uint8_t>(copy[n]));
    uint16_t x0 = static_cast<uint16_t>(firstX + 6 * n + shift);
    for (uint16_t r = fromRow; r <= toRow; ++r) {
      const uint8_t* source =
          SheetBuffer + (kGlyphSetTop + kGlyphSetRows * set + cell.line + r) * kSheetWidth + 6 * cell.glyph;
      for (uint16_t i = 0; i < 6; ++i)
        ScreenPixel(static_cast<uint16_t>(x0 + i), static_cast<uint16_t>(y + r)) = source[i];
    }
  }
}
