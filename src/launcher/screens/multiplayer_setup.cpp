#include "screens/multiplayer_setup.h"

#include "config/defaults_file.h"
#include "config/error_screen.h"
#include "config/settings.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/picture_sheet.h"
#include "ui/scroll_list.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kSocketItem = 1;
constexpr uint8_t kCompatabilityItem = 2;
constexpr uint8_t kMessagesItem = 3;
constexpr uint8_t kStealthItem = 4;
constexpr uint8_t kOkItem = 5;
constexpr uint8_t kMarkItem = 6;
constexpr uint8_t kBackItem = 7;
constexpr uint8_t kExitItem = 8;
constexpr uint8_t kItems = 8;
constexpr uint8_t kSocketRedraw = 0xFF;  // drawnItem: the socket line is to be drawn again
constexpr uint8_t kRedrawAll = 99;

constexpr uint16_t kMaxSocket = 16383;

// In driver units, bounds included.
constexpr HitBox kSocketBox{152, 84, 255, 92};
constexpr HitBox kUpBox{218, 85, 235, 91};
constexpr HitBox kDownBox{236, 85, 253, 91};

struct Switch {
  const char* on;
  const char* off;
  uint8_t column, row;
  HitBox box;
  Toggle LaunchSettingsRecord::*field;
};
constexpr Switch kSwitches[] = {
    {"[ compatability on  ]",
     "[ compatability off ]",
     27,
     84,
     {312, 84, 563, 92},
     &LaunchSettingsRecord::compatability},
    {"[   messages on    ]", "[   messages off   ]", 7, 100, {72, 100, 311, 108}, &LaunchSettingsRecord::messages},
    {"[    stealth on    ]", "[    stealth off   ]", 28, 100, {324, 100, 563, 108}, &LaunchSettingsRecord::stealth},
};

// Items 5..8 of the screen are 1..4 of kButtonRow.
constexpr MenuItems kButtons = kButtonRow;

// Where Up and Down move the focus from each item.
constexpr uint8_t kUp[kItems + 1] = {0, 6, 7, 1, 2, 3, 3, 4, 4};
constexpr uint8_t kDown[kItems + 1] = {0, 3, 4, 6, 7, 1, 1, 2, 2};

// The screen's state while it runs.
struct WorkingState {
  bool okChosen;
  uint8_t socketHold;  // 1: a click gave the field the focus in this pass; 2: still held after it
  bool unsavedChanges;
  bool waitForRelease;
  bool stepped;
  bool arrowsDirty;
};

bool IsSwitch(uint8_t item) { return item >= kCompatabilityItem && item <= kStealthItem; }
const Switch& SwitchOf(uint8_t item) { return kSwitches[item - kCompatabilityItem]; }

void DrawSwitch(uint8_t item, uint8_t style) {
  const Switch& s = SwitchOf(item);
  DrawText(style, s.column, s.row, LaunchSettings.*s.field == On ? s.on : s.off);
}

void DrawSocketFrames(uint8_t colour) {
  DrawFrame(colour, 76, 84, 108, 92);
  DrawFrame(colour, 108, 84, 127, 92);
}

void DrawSocketLine() {
  FillBox(175, 77, 85, 107, 91);
  Text<17> line("socket    : ");
  for (uint8_t pad = LaunchSettings.socket.length; pad < 5; ++pad) line.Append(' ');
  line.Append(LaunchSettings.socket.View());
  DrawText(PlainText, 2, 84, line);
}

// Any item in its normal (or another) look.
void DrawAnyItem(uint8_t item, uint8_t style) {
  if (item == kSocketItem) {
    DrawSocketFrames(style == ButtonFocused ? kFocusFrameColour : kMenuFrameColour);
  } else if (IsSwitch(item)) {
    DrawSwitch(item, style);
  } else if (item >= kOkItem && item <= kExitItem) {
    DrawItem(kButtons, static_cast<uint8_t>(item - kOkItem + 1), style);
  }
}

void DrawArrows(bool up, bool down) {
  DrawArrowIcon(109, 85, up ? ArrowUpPressed : ArrowUp);
  DrawArrowIcon(118, 85, down ? ArrowDownPressed : ArrowDown);
}

