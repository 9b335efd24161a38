// Screenshots of the input script: mode 13h as an indexed PNG, text mode as a drawn picture.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "display_test_util.h"
#include "frontend/devices/devices.h"
#include "frontend/pictures/screen_picture.h"
#include "frontend/pictures/screenshot.h"
#include "frontend/pictures/text_font.h"

namespace hostdos::frontend {
namespace {

using display_test::PngImage;
using display_test::TempDir;

// Runs a headless session whose program side waits for `retraces` retraces and whose script is
// `script`; the screenshots land in `dir`.
void RunShots(SessionState& session, const std::string& script, int retraces, const TempDir& dir) {
  display_test::WriteText(dir.path() / "input.txt", script);
  DeviceOptions options;
  options.headless = true;
  options.inputScript = (dir.path() / "input.txt").string();
  options.screenshotDir = (dir.path() / "shots").string();
  std::atomic<bool> running{true};
  std::thread program([&] {
    for (int i = 0; i < retraces; ++i) display_test::WaitRetraceStart(session);
    running = false;
  });
  EXPECT_EQ(RunDevices(session, options, [&] { return running.load(); }), -1);
  program.join();
}

void FillGraphics(SessionState& session) {
  Display& display = session.display;
  display.mode = 0x13;
  display.pixelMask = 0xFF;
  for (int i = 0; i < 768; ++i) display.palette[i] = static_cast<uint8_t>((i * 7) % 64);
  for (int i = 0; i < kVideoSegment; ++i) display.video[i] = static_cast<uint8_t>(i * 13 + i / 320);
}

// A pointer the program would see on the screen.
void ShowPointer(SessionState& session) {
  session.flags.mouse = 1;
  Mouse& mouse = session.mouse;
  mouse.installed = 1;
  mouse.level = 0;
  mouse.x = 100;
  mouse.y = 50;
  for (int row = 0; row < 16; ++row) {
    mouse.screenMask[row] = 0;
    mouse.cursorMask[row] = 0xFFFF;
  }
}

TEST(Screenshot, Mode13hIsIndexedWithThePaletteScaledAndWithoutThePointer) {
  TempDir dir;
  auto session = display_test::NewSession(true);
  FillGraphics(*session);
  ShowPointer(*session);
  RunShots(*session, "shot menu\n", 2, dir);
  PngImage image = display_test::ReadPng(dir.path() / "shots" / "menu.png");
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(image.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(image.bitDepth, 8);
  ASSERT_EQ(image.palette.size(), 768u);
  for (int i = 0; i < 768; ++i) {
    uint8_t dac = session->display.palette[i];
    ASSERT_EQ(image.palette[i], (dac * 255 + 31) / 63) << "palette byte " << i;
  }
  EXPECT_EQ(0, std::memcmp(image.bytes.data(), session->display.video, 64000));
}

TEST(Screenshot, PixelMaskAppliesToTheIndices) {
  TempDir dir;
  auto session = display_test::NewSession(true);
  FillGraphics(*session);
  session->display.pixelMask = 0x0F;
  RunShots(*session, "shot masked\nwait 1\n", 2, dir);
  // The program blanks the screen after the first shot.
  session->display.pixelMask = 0;
  RunShots(*session, "shot blank\n", 1, dir);
  PngImage masked = display_test::ReadPng(dir.path() / "shots" / "masked.png");
  PngImage blank = display_test::ReadPng(dir.path() / "shots" / "blank.png");
  ASSERT_TRUE(masked.ok && blank.ok);
  for (int i = 0; i < 64000; ++i) {
    ASSERT_EQ(masked.bytes[i], session->display.video[i] & 0x0F) << i;
    ASSERT_EQ(blank.bytes[i], 0) << i;
  }
}

TEST(Screenshot, SameScriptGivesTheSameFiles) {
  std::string first, second;
  for (std::string* bytes : {&first, &second}) {
    TempDir dir;
    auto session = display_test::NewSession(true);
    FillGraphics(*session);
    RunShots(*session, "wait 3\nshot a\n", 4, dir);
    *bytes = display_test::ReadBytes(dir.path() / "shots" / "a.png");
  }
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

TEST(Screenshot, TextModeIsDrawnWithTheFontAndTheCursor) {
  TempDir dir;
  auto session = display_test::NewSession(true);
  TextScreen& text = session->display.text;
  for (int cell = 0; cell < kTextRows * kTextColumns; ++cell) {
    text.cells[cell * 2] = ' ';
    text.cells[cell * 2 + 1] = 0x07;
  }
  const int row = 2, column = 5;
  text.cells[(row * 80 + column) * 2] = 'A';
  text.cells[(row * 80 + column) * 2 + 1] = 0x1E;  // yellow on blue
  text.cells[(24 * 80 + 79) * 2] = 254;
  text.cursorRow = 0;
  text.cursorColumn = 0;
  std::string error;
  ASSERT_TRUE(SaveScreenshot(*session, dir.path() / "text.png", error)) << error;
  PngImage image = display_test::ReadPng(dir.path() / "text.png");
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 400);
  EXPECT_EQ(image.colourType, PNG_COLOR_TYPE_RGB);
  auto cellPixels = [&](int r, int c, uint32_t on, uint32_t off, uint8_t ch) {
    const uint8_t* glyph = Glyph(ch);
    for (int line = 0; line < 16; ++line) {
      for (int x = 0; x < 9; ++x) {
        bool set = x < 8 && (glyph[line] & (0x80 >> x));
        ASSERT_EQ(display_test::PixelColour(image, c * 9 + x, r * 16 + line), set ? on : off)
            << "char " << int(ch) << " line " << line << " x " << x;
      }
    }
  };
  cellPixels(row, column, 0xFFFF55, 0x0000AA, 'A');
  cellPixels(24, 79, 0xAAAAAA, 0x000000, 254);
  // The cursor: lines 13 and 14 of its cell in the cell's colour.
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(display_test::PixelColour(image, x, 12), 0x000000u);
    EXPECT_EQ(display_test::PixelColour(image, x, 13), 0xAAAAAAu);
    EXPECT_EQ(display_test::PixelColour(image, x, 14), 0xAAAAAAu);
  }
  // Bit 5 of the cursor start register hides it.
  text.cursorStart = 0x20;
  ASSERT_TRUE(SaveScreenshot(*session, dir.path() / "hidden.png", error)) << error;
  PngImage hidden = display_test::ReadPng(dir.path() / "hidden.png");
  EXPECT_EQ(display_test::PixelColour(hidden, 0, 13), 0x000000u);
}

TEST(Screenshot, FontCoversWhatTheProgramsWrite) {
  for (int c = 32; c < 127; ++c) {
    const uint8_t* glyph = Glyph(static_cast<uint8_t>(c));
    int bits = 0;
    for (int line = 0; line < 16; ++line) bits += glyph[line] != 0;
    EXPECT_EQ(bits > 0, c != ' ') << "character " << c;
    EXPECT_TRUE(HasGlyph(static_cast<uint8_t>(c)));
  }
  EXPECT_TRUE(HasGlyph(254));
  EXPECT_NE(Glyph(254)[8], 0);
  EXPECT_FALSE(HasGlyph(1));
}

TEST(Screenshot, UnwritableFolderIsReported) {
  auto session = display_test::NewSession(true);
  std::string error;
  EXPECT_FALSE(SaveScreenshot(*session, "/nonexistent/dir/x.png", error));
  EXPECT_NE(error.find("cannot create /nonexistent/dir/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace hostdos::frontend
