// The screen loop that the game-data picker and the two collection pickers share: the scroll list
// (item 1) over the button row "[  ok  ]", "[ mark as default ]", "[  back  ]", "[  exit  ]"
// (items 2..5), one pass per retrace.
#pragma once

#include <cstdint>

#include "config/fixed_text.h"
#include "ui/scroll_list.h"

constexpr uint8_t kNothingChosen = 255;

struct ListPicker {
  ListEntries entries;
  Text<3>* defaultEntry;  // the picker's default, set by "[ mark as default ]"
  bool backShown;         // the game-data picker hides "[  back  ]" without a hard-disk version
  bool backKeyFocuses;    // B moves the focus to "[  back  ]" at once, not only in the next pass
};

// Places the list on the default and runs passes until a choice or back; the caller has drawn the
// screen's background and title. Returns the chosen entry, or kNothingChosen with backRequested
// set. Exit writes the defaults file first when the default differs from `entryDefault`, then ends
// the program.
uint8_t RunListPicker(const ListPicker& picker, const Text<3>& entryDefault);

// The number as decimal text without leading zeros.
Text<3> EntryText(uint8_t entry);