Text<5> SocketText(uint16_t value) {
  char digits[5];
  uint8_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value = static_cast<uint16_t>(value / 10);
  } while (value != 0);
  Text<5> text;
  while (n > 0) text.Append(digits[--n]);
  return text;
}

uint16_t SocketValue() { return static_cast<uint16_t>(NumberValue(LaunchSettings.socket.View())); }

// One step of an arrow: the left button's single steps wrap at the ends, the right button's steps of
// ten wrap round the 16384 values.
void StepSocket(bool up, bool fast) {
  uint16_t v = SocketValue();
  if (fast) {
    constexpr uint32_t kValues = kMaxSocket + 1;
    v = static_cast<uint16_t>((v + (up ? 10 : kValues - 10)) % kValues);
  } else if (up) {
    v = v >= kMaxSocket ? 0 : static_cast<uint16_t>(v + 1);
  } else {
    v = v == 0 ? kMaxSocket : static_cast<uint16_t>(v > kMaxSocket ? kMaxSocket : v - 1);
  }
  LaunchSettings.socket = SocketText(v).View();
  DrawArrows(up, !up);
}

// A press in the socket field: it takes the focus, and an arrow under the pointer steps. True when
// an arrow stepped.
bool PressSocketField(WorkingState& state, bool fast) {
  MouseHide();
  if (state.socketHold == 1) {
    state.socketHold = 2;
  } else {
    state.socketHold = 1;
    LaunchSettings.currentItem = kSocketItem;
    DrawSocketFrames(kFocusFrameColour);
  }
  bool up = PointerIn(kUpBox), down = PointerIn(kDownBox);
  if (up || down) StepSocket(up, fast);
  return up || down;
}

void SaveDefaults(WorkingState& state) {
  if (!state.unsavedChanges) return;
  WriteDefaultsFile();
  state.unsavedChanges = false;
}

void Retraces(int count) {
  for (int i = 0; i < count; ++i) WaitRetrace();
}

void DrawScreen(WorkingState& state) {
  WaitRetrace();
  MouseHide();
  DrawMenuBackground(WideOrnaments);
  DrawText(Heading, 16, 55, "[multiplayer-game setup]");
  LaunchSettings.currentItem = kOkItem;
  LaunchSettings.drawnItem = 0;
  MouseSetPos(118, 122);
  state = WorkingState{};
  state.arrowsDirty = true;
  LaunchSettings.lastKey = 0;
  Text<51> collection("collection: ");
  collection.Append(LaunchSettings.multiCollectionLabel.View());
  DrawText(PlainText, 2, 70, collection);
  DrawSocketLine();
  DrawFrame(kMenuFrameColour, 76, 84, 108, 92);
  DrawFrame(kMenuFrameColour, 108, 84, 126, 92);
  for (uint8_t item = kCompatabilityItem; item <= kExitItem; ++item) DrawAnyItem(item, ButtonNormal);
}

void Redraw(WorkingState& state) {
  if (LaunchSettings.currentItem == LaunchSettings.drawnItem) return;
  MouseHide();
  if (LaunchSettings.currentItem == kSocketItem || LaunchSettings.drawnItem == kSocketRedraw) {
    DrawSocketLine();
    DrawSocketFrames(kFocusFrameColour);
  } else {
    DrawSocketFrames(kMenuFrameColour);
  }
  if (state.socketHold == 0) {
    for (uint8_t item = kOkItem; item <= kExitItem; ++item)
      DrawAnyItem(item, item == LaunchSettings.currentItem ? ButtonFocused : ButtonNormal);
    if (state.waitForRelease) {
      MouseShow();
      while (!MouseButtonIsNot(1)) WaitRetrace();
      MouseHide();
    }
    state.waitForRelease = false;
    for (uint8_t item = kCompatabilityItem; item <= kStealthItem; ++item)
      DrawAnyItem(item, item == LaunchSettings.currentItem ? ButtonFocused : ButtonNormal);
  }
  MouseShow();
  LaunchSettings.drawnItem = LaunchSettings.currentItem;
}

// The right button held in the field: a step of ten every three retraces, the number drawn anew at
// each, so that the fast repeat stays readable.
void RightButton(WorkingState& state) {
  if (!PointerIn(kSocketBox)) {
    state.socketHold = 0;
    return;
  }
  if (PressSocketField(state, true)) {
    DrawSocketLine();
    MouseShow();
    Retraces(2);
  }
}

