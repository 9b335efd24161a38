#include "effects.h"

#include <algorithm>
#include <cmath>

namespace {

double BandShade(const std::vector<std::pair<double, double>>& band, double v) {
  if (band.empty()) return 0.8;
  if (v <= band.front().first) return band.front().second;
  for (size_t i = 1; i < band.size(); ++i)
    if (v <= band[i].first) {
      double f = (v - band[i - 1].first) / std::max(1e-9, band[i].first - band[i - 1].first);
      return band[i - 1].second + (band[i].second - band[i - 1].second) * f;
    }
  return band.back().second;
}

}  // namespace

void PaintMetal(Image& img, const Shape& shape, const MetalLook& look) {
  int w = img.width, h = img.height;
  if (look.shadowColour >= 0) {
    Mask shadow = Shifted(shape.Render(w, h, look.rimColour >= 0 ? look.rimWidth : 0, 2), look.shadowDx, look.shadowDy);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (shadow.at(x, y) >= 0.5f) img.at(x, y) = uint8_t(look.shadowColour);
  }
  if (look.rimColour >= 0) {
    Mask rim = shape.Render(w, h, look.rimWidth, 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rim.at(x, y) >= 0.45f) img.at(x, y) = uint8_t(look.rimColour);
  }
  Mask fill = shape.Render(w, h, 0, 4);
  // The light falls from the upper left: an edge whose coverage rises towards the lower right faces it.
  Mask soft = shape.Render(w, h, -0.6, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c = fill.at(x, y);
      if (c <= 0.02f) continue;
      double gx = soft.at(x + 1, y) - soft.at(x - 1, y);
      double gy = soft.at(x, y + 1) - soft.at(x, y - 1);
      double lit = (gx + gy) / 2.0;
      double v = (y + 0.5 - look.top) / look.height;
      double t = std::clamp(BandShade(look.band, v) + look.bevel * lit, 0.0, 1.0) * c;
      if (look.rimColour >= 0 && c < 0.5f) continue;  // the rim already covers the outermost edge
      img.at(x, y) = uint8_t(look.dither ? Palette::Shade(look.ramp, t, x, y) : Palette::Shade(look.ramp, t));
    }
}
