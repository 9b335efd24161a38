// The generated picture sheet (build/assets/sheet.bin) keeps the colour indices and layout that the
// launcher's code relies on; checked by drawing with it.
#include <set>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"

namespace {

using namespace screen_test;

// SetUp gives each test the generated sheet, so DrawText works from the real artwork. The tests
// then compare screen pixels with one another or with fixed colour indices, and one reads the
// palette straight from the bytes in data.
class GeneratedSheetTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    data = GeneratedPictureData();
    // The palette starts at byte 67200 and takes 256 * 3 = 768 bytes, which ends exactly at 67968.
    // A wrong size fails here and the test body is skipped, so the palette reads stay within data.
    ASSERT_EQ(data.size(), 67968u);
    UseSheet(data);
  }
  // Both corners are included and pixels go row by row: (12, 118) to (59, 126) gives 48 * 9 = 432
  // values. Two blocks of equal size can therefore be compared index by index.
  std::vector<uint8_t> Block(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> b;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) b.push_back(Pixel(x, y));
    return b;
  }
  std::string data;
};

TEST_F(GeneratedSheetTest, PaletteHasSixBitEntriesAndBlackWhereTheCodeNeedsIt) {
  const uint8_t* palette = reinterpret_cast<const uint8_t*>(data.data()) + 67200;
  for (int i = 0; i < 768; ++i) ASSERT_LE(palette[i], 63) << i;
  for (int index : {0, 175})
    for (int c = 0; c < 3; ++c) EXPECT_EQ(palette[index * 3 + c], 0) << "entry " << index << " is black";
  auto brightness = [&](int index) { return palette[index * 3] + palette[index * 3 + 1] + palette[index * 3 + 2]; };
  EXPECT_GT(brightness(22), brightness(172)) << "22 is the light edge of the scroll box, whose face is 172";
  EXPECT_GT(brightness(173), brightness(172)) << "a focused frame is brighter";
  EXPECT_GT(brightness(53), brightness(33)) << "focused button text is brighter";
  EXPECT_GT(brightness(171), 0) << "the dividing line shows on black";
}

TEST_F(GeneratedSheetTest, FocusingAButtonChangesOnlyItsTextColour) {
  DrawText(ButtonNormal, 3, 118, "[  ok  ]");
  std::vector<uint8_t> normal = Block(12, 118, 59, 126);
  DrawText(ButtonFocused, 3, 118, "[  ok  ]");
  std::vector<uint8_t> focused = Block(12, 118, 59, 126);
  int text = 0;
  for (size_t i = 0; i < normal.size(); ++i) {
    // Frame and background must match exactly. Where the two drawings differ, the pixel has to go
    // from 33 to 53, so a changed frame pixel fails.
    if (normal[i] == focused[i]) continue;
    ++text;
    ASSERT_EQ(normal[i], 33);
    ASSERT_EQ(focused[i], 53);
  }
  EXPECT_GT(text, 10) << "the label has text";
  EXPECT_NE(Block(12, 118, 59, 126), (DrawText(ButtonPressed, 3, 118, "[  ok  ]"), normal));
}

TEST_F(GeneratedSheetTest, TextSetsStandOnColour175AndHeadingsAreUnderlined) {
  const std::string all = "[]`abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./0123456789:;<=>?";
  // The first 53 characters end at '7' and fill one line of a glyph set; the other 8 come from its
  // second line. 53 cells of 6 pixels cover x 0 to 317, hence the limit of 318 below.
  DrawText(PlainText, 1, 20, all.substr(0, 53));
  DrawText(PlainText, 1, 40, all.substr(53));
  DrawText(Heading, 1, 60, all.substr(0, 53));
  for (int y : {20, 60})
    for (int r : {0, 1, 7})
      for (int x = 0; x < 318; ++x) ASSERT_EQ(Pixel(x, y + r), 175) << "row " << r << " at x " << x;
  for (int x = 0; x < 318; ++x) ASSERT_EQ(Pixel(x, 68), 33) << "underline at x " << x;
}

TEST_F(GeneratedSheetTest, EveryGlyphIsDrawnAndTellsItselfApart) {
  const std::string all = "`abcdefghijklmnopqrstuvwxyz!\"#$%&'()*+,-./0123456789:;<=>?";
  for (uint8_t style : {ButtonNormal, PlainText, ListEntry}) {
    SCOPED_TRACE(int(style));
    std::set<std::vector<uint8_t>> seen;
    for (char c : all) {
      DrawText(style, 1, 100, std::string(1, c));
      // Eight columns hold the cell of either kind of style: x 0 to 5 normally, x 2 to 7 for
      // ListEntry, which draws two pixels further right.
      std::vector<uint8_t> cell = Block(0, 100, 7, 108);
      DrawText(style, 1, 100, " ");
      ASSERT_NE(cell, Block(0, 100, 7, 108)) << c << " differs from a blank";
      ASSERT_TRUE(seen.insert(cell).second) << c << " looks like another glyph";
    }
  }
}

TEST_F(GeneratedSheetTest, SelectedListLineShowsTheBarBehindItsCells) {
  DrawText(ListEntrySelected, 2, 84, "default game data");
  // The 17 characters cover x 8 to 109 and the bar goes on to 301, so this row checks that the
  // glyph artwork and the bar share colour 22.
  for (int x = 8; x <= 301; ++x) ASSERT_EQ(Pixel(x, 85), 22) << "the row above the glyphs at x " << x;
}

TEST_F(GeneratedSheetTest, VersionLabelHasTransparentAndDrawnPixels) {
  int transparent = 0;
  for (int y = 2; y <= 6; ++y)
    for (int x = 0; x <= 26; ++x) transparent += Sheet(x, y) == kTransparentColour;
  // The area is 27 * 5 = 135 pixels. More than one row's worth must be transparent, and at least
  // 21 pixels must be drawn.
  EXPECT_GT(transparent, 27);
  EXPECT_LT(transparent, 27 * 5 - 20);
}

}  // namespace
