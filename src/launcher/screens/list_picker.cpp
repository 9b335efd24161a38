#include "screens/list_picker.h"

#include "config/defaults_file.h"
#include "config/error_screen.h"
#include "config/settings.h"
#include "screen/bitmap_text.h"
#include "screen/keyboard.h"
#include "screen/menu_screen.h"
#include "screen/mouse.h"
#include "screen/video_mode.h"

namespace {

LaunchSettingsRecord& S = LaunchSettings;

constexpr uint8_t kListItem = 1;
constexpr uint8_t kOkItem = 2;
constexpr uint8_t kMarkItem = 3;
constexpr uint8_t kBackItem = 4;
constexpr uint8_t kExitItem = 5;

// The buttons are items 2..5 of the screen and 1..4 of this table.
constexpr MenuItem kButtons[] = {kOkButton, kMarkAsDefaultButton, kBackButton, kExitButton};

class Pass {
 public:
  Pass(const ListPicker& picker, const Text<3>& entryDefault) : p_(picker), entryDefault_(entryDefault) {}

  uint8_t Run() {
    S.currentItem = kListItem;
    S.drawnItem = 0;
    PlaceScrollList(p_.entries, NumberValue(p_.defaultEntry->View()));
    chosen_ = kNothingChosen;
    while (chosen_ == kNothingChosen && S.backRequested != 1) Once();
    return S.backRequested == 1 ? kNothingChosen : chosen_;
  }

 private:
  ItemSet ShownButtons() const {
    ItemSet shown = ItemBit(1) | ItemBit(2) | ItemBit(4);
    if (p_.backShown) shown |= ItemBit(3);
    return shown;
  }

  void Once() {
    WaitRetrace();
    RedrawScrollArrows();
    RedrawScrollLines(p_.entries);
    RedrawFocus();

    if (MouseButtonIs(2)) ScrollListRightButton(p_.entries);
    if (MouseButtonIs(1)) LeftButton();

    ActOnLastKey();
    uint16_t key = ReadMenuKey();
    if (key > 0xFF) {
      ExtendedKey(static_cast<uint8_t>(key & 0xFF));
    } else if (key != 0) {
      CharacterKey(key);
    }
    if (S.exitRequested == 1) LeaveByExit();
    MouseShow();
  }

  void RedrawFocus() {
    if (S.currentItem == S.drawnItem) return;
    MouseHide();
    DrawScrollListFrame(S.currentItem == kListItem);
    for (uint8_t button = 1; button <= 4; ++button)
      if (Shows(ShownButtons(), button)) DrawItem(kButtons, button, ButtonNormal);
    if (S.currentItem >= kOkItem) DrawItem(kButtons, static_cast<uint8_t>(S.currentItem - 1), ButtonFocused);
    S.drawnItem = S.currentItem;
  }

  void LeftButton() {
    bool arrow = ScrollListLeftButton(p_.entries);
    if (uint8_t button = ClickedItem(kButtons, ShownButtons())) {
      DrawClicked(kButtons, ShownButtons(), button);
      Activate(static_cast<uint8_t>(button + 1), true);
    }
    MouseShow();
    if (!arrow) {
      while (!MouseButtonIsNot(1)) WaitRetrace();
    }
    if (S.exitRequested == 1) LeaveByExit();
  }

  // A button's action on a click (which also moves the focus) or on Enter.
  void Activate(uint8_t item, bool click) {
    switch (item) {
      case kOkItem:
        chosen_ = ScrollList.listCursor;
        break;
      case kMarkItem:
        if (click) FocusItem(kMarkItem);
        *p_.defaultEntry = EntryText(ScrollList.listCursor).View();
        break;
      case kBackItem:
        if (click) {
          FocusItem(kBackItem);
          S.backRequested = 1;
        } else {
          S.lastKey = 'b';  // back is asked for in the next pass
        }
        break;
      case kExitItem:
        S.exitRequested = 1;
        break;
      default:
        break;
    }
  }

  // A letter read in the previous pass, now that its button is drawn focused.
  void ActOnLastKey() {
    switch (S.lastKey) {
      case 'o':
      case 'O':
        chosen_ = ScrollList.listCursor;
        break;
      case 'm':
      case 'M':
        *p_.defaultEntry = EntryText(ScrollList.listCursor).View();
        break;
      case 'b':
      case 'B':
        if (p_.backShown) S.backRequested = 1;
        break;
      case 'e':
      case 'E':
      case 'x':
      case 'X':
        S.exitRequested = 1;
        break;
      default:
        break;
    }
  }

  void ExtendedKey(uint8_t scanCode) {
    switch (scanCode) {
      case KeyAltX:
        MouseHide();
        DrawItem(kButtons, 4, ButtonPressed);
        S.exitRequested = 1;
        return;
      case KeyLeft:
      case KeyShiftTab:
        S.currentItem = PreviousFocus();
        return;
      case KeyRight:
        S.currentItem = NextFocus();
        return;
      default:
        if (S.currentItem == kListItem) ScrollListKey(p_.entries, scanCode);
    }
  }

  void CharacterKey(uint16_t key) {
    switch (key) {
      case KeyTab:
        S.currentItem = NextFocus();
        break;
      case 'o':
      case 'O':
        FocusItem(kOkItem);
        break;
      case 'm':
      case 'M':
        FocusItem(kMarkItem);
        break;
      case 'b':
      case 'B':
        if (p_.backKeyFocuses) FocusItem(kBackItem);
        break;
      case 'e':
      case 'E':
      case 'x':
      case 'X':
        FocusItem(kExitItem);
        break;
      case KeyEnter: {
        uint8_t item = S.currentItem == kListItem ? kOkItem : S.currentItem;
        MouseHide();
        DrawItem(kButtons, static_cast<uint8_t>(item - 1), ButtonPressed);
        Activate(item, false);
        break;
      }
      default:
        break;
    }
  }

  uint8_t PreviousFocus() const {
    uint8_t item = S.currentItem <= kListItem ? kExitItem : static_cast<uint8_t>(S.currentItem - 1);
    if (item == kBackItem && !p_.backShown) item = kMarkItem;
    return item;
  }

  uint8_t NextFocus() const {
    uint8_t item = S.currentItem >= kExitItem ? kListItem : static_cast<uint8_t>(S.currentItem + 1);
    if (item == kBackItem && !p_.backShown) item = kExitItem;
    return item;
  }

  [[noreturn]] void LeaveByExit() {
    if (!(*p_.defaultEntry == entryDefault_.View())) WriteDefaultsFile();
    AbortToDos();
  }

  const ListPicker& p_;
  const Text<3>& entryDefault_;
  uint8_t chosen_ = kNothingChosen;
};

}  // namespace

uint8_t RunListPicker(const ListPicker& picker, const Text<3>& entryDefault) {
  return Pass(picker, entryDefault).Run();
}

Text<3> EntryText(uint8_t entry) {
  char digits[3] = {};
  uint8_t n = 0;
  if (entry >= 100) digits[n++] = static_cast<char>('0' + entry / 100);
  if (entry >= 10) digits[n++] = static_cast<char>('0' + entry / 10 % 10);
  digits[n++] = static_cast<char>('0' + entry % 10);
  return Text<3>(std::string_view(digits, n));
}
