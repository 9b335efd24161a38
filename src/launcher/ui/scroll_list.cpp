/*
 * Keeps one cursor, a window of five lines and two redraw marks for a list whose numbering may
 * have gaps. Input handlers move the cursor by steps or by a click, and the lines are repainted
 * later, once the cursor differs from the one last drawn. An arrow press paints the pressed icon
 * at once and leaves a mark that makes the next redraw restore the rest look. PlaceScrollList sets
 * all of this shared state, so it has to run before any stepping or redrawing.
 */
#include "ui/scroll_list.h"

#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/picture_sheet.h"
#include "ui/video_mode.h"

ScrollListState ScrollList;

namespace {

constexpr uint8_t kLines = 5;
constexpr uint8_t kLastEntry = kDescriptionSlots;
constexpr uint16_t kFirstLineRow = 78;  // DrawText row of line 0; its pixels start one row lower
constexpr uint16_t kArrowX = 303;
constexpr uint16_t kUpArrowY = 79;
constexpr uint16_t kDownArrowY = 102;

// In driver units: the arrows 604 < x < 624, the lines 12 < x < 604.
constexpr HitBox kUpArrowBox{605, 79, 623, 85};
constexpr HitBox kDownArrowBox{605, 102, 623, 108};
// Rows 79..108 are five lines of 6 pixels, so (y - 79) / 6 in ScrollListLeftButton stays within
// 0..4.
constexpr HitBox kLinesBox{13, 79, 603, 108};

// The pressed icon appears even when the cursor cannot move. The callers hide the pointer first,
// because this draws on the screen.
void PressUp(const ListEntries& entries) {
  DrawArrowIcon(kArrowX, kUpArrowY, ArrowUpPressed);
  StepUp(entries);
  ScrollList.arrowsDirty = 1;
}

void PressDown(const ListEntries& entries) {
  DrawArrowIcon(kArrowX, kDownArrowY, ArrowDownPressed);
  StepDown(entries);
  ScrollList.arrowsDirty = 1;
}

void Retraces(int count) {
  for (int i = 0; i < count; ++i) WaitRetrace();
}

}  // namespace

// The icons lie side by side in sheet rows 8..14, nine pixels apart: ArrowUpPressed (2) comes from
// x 18..26. ComposeStartScreen overwrites the sheet only from row 107 on, so they survive it.
void DrawArrowIcon(uint16_t x, uint16_t y, ArrowIcon icon) {
  const uint16_t sheetX = static_cast<uint16_t>(9 * icon);
  for (uint16_t row = 0; row < 7; ++row)
    for (uint16_t col = 0; col < 9; ++col)
      ScreenPixel(static_cast<uint16_t>(x + col), static_cast<uint16_t>(y + row)) =
          SheetBuffer[kSheetWidth * (8 + row) + sheetX + col];
}

// The two range tests come first, so that `slots` is read only for entries 1..kLastEntry.
bool EntryPresent(const ListEntries& entries, uint32_t entry) {
  if (entry == 0) return true;
  if (entry > kLastEntry) return false;
  return !(entries.list->slots[entry] == kVacantSlot);
}

void PlaceScrollList(const ListEntries& entries, uint32_t defaultEntry) {
  ScrollList.listCursor = EntryPresent(entries, defaultEntry) ? static_cast<uint8_t>(defaultEntry) : 0;
  // No entry has the number 255, so the next RedrawScrollLines cannot take the lines for up to
  // date.
  ScrollList.drawnListCursor = 255;
  ScrollList.arrowsDirty = 1;
  DrawFrame(171, 302, 79, 302, 108);
  // The order matters: the frame in 171 goes round the filled track, then the lines in 22 cover
  // its left and upper edges.
  FillBox(kMenuFrameColour, 304, 87, 310, 101);
  DrawFrame(171, 303, 86, 311, 101);
  DrawFrame(22, 303, 86, 303, 100);
  DrawFrame(22, 303, 86, 310, 86);
  ScrollList.listTop =
      ScrollList.listCursor > kLines - 1 ? static_cast<uint8_t>(ScrollList.listCursor - (kLines - 1)) : 0;
}

void RedrawScrollArrows() {
  if (ScrollList.arrowsDirty != 1) return;
  MouseHide();
  DrawArrowIcon(kArrowX, kUpArrowY, ArrowUp);
  DrawArrowIcon(kArrowX, kDownArrowY, ArrowDown);
  ScrollList.arrowsDirty = 0;
}

