// The corner ornaments of the menu area: gilded rules in the manner of a frame's corner, drawn pixel
// for pixel so that they stay crisp at their small size; the right ones are the left ones mirrored.
#include <algorithm>
#include <cstdlib>

#include "art.h"
#include "sheet_layout.h"

namespace {

using namespace sheet;

struct Gilder {
  Image& img;
  Ramp gold;
  void Dot(int x, int y, double t) { img.Set(x, y, Palette::Shade(gold, t)); }
  // A rule from the corner outwards, bright at the corner and fading towards its end.
  void Across(int x0, int x1, int y, double bright, double dim) {
    for (int x = x0; x <= x1; ++x) Dot(x, y, bright + (dim - bright) * (x - x0) / std::max(1, x1 - x0));
  }
  void Down(int x, int y0, int y1, double bright, double dim) {
    for (int y = y0; y <= y1; ++y) Dot(x, y, bright + (dim - bright) * (y - y0) / std::max(1, y1 - y0));
  }
  // A diamond of the given radius (1: a plus of five pixels), lit from the upper left.
  void Diamond(int cx, int cy, int r, double t) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (std::abs(x) + std::abs(y) <= r) Dot(cx + x, cy + y, t + (x + y <= 0 ? 0.18 : -0.12) * (x || y));
  }
};

}  // namespace

Image art::SmallOrnament(const ArtSources& src, bool right) {
  Image img(kSmallOrnamentLeft.width, kSmallOrnamentLeft.height, colour::kBlack);
  Gilder g{img, src.palette.RampNamed("gold")};
  // A strong double rule round the corner ...
  g.Across(0, 15, 0, 0.98, 0.55);
  g.Down(0, 0, 12, 0.98, 0.55);
  g.Across(1, 14, 1, 0.62, 0.38);
  g.Down(1, 1, 11, 0.62, 0.38);
  g.Diamond(17, 1, 1, 0.70);
  g.Dot(17, 1, 0.9);
  g.Diamond(1, 14, 1, 0.70);
  g.Dot(1, 14, 0.9);
  // ... a finer one inside it ...
  g.Across(4, 11, 4, 0.85, 0.45);
  g.Down(4, 4, 9, 0.85, 0.45);
  g.Dot(13, 4, 0.6);
  g.Dot(4, 11, 0.6);
  // ... and a jewel in the corner between them.
  g.Diamond(7, 7, 2, 0.78);
  g.Dot(7, 7, 1.0);
  return right ? img.MirroredLeftRight() : img;
}

Image art::WideOrnament(const ArtSources& src, bool right) {
  Image img(kWideOrnamentLeft.width, kWideOrnamentLeft.height, colour::kBlack);
  Gilder g{img, src.palette.RampNamed("gold")};
  g.Across(0, 50, 0, 0.98, 0.50);
  g.Down(0, 0, 10, 0.98, 0.55);
  g.Across(1, 46, 1, 0.62, 0.34);
  g.Down(1, 1, 9, 0.62, 0.38);
  g.Diamond(53, 1, 1, 0.65);
  g.Dot(53, 1, 0.85);
  g.Diamond(1, 12, 1, 0.70);
  g.Dot(1, 12, 0.9);
  // A finer rule inside, broken by a chain of jewels that get smaller towards its end.
  g.Across(4, 40, 4, 0.85, 0.42);
  g.Down(4, 4, 8, 0.85, 0.50);
  g.Dot(4, 10, 0.55);
  g.Diamond(7, 7, 2, 0.78);
  g.Dot(7, 7, 1.0);
  g.Diamond(16, 7, 1, 0.72);
  g.Diamond(24, 7, 1, 0.62);
  g.Dot(31, 7, 0.62);
  g.Dot(37, 7, 0.5);
  g.Diamond(43, 4, 1, 0.55);
  g.Dot(43, 4, 0.72);
  g.Dot(47, 4, 0.45);
  return right ? img.MirroredLeftRight() : img;
}
