// Where everything lies in the picture sheet (320 x 210 palette indices) and where the launcher shows it.
#pragma once

namespace sheet {

constexpr int kWidth = 320;
constexpr int kHeight = 210;
constexpr int kImageBytes = kWidth * kHeight;  // 67,200
constexpr int kPaletteBytes = 768;

struct Region {
  int x, y, width, height;
};

constexpr Region kVersionLabel{0, 2, 27, 5};
constexpr int kTransparent = 175;  // colour of the version label that leaves the screen unchanged
constexpr Region kArrowUp{0, 8, 9, 7};
constexpr Region kArrowDown{9, 8, 9, 7};
constexpr Region kArrowUpPressed{18, 8, 9, 7};
constexpr Region kArrowDownPressed{27, 8, 9, 7};
constexpr Region kSmallOrnamentLeft{36, 0, 20, 17};
constexpr Region kSmallOrnamentRight{56, 0, 20, 17};
constexpr Region kWideOrnamentLeft{76, 0, 56, 15};
constexpr Region kWideOrnamentRight{132, 0, 56, 15};
constexpr Region kCovertLabel{188, 0, 72, 17};
constexpr Region kMovieLabel{261, 0, 54, 8};

// Glyph set k: rows 17 + 18k .. 34 + 18k; 53 cells of 6 x 9 on its first line, 8 on its second.
constexpr int kGlyphSetTop = 17;
constexpr int kGlyphSetRows = 18;
constexpr int kGlyphSets = 5;
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 9;
constexpr int kFirstLineCells = 53;
constexpr int kSecondLineCells = 8;

// The game title occupies image rows 107..169 and is copied to the screen from row 137 on with a
// shift of 60 pixels, wrapping around the row ends; the program title occupies image rows 170..209
// and is copied to row 11 with a shift of 16.
constexpr int kGameTitleTop = 107;
constexpr int kGameTitleRows = 63;
constexpr int kGameTitleScreenRow = 137;
constexpr int kGameTitleShift = 60;
constexpr int kProgramTitleTop = 170;
constexpr int kProgramTitleRows = 40;
constexpr int kProgramTitleScreenRow = 11;
constexpr int kProgramTitleShift = 16;

// Screen places of the labels drawn over the game title and the program title.
constexpr int kCovertScreenX = 198, kCovertScreenY = 181;
constexpr int kMovieScreenX = 53, kMovieScreenY = 185;
constexpr int kVersionScreenX = 291, kVersionScreenY = 47;

// Colour indices that the launcher's code uses and the artwork must agree with.
namespace colour {
constexpr int kBlack = 0;
constexpr int kButtonFace = 22;
constexpr int kButtonText = 33;
constexpr int kFocusText = 53;
constexpr int kScrollOutline = 171;
constexpr int kFrame = 172;
constexpr int kFrameFocused = 173;
constexpr int kTextBackground = 175;
}  // namespace colour

}  // namespace sheet
