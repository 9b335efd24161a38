// The small pictures: the scroll arrows, the version label over the program's title, and the two
// plaques that the start screen shows over the game's title when the covert operations and the movie
// archive are installed.
#include <cstdlib>
#include <string>

#include "art.h"
#include "sheet_layout.h"

namespace {

using namespace sheet;

void SmallText(Image& img, const BitmapFont& font, const std::string& text, int x, int y, int colour) {
  for (char c : text) {
    for (int j = 0; j < font.height; ++j)
      for (int i = 0; i < font.width; ++i)
        if (font.Ink(c, i, j)) img.Set(x + i, y + j, colour);
    x += font.GlyphWidth(c) + 1;
  }
}

// A raised (or, pressed, sunken) bevel round the whole image.
void Bevel(Image& img, int light, int dark) {
  for (int x = 0; x < img.width; ++x) {
    img.at(x, 0) = uint8_t(light);
    img.at(x, img.height - 1) = uint8_t(dark);
  }
  for (int y = 0; y < img.height; ++y) {
    img.at(0, y) = uint8_t(light);
    img.at(img.width - 1, y) = uint8_t(dark);
  }
}

}  // namespace

Image art::ArrowIcon(const ArtSources& src, bool down, bool pressed) {
  Ramp steel = src.palette.RampNamed("steel");
  int light = steel.first + 10, dark = steel.first + 1;
  Image img(kArrowUp.width, kArrowUp.height, pressed ? steel.first + 4 : colour::kButtonFace);
  Bevel(img, pressed ? dark : light, pressed ? light : dark);
  img.at(img.width - 1, 0) = colour::kButtonFace;
  img.at(0, img.height - 1) = colour::kButtonFace;
  // A triangle of 5, 3 and 1 pixels, its tip towards the direction of scrolling, engraved like the
  // button texts (a shadow below and right of it while released).
  int shift = pressed ? 1 : 0, ink = pressed ? colour::kFocusText : colour::kButtonText;
  auto inTriangle = [&](int x, int y) {
    int row = y - 2 - shift;
    if (row < 0 || row > 2) return false;
    int half = down ? 2 - row : row;
    return std::abs(x - 4 - shift) <= half;
  };
  for (int y = 1; y < img.height - 1; ++y)
    for (int x = 1; x < img.width - 1; ++x) {
      if (inTriangle(x, y)) img.at(x, y) = uint8_t(ink);
      else if (!pressed && inTriangle(x - 1, y - 1)) img.at(x, y) = uint8_t(steel.first + 3);
    }
  return img;
}

Image art::VersionLabel(const ArtSources& src) {
  Image img(kVersionLabel.width, kVersionLabel.height, kTransparent);
  Ramp steel = src.palette.RampNamed("steel");
  SmallText(img, src.smallFont, "VER", 1, 0, steel.first + 9);
  SmallText(img, src.smallFont, "3.02", 14, 0, steel.first + 13);
  return img;
}

Image art::CovertLabel(const ArtSources& src) {
  const Palette& p = src.palette;
  Ramp crimson = p.RampNamed("crimson"), gold = p.RampNamed("gold");
  Image img(kCovertLabel.width, kCovertLabel.height, crimson.first + 4);
  // Plaque: dark rim, raised inner bevel, a faint line inside.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      double t = 0.30 - 0.12 * double(y) / img.height;
      img.at(x, y) = uint8_t(Palette::Shade(crimson, t, x, y));
    }
  Image inner = img.Crop(1, 1, img.width - 2, img.height - 2);
  Bevel(inner, crimson.first + 10, crimson.first + 2);
  img.Paste(inner, 1, 1);
  Bevel(img, crimson.first + 1, crimson.first);
  // Emblem: gold cross-hairs, the sign of the covert operations.
  Shape ring;
  ring.Arc({10.5, 8.5}, 4.6, 4.6, 0, 360, 1.1);
  ring.Line({10.5, 1.6}, {10.5, 5.4}, 1.0);
  ring.Line({10.5, 11.6}, {10.5, 15.4}, 1.0);
  ring.Line({3.6, 8.5}, {7.4, 8.5}, 1.0);
  ring.Line({13.6, 8.5}, {17.4, 8.5}, 1.0);
  ring.Disc({10.5, 8.5}, 0.8);
  Mask m = ring.Render(img.width, img.height);
  for (int y = 1; y < img.height - 1; ++y)
    for (int x = 1; x < 20; ++x)
      if (m.at(x, y) > 0.2f) img.at(x, y) = uint8_t(Palette::Shade(gold, 0.45 + 0.5 * m.at(x, y) - 0.02 * y));
  SmallText(img, src.smallFont, "COVERT", 23, 3, gold.first + 27);
  SmallText(img, src.smallFont, "OPERATIONS", 23, 9, gold.first + 21);
  return img;
}

Image art::MovieLabel(const ArtSources& src) {
  const Palette& p = src.palette;
  Ramp grey = p.RampNamed("grey"), bronze = p.RampNamed("bronze");
  Image img(kMovieLabel.width, kMovieLabel.height, grey.first + 1);
  // A strip of film: sprocket holes along both edges, frames with the word in between.
  for (int x = 0; x < img.width; ++x) {
    bool hole = x % 4 == 2;
    img.at(x, 0) = uint8_t(hole ? grey.first + 9 : grey.first + 2);
    img.at(x, img.height - 1) = uint8_t(hole ? grey.first + 9 : grey.first + 2);
  }
  for (int y = 1; y < img.height - 1; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = uint8_t(bronze.first + 3 + (y == 1 ? 1 : 0));
  for (int y = 1; y < img.height - 1; ++y) {
    img.at(0, y) = uint8_t(grey.first + 1);
    img.at(9, y) = uint8_t(grey.first + 1);
    img.at(44, y) = uint8_t(grey.first + 1);
    img.at(img.width - 1, y) = uint8_t(grey.first + 1);
  }
  // Reels in the end frames.
  for (int cx : {5, 49}) {
    img.Set(cx - 1, 2, bronze.first + 12);
    img.Set(cx, 2, bronze.first + 12);
    img.Set(cx - 2, 3, bronze.first + 12);
    img.Set(cx + 1, 3, bronze.first + 12);
    img.Set(cx - 2, 4, bronze.first + 12);
    img.Set(cx + 1, 4, bronze.first + 12);
    img.Set(cx - 1, 5, bronze.first + 12);
    img.Set(cx, 5, bronze.first + 12);
  }
  std::string word = "MOVIES";
  int w = src.smallFont.TextWidth(word, 1);
  SmallText(img, src.smallFont, word, 10 + (34 - w) / 2 + 1, 2, bronze.first + 15);
  return img;
}
