// A small bitmap font read from a text file where every glyph is drawn with characters.
#pragma once

#include <map>
#include <string>
#include <vector>

struct BitmapFont {
  int width = 0;
  int height = 0;
  std::map<char, std::vector<std::string>> glyphs;  // rows of '#' (ink) and '.' (paper)

  // The file starts with `size W H`; then every glyph is a line `glyph 'C'` followed by H rows of W
  // characters, '#' for ink and '.' for paper. Lines starting with "//" are comments. Throws on errors.
  static BitmapFont Load(const std::string& path);

  bool Has(char c) const { return glyphs.count(c) != 0; }
  bool Ink(char c, int x, int y) const;
  // Width of a text in pixels with `spacing` blank columns between glyphs (each glyph counts its
  // own width up to its rightmost ink column, so narrow glyphs such as '.' stay narrow).
  int TextWidth(const std::string& text, int spacing) const;
  int GlyphWidth(char c) const;
};
