// The five-line list with scroll arrows that the game-data and collection pickers share: entry 0 is
// the picker's built-in entry, entries 1..99 the slots of its description list, a vacant slot a gap
// in the numbering.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/settings.h"

// Program-wide, like the focus state: listTop <= listCursor <= listTop + 4.
struct ScrollListState {
  uint8_t listCursor;       // entry under the cursor, 0..99
  uint8_t drawnListCursor;  // listCursor at the last redraw of the lines; 255 forces one
  uint8_t listTop;          // entry on the first line
  uint8_t arrowsDirty;      // 1: draw the arrows again in their rest look
};
extern ScrollListState ScrollList;

// The arrow icons of the picture sheet, 9 x 7 pixels each.
enum ArrowIcon : uint8_t { ArrowUp = 0, ArrowDown = 1, ArrowUpPressed = 2, ArrowDownPressed = 3 };
// Copies the icon pixel for pixel from SheetBuffer with its top-left corner at (x, y).
void DrawArrowIcon(uint16_t x, uint16_t y, ArrowIcon icon);

// The list a picker shows: its description slots and the text of its built-in entry.
struct ListEntries {
  const DescriptionList* list;
  std::string_view builtIn;
};

// True for the built-in entry and every described slot; false for a gap and numbers above 99.
bool EntryPresent(const ListEntries& entries, uint32_t entry);

// Puts the cursor on `defaultEntry` (on 0 when that entry is not present) with the cursor on the
// last line when it can be, draws the separator and the scroll track, and forces the redraw of the
// lines and the arrows. The caller hides the pointer.
void PlaceScrollList(const ListEntries& entries, uint32_t defaultEntry);

// The redraws of a pass, each only when its state changed; the pointer is hidden around them.
void RedrawScrollArrows();
void RedrawScrollLines(const ListEntries& entries);
// The frame round the list: highlighted while the list has the focus.
void DrawScrollListFrame(bool focused);

// One entry up, passing over gaps in the numbering, so the cursor never stands on a vacant number.
void StepUp(const ListEntries& entries);
// One entry down, but never onto a gap: the cursor keys walk the list up to its first gap.
// True when the cursor moved.
bool StepDown(const ListEntries& entries);

// The list keys, acting only while the list has the focus (the caller checks): Up, Down, Home,
// End, PgUp, PgDn, Ctrl+PgUp and Ctrl+PgDn. True when `scanCode` was one of them.
bool ScrollListKey(const ListEntries& entries, uint8_t scanCode);

// The mouse wheel: a step up or down for each notch, as the arrows step.
void ScrollListWheel(const ListEntries& entries);
// With the right button alone down on an arrow: its step, then one retrace (a step every two).
void ScrollListRightButton(const ListEntries& entries);
// With the left button alone down: an arrow's step followed by five retraces (a step every six), or
// a click on a present entry's line putting the cursor there. True when an arrow was hit.
bool ScrollListLeftButton(const ListEntries& entries);
