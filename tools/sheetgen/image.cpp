#include "image.h"

void Image::FillRect(int x, int y, int w, int h, int index) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, index);
}

void Image::Paste(const Image& source, int x, int y, int transparent) {
  for (int j = 0; j < source.height; ++j)
    for (int i = 0; i < source.width; ++i) {
      int v = source.at(i, j);
      if (v != transparent) Set(x + i, y + j, v);
    }
}

Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (Contains(x + i, y + j)) out.at(i, j) = at(x + i, y + j);
  return out;
}

Image Image::MirroredLeftRight() const {
  Image out(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out.at(width - 1 - i, j) = at(i, j);
  return out;
}
