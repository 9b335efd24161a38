// Loading the picture sheet from the end of ZANTOLIX.EXE and composing the start screen from it, with
// a synthetic image whose every pixel tells where it came from.
#include <gmock/gmock.h>

#include "machine/machine.h"
#include "screen_fixture.h"
#include "ui/mouse.h"
#include "ui/picture_sheet.h"

namespace {

using namespace screen_test;

using test_support::fs::path;

// Puts a made-up program file on a temporary drive C. Because the pixel values are a function of
// their image position, the tests can state where each byte of the sheet or the screen must have
// come from.
class PictureSheetTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    session.Mount('C', drive.path(), true);
  }

  // ZANTOLIX.EXE as the build makes it: a program followed by the picture data.
  void WriteProgramFile(const std::string& pictureData, size_t programBytes = 4321) {
    // The filler stands in front of the picture data, so a load that counted from the start of the
    // file would pick up 'P' bytes.
    test_support::WriteFile(drive / "ZANTOLIX.EXE", std::string(programBytes, 'P') + pictureData);
  }

  // A pixel of the image in the program file.
  static uint8_t Image(int x, int y) { return SyntheticPixel(x, y); }

  test_support::TempDir drive;
};

TEST_F(PictureSheetTest, LoadReadsImageRowsUpTo169AndThePalette) {
  WriteProgramFile(SyntheticPictureData());
  LoadPictureSheet();
  // Only the first 170 image rows are in the sheet at this point; the remaining rows, up to 209,
  // arrive during ComposeStartScreen.
  for (int y = 0; y < 170; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Sheet(x, y), Image(x, y)) << x << ", " << y;
  for (int i = 0; i < 768; ++i) ASSERT_EQ(PaletteBuffer[i], i % 64) << i;
}

TEST_F(PictureSheetTest, AFileShorterThanThePictureDataLeavesTheBuffersAsTheyWere) {
  std::string tail(1000, '\0');
  // The values run from 1 to 7 and are never 0, so a single byte copied into the sheet by mistake
  // would break the check for zeros.
  for (int i = 0; i < 1000; ++i) tail[i] = static_cast<char>(i % 7 + 1);
  test_support::WriteFile(drive / "ZANTOLIX.EXE", tail);
  LoadPictureSheet();
  EXPECT_THAT(std::vector<uint8_t>(SheetBuffer, SheetBuffer + sizeof SheetBuffer), ::testing::Each(0));
  // The palette piece still lies within the file: its last 768 bytes.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(PaletteBuffer[i], (232 + i) % 7 + 1) << i;
}

TEST_F(PictureSheetTest, AMissingProgramFileEndsWithTheRunTimeIoError) {
  // The drive is mounted but has no ZANTOLIX.EXE. EXPECT_EXIT runs the call in a child process,
  // since it ends the program with code 102.
  EXPECT_EXIT(LoadPictureSheet(), ::testing::ExitedWithCode(102), "");
}

class ComposeStartScreenTest : public PictureSheetTest {
 protected:
  // Writes the program file, sets the flags, loads and composes, in that order. The flags count
  // absence, so they are the reverse of the arguments. The load must come before the composing,
  // which starts from the sheet and then overwrites part of it. The chequered label lets the tests
  // see both its own pixels and the title showing through.
  void Compose(bool covert, bool movies) {
    std::string data = SyntheticPictureData();
    // The version label: every other pixel transparent.
    for (int y = 2; y <= 6; ++y)
      for (int x = 0; x <= 26; ++x)
        if ((x + y) % 2 == 0) data[y * 320 + x] = static_cast<char>(kTransparentColour);
    label = data;
    WriteProgramFile(data);
    LaunchSettings.covertAbsent = covert ? 0 : 1;
    LaunchSettings.moviesZipAbsent = movies ? 0 : 1;
    LoadPictureSheet();
    ComposeStartScreen();
  }

  // What the game title shows at a screen pixel of rows 137..199 (image rows 107..169).
  static uint8_t GameTitle(int x, int y) { return x >= 60 ? Image(x - 60, y - 30) : Image(x + 260, y - 31); }
  // What the program title shows at a screen pixel of rows 11..51 (image rows 170..209).
  static uint8_t ProgramTitle(int x, int y) { return x >= 16 ? Image(x - 16, y + 159) : Image(x + 304, y + 158); }
  // The picture data is held as char, which may be signed; the cast keeps values above 127
  // comparable with screen bytes.
  uint8_t Label(int x, int y) const { return static_cast<uint8_t>(label[y * 320 + x]); }

  std::string label;
};

TEST_F(ComposeStartScreenTest, GameTitleWrapsRoundTheRowEnds) {
  Compose(false, false);
  for (int y = 137; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // The title is one unbroken run of bytes, placed 30 rows and 60 pixels further on than in
      // the image. It starts at x 64 with image pixel (4, 107), and a source row ends at screen x
      // 59: pixel (59, 138) shows image pixel (319, 107).
      if (y == 137 && x < 64) {
        ASSERT_EQ(Pixel(x, y), kUntouched) << "the copy starts at x 64 of row 137";
        continue;
      }
      ASSERT_EQ(Pixel(x, y), GameTitle(x, y)) << x << ", " << y;
    }
}

