#include "sheet.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "sheet_layout.h"

using namespace sheet;

namespace {

void Place(Image& out, const Image& part, const Region& r) {
  if (part.width != r.width || part.height != r.height)
    throw std::runtime_error("artwork of " + std::to_string(part.width) + " x " + std::to_string(part.height) +
                             " for a region of " + std::to_string(r.width) + " x " + std::to_string(r.height));
  out.Paste(part, r.x, r.y);
}

// A title drawn as it appears on the screen goes into the sheet so that the launcher's linear copy
// shows it: sheet pixel (x, top + r) lands on screen row r at x + shift, or, for the last `shift`
// pixels of a sheet row, at the start of the next screen row.
void PlaceTitle(Image& out, const Image& title, int top, int rows, int shift) {
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < kWidth; ++x) {
      int screenRow = x < kWidth - shift ? r : r + 1;
      int screenX = x < kWidth - shift ? x + shift : x - (kWidth - shift);
      out.at(x, top + r) = screenRow < title.height ? title.at(screenX, screenRow) : 0;
    }
}

// Mirrors the launcher's DrawText for the preview.
void Text(Image& screen, const Image& sheetImage, int style, int column, int y, std::string text) {
  if ((style == 5 || style == 6) && text.size() > 49) text.resize(49);
  if (text.empty()) return;
  int set = style == 5 ? 3 : style == 6 ? 1 : style;
  int x0first = 6 * (column - 1);
  if (style == 6)
    for (int r = 1; r <= 6; ++r)
      for (int x = x0first + 4; x <= x0first + 295; ++x) screen.Set(x, y + r, colour::kButtonFace);
  for (size_t n = 0; n < text.size(); ++n) {
    int code = static_cast<unsigned char>(text[n]);
    if (code == '[') code = 0;
    if (code == ']') code = 1;
    if (code >= 64 && code <= 122) code = (code - 94) & 0xFF;
    if (code >= 32 && code <= 55) code -= 3;
    int line = 0;
    if (code >= 56 && code <= 63) {
      code -= 56;
      line = 9;
    }
    int x0 = x0first + 6 * int(n);
    int from = style >= 5 ? 1 : 0, to = style >= 5 ? 6 : 8, dx = style >= 5 ? 2 : 0;
    for (int r = from; r <= to; ++r)
      for (int i = 0; i < 6; ++i) {
        int sx = 6 * code + i, sy = kGlyphSetTop + kGlyphSetRows * set + line + r;
        screen.Set(x0 + dx + i, y + r, sheetImage.Contains(sx, sy) ? sheetImage.at(sx, sy) : 0);
      }
  }
}

void Box(Image& screen, int colour, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) screen.Set(x, y, colour);
}

void Frame(Image& screen, int colour, int x1, int y1, int x2, int y2) {
  for (int x = x1; x <= x2; ++x) {
    screen.Set(x, y1, colour);
    screen.Set(x, y2, colour);
  }
  for (int y = y1; y <= y2; ++y) {
    screen.Set(x1, y, colour);
    screen.Set(x2, y, colour);
  }
}

void Picture(Image& screen, const Image& sheetImage, const Region& r, int x, int y) {
  screen.Paste(sheetImage.Crop(r.x, r.y, r.width, r.height), x, y);
}

}  // namespace

Image BuildSheet(const ArtSources& src) {
  Image out(kWidth, kHeight, 0);
  Place(out, art::VersionLabel(src), kVersionLabel);
  Place(out, art::ArrowIcon(src, false, false), kArrowUp);
  Place(out, art::ArrowIcon(src, true, false), kArrowDown);
  Place(out, art::ArrowIcon(src, false, true), kArrowUpPressed);
  Place(out, art::ArrowIcon(src, true, true), kArrowDownPressed);
  Place(out, art::SmallOrnament(src, false), kSmallOrnamentLeft);
  Place(out, art::SmallOrnament(src, true), kSmallOrnamentRight);
  Place(out, art::WideOrnament(src, false), kWideOrnamentLeft);
  Place(out, art::WideOrnament(src, true), kWideOrnamentRight);
  Place(out, art::CovertLabel(src), kCovertLabel);
  Place(out, art::MovieLabel(src), kMovieLabel);
  for (int k = 0; k < kGlyphSets; ++k)
    Place(out, art::GlyphSet(src, k), Region{0, kGlyphSetTop + kGlyphSetRows * k, kWidth, kGlyphSetRows});
  Image game = art::GameTitle(src);
  Image program = art::ProgramTitle(src);
  if (game.width != kWidth || game.height != kGameTitleRows || program.width != kWidth ||
      program.height != kProgramTitleRows + 1)
    throw std::runtime_error("title artwork of the wrong size");
  PlaceTitle(out, game, kGameTitleTop, kGameTitleRows, kGameTitleShift);
  PlaceTitle(out, program, kProgramTitleTop, kProgramTitleRows, kProgramTitleShift);
  return out;
}

