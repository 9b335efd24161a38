// The five glyph sets of the menu font. Sets 0..2 are button faces with the text engraved in them and
// the button ends in the cells of '[' and ']'; sets 3 and 4 are text on black, shaded from light at
// the top to darker at the bottom, the headings underlined and ended by diamonds instead of brackets.
#include "art.h"
#include "sheet_layout.h"

namespace {

using namespace sheet;

constexpr int kGlyphTop = 2;  // glyph rows 2..6 of the 9-row cell: inside the 6 rows that lists show

struct ButtonLook {
  int light, dark, face, lowerFace, text, shadow;
  int shift;  // a pressed button shows its text one pixel down and right
};

ButtonLook LookOf(const Palette& p, int set) {
  Ramp steel = p.RampNamed("steel");
  int light = steel.first + 12, dark = steel.first + 1;
  // The face darkens on its last row, so that the button looks rounded; the rows that the list styles
  // show (1..6) keep the face colour, which is also the bar behind a selected list line.
  switch (set) {
    case 0: return {light, dark, colour::kButtonFace, steel.first + 5, colour::kButtonText, steel.first + 3, 0};
    case 1: return {light, dark, colour::kButtonFace, steel.first + 5, colour::kFocusText, steel.first + 3, 0};
    default: return {dark, light, steel.first + 4, steel.first + 4, colour::kFocusText, steel.first + 2, 1};
  }
}

Image ButtonCell(const ArtSources& src, const ButtonLook& look, const FontCell& c) {
  Image cell(kCellWidth, kCellHeight, look.face);
  for (int i = 0; i < kCellWidth; ++i) {
    cell.at(i, kCellHeight - 2) = uint8_t(look.lowerFace);
    cell.at(i, 0) = uint8_t(look.light);
    cell.at(i, kCellHeight - 1) = uint8_t(look.dark);
  }
  bool leftEnd = c.line == 0 && c.cell == 0, rightEnd = c.line == 0 && c.cell == 1;
  if (leftEnd || rightEnd) {
    int x = leftEnd ? 0 : kCellWidth - 1;
    for (int y = 1; y < kCellHeight - 1; ++y) cell.at(x, y) = uint8_t(leftEnd ? look.light : look.dark);
    // Rounded ends: the outermost corners show the black behind the button.
    cell.at(x, 0) = colour::kBlack;
    cell.at(x, kCellHeight - 1) = colour::kBlack;
    return cell;
  }
  const BitmapFont& f = src.font;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      if (!f.Ink(c.glyph, x, y)) continue;
      int cx = x + look.shift, cy = kGlyphTop + y + look.shift;
      cell.at(cx, cy) = uint8_t(look.text);
      // The engraving's shadow, below and to the right of the stroke, wherever no ink is.
      int sx = cx + 1, sy = cy + 1;
      if (sx < kCellWidth && sy < kCellHeight - 1 && !f.Ink(c.glyph, sx - look.shift, sy - kGlyphTop - look.shift))
        cell.at(sx, sy) = uint8_t(look.shadow);
    }
  // Ink painted over a shadow of an earlier stroke wins.
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.Ink(c.glyph, x, y)) cell.at(x + look.shift, kGlyphTop + y + look.shift) = uint8_t(look.text);
  return cell;
}

Image TextCell(const ArtSources& src, int set, const FontCell& c) {
  const Palette& p = src.palette;
  Ramp shades = p.RampNamed(set == 3 ? "plain-text" : "heading");
  Image cell(kCellWidth, kCellHeight, colour::kTextBackground);
  bool bracket = c.line == 0 && c.cell < 2;
  if (set == 4 && bracket) {
    // Heading ends: a diamond, set one pixel towards the outside of the heading.
    static const char* kDiamond[5] = {"..#..", ".###.", "#####", ".###.", "..#.."};
    int left = c.cell == 0 ? 0 : 1;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        if (kDiamond[y][x] == '#') cell.at(x + left, kGlyphTop + y) = uint8_t(shades.first + y);
  } else {
    for (int y = 0; y < src.font.height; ++y)
      for (int x = 0; x < src.font.width; ++x)
        if (src.font.Ink(c.glyph, x, y)) cell.at(x, kGlyphTop + y) = uint8_t(shades.first + y);
  }
  if (set == 4)
    for (int x = 0; x < kCellWidth; ++x) cell.at(x, kCellHeight - 1) = colour::kButtonText;
  return cell;
}

}  // namespace

Image art::GlyphSet(const ArtSources& src, int set) {
  Image out(kWidth, kGlyphSetRows, colour::kBlack);
  for (const FontCell& c : FontCells()) {
    Image cell = set <= 2 ? ButtonCell(src, LookOf(src.palette, set), c) : TextCell(src, set, c);
    out.Paste(cell, kCellWidth * c.cell, kCellHeight * c.line);
  }
  return out;
}