// A press of the left button on the items below the field.
void ClickItem(WorkingState& state, uint8_t item) {
  LaunchSettings.drawnItem = LaunchSettings.currentItem;
  LaunchSettings.currentItem = item;
  MouseHide();
  DrawAnyItem(item, ButtonPressed);
  switch (item) {
    case kOkItem: state.okChosen = true; break;
    case kMarkItem: SaveDefaults(state); break;
    case kBackItem: LaunchSettings.backRequested = 1; break;
    case kExitItem: LaunchSettings.exitRequested = 1; break;
    default: break;
  }
}

void LeftButton(WorkingState& state) {
  bool inField = PointerIn(kSocketBox);
  state.stepped = false;
  if (inField) {
    state.arrowsDirty = false;
    state.stepped = PressSocketField(state, false);
  } else {
    state.socketHold = 0;
    for (uint8_t item = kCompatabilityItem; item <= kStealthItem; ++item) {
      if (!PointerIn(SwitchOf(item).box)) continue;
      Toggle& field = LaunchSettings.*SwitchOf(item).field;
      field = field == On ? Off : On;
      LaunchSettings.drawnItem = LaunchSettings.currentItem;
      LaunchSettings.currentItem = item;
      state.unsavedChanges = true;
      MouseHide();
      DrawSwitch(item, ButtonPressed);
      state.waitForRelease = true;
    }
    for (uint8_t item = kOkItem; item <= kExitItem; ++item) {
      if (PointerIn(kButtons[item - kOkItem].box)) ClickItem(state, item);
    }
  }
  if (state.socketHold != 2 && LaunchSettings.drawnItem != LaunchSettings.currentItem) {
    MouseHide();
    DrawAnyItem(LaunchSettings.drawnItem, ButtonNormal);
  }
  MouseShow();
  if (state.stepped || !inField) Retraces(5);
  LaunchSettings.drawnItem = kRedrawAll;
  if (inField) {
    if (LaunchSettings.currentItem != kSocketItem) {
      while (!MouseButtonIsNot(1)) WaitRetrace();
    } else if (MouseButtonIsNot(1)) {
      state.socketHold = 0;
    }
  }
  if (state.socketHold == 0) state.arrowsDirty = true;
}

// A digit typed while the field has the focus: the value never goes past 16383 and the text keeps
// at most five digits. True when the digit counts as a change.
bool TypeDigit(char digit) {
  Text<5>& t = LaunchSettings.socket;
  if (t.length == 4) {
    uint32_t value = NumberValue(t.View());
    if (value < 1638 || (value == 1638 && digit <= '3')) {
      t.Append(digit);
      return true;
    }
    return false;
  }
  if (digit == '0' && t.length > 0 && t[0] == '0' && t[t.length - 1] == '0') return false;
  if (t.length == 1 && t[0] == '0') {
    t = std::string_view(&digit, 1);
  } else {
    t.Append(digit);  // a sixth digit finds no room
  }
  return true;
}

uint8_t Previous(uint8_t item) { return item <= 1 ? kItems : static_cast<uint8_t>(item - 1); }
uint8_t Next(uint8_t item) { return item >= kItems ? 1 : static_cast<uint8_t>(item + 1); }

