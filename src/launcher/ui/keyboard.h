// The keyboard, read without waiting through DOS direct console input.
#pragma once

#include <cstdint>

// The code of a waiting key, or 0. An extended key gives 0, then its scan code on the next call.
// Nothing is echoed and the key is consumed.
uint8_t PollKey();

// Codes of the keys that the screens use: ordinary codes, and scan codes after a 0.
constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyTab = 9;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyShiftTab = 0x0F;
constexpr uint8_t KeyAltX = 0x2D;
constexpr uint8_t KeyHome = 0x47;
constexpr uint8_t KeyUp = 0x48;
constexpr uint8_t KeyPgUp = 0x49;
constexpr uint8_t KeyLeft = 0x4B;
constexpr uint8_t KeyRight = 0x4D;
constexpr uint8_t KeyEnd = 0x4F;
constexpr uint8_t KeyDown = 0x50;
constexpr uint8_t KeyPgDn = 0x51;
constexpr uint8_t KeyCtrlPgDn = 0x76;
constexpr uint8_t KeyCtrlPgUp = 0x84;
