/*
 * Translates SDL key presses and text input into the program's KeyCode values, without keeping any
 * state between calls. KeyDownCode tries the cursor table first, then the fixed keys, the function
 * keys, letters and digits, and the first match decides. A plain letter or digit falls through to
 * nullopt there, because TextInputCodes delivers it from the text event; giving it in both places
 * would type it twice.
 */
#include "frontend/devices/sdl_keys.h"

namespace hostdos::frontend {

namespace {

// A key of the cursor block: its plain scan code and the one Ctrl gives (0 for none).
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;  // the keypad key that acts as it without Num Lock
  uint8_t plain;
  uint8_t withCtrl;
};

constexpr CursorKey kCursorKeys[] = {
    {SDLK_UP, SDLK_KP_8, scan::kUp, 0},
    {SDLK_DOWN, SDLK_KP_2, scan::kDown, 0},
    {SDLK_LEFT, SDLK_KP_4, scan::kLeft, scan::kCtrlLeft},
    {SDLK_RIGHT, SDLK_KP_6, scan::kRight, scan::kCtrlRight},
    {SDLK_HOME, SDLK_KP_7, scan::kHome, scan::kCtrlHome},
    {SDLK_END, SDLK_KP_1, scan::kEnd, scan::kCtrlEnd},
    {SDLK_PAGEUP, SDLK_KP_9, scan::kPgUp, scan::kCtrlPgUp},
    {SDLK_PAGEDOWN, SDLK_KP_3, scan::kPgDn, scan::kCtrlPgDn},
    {SDLK_INSERT, SDLK_KP_0, scan::kInsert, 0},
    {SDLK_DELETE, SDLK_KP_PERIOD, scan::kDelete, 0},
};

}  // namespace

std::optional<KeyCode> KeyDownCode(SDL_Keycode key, uint16_t modifiers) {
  const bool shift = modifiers & KMOD_SHIFT;
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_ALT;
  const bool numLock = modifiers & KMOD_NUM;

  for (const CursorKey& cursor : kCursorKeys) {
    // With Num Lock on, keypad 8 matches nothing here or further down and arrives as the text "8";
    // with it off, it is the Up key.
    if (key == cursor.key || (key == cursor.keypad && !numLock)) {
      if (ctrl) {
        // Ctrl+Up yields no code at all rather than falling back to the plain Up. Ctrl is the only
        // modifier looked at for these keys.
        if (cursor.withCtrl == 0) return std::nullopt;
        return KeyCode::Extended(cursor.withCtrl);
      }
      return KeyCode::Extended(cursor.plain);
    }
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Character(ctrl ? 10 : 13);
    case SDLK_BACKSPACE: return KeyCode::Character(ctrl ? 127 : 8);
    case SDLK_TAB:
      if (alt || ctrl) return std::nullopt;
      return shift ? KeyCode::Extended(scan::kShiftTab) : KeyCode::Character(9);
    case SDLK_ESCAPE: return KeyCode::Character(27);
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10 && !shift && !ctrl && !alt) {
    return KeyCode::Extended(static_cast<uint8_t>(scan::kF1 + (key - SDLK_F1)));
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    if (alt) return KeyCode::Extended(AltLetterScan(static_cast<char>(key)));
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Alt is tested first, so Ctrl+Alt+letter counts as
    // Alt+letter.
    if (ctrl) return KeyCode::Character(static_cast<uint8_t>(key - SDLK_a + 1));
  }
  if (alt && key >= SDLK_0 && key <= SDLK_9) {
    // The codes follow the key row, where 0 comes after 9: key 1 gives offset 0, key 9 gives 8 and
    // key 0 gives 9.
    int digit = key == SDLK_0 ? 9 : key - SDLK_1;
    return KeyCode::Extended(static_cast<uint8_t>(scan::kAltDigit1 + digit));
  }
  return std::nullopt;
}

std::vector<KeyCode> TextInputCodes(const char* utf8) {
  std::vector<KeyCode> codes;
  for (const char* p = utf8; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // Every byte of a multi-byte UTF-8 character is 128 or more, so such a character is dropped
    // whole and leaves no stray codes.
    if (c >= 32 && c < 127) codes.push_back(KeyCode::Character(c));
  }
  return codes;
}

}  // namespace hostdos::frontend
