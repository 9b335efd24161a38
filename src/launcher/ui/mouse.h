// The mouse driver's services (int 33h). Positions are the driver's units: x 0..638 (two per pixel in
// mode 13h), y 0..199. Button state: bit 0 left, bit 1 right; the middle button alone reads as 3.
#pragma once

#include <cstdint>

// The graphics pointer: 16 screen-mask words, then 16 cursor-mask words; an outlined arrow whose tip,
// the hot spot (0, 0), points to the upper left.
extern const uint16_t PointerShape[32];

bool MouseReset();  // false when no driver answers
void MouseShow();
void MouseHide();
uint8_t MouseButtons();
uint16_t MouseX();
uint16_t MouseY();
void MouseSetPos(uint16_t x, uint16_t y);
void MouseSetLimits(uint16_t xMin, uint16_t yMin, uint16_t xMax, uint16_t yMax);
void MouseSetShape(uint16_t hotX, uint16_t hotY, const uint16_t* shape);
// The wheel's notches turned since the last call (towards the user positive); 0 without a wheel.
// The first call asks the driver for them (function 11h); each position query collects them after.
int MouseWheel();
// Whether the button state is `b`; b = 4 stands for any button down.
bool MouseButtonIs(uint8_t b);
bool MouseButtonIsNot(uint8_t b);
