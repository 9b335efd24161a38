// The game's title, shown along the bottom of the start screen: "HARROW & HOLD" in gold over a
// harrowed field at dusk, with the hold on its hill against the afterglow.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "effects.h"
#include "sheet_layout.h"

namespace {

using namespace sheet;
constexpr double kPi = 3.14159265358979;

constexpr int kRows = kGameTitleRows;
constexpr int kHorizon = 41;  // the field starts below this row
constexpr double kSunX = 150, kSunY = 44;
constexpr int kHoldX = 279;  // the hold on its hill at the right

// A small deterministic hash for the stars and the grain of the field.
unsigned Hash(int x, int y) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

double Ridge(double x, double base, double a1, double f1, double a2, double f2, double phase) {
  return base + a1 * std::sin(x * f1 + phase) + a2 * std::sin(x * f2 + 2.1 * phase);
}

void Sky(Image& img, const Palette& p) {
  Ramp sky = p.RampNamed("sky");
  for (int y = 1; y <= kHorizon; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double v = double(y - 1) / (kHorizon - 1);
      double dx = (x - kSunX) / 150.0, dy = (y - kSunY) / 40.0;
      double glow = std::exp(-(dx * dx + dy * dy) * 2.2);
      double t = 0.08 + 0.62 * std::pow(v, 1.6) + 0.32 * glow;
      img.at(x, y) = uint8_t(Palette::Shade(sky, t, x, y));
      if (v < 0.55 && Hash(x, y) % 97 == 0) img.at(x, y) = uint8_t(sky.first + 14 + Hash(y, x) % 6);
    }
}

void Hills(Image& img, const Palette& p) {
  Ramp hills = p.RampNamed("hills");
  for (int x = 0; x < kWidth; ++x) {
    double far = Ridge(x, 35.5, 2.2, 0.031, 1.2, 0.083, 0.7);
    double near = Ridge(x, 38.5, 1.8, 0.022, 0.9, 0.071, 2.3);
    // The hill of the hold rises at the right.
    double mound = 9.0 * std::exp(-std::pow((x - kHoldX - 18) / 26.0, 2));
    near -= mound;
    for (int y = int(std::ceil(far)); y <= kHorizon + 1; ++y)
      img.at(x, y) = uint8_t(Palette::Shade(hills, 0.62 - 0.08 * (y - far) / 6.0, x, y));
    for (int y = int(std::ceil(near)); y <= kHorizon + 1; ++y)
      img.at(x, y) = uint8_t(Palette::Shade(hills, 0.30 - 0.2 * (y - near) / 8.0, x, y));
  }
}

void Hold(Image& img, const Palette& p) {
  Ramp hills = p.RampNamed("hills"), ember = p.RampNamed("ember");
  int body = hills.first + 1;
  // Everything relative to the left foot of the curtain wall.
  auto block = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) img.Set(kHoldX + x, y, body);
  };
  auto battlements = [&](int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x)
      if ((x - x0) % 3 != 2) img.Set(kHoldX + x, y, body);
  };
  int base = 33;
  block(4, 22, 32, base);  // curtain wall
  battlements(4, 32, 21);
  block(0, 15, 7, base);  // left tower
  battlements(-1, 8, 14);
  block(29, 16, 36, base);  // right tower
  battlements(28, 37, 15);
  block(14, 9, 23, base);  // the keep
  battlements(13, 24, 8);
  block(18, 3, 18, 8);  // banner pole and pennant
  img.Set(kHoldX + 19, 3, ember.first + 3);
  img.Set(kHoldX + 20, 3, ember.first + 3);
  img.Set(kHoldX + 21, 4, ember.first + 2);
  img.Set(kHoldX + 19, 4, ember.first + 2);
  // Lit windows and the gate.
  for (auto [x, y] : {std::pair{16, 13}, {21, 13}, {18, 18}, {3, 19}, {33, 20}, {8, 26}, {28, 26}})
    img.Set(kHoldX + x, y, ember.first + 7 + (x % 3));
  block(17, 28, 20, base);
  block(18, 27, 19, 27);
}

void Field(Image& img, const Palette& p) {
  Ramp earth = p.RampNamed("earth");
  for (int y = kHorizon + 1; y < kRows; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double depth = double(y - kHorizon) / (kRows - kHorizon);  // 0 far .. 1 near
      // Furrows run towards a vanishing point below the sun; their crests catch its light, which
      // fades towards the near edge of the field.
      double u = (x - kSunX) / (y - kHorizon + 3.0);
      double crest = std::pow(0.5 + 0.5 * std::cos(u * 2 * kPi / 1.9), 3.0);
      // Far away the furrows get finer than a pixel: let them merge into an even glow.
      double resolved = std::clamp((depth - 0.08) / 0.3, 0.0, 1.0);
      crest = 0.3 + (crest - 0.3) * resolved;
      double sunlit = std::exp(-std::pow((x - kSunX) / 170.0, 2)) * (1 - 0.75 * depth);
      double t = 0.10 + 0.16 * (1 - depth) + 0.42 * crest * sunlit + 0.08 * crest;
      img.at(x, y) = uint8_t(Palette::Shade(earth, t, x, y));
    }
}

}  // namespace

Image art::GameTitle(const ArtSources& src) {
  const Palette& p = src.palette;
  Image img(kWidth, kRows, colour::kBlack);
  Sky(img, p);
  Hills(img, p);
  Hold(img, p);
  Field(img, p);
  for (int x = 0; x < kWidth; ++x) img.at(x, 0) = colour::kBlack;

  const std::string name = "HARROW & HOLD";
  double tracking = 0.7, scale = 2.2;
  Placement at{9, 5, scale, 0};
  Shape word = src.letters.Word("roman", name, at, tracking);
  MetalLook gold;
  gold.ramp = p.RampNamed("gold");
  gold.rimColour = gold.ramp.first + 1;
  gold.rimWidth = 1.1;
  gold.shadowColour = p.Index("shadow");
  gold.top = at.oy;
  gold.height = 10 * scale;
  gold.band = {{0.0, 0.98}, {0.38, 0.80}, {0.52, 0.50}, {0.56, 0.72}, {1.0, 0.52}};
  gold.bevel = 0.35;
  PaintMetal(img, word, gold);
  return img;
}
