// Window key events as DOS key codes.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "frontend/input/key_codes.h"

namespace hostdos::frontend {

// The code of a key press that is not an ordinary character (those come as text input): Enter,
// Backspace, Tab, Escape, the cursor block with its Ctrl forms, Shift+Tab, F1..F10, Alt+letter,
// Alt+digit, Ctrl+letter, the keypad without Num Lock. Nothing for other keys.
std::optional<KeyCode> KeyDownCode(SDL_Keycode key, uint16_t modifiers);

// The characters of a text input event (UTF-8) that DOS can take: printable ASCII.
std::vector<KeyCode> TextInputCodes(const char* utf8);

}  // namespace hostdos::frontend