void Keyboard(WorkingState& state) {
  uint16_t key = ReadMenuKey();
  if (key > 0xFF) {
    switch (key & 0xFF) {
      case KeyAltX:
        MouseHide();
        DrawAnyItem(kExitItem, ButtonPressed);
        LaunchSettings.exitRequested = 1;
        break;
      case KeyLeft:
      case KeyShiftTab: LaunchSettings.currentItem = Previous(LaunchSettings.currentItem); break;
      case KeyRight: LaunchSettings.currentItem = Next(LaunchSettings.currentItem); break;
      case KeyUp:
        LaunchSettings.currentItem = kUp[LaunchSettings.currentItem <= kItems ? LaunchSettings.currentItem : kOkItem];
        break;
      case KeyDown:
        LaunchSettings.currentItem = kDown[LaunchSettings.currentItem <= kItems ? LaunchSettings.currentItem : kOkItem];
        break;
      default: break;
    }
    return;
  }
  char c = static_cast<char>(key);
  if (key == KeyBackspace) {
    if (!LaunchSettings.socket.Empty())
      LaunchSettings.socket = LaunchSettings.socket.View().substr(0, LaunchSettings.socket.length - 1);
    LaunchSettings.currentItem = kSocketItem;
    LaunchSettings.drawnItem = kSocketRedraw;
  } else if (c >= '0' && c <= '9') {
    if (LaunchSettings.currentItem != kSocketItem) {
      LaunchSettings.socket = std::string_view(&c, 1);
      LaunchSettings.currentItem = kSocketItem;
      LaunchSettings.drawnItem = kSocketRedraw;
    } else if (TypeDigit(c)) {
      LaunchSettings.currentItem = kSocketItem;
      LaunchSettings.drawnItem = kSocketRedraw;
      state.unsavedChanges = true;
    }
  } else if (key == KeyTab) {
    LaunchSettings.currentItem = Next(LaunchSettings.currentItem);
  } else if (key == KeyEnter) {
    switch (LaunchSettings.currentItem) {
      case kSocketItem:
      case kOkItem: state.okChosen = true; break;
      case kCompatabilityItem: LaunchSettings.lastKey = 'c'; break;
      case kMessagesItem: LaunchSettings.lastKey = 'm'; break;
      case kStealthItem: LaunchSettings.lastKey = 's'; break;
      case kMarkItem: LaunchSettings.lastKey = 'd'; break;
      case kBackItem: LaunchSettings.lastKey = 'b'; break;
      case kExitItem:
        MouseHide();
        DrawAnyItem(kExitItem, ButtonPressed);
        LaunchSettings.exitRequested = 1;
        break;
      default: break;
    }
  } else {
    constexpr ShortcutKey kLetters[] = {
        {'c', kCompatabilityItem}, {'m', kMessagesItem}, {'s', kStealthItem}, {'o', kOkItem},
        {'d', kMarkItem},          {'b', kBackItem},     {'e', kExitItem},    {'x', kExitItem}};
    if (uint8_t item = ShortcutItem(kLetters, kEveryItem, key)) FocusItem(item);
  }
}

// The letters act in the pass that read them, once their item has the focus.
void ActOnLastKey(WorkingState& state) {
  switch (LaunchSettings.lastKey) {
    case 'c':
    case 'C':
    case 'm':
    case 'M':
    case 's':
    case 'S': {
      char letter = LaunchSettings.lastKey | 0x20;
      uint8_t item = letter == 'c' ? kCompatabilityItem : letter == 'm' ? kMessagesItem : kStealthItem;
      Toggle& field = LaunchSettings.*SwitchOf(item).field;
      field = field == On ? Off : On;
      LaunchSettings.drawnItem = kRedrawAll;
      state.unsavedChanges = true;
      Retraces(3);
      break;
    }
    case 'd':
    case 'D':
      if (state.unsavedChanges) {
        SaveDefaults(state);
        Retraces(3);
      }
      break;
    case 'b':
    case 'B': LaunchSettings.backRequested = 1; break;
    default: break;
  }
}

void Pass(WorkingState& state) {
  WaitRetrace();
  Redraw(state);
  if (MouseButtonIs(2)) RightButton(state);
  if (MouseButtons() != 0) state.arrowsDirty = !MouseButtonIs(2);
  if (MouseButtonIs(1)) LeftButton(state);
  if (MouseButtons() == 0) state.arrowsDirty = true;
  if (state.arrowsDirty) {
    WaitRetrace();
    MouseHide();
    DrawArrows(false, false);
    MouseShow();
    state.arrowsDirty = false;
  }
  Keyboard(state);
  if (LaunchSettings.exitRequested == 1) AbortToDos();
  ActOnLastKey(state);
  if (LaunchSettings.currentItem != kSocketItem && LaunchSettings.socket.Empty()) {
    LaunchSettings.socket = "0";
    LaunchSettings.drawnItem = kSocketRedraw;
  }
  MouseShow();
}

}  // namespace

void MultiplayerSetup() {
  WorkingState state{};
  DrawScreen(state);
  while (!state.okChosen && LaunchSettings.backRequested != 1) Pass(state);
}
