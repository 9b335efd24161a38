/*
 * Handles drawing, clicks, shortcut letters and focus for screens built from an item table. The
 * state lives in LaunchSettings: key handling changes currentItem, and RedrawItems notices in the
 * next pass that it differs from drawnItem. ReadMenuKey leaves the character in lastKey, which
 * CommonPassStart acts on one pass later. DrawClicked hides the pointer and FinishClick shows it
 * again, so the two belong together.
 */
#include "ui/menu_screen.h"

#include "config/error_screen.h"
#include "config/settings.h"
#include "text/ascii.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"
#include "ui/picture_sheet.h"
#include "ui/video_mode.h"

namespace {

uint8_t ItemCount(MenuItems items) { return static_cast<uint8_t>(items.size()); }

char LowerCaseLetter(uint16_t key) {
  return key <= 0xFF ? ascii::Lower(static_cast<char>(key)) : static_cast<char>(key);
}

}  // namespace

bool PointerIn(const HitBox& box) {
  return MouseX() >= box.left && MouseX() <= box.right && MouseY() >= box.top && MouseY() <= box.bottom;
}

// Leaves drawnItem alone, so a screen that wipes its labels this way must zero drawnItem to get
// them drawn again.
void DrawMenuBackground(CornerOrnaments ornaments) {
  FillBox(0, MenuArea.x1, MenuArea.y1, MenuArea.x2, MenuArea.y2);
  if (ornaments == WideOrnaments) {
    DrawPicture(2, 55, WideOrnamentLeft);
    DrawPicture(262, 55, WideOrnamentRight);
  } else {
    DrawPicture(2, 55, SmallOrnamentLeft);
    DrawPicture(298, 55, SmallOrnamentRight);
  }
}

void DrawItem(MenuItems items, uint8_t item, uint8_t style) {
  if (item < 1 || item > ItemCount(items)) return;
  const MenuItem& m = items[item - 1];
  DrawText(style, m.column, m.row, m.label);
}

// Items count from 1, so a drawnItem of 0 forces a full draw. A change of `shown` alone does not
// trigger one.
void RedrawItems(MenuItems items, ItemSet shown) {
  if (LaunchSettings.currentItem == LaunchSettings.drawnItem) return;
  MouseHide();
  for (uint8_t item = 1; item <= ItemCount(items); ++item) {
    if (Shows(shown, item)) DrawItem(items, item, ButtonNormal);
  }
  if (Shows(shown, LaunchSettings.currentItem)) DrawItem(items, LaunchSettings.currentItem, ButtonFocused);
  MouseShow();
  LaunchSettings.drawnItem = LaunchSettings.currentItem;
}

void DrawPressed(MenuItems items, uint8_t item) {
  MouseHide();
  DrawItem(items, item, ButtonPressed);
  MouseShow();
}

uint8_t ClickedItem(MenuItems items, ItemSet shown) {
  if (!MouseButtonIs(1)) return 0;
  for (uint8_t item = 1; item <= ItemCount(items); ++item) {
    if (Shows(shown, item) && PointerIn(items[item - 1].box)) return item;
  }
  return 0;
}

void DrawClicked(MenuItems items, ItemSet shown, uint8_t item) {
  MouseHide();
  for (uint8_t other = 1; other <= ItemCount(items); ++other) {
    if (other != item && Shows(shown, other)) DrawItem(items, other, ButtonNormal);
  }
  DrawItem(items, item, ButtonPressed);
}

void FinishClick() {
  MouseShow();
  while (!MouseButtonIsNot(1)) WaitRetrace();
  if (LaunchSettings.exitRequested == 1) AbortToDos();
}

// A first 0 means either no key or the prefix of an extended one, and the second poll tells which.
// Extended sets bit 8, so Alt+X (0x12D) cannot be taken for '-' (0x2D).
uint16_t ReadMenuKey() {
  uint8_t key = PollKey();
  if (key != 0) {
    LaunchSettings.lastKey = static_cast<char>(key);
    return key;
  }
  uint8_t scanCode = PollKey();
  LaunchSettings.lastKey = 0;
  return scanCode == 0 ? 0 : Extended(scanCode);
}