TEST_F(ComposeStartScreenTest, ProgramTitleComesFromTheLastPieceAndWrapsToo) {
  Compose(false, false);
  for (int y = 11; y <= 51; ++y)
    for (int x = 0; x < 320; ++x) {
      // The title's 40 rows of 320 bytes start at x 16 of row 11 and therefore end at x 15 of row
      // 51. Outside that run only the label may have written, and only with its opaque pixels.
      if ((y == 11 && x < 16) || (y == 51 && x >= 16)) {
        ASSERT_EQ(Pixel(x, y), y == 51 && x >= 291 && x <= 317 && Label(x - 291, 6) != kTransparentColour
                                   ? Label(x - 291, 6)
                                   : kUntouched)
            << x << ", " << y;
        continue;
      }
      // The label covers x 291 to 317 and rows 47 to 51, taken from image rows 2 to 6. Where it is
      // transparent, the program title must show.
      bool onLabel = x >= 291 && x <= 317 && y >= 47 && Label(x - 291, y - 45) != kTransparentColour;
      ASSERT_EQ(Pixel(x, y), onLabel ? Label(x - 291, y - 45) : ProgramTitle(x, y)) << x << ", " << y;
    }
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), kUntouched) << x << ", " << y;
}

TEST_F(ComposeStartScreenTest, ImageRow169IsReadTwice) {
  Compose(false, false);
  for (int x = 0; x < 320; ++x) {
    // The second piece holds the 41 image rows 169 to 209 and lands on sheet rows 107 to 147, over
    // game title rows that were copied to the screen before.
    ASSERT_EQ(Sheet(x, 107), Image(x, 169));
    ASSERT_EQ(Sheet(x, 108), Image(x, 170));
    ASSERT_EQ(Sheet(x, 147), Image(x, 209));
    ASSERT_EQ(Sheet(x, 148), Image(x, 148)) << "rows 148..169 keep the first piece";
    ASSERT_EQ(Sheet(x, 106), Image(x, 106));
  }
}

TEST_F(ComposeStartScreenTest, LabelsOverlayTheGameTitleOnlyWhenTheirFilesArePresent) {
  struct Case {
    bool covert, movies;
  };
  for (Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(::testing::Message() << "covert " << c.covert << ", movies " << c.movies);
    // The screen is wiped because a label drawn in the first round would still be there in the
    // round without it. Compose also loads the sheet again, as the previous composing replaced its
    // rows 107 to 147.
    std::memset(video(), kUntouched, hostdos::kVideoSegment);
    Compose(c.covert, c.movies);
    // This label is 72 by 17 pixels from image position (188, 0), copied without transparency. The
    // else branch proves that the game title stays whole when the label is left out.
    for (int y = 181; y <= 197; ++y)
      for (int x = 198; x <= 269; ++x)
        ASSERT_EQ(Pixel(x, y), c.covert ? Image(x - 198 + 188, y - 181) : GameTitle(x, y)) << x << ", " << y;
    // The movie label is 54 by 8 pixels from image position (261, 0). The third case draws only
    // the other label, so each must follow its own flag.
    for (int y = 185; y <= 192; ++y)
      for (int x = 53; x <= 106; ++x)
        ASSERT_EQ(Pixel(x, y), c.movies ? Image(x - 53 + 261, y - 185) : GameTitle(x, y)) << x << ", " << y;
  }
}

TEST_F(ComposeStartScreenTest, PaletteBlankingPointerAndMenuFrame) {
  // The mask is opened first, so that the 0x00 found below must come from ComposeStartScreen. The
  // picture stays invisible until a caller opens the mask again.
  session.state().display.pixelMask = 0xFF;
  Compose(true, true);
  const hostdos::Display& display = session.state().display;
  for (int i = 0; i < 768; ++i) ASSERT_EQ(display.palette[i], i % 64) << i;
  EXPECT_EQ(display.pixelMask, 0x00);
  const hostdos::Mouse& mouse = session.state().mouse;
  EXPECT_EQ(mouse.hotX, 0);
  EXPECT_EQ(mouse.hotY, 0);
  EXPECT_EQ(0, std::memcmp(mouse.screenMask, PointerShape, 32));
  EXPECT_EQ(0, std::memcmp(mouse.cursorMask, PointerShape + 16, 32));
  for (int y = 53; y <= 135; ++y)
    for (int x = 0; x < 320; ++x) {
      // The frame lies one pixel outside the menu area (1, 54) to (318, 134), whose inside is not
      // touched. Row 136 stays free between the frame and the game title, which begins in row 137.
      bool outline = y == 53 || y == 135 || x == 0 || x == 319;
      ASSERT_EQ(Pixel(x, y), outline ? 172 : kUntouched) << x << ", " << y;
    }
  for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, 52), kUntouched);
  EXPECT_EQ(Pixel(0, 136), kUntouched);
}

}  // namespace
