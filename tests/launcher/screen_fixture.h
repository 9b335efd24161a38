// The fixture of the screen tests: an in-process session whose video memory starts filled with a
// marker byte, so that every pixel a routine writes shows; helpers for synthetic and real sheets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "support/session_fixture.h"
#include "ui/picture_sheet.h"

namespace screen_test {

constexpr uint8_t kUntouched = 0xFE;  // never a value of the synthetic sheet

// The synthetic image: a hash of the position, 0..249, so that a pixel taken from a wrong place almost
// never matches.
inline uint8_t SyntheticPixel(int x, int y) {
  uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<uint8_t>(h % 250);
}

// The 67,968 bytes of picture data built from the synthetic image and a palette of i mod 64.
inline std::string SyntheticPictureData() {
  std::string data(67968, '\0');
  for (int y = 0; y < 210; ++y)
    for (int x = 0; x < 320; ++x) data[y * 320 + x] = static_cast<char>(SyntheticPixel(x, y));
  for (int i = 0; i < 768; ++i) data[67200 + i] = static_cast<char>(i % 64);
  return data;
}

// The picture sheet that the build generated and appended to ZANTOLIX.EXE.
inline std::string GeneratedPictureData() {
  return test_support::ReadFile(test_support::BuildDir() / "assets" / "sheet.bin");
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunchSettings();
    std::memset(video(), kUntouched, hostdos::kVideoSegment);
    std::memset(SheetBuffer, 0, sizeof SheetBuffer);
    std::memset(PaletteBuffer, 0, sizeof PaletteBuffer);
  }

  uint8_t* video() { return session.state().display.video; }
  uint8_t Pixel(int x, int y) { return video()[320 * y + x]; }

  // Fills SheetBuffer with the first 170 rows of `data` (the picture data).
  void UseSheet(const std::string& data) { std::memcpy(SheetBuffer, data.data(), sizeof SheetBuffer); }
  uint8_t Sheet(int x, int y) const { return SheetBuffer[320 * y + x]; }

  // Every pixel of the visible screen outside the rectangle is still untouched.
  void ExpectUntouchedOutside(int x1, int y1, int x2, int y2) {
    int stray = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if ((x < x1 || x > x2 || y < y1 || y > y2) && Pixel(x, y) != kUntouched && stray++ < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") written outside " << x1 << "," << y1 << " - " << x2 << ","
                        << y2;
  }

  test_support::InProcessSession session;
};

}  // namespace screen_test
