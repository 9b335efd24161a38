#include "screens/version_screen.h"

#include "config/error_screen.h"
#include "config/settings.h"
#include "config/start_up.h"
#include "ui/bitmap_text.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kCdRomItem = 1;
constexpr uint8_t kHardDiskItem = 2;
constexpr uint8_t kExitItem = 3;

// The boxes are those of the screen's own hit test, in driver units: 203 < x < 443 for both version
// buttons, 275 < x < 371 for exit.
constexpr MenuItem kItems[] = {
    {"[  cd-rom version  ]", 18, 80, {204, 80, 442, 88}},
    {"[ harddisk version ]", 18, 100, {204, 100, 442, 108}},
    {"[ exit ]", 24, 120, {276, 120, 370, 128}},
};

constexpr ShortcutKey kLetters[] = {
    {'c', kCdRomItem},
    {'h', kHardDiskItem},
    {'e', kExitItem},
    {'x', kExitItem},
};

// The CD-ROM button is there only while a CD-ROM driver is loaded; asked anew at every use.
ItemSet ShownItems() {
  ItemSet shown = ItemBit(kHardDiskItem) | ItemBit(kExitItem);
  if (CdRomDriverPresent()) shown |= ItemBit(kCdRomItem);
  return shown;
}

void Choose(uint8_t item) {
  if (item == kCdRomItem) LaunchSettings.version = CdRom;
  if (item == kHardDiskItem) LaunchSettings.version = HardDisk;
  if (item == kExitItem) LaunchSettings.exitRequested = 1;
}

void DrawScreen() {
  MouseHide();
  DrawMenuBackground(WideOrnaments);
  LaunchSettings.drawnItem = 0;
  LaunchSettings.lastKey = 0;
  if (CdRomDriverPresent()) {
    LaunchSettings.currentItem = kCdRomItem;
    MouseSetPos(320, 84);
  } else {
    LaunchSettings.currentItem = kHardDiskItem;
    MouseSetPos(320, 104);
  }
  DrawText(Heading, 20, 60, "[please choose:]");
}

// One pass of the screen. A shortcut letter read in one pass moves the focus; the pass after it,
// once the item is drawn focused, takes the letter's action.
void Pass() {
  uint16_t key = CommonPassStart(kItems, ShownItems(), kLetters, Choose, kExitItem);
  if (key == KeyEnter) {
    DrawPressed(kItems, LaunchSettings.currentItem);
    Choose(LaunchSettings.currentItem);
  } else {
    FocusByKey(kItems, ShownItems(), kLetters, key);  // every other key (Alt+X is done) is ignored
  }

  if (LaunchSettings.exitRequested == 1) AbortToDos();
}

}  // namespace

void ChooseVersion() {
  if (LaunchSettings.noHarddiskVersion == 1) LaunchSettings.version = CdRom;
  if (LaunchSettings.version != Pick) return;
  DrawScreen();
  while (LaunchSettings.version == Pick) Pass();
}
