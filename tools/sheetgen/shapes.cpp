#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Distance from p to the segment a-b, and the position t (0..1) of the nearest point on it.
double SegmentDistance(Point p, Point a, Point b, double& t) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

bool InsidePolygon(const std::vector<Point>& poly, Point p) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

void Shape::Line(Point a, Point b, double w0, double w1) {
  if (w1 < 0) w1 = w0;
  strokes_.push_back({a, b, w0 / 2, w1 / 2});
}

void Shape::Arc(Point c, double rx, double ry, double from, double to, double w0, double w1) {
  if (w1 < 0) w1 = w0;
  int steps = std::max(4, int(std::abs(to - from) / 6));
  auto at = [&](int i) {
    double a = (from + (to - from) * i / steps) * kPi / 180;
    return Point{c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
  };
  for (int i = 0; i < steps; ++i) {
    double f0 = double(i) / steps, f1 = double(i + 1) / steps;
    Line(at(i), at(i + 1), w0 + (w1 - w0) * f0, w0 + (w1 - w0) * f1);
  }
}

void Shape::Disc(Point c, double radius) { strokes_.push_back({c, c, radius, radius}); }

void Shape::Polygon(const std::vector<Point>& corners) { polygons_.push_back(corners); }

void Shape::Add(const Shape& other, const Placement& at) {
  for (const Stroke& s : other.strokes_)
    strokes_.push_back({at.Map(s.a), at.Map(s.b), s.r0 * at.scale, s.r1 * at.scale});
  for (const auto& poly : other.polygons_) {
    std::vector<Point> mapped;
    for (const Point& p : poly) mapped.push_back(at.Map(p));
    polygons_.push_back(mapped);
  }
}

bool Shape::Inside(double x, double y, double grow) const {
  Point p{x, y};
  for (const Stroke& s : strokes_) {
    double reach = std::max(s.r0, s.r1) + grow;
    if (x < std::min(s.a.x, s.b.x) - reach || x > std::max(s.a.x, s.b.x) + reach ||
        y < std::min(s.a.y, s.b.y) - reach || y > std::max(s.a.y, s.b.y) + reach)
      continue;
    double t;
    double d = SegmentDistance(p, s.a, s.b, t);
    if (d <= s.r0 + (s.r1 - s.r0) * t + grow) return true;
  }
  for (const auto& poly : polygons_) {
    if (InsidePolygon(poly, p)) return true;
    if (grow > 0)
      for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        double t;
        if (SegmentDistance(p, poly[j], poly[i], t) <= grow) return true;
      }
  }
  return false;
}

Mask Shape::Render(int w, int h, double grow, int samples) const {
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i)
          if (Inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples, grow)) ++hits;
      m.ref(x, y) = float(hits) / float(samples * samples);
    }
  return m;
}

Mask Shifted(const Mask& m, int dx, int dy) {
  Mask out(m.width, m.height);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) out.ref(x, y) = m.at(x - dx, y - dy);
  return out;
}
