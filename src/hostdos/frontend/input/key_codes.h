// DOS key codes as the keyboard buffer holds them: a character, or 0 followed by a scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hostdos::frontend {

struct KeyCode {
  uint8_t bytes[2] = {0, 0};
  uint8_t length = 0;  // 1 for a character, 2 for an extended key

  static KeyCode Character(uint8_t c) { return KeyCode{{c, 0}, 1}; }
  static KeyCode Extended(uint8_t scan) { return KeyCode{{0, scan}, 2}; }
  bool operator==(const KeyCode&) const = default;
};

// Scan codes of the extended keys.
namespace scan {
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kAltX = 45;
constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPgUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPgDn = 81;
constexpr uint8_t kInsert = 82;
constexpr uint8_t kDelete = 83;
constexpr uint8_t kCtrlLeft = 115;
constexpr uint8_t kCtrlRight = 116;
constexpr uint8_t kCtrlEnd = 117;
constexpr uint8_t kCtrlPgDn = 118;
constexpr uint8_t kCtrlHome = 119;
constexpr uint8_t kAltDigit1 = 120;  // Alt+1..Alt+9, Alt+0 are 120..129
constexpr uint8_t kCtrlPgUp = 132;
}  // namespace scan

// The key that an input script names: a single printable character, or one of Enter Tab Backspace
// Esc Up Down Left Right Home End PgUp PgDn Ctrl+PgUp Ctrl+PgDn Shift+Tab Alt+X Ins Del F1..F10
// Ctrl+A..Ctrl+Z (names compare without regard to case).
std::optional<KeyCode> KeyFromName(std::string_view name);

// The scan code that Alt gives with a letter (either case); 0 for anything else.
uint8_t AltLetterScan(char letter);

}  // namespace hostdos::frontend
