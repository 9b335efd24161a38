/*
 * Switches the video mode and works the VGA ports for retrace timing, blanking and the text
 * cursor. All waits poll the retrace bit, and a blanked screen stays dark until UnblankScreen
 * restores the pixel mask.
 */
#include "ui/video_mode.h"

#include "machine/machine.h"

namespace {

constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;
constexpr uint16_t kPixelMask = 0x3C6;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint8_t kCursorStart = 0x0A;
constexpr uint8_t kCursorHidden = 0x20;

bool InRetrace() { return (machine::PortIn(kInputStatus) & kRetraceBit) != 0; }

// The index port selects the register before the data port is used; reading it first preserves its
// other bits.
void SetCursorStartBit(bool hidden) {
  machine::PortOut(kCrtcIndex, kCursorStart);
  uint8_t value = machine::PortIn(kCrtcData);
  value = hidden ? static_cast<uint8_t>(value | kCursorHidden) : static_cast<uint8_t>(value & ~kCursorHidden);
  machine::PortOut(kCrtcData, value);
}

}  // namespace

// Mode 13h becomes 93h when memory is to be kept.
void SetVideoMode(bool clear, uint8_t mode) { machine::SetVideoMode(clear ? mode : static_cast<uint8_t>(mode + 0x80)); }

// The first loop lets a retrace already running end, so the second catches a fresh start.
void WaitRetrace() {
  while (InRetrace()) {
  }
  while (!InRetrace()) {
  }
}

void BlankScreen() { machine::PortOut(kPixelMask, 0x00); }

void UnblankScreen() {
  WaitRetrace();
  while (InRetrace()) {
  }
  while (!InRetrace()) {
  }
  machine::PortOut(kPixelMask, 0xFF);
}

void TextCursorOff() { SetCursorStartBit(true); }

void TextCursorOn() { SetCursorStartBit(false); }
