// Vector shapes for the artwork: strokes (with tapering widths), elliptic arcs, discs and polygons,
// rendered to coverage masks by supersampling. The drawing code turns coverage into palette shades.
#pragma once

#include <cstddef>
#include <vector>

struct Point {
  double x = 0, y = 0;
};

// Coverage of each pixel by a shape, 0 (outside) .. 1 (inside).
struct Mask {
  int width = 0, height = 0;
  std::vector<float> values;
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), values(size_t(w) * h, 0.0f) {}
  float at(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : values[size_t(y) * width + x];
  }
  float& ref(int x, int y) { return values[size_t(y) * width + x]; }
};

// An affine placement of design units in pixels: x' = ox + scale * (x - slant * y), y' = oy + scale * y.
struct Placement {
  double ox = 0, oy = 0, scale = 1, slant = 0;
  Point Map(Point p) const { return {ox + scale * (p.x - slant * p.y), oy + scale * p.y}; }
};

class Shape {
 public:
  // A stroke from a to b; its full width goes from w0 to w1 along it (w1 < 0: constant). Round ends.
  void Line(Point a, Point b, double w0, double w1 = -1);
  // An elliptic arc, angles in degrees (0 right, 90 down), from `from` to `to`, as a chain of strokes.
  void Arc(Point centre, double rx, double ry, double from, double to, double w0, double w1 = -1);
  void Disc(Point centre, double radius);
  void Polygon(const std::vector<Point>& corners);
  // Adds everything of `other`, mapped through `at` (widths scaled too).
  void Add(const Shape& other, const Placement& at);

  // Inside, with every stroke and polygon grown by `grow` pixels all round.
  bool Inside(double x, double y, double grow = 0) const;
  // Coverage of the pixels of a w x h image, samples x samples per pixel.
  Mask Render(int w, int h, double grow = 0, int samples = 4) const;

  bool Empty() const { return strokes_.empty() && polygons_.empty(); }

 private:
  struct Stroke {
    Point a, b;
    double r0, r1;  // half widths
  };
  std::vector<Stroke> strokes_;
  std::vector<std::vector<Point>> polygons_;
};

// Mask helpers used by the lettering effects.
Mask Shifted(const Mask& m, int dx, int dy);
