/*
 * Reads a line-based text file into fonts of letter shapes, then measures words and lays them out.
 * Load remembers the latest font and letter, so file order decides where a stroke lands. Width and
 * Word step through the text with the same advances, so a measured width matches the layout; both
 * throw when the font lacks a character other than a blank.
 */
#include "stroke_font.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {
constexpr double kBlankAdvance = 4.0;
}

StrokeFonts StrokeFonts::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  StrokeFonts fonts;
  std::map<char, StrokeLetter>* font = nullptr;
  StrokeLetter* letter = nullptr;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + why);
    };
    if (text.rfind("//", 0) == 0) continue;
    std::istringstream line(text);
    std::string kind;
    if (!(line >> kind)) continue;
    if (kind == "font") {
      std::string name;
      if (!(line >> name)) fail("expected: font NAME");
      font = &fonts.fonts_[name];
      // Forces a new letter entry, so a stroke can't slip into the previous font's last letter.
      letter = nullptr;
      continue;
    }
    if (kind == "letter") {
      std::string c;
      double advance;
      if (!font || !(line >> c >> advance) || c.size() != 1) fail("expected: letter C ADVANCE inside a font");
      // Map entries stay put as others are added, so this pointer remains valid. A repeated letter
      // reuses its entry and gets the new advance.
      letter = &(*font)[c[0]];
      letter->advance = advance;
      continue;
    }
    if (!letter) fail("a stroke outside a letter");
    std::vector<double> v;
    for (double d; line >> d;) v.push_back(d);
    if (kind == "line" && (v.size() == 5 || v.size() == 6)) {
      // -1 tells the shape that W1 was left out.
      letter->shape.Line({v[0], v[1]}, {v[2], v[3]}, v[4], v.size() == 6 ? v[5] : -1);
    } else if (kind == "arc" && (v.size() == 7 || v.size() == 8)) {
      letter->shape.Arc({v[0], v[1]}, v[2], v[3], v[4], v[5], v[6], v.size() == 8 ? v[7] : -1);
    } else if (kind == "disc" && v.size() == 3) {
      letter->shape.Disc({v[0], v[1]}, v[2]);
    } else {
      fail("expected line, arc or disc with its numbers");
    }
  }
  return fonts;
}

const StrokeLetter& StrokeFonts::Letter(const std::string& font, char c) const {
  auto f = fonts_.find(font);
  if (f == fonts_.end()) throw std::runtime_error("no stroke font " + font);
  auto l = f->second.find(c);
  if (l == f->second.end()) throw std::runtime_error(std::string("stroke font ") + font + " has no " + c);
  return l->second;
}

double StrokeFonts::Width(const std::string& font, const std::string& text, double tracking) const {
  double w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    w += text[i] == ' ' ? kBlankAdvance : Letter(font, text[i]).advance;
    // No tracking follows the last character: advances 6, 4 and 6 with tracking 1 give 18.
    if (i + 1 < text.size()) w += tracking;
  }
  return w;
}

Shape StrokeFonts::Word(const std::string& font, const std::string& text, Placement at, double tracking) const {
  Shape word;
  double x = 0;
  for (char c : text) {
    if (c == ' ') {
      x += kBlankAdvance + tracking;
      continue;
    }
    const StrokeLetter& l = Letter(font, c);
    Placement p = at;
    // x is in design units, so it is scaled first: at scale 2, x = 7 moves the letter by 14.
    p.ox += at.scale * x;
    word.Add(l.shape, p);
    x += l.advance + tracking;
  }
  return word;
}