Image ComposePreview(const Image& img, bool covertPresent, bool moviesPresent) {
  Image screen(kWidth, 200, 0);
  uint8_t* video = screen.pixels.data();
  // The sheet buffer after the first load holds image rows 0..169.
  Image buffer = img.Crop(0, 0, kWidth, 170);
  uint8_t* sb = buffer.pixels.data();
  std::memcpy(video + 43904, sb + 34244, 64000 - 43904);
  std::memcpy(sb + 34240, img.pixels.data() + (kHeight * kWidth - 13120), 13120);
  std::memcpy(video + 3536, sb + 34560, 12800);
  if (covertPresent)
    screen.Paste(buffer.Crop(kCovertLabel.x, kCovertLabel.y, kCovertLabel.width, kCovertLabel.height), kCovertScreenX,
                 kCovertScreenY);
  if (moviesPresent)
    screen.Paste(buffer.Crop(kMovieLabel.x, kMovieLabel.y, kMovieLabel.width, kMovieLabel.height), kMovieScreenX,
                 kMovieScreenY);
  screen.Paste(buffer.Crop(kVersionLabel.x, kVersionLabel.y, kVersionLabel.width, kVersionLabel.height),
               kVersionScreenX, kVersionScreenY, kTransparent);
  Frame(screen, colour::kFrame, 0, 53, 319, 135);

  // A sample menu in the menu area: a picker with its list, and the standard button row.
  Picture(screen, buffer, kWideOrnamentLeft, 2, 55);
  Picture(screen, buffer, kWideOrnamentRight, 262, 55);
  Text(screen, buffer, 4, 14, 60, "[please select a game.dat:]");
  Text(screen, buffer, 3, 3, 69, "plain text: the default is marked *");
  Box(screen, 0, 7, 79, 301, 108);
  Frame(screen, colour::kFrameFocused, 6, 78, 312, 109);
  Frame(screen, colour::kScrollOutline, 302, 79, 302, 108);
  Box(screen, colour::kFrame, 304, 87, 310, 101);
  Frame(screen, colour::kScrollOutline, 303, 86, 311, 101);
  Frame(screen, colour::kButtonFace, 303, 86, 303, 100);
  Frame(screen, colour::kButtonFace, 303, 86, 310, 86);
  Picture(screen, buffer, kArrowUp, 303, 79);
  Picture(screen, buffer, kArrowDownPressed, 303, 102);
  Text(screen, buffer, 5, 2, 78, "0. standard game data (1995) 0123456789");
  Text(screen, buffer, 6, 2, 84, "1. hard & fast - double costs, \"quick\" units!");
  Text(screen, buffer, 5, 2, 90, "2. the long siege: walls x2; harrows 50% off?");
  Text(screen, buffer, 5, 2, 96, "3. symbols: #$%&'()*+,-./:;<=>?` [4/5]");
  Text(screen, buffer, 5, 2, 102, "4. abcdefghijklmnopqrstuvwxyz");
  Text(screen, buffer, 1, 3, 118, "[  ok  ]");
  Text(screen, buffer, 0, 12, 118, "[ mark as default ]");
  Text(screen, buffer, 2, 32, 118, "[  back  ]");
  Text(screen, buffer, 0, 43, 118, "[  exit  ]");
  return screen;
}

std::string CheckSheet(const Image& img) {
  auto setRow = [](int set, int line, int r) { return kGlyphSetTop + kGlyphSetRows * set + 9 * line + r; };
  for (const FontCell& c : FontCells()) {
    for (int r = 0; r < kCellHeight; ++r)
      for (int i = 0; i < kCellWidth; ++i) {
        int x = kCellWidth * c.cell + i;
        int normal = img.at(x, setRow(0, c.line, r)), focused = img.at(x, setRow(1, c.line, r));
        if (normal != focused && !(normal == colour::kButtonText && focused == colour::kFocusText))
          return std::string("focused button cell of '") + c.glyph + "' differs from the normal one beyond the text";
      }
    if (c.line == 0 && c.cell < 2) continue;
    for (int set : {3, 4})
      for (int r : {0, 1, 7})
        for (int i = 0; i < kCellWidth; ++i)
          if (img.at(kCellWidth * c.cell + i, setRow(set, c.line, r)) != colour::kTextBackground)
            return std::string("text cell of '") + c.glyph + "' has a background other than 175";
    for (int i = 0; i < kCellWidth; ++i)
      if (img.at(kCellWidth * c.cell + i, setRow(4, c.line, 8)) != colour::kButtonText)
        return std::string("heading cell of '") + c.glyph + "' lacks its underline";
    if (img.at(kCellWidth * c.cell + 5, setRow(1, c.line, 1)) != colour::kButtonFace)
      return std::string("focused cell of '") + c.glyph + "' has no face colour behind its text";
  }
  bool transparent = false, drawn = false;
  for (int y = 0; y < kVersionLabel.height; ++y)
    for (int x = 0; x < kVersionLabel.width; ++x)
      (img.at(kVersionLabel.x + x, kVersionLabel.y + y) == kTransparent ? transparent : drawn) = true;
  if (!transparent || !drawn) return "the version label needs both transparent and drawn pixels";
  return "";
}
