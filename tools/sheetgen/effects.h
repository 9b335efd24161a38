// Shading of vector shapes into palette ramps: polished-metal lettering for the titles and ornaments.
#pragma once

#include <utility>
#include <vector>

#include "image.h"
#include "palette.h"
#include "shapes.h"

struct MetalLook {
  Ramp ramp;              // from black (the rim) to the brightest highlight
  int rimColour = -1;     // a dark outline round the shape (-1: none)
  double rimWidth = 1.0;  // in pixels
  int shadowColour = -1;  // a drop shadow (-1: none)
  int shadowDx = 2, shadowDy = 2;
  double top = 0, height = 1;                   // the box in which `band` runs, in pixels
  std::vector<std::pair<double, double>> band;  // (position 0..1 from the top, shade 0..1) stops
  double bevel = 0.35;                          // how much the light from the upper left brightens edges facing it
  bool dither = false;
};

// Paints `shape` over `img` in the look; the shape's anti-aliased edge fades towards black (the
// darkest ramp entry), which the rim or a black background continues.
void PaintMetal(Image& img, const Shape& shape, const MetalLook& look);
