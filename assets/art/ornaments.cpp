// The corner ornaments of the menu area: gold scrollwork on black, the right ones mirrored.
#include <cmath>

#include "art.h"
#include "effects.h"
#include "sheet_layout.h"

namespace {

using namespace sheet;

MetalLook GoldOnBlack(const ArtSources& src, double height) {
  MetalLook look;
  look.ramp = src.palette.RampNamed("gold");
  look.top = 0;
  look.height = height;
  look.band = {{0.0, 0.92}, {0.5, 0.74}, {1.0, 0.58}};
  look.bevel = 0.30;
  return look;
}

// A curl: a spiral of quarter arcs that shrink by `shrink` each turn of 90 degrees.
void Curl(Shape& s, Point centre, double radius, double from, double quarters, double w0, double w1,
          double shrink = 0.72) {
  double r = radius, a = from, w = w0;
  double step = (w1 - w0) / quarters;
  for (int q = 0; q < int(quarters); ++q) {
    double nr = r * shrink;
    // Each quarter keeps its start point on the previous one by moving the centre along.
    double rad = a * 3.14159265358979 / 180;
    Point start{centre.x + r * std::cos(rad), centre.y + r * std::sin(rad)};
    centre = {start.x - nr * std::cos(rad), start.y - nr * std::sin(rad)};
    s.Arc(centre, nr, nr, a, a + 90, w, w + step);
    w += step;
    r = nr;
    a += 90;
  }
}

}  // namespace

Image art::SmallOrnament(const ArtSources& src, bool right) {
  Image img(kSmallOrnamentLeft.width, kSmallOrnamentLeft.height, colour::kBlack);
  Shape s;
  s.Line({1.6, 1.6}, {15.0, 1.6}, 1.8, 0.8);
  s.Line({1.6, 1.6}, {1.6, 12.0}, 1.8, 0.8);
  s.Disc({17.4, 1.6}, 1.0);
  s.Disc({1.6, 14.2}, 1.0);
  s.Line({1.6, 1.6}, {5.0, 5.0}, 1.2, 1.0);
  Curl(s, {8.4, 5.0}, 3.4, 180, 3, 1.0, 0.6);
  Curl(s, {5.0, 8.4}, 3.4, 270, 3, 1.0, 0.6, 0.72);
  s.Disc({5.0, 5.0}, 1.25);
  PaintMetal(img, s, GoldOnBlack(src, img.height));
  return right ? img.MirroredLeftRight() : img;
}

Image art::WideOrnament(const ArtSources& src, bool right) {
  Image img(kWideOrnamentLeft.width, kWideOrnamentLeft.height, colour::kBlack);
  Shape s;
  // The frame corner: a strong rule along the top that thins out, a short one down the side.
  s.Line({1.6, 1.6}, {44.0, 1.6}, 1.8, 0.6);
  s.Line({1.6, 1.6}, {1.6, 11.0}, 1.8, 0.8);
  s.Disc({1.6, 13.0}, 0.9);
  // A vine under the rule, leaving the corner in a curl and ending in a bud.
  s.Line({1.6, 1.6}, {4.6, 4.6}, 1.2, 1.0);
  Curl(s, {4.6, 8.0}, 3.4, 270, 3, 1.0, 0.6);
  const double kPi = 3.14159265358979;
  Point last{4.6, 4.6};
  for (int i = 1; i <= 40; ++i) {
    double x = 4.6 + i;
    double y = 5.6 - 1.0 * std::cos((x - 4.6) * 2 * kPi / 16.0) + 0.0;
    double wv = 1.1 - 0.5 * i / 40.0;
    s.Line(last, {x, y}, wv);
    last = {x, y};
  }
  // Tendrils at the crests and troughs of the vine.
  Curl(s, {14.0, 9.2}, 2.2, 270, 2, 0.8, 0.5);
  Curl(s, {30.0, 9.2}, 2.0, 270, 2, 0.7, 0.5);
  s.Disc({21.0, 3.6}, 0.8);
  s.Disc({37.0, 3.6}, 0.7);
  s.Line({45.0, 6.2}, {50.5, 6.2}, 0.9, 0.4);
  s.Disc({52.0, 6.2}, 0.9);
  s.Disc({47.2, 1.6}, 0.8);
  s.Disc({4.6, 4.6}, 1.3);
  PaintMetal(img, s, GoldOnBlack(src, img.height));
  return right ? img.MirroredLeftRight() : img;
}