// Comparing the cursor alone is enough, because the steps change listTop only together with it.
// The pointer is still hidden on return.
void RedrawScrollLines(const ListEntries& entries) {
  if (ScrollList.listCursor == ScrollList.drawnListCursor) return;
  MouseHide();
  FillBox(0, 7, 79, 301, 108);
  for (uint8_t line = 0; line < kLines; ++line) {
    uint32_t entry = ScrollList.listTop + line;
    // A gap keeps its line, which the fill above has left blank; the entries after it do not move
    // up.
    if (!EntryPresent(entries, entry)) continue;
    uint8_t style = entry == ScrollList.listCursor ? ListEntrySelected : ListEntry;
    uint16_t row = static_cast<uint16_t>(kFirstLineRow + 6 * line);
    DrawText(style, 2, row, entry == 0 ? entries.builtIn : entries.list->slots[entry].View());
  }
  ScrollList.drawnListCursor = ScrollList.listCursor;
}

void DrawScrollListFrame(bool focused) { DrawFrame(focused ? kFocusFrameColour : kMenuFrameColour, 6, 78, 312, 109); }

// The search ends at the latest at entry 0, which is always present. Without the test for 0 the
// decrement would wrap to 255 and the cursor would come down on the last described slot.
void StepUp(const ListEntries& entries) {
  if (ScrollList.listCursor == 0) return;
  do {
    --ScrollList.listCursor;
  } while (!EntryPresent(entries, ScrollList.listCursor));
  if (ScrollList.listCursor < ScrollList.listTop) ScrollList.listTop = ScrollList.listCursor;
}

bool StepDown(const ListEntries& entries) {
  if (ScrollList.listCursor >= kLastEntry || !EntryPresent(entries, ScrollList.listCursor + 1u)) return false;
  ++ScrollList.listCursor;
  // The window follows by one line: from cursor 4 with top 0, a step gives cursor 5 and top 1.
  if (ScrollList.listCursor > kLines - 1 && ScrollList.listCursor >= ScrollList.listTop + kLines) ++ScrollList.listTop;
  return true;
}

bool ScrollListKey(const ListEntries& entries, uint8_t scanCode) {
  switch (scanCode) {
    case KeyUp: StepUp(entries); return true;
    case KeyDown: StepDown(entries); return true;
    case KeyHome:
    case KeyCtrlPgUp:
      while (ScrollList.listCursor != 0) StepUp(entries);
      return true;
    case KeyEnd:
    case KeyCtrlPgDn:
      // StepDown does the work in the condition; the loop ends at the first gap below the cursor
      // or at the last entry.
      while (StepDown(entries)) {
      }
      return true;
    case KeyPgUp:
      for (int i = 0; i < kLines; ++i) StepUp(entries);
      return true;
    case KeyPgDn:
      for (int i = 0; i < kLines && StepDown(entries); ++i) {
      }
      return true;
    default: return false;
  }
}

// Notches left over when StepDown can go no further are dropped, not kept for the next call.
void ScrollListWheel(const ListEntries& entries) {
  int notches = MouseWheel();
  for (; notches < 0; ++notches) StepUp(entries);
  for (; notches > 0 && StepDown(entries); --notches) {
  }
}

void ScrollListRightButton(const ListEntries& entries) {
  if (PointerIn(kUpArrowBox)) {
    MouseHide();
    PressUp(entries);
    MouseShow();
    WaitRetrace();
  }
  if (PointerIn(kDownArrowBox)) {
    MouseHide();
    PressDown(entries);
    MouseShow();
    WaitRetrace();
  }
}

bool ScrollListLeftButton(const ListEntries& entries) {
  bool arrow = false;
  if (PointerIn(kUpArrowBox)) {
    MouseHide();
    PressUp(entries);
    MouseShow();
    Retraces(5);
    arrow = true;
  }
  if (PointerIn(kDownArrowBox)) {
    MouseHide();
    PressDown(entries);
    MouseShow();
    Retraces(5);
    arrow = true;
  }
  if (PointerIn(kLinesBox)) {
    // With top 3, a click at y 92 gives 3 + 13 / 6 = entry 5. A click on a gap changes nothing.
    uint32_t entry = ScrollList.listTop + (MouseY() - 79u) / 6u;
    if (EntryPresent(entries, entry)) {
      ScrollList.listCursor = static_cast<uint8_t>(entry);
      ScrollList.drawnListCursor = 255;
    }
  }
  return arrow;
}
