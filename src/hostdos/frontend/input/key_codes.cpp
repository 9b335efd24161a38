/*
 * Translates key names and letters into the codes a DOS program reads. KeyFromName tries a single
 * character first, then the table, then the numbered and Ctrl names that follow a rule, and gives
 * nothing if none match.
 */
#include "frontend/input/key_codes.h"

#include "text/ascii.h"

namespace hostdos::frontend {

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode code;
};

// Only names longer than one character can be found here, since KeyFromName settles single
// characters before it searches the table.
const NamedKey kNamedKeys[] = {
    {"enter", KeyCode::Character(13)},
    {"tab", KeyCode::Character(9)},
    {"backspace", KeyCode::Character(8)},
    {"esc", KeyCode::Character(27)},
    {"up", KeyCode::Extended(scan::kUp)},
    {"down", KeyCode::Extended(scan::kDown)},
    {"left", KeyCode::Extended(scan::kLeft)},
    {"right", KeyCode::Extended(scan::kRight)},
    {"home", KeyCode::Extended(scan::kHome)},
    {"end", KeyCode::Extended(scan::kEnd)},
    {"pgup", KeyCode::Extended(scan::kPgUp)},
    {"pgdn", KeyCode::Extended(scan::kPgDn)},
    {"ctrl+pgup", KeyCode::Extended(scan::kCtrlPgUp)},
    {"ctrl+pgdn", KeyCode::Extended(scan::kCtrlPgDn)},
    {"shift+tab", KeyCode::Extended(scan::kShiftTab)},
    {"alt+x", KeyCode::Extended(scan::kAltX)},
    {"ins", KeyCode::Extended(scan::kInsert)},
    {"del", KeyCode::Extended(scan::kDelete)},
};

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // Taken first, so "f" is the letter and not the start of a function key.
  if (name.size() == 1) {
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (c >= 32 && c < 127) return KeyCode::Character(c);
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (ascii::EqualsNoCase(name, key.name)) return key.code;
  }
  // F1..F10 and Ctrl+A..Ctrl+Z.
  if ((name[0] == 'f' || name[0] == 'F') && name.size() <= 3) {
    int number = 0;
    // A character that is no digit sets 99, and any digit after it only makes the number larger,
    // so the range test refuses it. "f10" gives 10 and the scan code 59 + 10 - 1 = 68.
    for (char c : name.substr(1)) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : 99;
    if (number >= 1 && number <= 10) return KeyCode::Extended(static_cast<uint8_t>(scan::kF1 + number - 1));
  }
  if (name.size() == 6 && ascii::EqualsNoCase(name.substr(0, 5), "ctrl+")) {
    char letter = ascii::Lower(name[5]);
    // Ctrl+C gives 3. Ctrl+H gives 8 and Ctrl+M 13, the same codes as backspace and enter.
    if (letter >= 'a' && letter <= 'z') return KeyCode::Character(static_cast<uint8_t>(letter - 'a' + 1));
  }
  return std::nullopt;
}

uint8_t AltLetterScan(char letter) {
  // The scan codes of the letter keys, row by row of the keyboard: Q..P 16..25, A..L 30..38,
  // Z..M 44..50.
  static constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  char c = ascii::Lower(letter);
  if (c < 'a' || c > 'z') return 0;
  // Either case of X reads entry 23, which is 45, the same as scan::kAltX.
  return kLetterScan[c - 'a'];
}

}  // namespace hostdos::frontend