// Takes at most `count` steps, so the search ends even if nothing is shown. With three items and
// item 1 hidden, going back from 2 skips 1 and wraps to 3.
uint8_t PreviousItem(MenuItems items, ItemSet shown, uint8_t item) {
  uint8_t count = ItemCount(items);
  uint8_t candidate = item;
  for (uint8_t step = 0; step < count; ++step) {
    candidate = candidate <= 1 ? count : static_cast<uint8_t>(candidate - 1);
    if (Shows(shown, candidate)) return candidate;
  }
  return item;
}

uint8_t NextItem(MenuItems items, ItemSet shown, uint8_t item) {
  uint8_t count = ItemCount(items);
  uint8_t candidate = item;
  for (uint8_t step = 0; step < count; ++step) {
    candidate = candidate >= count ? 1 : static_cast<uint8_t>(candidate + 1);
    if (Shows(shown, candidate)) return candidate;
  }
  return item;
}

// Changes only currentItem; the labels follow at the next RedrawItems.
bool MoveFocus(MenuItems items, ItemSet shown, uint16_t key) {
  switch (key) {
    case Extended(KeyLeft):
    case Extended(KeyUp):
    case Extended(KeyShiftTab):
      LaunchSettings.currentItem = PreviousItem(items, shown, LaunchSettings.currentItem);
      return true;
    case Extended(KeyRight):
    case Extended(KeyDown):
    case KeyTab: LaunchSettings.currentItem = NextItem(items, shown, LaunchSettings.currentItem); return true;
    default: return false;
  }
}

uint8_t ShortcutItem(std::span<const ShortcutKey> letters, ItemSet shown, uint16_t key) {
  // Without the upper bound, Ctrl+PgDn (0x176) would be cut to 0x76 and match the letter 'v'.
  if (key == 0 || key > 0xFF) return 0;
  char letter = LowerCaseLetter(key);
  for (const ShortcutKey& shortcut : letters) {
    if (shortcut.letter == letter && Shows(shown, shortcut.item)) return shortcut.item;
  }
  return 0;
}

// Zeroing drawnItem matters when the item already has the focus, since RedrawItems would otherwise
// see no change.
void FocusItem(uint8_t item) {
  LaunchSettings.currentItem = item;
  LaunchSettings.drawnItem = 0;
}

void FocusByKey(MenuItems items, ItemSet shown, std::span<const ShortcutKey> letters, uint16_t key) {
  if (uint8_t item = ShortcutItem(letters, shown, key)) {
    FocusItem(item);
  } else {
    MoveFocus(items, shown, key);
  }
}

uint16_t CommonPassStart(MenuItems items, ItemSet shown, std::span<const ShortcutKey> letters,
                         void (*choose)(uint8_t item), uint8_t exitItem) {
  WaitRetrace();
  RedrawItems(items, shown);
  if (uint8_t hit = ClickedItem(items, shown)) {
    DrawClicked(items, shown, hit);
    choose(hit);
    FinishClick();
  }
  // lastKey still holds the key of the previous pass: a letter read there has focused its item,
  // the redraw above has shown it, and now it is chosen. The read below overwrites lastKey, so one
  // key press acts once.
  if (uint8_t item = ShortcutItem(letters, shown, static_cast<uint8_t>(LaunchSettings.lastKey))) choose(item);
  // Balances the MouseHide a screen makes before its first pass, as mouse drivers count hides.
  MouseShow();
  uint16_t key = ReadMenuKey();
  if (key == Extended(KeyAltX)) {
    DrawPressed(items, exitItem);
    LaunchSettings.exitRequested = 1;
  }
  return key;
}

void ShowStatus(std::string_view message) {
  std::string_view line = message.substr(0, 80);
  WaitRetrace();
  MouseHide();
  DrawMenuBackground(SmallOrnaments);
  // Centred near pixel 160. A line too long for that starts at the left edge instead of left of it.
  uint16_t column = line.size() <= 54 ? static_cast<uint16_t>((56 - line.size()) / 2) : 1;
  // A 20-character line gets column 18 and covers x = 102 to 221.
  DrawText(PlainText, column, 90, line);
}
