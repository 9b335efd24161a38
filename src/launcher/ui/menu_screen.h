// The behaviour common to every menu screen, and the status line.
//
// A screen is a table of items and a loop of passes, one pass per vertical retrace:
//
//   WaitRetrace();
//   RedrawItems(kItems, shown);                        // when the focus moved
//   if (uint8_t hit = ClickedItem(kItems, shown)) {    // a left press on an item
//     DrawClicked(kItems, shown, hit);  ...act...  FinishClick();
//   }
//   uint16_t key = ReadMenuKey();                      // 0, a character, or Extended(scan code)
//   MoveFocus(kItems, shown, key) / Enter / ShortcutItem(kLetters, shown, key) ...
//   if (LaunchSettings.exitRequested == 1) AbortToDos();
//
// Items are numbered from 1 in table order; `ItemSet` says which of them the screen shows at the
// moment (a hidden item is not drawn, not hit and skipped by the focus keys). The focus state is
// `currentItem` and `drawnItem` of `LaunchSettings`.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A rectangle in mouse driver units (x 0..638, y 0..199), bounds included.
struct HitBox {
  uint16_t left, top, right, bottom;
};

// The cells of a label of `length` characters at text column `column` and pixel row `row`:
// 12(c - 1) <= x < 12(c - 1 + n), row <= y <= row + 8.
constexpr HitBox LabelHitBox(uint16_t column, uint16_t row, uint16_t length) {
  return HitBox{static_cast<uint16_t>(12 * (column - 1)), row, static_cast<uint16_t>(12 * (column - 1 + length) - 1),
                static_cast<uint16_t>(row + 8)};
}

// Whether the pointer is inside the box now; every call asks the driver anew.
bool PointerIn(const HitBox& box);

// One label of a screen: drawn with DrawText at `column`, `row`; a left press inside `box` hits it.
struct MenuItem {
  std::string_view label;
  uint8_t column;
  uint8_t row;
  HitBox box;
};

// An item whose hit box is the cells of its label.
constexpr MenuItem LabelItem(std::string_view label, uint8_t column, uint8_t row) {
  return MenuItem{label, column, row, LabelHitBox(column, row, static_cast<uint16_t>(label.size()))};
}

using MenuItems = std::span<const MenuItem>;

// Bit n stands for item n.
using ItemSet = uint16_t;
constexpr ItemSet ItemBit(uint8_t item) { return static_cast<ItemSet>(1u << item); }
constexpr ItemSet kEveryItem = 0xFFFE;
constexpr bool Shows(ItemSet shown, uint8_t item) { return item >= 1 && item <= 15 && (shown & ItemBit(item)) != 0; }

// A shortcut letter of a screen, given in lower case; the upper-case letter works alike.
struct ShortcutKey {
  char letter;
  uint8_t item;
};

// ---- drawing the screen -----------------------------------------------------------------------

enum CornerOrnaments : uint8_t {
  SmallOrnaments,  // kinds 0 and 1 at (2, 55) and (298, 55)
  WideOrnaments,   // kinds 2 and 3 at (2, 55) and (262, 55)
};

// Clears the menu area and draws the two corner ornaments. The caller hides the pointer first.
void DrawMenuBackground(CornerOrnaments ornaments);

// Draws item `item` (1-based) in `style`, the pointer left as it is.
void DrawItem(MenuItems items, uint8_t item, uint8_t style);

// The redraw step: when `currentItem` differs from `drawnItem`, draws every shown item normal and the
// focused one focused, with the pointer hidden, and records the focused item as drawn.
void RedrawItems(MenuItems items, ItemSet shown);

// Draws one item pressed with the pointer hidden around it (Enter, Alt+X).
void DrawPressed(MenuItems items, uint8_t item);

// ---- the mouse --------------------------------------------------------------------------------

// With the left button alone down: the first shown item, in item order, whose box holds the pointer;
// otherwise (no press, or a press outside every box) 0.
uint8_t ClickedItem(MenuItems items, ItemSet shown);

// The drawing of a click: the pointer hidden, the other shown items normal and `item` pressed.
void DrawClicked(MenuItems items, ItemSet shown, uint8_t item);

// After a click's action: shows the pointer, waits until the left button is no longer down alone, so
// that one press acts once, then ends the program if the action was exit.
void FinishClick();

// ---- the keyboard -----------------------------------------------------------------------------

// The code ReadMenuKey gives for an extended key.
constexpr uint16_t Extended(uint8_t scanCode) { return static_cast<uint16_t>(0x100 | scanCode); }

// Reads a key without waiting. Gives 0 when none is waiting, Extended(scan code) for an extended key,
// otherwise its character code. `lastKey` becomes the character, or 0 for an extended key or none.
uint16_t ReadMenuKey();

// The standard focus keys: Left, Up and Shift+Tab to the previous shown item, Right, Down and Tab to
// the next, wrapping round. True when `key` was one of them. Screens that give Up and Down another
// meaning handle those keys first.
bool MoveFocus(MenuItems items, ItemSet shown, uint16_t key);

// The shown item before / after `item`, wrapping round; `item` itself when no other is shown.
uint8_t PreviousItem(MenuItems items, ItemSet shown, uint8_t item);
uint8_t NextItem(MenuItems items, ItemSet shown, uint8_t item);

// The shown item whose shortcut letter `key` is (either case), or 0.
uint8_t ShortcutItem(std::span<const ShortcutKey> letters, ItemSet shown, uint16_t key);

// Gives `item` the focus and forces the redraw that draws it focused in the next pass.
void FocusItem(uint8_t item);

// A shortcut letter focuses its item (FocusItem); otherwise the standard focus keys (MoveFocus).
void FocusByKey(MenuItems items, ItemSet shown, std::span<const ShortcutKey> letters, uint16_t key);

// ---- the common pass --------------------------------------------------------------------------

// The steps every pass of a screen with plain items takes before it looks at this pass's key: the
// retrace, the redraw, a click (drawn pressed, acted on through `choose`, its release awaited), the
// action of the letter read in the previous pass, the pointer shown. Then it reads the key; Alt+X
// draws `exitItem` pressed and sets exitRequested. Returns the key (ReadMenuKey) for the screen's
// own handling of Enter, letters and the focus keys.
uint16_t CommonPassStart(MenuItems items, ItemSet shown, std::span<const ShortcutKey> letters,
                         void (*choose)(uint8_t item), uint8_t exitItem);

// ---- the standard button row of the pickers and the multiplayer setup --------------------------

constexpr uint8_t kButtonRowY = 118;
constexpr MenuItem kOkButton = LabelItem("[  ok  ]", 3, kButtonRowY);
constexpr MenuItem kMarkAsDefaultButton = LabelItem("[ mark as default ]", 12, kButtonRowY);
constexpr MenuItem kBackButton = LabelItem("[  back  ]", 32, kButtonRowY);
constexpr MenuItem kExitButton = LabelItem("[  exit  ]", 43, kButtonRowY);
// The row as one table, in that order.
constexpr MenuItem kButtonRow[] = {kOkButton, kMarkAsDefaultButton, kBackButton, kExitButton};

// ---- the status line --------------------------------------------------------------------------

// One centred progress line in the menu area before a long file operation; the message is cut to 80
// characters. Returns at once with the pointer hidden; the next screen shows it again.
void ShowStatus(std::string_view message);
