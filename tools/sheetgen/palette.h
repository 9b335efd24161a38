// The sheet's palette: 256 entries of 6-bit red, green, blue, with names for single colours and for
// ramps (runs of entries from dark to light) that the drawing code shades with.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

struct Ramp {
  int first = 0;
  int count = 1;
  int last() const { return first + count - 1; }
};

class Palette {
 public:
  // Reads a palette file: lines `colour INDEX NAME R G B` and `ramp FIRST..LAST NAME R G B / R G B ...`
  // (the stops spread evenly over the ramp); `#` starts a comment. Throws on a malformed line.
  static Palette Load(const std::string& path);

  const std::array<uint8_t, 768>& rgb() const { return rgb_; }
  int Index(const std::string& name) const;  // a named single colour
  Ramp RampNamed(const std::string& name) const;

  // The ramp entry for shade t (0 dark .. 1 light). With (x, y) given, neighbouring entries are mixed
  // by an ordered dither, so gradients look smooth with few entries.
  static int Shade(const Ramp& ramp, double t);
  static int Shade(const Ramp& ramp, double t, int x, int y);

 private:
  std::array<uint8_t, 768> rgb_{};
  std::map<std::string, int> colours_;
  std::map<std::string, Ramp> ramps_;
};
