#include "palette.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::runtime_error Malformed(const std::string& path, int line, const std::string& why) {
  return std::runtime_error(path + ":" + std::to_string(line) + ": " + why);
}

}  // namespace

Palette Palette::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Palette p;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream line(text);
    std::string kind;
    if (!(line >> kind)) continue;
    if (kind == "colour") {
      int index, r, g, b;
      std::string name;
      if (!(line >> index >> name >> r >> g >> b) || index < 0 || index > 255)
        throw Malformed(path, number, "expected: colour INDEX NAME R G B");
      int c[3] = {r, g, b};
      for (int k = 0; k < 3; ++k) {
        if (c[k] < 0 || c[k] > 63) throw Malformed(path, number, "components are 0..63");
        p.rgb_[index * 3 + k] = static_cast<uint8_t>(c[k]);
      }
      p.colours_[name] = index;
    } else if (kind == "ramp") {
      std::string range, name;
      line >> range >> name;
      auto dots = range.find("..");
      if (dots == std::string::npos) throw Malformed(path, number, "expected FIRST..LAST");
      int first = std::stoi(range.substr(0, dots)), last = std::stoi(range.substr(dots + 2));
      if (first < 0 || last > 255 || last <= first) throw Malformed(path, number, "bad range");
      std::vector<std::array<double, 3>> stops;
      std::string word;
      std::array<double, 3> stop{};
      int k = 0;
      while (line >> word) {
        if (word == "/") continue;
        stop[k++] = std::stod(word);
        if (k == 3) {
          stops.push_back(stop);
          k = 0;
        }
      }
      if (k != 0 || stops.size() < 2) throw Malformed(path, number, "a ramp needs two or more R G B stops");
      int count = last - first + 1;
      for (int i = 0; i < count; ++i) {
        double t = double(i) / (count - 1) * double(stops.size() - 1);
        size_t s = std::min(size_t(t), stops.size() - 2);
        double f = t - double(s);
        for (int c = 0; c < 3; ++c) {
          double v = stops[s][c] + (stops[s + 1][c] - stops[s][c]) * f;
          p.rgb_[(first + i) * 3 + c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 63.0)));
        }
      }
      p.ramps_[name] = Ramp{first, count};
    } else {
      throw Malformed(path, number, "unknown line kind '" + kind + "'");
    }
  }
  return p;
}

int Palette::Index(const std::string& name) const {
  auto it = colours_.find(name);
  if (it == colours_.end()) throw std::runtime_error("palette has no colour named " + name);
  return it->second;
}

Ramp Palette::RampNamed(const std::string& name) const {
  auto it = ramps_.find(name);
  if (it == ramps_.end()) throw std::runtime_error("palette has no ramp named " + name);
  return it->second;
}

int Palette::Shade(const Ramp& ramp, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return ramp.first + int(std::lround(t * (ramp.count - 1)));
}

int Palette::Shade(const Ramp& ramp, double t, int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  t = std::clamp(t, 0.0, 1.0) * (ramp.count - 1);
  int base = int(std::floor(t));
  double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
  int step = (t - base) > threshold ? 1 : 0;
  return ramp.first + std::min(base + step, ramp.count - 1);
}
