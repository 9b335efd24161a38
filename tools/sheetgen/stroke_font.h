// Stroke lettering for the title artwork, read from a text file of letter outlines.
#pragma once

#include <map>
#include <string>

#include "shapes.h"

struct StrokeLetter {
  double advance = 0;
  Shape shape;  // in design units: cap height 10, y downwards
};

class StrokeFonts {
 public:
  // The file holds `font NAME` sections of `letter C ADVANCE` entries, each followed by
  //   line X0 Y0 X1 Y1 W0 [W1]              a stroke whose width tapers from W0 to W1
  //   arc CX CY RX RY FROM TO W0 [W1]        an elliptic arc, degrees, 0 right and 90 down
  //   disc CX CY R
  // in design units (cap height 10). "//" starts a comment line. Throws on errors.
  static StrokeFonts Load(const std::string& path);

  // Width of a word in design units; `tracking` is added between letters; a blank is 4 units.
  double Width(const std::string& font, const std::string& text, double tracking) const;
  // The word laid out from `at` (its origin is the top-left of the first letter's box).
  Shape Word(const std::string& font, const std::string& text, Placement at, double tracking) const;

 private:
  const StrokeLetter& Letter(const std::string& font, char c) const;
  std::map<std::string, std::map<char, StrokeLetter>> fonts_;
};
