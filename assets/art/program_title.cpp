// The program's title at the top of the start screen: "ZANTOLIX" in chrome on a band of night blue,
// with a line that says what it is.
#include <algorithm>
#include <cmath>
#include <string>

#include "art.h"
#include "effects.h"
#include "sheet_layout.h"

namespace {

using namespace sheet;
constexpr int kRows = kProgramTitleRows + 1;

void Line(Image& img, const BitmapFont& font, const std::string& text, int x, int y, Ramp shades) {
  for (char c : text) {
    for (int j = 0; j < font.height; ++j)
      for (int i = 0; i < font.width; ++i)
        if (font.Ink(c, i, j)) img.Set(x + i, y + j, shades.first + j);
    x += 6;
  }
}

}  // namespace

Image art::ProgramTitle(const ArtSources& src) {
  const Palette& p = src.palette;
  Image img(kWidth, kRows, colour::kBlack);
  Ramp glow = p.RampNamed("glow"), gold = p.RampNamed("gold");
  // A band of night blue behind the name, fading out to the sides and to the top and bottom.
  for (int y = 0; y < kRows; ++y)
    for (int x = kProgramTitleShift; x < kWidth; ++x) {
      double dx = (x - 167.5) / 151.5, dy = (y - 15.0) / 15.0;
      double t = std::max(0.0, 1 - dx * dx) * std::max(0.0, 1 - dy * dy);
      t = t * t * (3 - 2 * t);
      img.at(x, y) = uint8_t(Palette::Shade(glow, t, x, y));
    }

  const std::string name = "ZANTOLIX";
  double tracking = 1.6, scale = 2.5, slant = 0.2;
  double width = src.letters.Width("sans", name, tracking) * scale;
  Placement at{(kWidth - width) / 2 + 10 * scale * slant / 2, 2, scale, slant};
  Shape word = src.letters.Word("sans", name, at, tracking);
  MetalLook chrome;
  chrome.ramp = p.RampNamed("chrome");
  chrome.rimColour = chrome.ramp.first;
  chrome.rimWidth = 1.0;
  chrome.shadowColour = p.Index("shadow");
  chrome.top = at.oy;
  chrome.height = 10 * scale;
  chrome.band = {{0.0, 0.55}, {0.42, 1.0}, {0.50, 0.22}, {0.56, 0.45}, {1.0, 0.80}};
  chrome.bevel = 0.3;
  PaintMetal(img, word, chrome);

  // The line under the name, between two gold rules.
  const std::string line = "THE LAUNCHER OF HARROW & HOLD";
  int lineWidth = 6 * int(line.size()) - 1;
  int lx = (kWidth - lineWidth) / 2, ly = 31;
  Line(img, src.font, line, lx, ly, p.RampNamed("heading"));
  for (int x = 30; x < lx - 6; ++x)
    img.at(x, ly + 2) = uint8_t(Palette::Shade(gold, 0.2 + 0.5 * (x - 30) / (lx - 36.0)));
  for (int x = lx + lineWidth + 6; x < 290; ++x)
    img.at(x, ly + 2) =
        uint8_t(Palette::Shade(gold, 0.7 - 0.5 * (x - lx - lineWidth - 6) / (290.0 - lx - lineWidth - 6)));
  // The copy wraps its last 16 pixels into the next row's start: keep that margin black.
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kProgramTitleShift; ++x) img.at(x, y) = colour::kBlack;
  return img;
}
