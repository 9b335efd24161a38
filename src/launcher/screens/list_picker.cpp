#include "screens/list_picker.h"

#include "config/defaults_file.h"
#include "config/error_screen.h"
#include "config/settings.h"
#include "ui/bitmap_text.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kListItem = 1;
constexpr uint8_t kOkItem = 2;
constexpr uint8_t kMarkItem = 3;
constexpr uint8_t kBackItem = 4;
constexpr uint8_t kExitItem = 5;

// The buttons are items 2..5 of the screen and 1..4 of kButtonRow.
constexpr MenuItems kButtons = kButtonRow;

// One run of the picker: its variant, its default as it was on entry, and the choice.
struct PickerRun {
  const ListPicker& picker;
  const Text<3>& entryDefault;
  uint8_t chosen = kNothingChosen;
};

[[noreturn]] void LeaveByExit(const PickerRun& run);
void Activate(PickerRun& run, uint8_t item, bool click);
uint8_t PreviousFocus(const PickerRun& run);
uint8_t NextFocus(const PickerRun& run);

ItemSet ShownButtons(const PickerRun& run) {
  ItemSet shown = ItemBit(1) | ItemBit(2) | ItemBit(4);
  if (run.picker.backShown) shown |= ItemBit(3);
  return shown;
}

void RedrawFocus(const PickerRun& run) {
  if (LaunchSettings.currentItem == LaunchSettings.drawnItem) return;
  MouseHide();
  DrawScrollListFrame(LaunchSettings.currentItem == kListItem);
  for (uint8_t button = 1; button <= 4; ++button)
    if (Shows(ShownButtons(run), button)) DrawItem(kButtons, button, ButtonNormal);
  if (LaunchSettings.currentItem >= kOkItem)
    DrawItem(kButtons, static_cast<uint8_t>(LaunchSettings.currentItem - 1), ButtonFocused);
  LaunchSettings.drawnItem = LaunchSettings.currentItem;
}

void LeftButton(PickerRun& run) {
  bool arrow = ScrollListLeftButton(run.picker.entries);
  if (uint8_t button = ClickedItem(kButtons, ShownButtons(run))) {
    DrawClicked(kButtons, ShownButtons(run), button);
    Activate(run, static_cast<uint8_t>(button + 1), true);
  }
  MouseShow();
  if (!arrow) {
    while (!MouseButtonIsNot(1)) WaitRetrace();
  }
  if (LaunchSettings.exitRequested == 1) LeaveByExit(run);
}

// A button's action on a click (which also moves the focus) or on Enter.
void Activate(PickerRun& run, uint8_t item, bool click) {
  switch (item) {
    case kOkItem: run.chosen = ScrollList.listCursor; break;
    case kMarkItem:
      if (click) FocusItem(kMarkItem);
      *run.picker.defaultEntry = EntryText(ScrollList.listCursor).View();
      break;
    case kBackItem:
      if (click) {
        FocusItem(kBackItem);
        LaunchSettings.backRequested = 1;
      } else {
        LaunchSettings.lastKey = 'b';  // back is asked for in the next pass
      }
      break;
    case kExitItem: LaunchSettings.exitRequested = 1; break;
    default: break;
  }
}

// A letter read in the previous pass, now that its button is drawn focused.
void ActOnLastKey(PickerRun& run) {
  switch (LaunchSettings.lastKey) {
    case 'o':
    case 'O': run.chosen = ScrollList.listCursor; break;
    case 'm':
    case 'M': *run.picker.defaultEntry = EntryText(ScrollList.listCursor).View(); break;
    case 'b':
    case 'B':
      if (run.picker.backShown) LaunchSettings.backRequested = 1;
      break;
    case 'e':
    case 'E':
    case 'x':
    case 'X': LaunchSettings.exitRequested = 1; break;
    default: break;
  }
}

