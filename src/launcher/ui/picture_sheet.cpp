#include "ui/picture_sheet.h"

#include <algorithm>
#include <cstring>

#include "config/settings.h"
#include "files/io_check.h"
#include "machine/machine.h"
#include "ui/drawing.h"
#include "ui/mouse.h"
#include "ui/video_mode.h"

uint8_t SheetBuffer[kSheetBufferBytes];
uint8_t PaletteBuffer[kPaletteBytes];

namespace {

const char* const kProgramFile = "ZANTOLIX.EXE";

// The size of the program file, taken when the sheet is loaded and used again for the last piece.
int32_t programFileSize = 0;

// Image rows 169..209 go to sheet row 107 on: image row 169 is read a second time.
constexpr int32_t kLastPieceFromEnd = 13888;
constexpr uint16_t kLastPieceBytes = 13120;
constexpr uint16_t kLastPieceOffset = 34240;

constexpr uint16_t kGameTitleFrom = 34244;  // sheet row 107, x 4
constexpr uint16_t kGameTitleTo = 43904;    // screen row 137, x 64
constexpr uint16_t kGameTitleBytes = 20160;
constexpr uint16_t kProgramTitleFrom = 34560;  // sheet row 108
constexpr uint16_t kProgramTitleTo = 3536;     // screen row 11, x 16
constexpr uint16_t kProgramTitleBytes = 12800;

// Reads `count` bytes at `position` of the open file. DOS takes a seek position as unsigned, so a
// negative one (a file shorter than the picture data) lies far beyond the end of the file, where a
// read finds nothing: the buffer keeps what it held.
void ReadPiece(uint16_t handle, int32_t position, uint8_t* buffer, uint16_t count) {
  if (position < 0) return;
  uint32_t reached = 0;
  IoCheck(machine::SeekFile(handle, position, 0, reached));
  uint16_t done = 0;
  IoCheck(machine::ReadFile(handle, buffer, count, done));
}

// Copies a rectangle of the sheet to the screen pixel for pixel.
void CopyLabel(uint16_t sx, uint16_t sy, uint16_t width, uint16_t height, uint16_t x, uint16_t y) {
  uint8_t* video = machine::VideoMemory();
  for (uint16_t j = 0; j < height; ++j)
    std::memcpy(video + (y + j) * 320 + x, SheetBuffer + (sy + j) * kSheetWidth + sx, width);
}

}  // namespace

void LoadPictureSheet() {
  uint16_t handle = 0;
  IoCheck(machine::OpenFile(kProgramFile, machine::kReadAccess, handle));
  uint32_t size = 0;
  IoCheck(machine::SeekFile(handle, 0, 2, size));
  programFileSize = static_cast<int32_t>(size);
  ReadPiece(handle, programFileSize - static_cast<int32_t>(kSheetImageBytes) - kPaletteBytes, SheetBuffer,
            kSheetBufferBytes);
  ReadPiece(handle, programFileSize - kPaletteBytes, PaletteBuffer, kPaletteBytes);
  IoCheck(machine::CloseFile(handle));
}

void ComposeStartScreen() {
  machine::LoadPaletteBlock(0, 256, PaletteBuffer);
  BlankScreen();

  // The game title, copied linearly, so that it wraps round the row ends: the 20,160 bytes end 64 bytes
  // beyond the visible screen, in video memory that mode 13h does not show. The last 4 of them would
  // come from beyond the end of the sheet buffer; they are not copied.
  uint8_t* video = machine::VideoMemory();
  std::memcpy(video + kGameTitleTo, SheetBuffer + kGameTitleFrom,
              std::min<uint32_t>(kGameTitleBytes, kSheetBufferBytes - kGameTitleFrom));

  uint16_t handle = 0;
  IoCheck(machine::OpenFile(kProgramFile, machine::kReadAccess, handle));
  ReadPiece(handle, programFileSize - kLastPieceFromEnd, SheetBuffer + kLastPieceOffset, kLastPieceBytes);
  IoCheck(machine::CloseFile(handle));

  std::memcpy(video + kProgramTitleTo, SheetBuffer + kProgramTitleFrom, kProgramTitleBytes);

  if (LaunchSettings.covertAbsent == 0) CopyLabel(188, 0, 72, 17, 198, 181);
  if (LaunchSettings.moviesZipAbsent == 0) CopyLabel(261, 0, 54, 8, 53, 185);

  MouseSetShape(0, 0, PointerShape);

  for (uint16_t row = 2; row <= 6; ++row)
    for (uint16_t x = 0; x <= 26; ++x) {
      uint8_t pixel = SheetBuffer[row * kSheetWidth + x];
      if (pixel != kTransparentColour) video[(row + 45) * 320 + x + 291] = pixel;
    }

  DrawFrame(kMenuFrameColour, MenuFrame.x1, MenuFrame.y1, MenuFrame.x2, MenuFrame.y2);
}
