// The picture sheet at the end of the program file, its loading, and the fixed layout of the start
// screen composed from it.
#pragma once

#include <cstdint>

// The picture data: the last 67,968 bytes of ZANTOLIX.EXE, a 320 x 210 image and a 768-byte palette.
constexpr uint16_t kSheetWidth = 320;
constexpr uint32_t kSheetImageBytes = 67200;
constexpr uint16_t kPaletteBytes = 768;
constexpr uint16_t kSheetBufferBytes = 54400;  // image rows 0..169
constexpr uint16_t kTransparentColour = 175;   // of the version label

// 320 pixels wide and 170 rows, addressed like the screen: pixel (x, y) at 320 * y + x.
extern uint8_t SheetBuffer[kSheetBufferBytes];
extern uint8_t PaletteBuffer[kPaletteBytes];

// A rectangle of the screen, corners inclusive.
struct ScreenBox {
  uint16_t x1, y1, x2, y2;
};
constexpr ScreenBox MenuFrame{0, 53, 319, 135};  // the one-pixel frame round the menus, colour 172
constexpr ScreenBox MenuArea{1, 54, 318, 134};   // its inside, which every screen clears and redraws
constexpr uint8_t kMenuFrameColour = 172;
constexpr uint8_t kFocusFrameColour = 173;  // a frame round the field that has the keyboard

// Reads image rows 0..169 into SheetBuffer and the palette into PaletteBuffer.
void LoadPictureSheet();
// Programs the palette and draws the title artwork, the labels, the version label and the menu frame;
// reads image rows 169..209 into sheet rows 107..147 on the way. Runs while the screen is blanked.
void ComposeStartScreen();