void ExtendedKey(const PickerRun& run, uint8_t scanCode) {
  switch (scanCode) {
    case KeyAltX:
      MouseHide();
      DrawItem(kButtons, 4, ButtonPressed);
      LaunchSettings.exitRequested = 1;
      return;
    case KeyLeft:
    case KeyShiftTab: LaunchSettings.currentItem = PreviousFocus(run); return;
    case KeyRight: LaunchSettings.currentItem = NextFocus(run); return;
    default:
      if (LaunchSettings.currentItem == kListItem) ScrollListKey(run.picker.entries, scanCode);
  }
}

void CharacterKey(PickerRun& run, uint16_t key) {
  switch (key) {
    case KeyTab: LaunchSettings.currentItem = NextFocus(run); break;
    case 'o':
    case 'O': FocusItem(kOkItem); break;
    case 'm':
    case 'M': FocusItem(kMarkItem); break;
    case 'b':
    case 'B':
      if (run.picker.backKeyFocuses) FocusItem(kBackItem);
      break;
    case 'e':
    case 'E':
    case 'x':
    case 'X': FocusItem(kExitItem); break;
    case KeyEnter: {
      uint8_t item = LaunchSettings.currentItem == kListItem ? kOkItem : LaunchSettings.currentItem;
      MouseHide();
      DrawItem(kButtons, static_cast<uint8_t>(item - 1), ButtonPressed);
      Activate(run, item, false);
      break;
    }
    default: break;
  }
}

uint8_t PreviousFocus(const PickerRun& run) {
  uint8_t item =
      LaunchSettings.currentItem <= kListItem ? kExitItem : static_cast<uint8_t>(LaunchSettings.currentItem - 1);
  if (item == kBackItem && !run.picker.backShown) item = kMarkItem;
  return item;
}

uint8_t NextFocus(const PickerRun& run) {
  uint8_t item =
      LaunchSettings.currentItem >= kExitItem ? kListItem : static_cast<uint8_t>(LaunchSettings.currentItem + 1);
  if (item == kBackItem && !run.picker.backShown) item = kExitItem;
  return item;
}

[[noreturn]] void LeaveByExit(const PickerRun& run) {
  if (!(*run.picker.defaultEntry == run.entryDefault.View())) WriteDefaultsFile();
  AbortToDos();
}

// One pass, once per retrace.
void Pass(PickerRun& run) {
  WaitRetrace();
  RedrawScrollArrows();
  RedrawScrollLines(run.picker.entries);
  RedrawFocus(run);

  if (MouseButtonIs(2)) ScrollListRightButton(run.picker.entries);
  if (MouseButtonIs(1)) LeftButton(run);
  ScrollListWheel(run.picker.entries);

  ActOnLastKey(run);
  uint16_t key = ReadMenuKey();
  if (key > 0xFF) {
    ExtendedKey(run, static_cast<uint8_t>(key & 0xFF));
  } else if (key != 0) {
    CharacterKey(run, key);
  }
  if (LaunchSettings.exitRequested == 1) LeaveByExit(run);
  MouseShow();
}

}  // namespace

uint8_t RunListPicker(const ListPicker& picker, const Text<3>& entryDefault) {
  PickerRun run{picker, entryDefault};
  LaunchSettings.currentItem = kListItem;
  LaunchSettings.drawnItem = 0;
  PlaceScrollList(picker.entries, NumberValue(picker.defaultEntry->View()));
  while (run.chosen == kNothingChosen && LaunchSettings.backRequested != 1) Pass(run);
  return LaunchSettings.backRequested == 1 ? kNothingChosen : run.chosen;
}

Text<3> EntryText(uint8_t entry) {
  char digits[3] = {};
  uint8_t n = 0;
  if (entry >= 100) digits[n++] = static_cast<char>('0' + entry / 100);
  if (entry >= 10) digits[n++] = static_cast<char>('0' + entry / 10 % 10);
  digits[n++] = static_cast<char>('0' + entry % 10);
  return Text<3>(std::string_view(digits, n));
}
