// Video mode switches, the vertical retrace, screen blanking and the text cursor.
#pragma once

#include <cstdint>

// BIOS set mode: with `clear` the BIOS clears video memory, without it (mode + 80h) keeps it.
void SetVideoMode(bool clear, uint8_t mode);
// Returns at the start of the next vertical retrace.
void WaitRetrace();
// Pixel mask 0: every pixel shows palette entry 0, so drawing is invisible.
void BlankScreen();
// Shows the screen again at a retrace start, two retraces after the call.
void UnblankScreen();
// Bit 5 of the CRTC cursor-start register hides the hardware text cursor.
void TextCursorOff();
void TextCursorOn();
