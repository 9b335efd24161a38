// Bitmap text from a synthetic sheet: which cell of which glyph set every character and style draws,
// where it lands, the list styles' cut and bar.
#include <set>
#include <string>
#include <utility>

#include "screen_fixture.h"
#include "ui/bitmap_text.h"

namespace {

using namespace screen_test;

// Each test draws on a screen filled with kUntouched and compares it with the sheet itself, so no
// glyph shapes are written down here. A text column c starts at x = 6 * (c - 1): column 5 is x 24.
class BitmapTextTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseSheet(SyntheticPictureData());
  }

  // Rows `from`..`to` of the cell (line, glyph) of a set are on the screen at (x, y + from ..).
  void ExpectCell(int set, int line, int glyph, int x, int y, int from, int to) {
    for (int r = from; r <= to; ++r)
      for (int i = 0; i < 6; ++i)
        ASSERT_EQ(Pixel(x + i, y + r), Sheet(6 * glyph + i, 17 + 18 * set + 9 * line + r))
            << "set " << set << " line " << line << " cell " << glyph << " at " << i << ", " << r;
  }

  // A pixel drawn in the colour kUntouched would not be counted, so the count is exact only while
  // the drawn cells don't use that colour.
  int WrittenCount() {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += video()[i] != kUntouched;
    return n;
  }
};

struct MappingCase {
  char c;
  int line, cell;
};

const MappingCase kMapping[] = {
    {'[', 0, 0},
    {']', 0, 1},
    {'^', 0, 0},
    {'_', 0, 1},
    {'`', 0, 2},
    {'a', 0, 3},
    {'z', 0, 28},
    {' ', 0, 29},
    {'!', 0, 30},
    {'&', 0, 35},
    {'/', 0, 44},
    {'0', 0, 45},
    {'7', 0, 52},
    {'8', 1, 0},
    {'9', 1, 1},
    {':', 1, 2},
    {'?', 1, 7},
    // Outside the font: a blank cell.
    {'A', 0, 29},
    {'Z', 0, 29},
    {'@', 0, 29},
    {'\\', 0, 29},
    {'{', 0, 29},
    {'~', 0, 29},
    {'\x01', 0, 29},
    {'\x1f', 0, 29},
    {'\xc8', 0, 29},
};

TEST_F(BitmapTextTest, EveryCharacterDrawsItsCell) {
  for (const MappingCase& m : kMapping) {
    SCOPED_TRACE(::testing::Message() << "character code " << int(static_cast<unsigned char>(m.c)));
    // The cases draw at the same place, so without this reset an earlier glyph could pass for one
    // that was never drawn.
    std::memset(video(), kUntouched, 64000);
    DrawText(PlainText, 5, 100, std::string(1, m.c));
    ExpectCell(3, m.line, m.cell, 24, 100, 0, 8);
    ExpectUntouchedOutside(24, 100, 29, 108);
  }
}

TEST_F(BitmapTextTest, EachStyleDrawsFromItsSetAndRows) {
  struct StyleCase {
    uint8_t style;
    int set, from, to, shift;
  };
  // ListEntry uses the same set as PlainText but draws only rows 1 to 6, two pixels to the right.
  for (StyleCase s :
       {StyleCase{ButtonNormal, 0, 0, 8, 0}, StyleCase{ButtonFocused, 1, 0, 8, 0}, StyleCase{ButtonPressed, 2, 0, 8, 0},
        StyleCase{PlainText, 3, 0, 8, 0}, StyleCase{Heading, 4, 0, 8, 0}, StyleCase{ListEntry, 3, 1, 6, 2}}) {
    SCOPED_TRACE(int(s.style));
    std::memset(video(), kUntouched, 64000);
    DrawText(s.style, 10, 60, "a8");
    ExpectCell(s.set, 0, 3, 54 + s.shift, 60, s.from, s.to);
    ExpectCell(s.set, 1, 0, 60 + s.shift, 60, s.from, s.to);
    ExpectUntouchedOutside(54 + s.shift, 60 + s.from, 65 + s.shift, 60 + s.to);
  }
}

TEST_F(BitmapTextTest, AButtonLabelCoversItsCells) {
  DrawText(ButtonNormal, 3, 118, "[  ok  ]");
  // Eight cells of 6 by 9 pixels. With nothing written outside the rectangle, this count means
  // that its background is drawn too, without gaps.
  EXPECT_EQ(WrittenCount(), 48 * 9);
  ExpectUntouchedOutside(12, 118, 59, 126);
  ExpectCell(0, 0, 0, 12, 118, 0, 8);
  ExpectCell(0, 0, 1, 54, 118, 0, 8);
}

TEST_F(BitmapTextTest, SelectedListLineHasABarToWhereA49thCellWouldEnd) {
  DrawText(ListEntrySelected, 2, 84, "ab");
  int x0 = 6;
  ExpectCell(1, 0, 3, x0 + 2, 84, 1, 6);
  ExpectCell(1, 0, 4, x0 + 8, 84, 1, 6);
  // The two letters end at x 19, so the bar runs from 20 to 301. 49 cells from x 8 would end there
  // as well: 8 + 49 * 6 - 1 = 301.
  for (int y = 85; y <= 90; ++y)
    for (int x = x0 + 14; x <= x0 + 295; ++x) ASSERT_EQ(Pixel(x, y), 22) << x << ", " << y;
  ExpectUntouchedOutside(x0 + 2, 85, x0 + 295, 90);
}

TEST_F(BitmapTextTest, ListStylesCutTextTo49CharactersOtherStylesNever) {
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += static_cast<char>('a' + i % 26);
  for (uint8_t style : {ListEntry, ListEntrySelected}) {
    SCOPED_TRACE(int(style));
    std::memset(video(), kUntouched, 64000);
    DrawText(style, 1, 100, sixty);
    // Only six rows of each cell are drawn. A full 49 characters reach the end of the bar, so both
    // list styles write the same number of pixels.
    EXPECT_EQ(WrittenCount(), 49 * 6 * 6);
    ExpectUntouchedOutside(2, 101, 295, 106);
    ExpectCell(style == ListEntry ? 3 : 1, 0, 3 + 48 % 26, 2 + 6 * 48, 100, 1, 6);
  }
  std::memset(video(), kUntouched, 64000);
  // 53 characters take 318 of the 320 pixels in a screen row, the most that fit whole.
  DrawText(PlainText, 1, 100, sixty.substr(0, 53));
  EXPECT_EQ(WrittenCount(), 53 * 6 * 9);
  ExpectCell(3, 0, 3 + 52 % 26, 312, 100, 0, 8);
}

TEST_F(BitmapTextTest, EmptyTextAndUnknownStylesDrawNothing) {
  // Without text the selected style draws no bar either.
  DrawText(ListEntrySelected, 2, 84, "");
  DrawText(PlainText, 2, 84, "");
  DrawText(7, 2, 84, "abc");
  DrawText(255, 2, 84, "abc");
  EXPECT_EQ(WrittenCount(), 0);
}

TEST_F(BitmapTextTest, FixedTextsDrawLikeTheirCharacters) {
  Text<49> line("game data 2");
  DrawText(PlainText, 4, 30, line);
  // The first drawing is copied before the screen is cleared for the second one.
  std::vector<uint8_t> drawn(video(), video() + 64000);
  std::memset(video(), kUntouched, 64000);
  DrawText(PlainText, 4, 30, "game data 2");
  EXPECT_EQ(drawn, std::vector<uint8_t>(video(), video() + 64000));
}

}  // namespace
