// The artwork of the picture sheet: drawing code in assets/art/ that the generator calls, one
// function per region. Each returns an image of its region's size.
#pragma once

#include <string>
#include <vector>

#include "bitmap_font.h"
#include "image.h"
#include "palette.h"
#include "stroke_font.h"

struct ArtSources {
  Palette palette;
  BitmapFont font;       // the menu font (assets/font.txt)
  BitmapFont smallFont;  // the label font (assets/small_font.txt)
  StrokeFonts letters;   // the title lettering (assets/title_letters.txt)
};

// One cell of a glyph set: which glyph of the menu font it shows.
struct FontCell {
  int line;    // 0 first line, 1 second line
  int cell;    // 0..52 on the first line, 0..7 on the second
  char glyph;  // the character of assets/font.txt drawn in it
};
// The cells that the launcher's character mapping reaches, with the glyph each one shows.
std::vector<FontCell> FontCells();

namespace art {

// Glyph set k (0..4), 320 x 18: its first line of 53 cells and its second of 8.
Image GlyphSet(const ArtSources& src, int set);
Image ArrowIcon(const ArtSources& src, bool down, bool pressed);  // 9 x 7
Image VersionLabel(const ArtSources& src);                        // 27 x 5, 175 transparent
Image SmallOrnament(const ArtSources& src, bool right);           // 20 x 17
Image WideOrnament(const ArtSources& src, bool right);            // 56 x 15
Image CovertLabel(const ArtSources& src);                         // 72 x 17
Image MovieLabel(const ArtSources& src);                          // 54 x 8
// The titles as they appear on the screen: the game's 320 x 63 for rows 137..199, the program's
// 320 x 41 for rows 11..51 (the last row only at x 0..15, where the copy wraps).
Image GameTitle(const ArtSources& src);
Image ProgramTitle(const ArtSources& src);

}  // namespace art
