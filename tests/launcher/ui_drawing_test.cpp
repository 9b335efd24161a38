// Boxes, outlines and pictures on a screen full of marker bytes, from a synthetic sheet.
#include <set>
#include <utility>

#include "screen_fixture.h"
#include "ui/drawing.h"

namespace {

using namespace screen_test;

using Pixels = std::set<std::pair<int, int>>;

class DrawingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseSheet(SyntheticPictureData());
  }
  // Collects each pixel that no longer holds the marker. A pixel painted in the marker colour
  // itself would go unnoticed, so the tests must draw in other colours.
  Pixels Written() {
    Pixels written;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (Pixel(x, y) != kUntouched) written.insert({x, y});
    return written;
  }
};

// Both corners are inclusive: Rect(5, 5, 5, 9) holds 5 pixels, and equal corners give one.
Pixels Rect(int x1, int y1, int x2, int y2) {
  Pixels p;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) p.insert({x, y});
  return p;
}

// Corners are inserted twice and the set merges them. For a box of one row or one column the
// opposite edges coincide, and the outline equals the filled rectangle.
Pixels Outline(int x1, int y1, int x2, int y2) {
  Pixels p;
  for (int x = x1; x <= x2; ++x) p.insert({x, y1}), p.insert({x, y2});
  for (int y = y1; y <= y2; ++y) p.insert({x1, y}), p.insert({x2, y});
  return p;
}

struct BoxCase {
  const char* what;
  int x1, y1, x2, y2;
};

const BoxCase kBoxes[] = {
    {"the menu area", 1, 54, 318, 134}, {"the whole screen", 0, 0, 319, 199},
    {"one pixel", 5, 5, 5, 5},          {"one row", 10, 20, 30, 20},
    {"one column", 10, 20, 10, 40},     {"the socket number box", 77, 85, 107, 91},
};

TEST_F(DrawingTest, FillBoxFillsExactlyItsRectangle) {
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.what);
    // 64000 bytes are the 320 * 200 pixels of the screen. They are reset for each case, or the
    // pixels of the previous box would count as written by this one.
    std::memset(video(), kUntouched, 64000);
    FillBox(175, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Written(), Rect(c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(Pixel(c.x1, c.y1), 175);
  }
}

TEST_F(DrawingTest, DrawFrameDrawsExactlyTheOutline) {
  for (const BoxCase& c : kBoxes) {
    if (c.x1 == c.x2 && c.y1 == c.y2) continue;  // a one-pixel frame has four empty edges
    SCOPED_TRACE(c.what);
    std::memset(video(), kUntouched, 64000);
    DrawFrame(172, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Written(), Outline(c.x1, c.y1, c.x2, c.y2));
    for (auto [x, y] : Written()) ASSERT_EQ(Pixel(x, y), 172);
  }
}

TEST_F(DrawingTest, DegenerateFrames) {
  DrawFrame(172, 5, 5, 5, 9);  // right edge rows 5..8, then the left edge from row 9 up to row 6
  EXPECT_EQ(Written(), Rect(5, 5, 5, 9));
  std::memset(video(), kUntouched, 64000);
  DrawFrame(172, 7, 7, 7, 7);  // every edge is empty
  EXPECT_TRUE(Written().empty());
}

TEST_F(DrawingTest, DrawPictureCopiesEachKindPixelForPixel) {
  struct Kind {
    // sx and sy locate the picture in the sheet, x and y its place on the screen. The four
    // pictures lie side by side in the sheet: 36 + 20 = 56, 56 + 20 = 76, 76 + 56 = 132. Both
    // right-hand ones end at screen column 317 (298 + 20 - 1 and 262 + 56 - 1).
    uint16_t kind;
    int sx, sy, width, height;
    int x, y;
  };
  for (Kind k : {Kind{SmallOrnamentLeft, 36, 0, 20, 17, 2, 55}, Kind{SmallOrnamentRight, 56, 0, 20, 17, 298, 55},
                 Kind{WideOrnamentLeft, 76, 0, 56, 15, 2, 55}, Kind{WideOrnamentRight, 132, 0, 56, 15, 262, 55}}) {
    SCOPED_TRACE(k.kind);
    std::memset(video(), kUntouched, 64000);
    DrawPicture(static_cast<uint16_t>(k.x), static_cast<uint16_t>(k.y), k.kind);
    // The size check holds only if no pixel of the synthetic pictures has the marker value.
    // Together with the next line it proves that the whole rectangle was written and nothing else.
    EXPECT_EQ(Written().size(), size_t(k.width * k.height));
    ExpectUntouchedOutside(k.x, k.y, k.x + k.width - 1, k.y + k.height - 1);
    for (int j = 0; j < k.height; ++j)
      for (int i = 0; i < k.width; ++i) ASSERT_EQ(Pixel(k.x + i, k.y + j), Sheet(k.sx + i, k.sy + j)) << i << ", " << j;
  }
}

TEST_F(DrawingTest, DrawPictureOfAnUnknownKindDrawsNothing) {
  // 4 and 0xFFFF match none of the picture kinds; such a call must leave the screen alone rather
  // than copy from some computed place in the sheet.
  DrawPicture(2, 55, 4);
  DrawPicture(2, 55, 0xFFFF);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
