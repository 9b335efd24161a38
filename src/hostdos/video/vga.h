// The VGA of the session as the programs see it: mode sets, the DAC, the pixel mask, the CRTC cursor
// register, and the vertical retrace with its sleeping poll.
#pragma once

#include <cstdint>

namespace hostdos::video {

// BIOS int 10h AH=0: mode 3 or 13h; bit 7 keeps video memory. Also resets the DAC to the mode's
// default palette and the pixel mask to FFh, as the BIOS does.
void SetVideoMode(uint8_t al);

// BIOS int 10h AX=1012h.
void LoadPaletteBlock(uint8_t first, uint16_t count, const uint8_t* rgb);

uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

// Blocks until the next vertical retrace starts (or ends), without spinning.
void WaitRetraceStart();
void WaitRetraceEnd();

// An input poll that found nothing: after a few in a row without a retrace wait, waits for one, so
// that a program polling in a loop sees time pass and spins no core.
void NoteInputPoll();

}  // namespace hostdos::video
