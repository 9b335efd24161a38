// An indexed image: one palette index per pixel, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Image() = default;
  Image(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  // Writes a pixel when it lies inside the image.
  void Set(int x, int y, int index) {
    if (Contains(x, y)) at(x, y) = static_cast<uint8_t>(index);
  }
  void FillRect(int x, int y, int w, int h, int index);
  // Copies `source` with its top-left corner at (x, y); pixels of `transparent` (when >= 0) are skipped.
  void Paste(const Image& source, int x, int y, int transparent = -1);
  Image Crop(int x, int y, int w, int h) const;
  Image MirroredLeftRight() const;
};
