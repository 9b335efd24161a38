#include "bitmap_font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

BitmapFont BitmapFont::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  BitmapFont font;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(path + ":" + std::to_string(number) + ": " + why);
  };
  auto next = [&]() -> bool {
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("//", 0) == 0 || line.find_first_not_of(' ') == std::string::npos) continue;
      return true;
    }
    return false;
  };
  if (!next() || std::sscanf(line.c_str(), "size %d %d", &font.width, &font.height) != 2) fail("expected: size W H");
  while (next()) {
    if (line.size() != 9 || line.rfind("glyph '", 0) != 0 || line[8] != '\'') fail("expected: glyph 'C'");
    char c = line[7];
    if (font.glyphs.count(c)) fail(std::string("glyph drawn twice: ") + c);
    std::vector<std::string> rows;
    for (int r = 0; r < font.height; ++r) {
      if (!next()) fail("glyph cut short");
      if (int(line.size()) != font.width || line.find_first_not_of("#.") != std::string::npos)
        fail("a glyph row is " + std::to_string(font.width) + " characters of '#' and '.'");
      rows.push_back(line);
    }
    font.glyphs[c] = rows;
  }
  return font;
}

bool BitmapFont::Ink(char c, int x, int y) const {
  auto it = glyphs.find(c);
  if (it == glyphs.end() || x < 0 || y < 0 || x >= width || y >= height) return false;
  return it->second[y][x] == '#';
}

int BitmapFont::GlyphWidth(char c) const {
  if (c == ' ') return width - 1;
  int w = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (Ink(c, x, y)) w = std::max(w, x + 1);
  return w;
}

int BitmapFont::TextWidth(const std::string& text, int spacing) const {
  int w = 0;
  for (size_t i = 0; i < text.size(); ++i) w += GlyphWidth(text[i]) + (i + 1 < text.size() ? spacing : 0);
  return w;
}
