/*
 * Wraps the mouse driver's numbered functions, all reached through Call. Positions and buttons are
 * asked anew at each use; only the wheel keeps state here, because its notches arrive with
 * whichever function 3 call comes next.
 */
#include "ui/mouse.h"

#include "machine/machine.h"

// The driver ANDs the first 16 words with the screen, then XORs in the last 16, so the halves
// cannot change places.
const uint16_t PointerShape[32] = {
    // screen mask
    0x3FFF,
    0x1FFF,
    0x0FFF,
    0x07FF,
    0x03FF,
    0x01FF,
    0x00FF,
    0x007F,
    0x003F,
    0x003F,
    0xE0FF,
    0xF0FF,
    0xF07F,
    0xF87F,
    0xF87F,
    0xFC7F,
    // cursor mask
    0x8000,
    0xC000,
    0xE000,
    0xF000,
    0xF800,
    0xFC00,
    0xFE00,
    0xFF00,
    0xFF80,
    0x1C00,
    0x0E00,
    0x0E00,
    0x0700,
    0x0700,
    0x0300,
    0x0000,
};

namespace {

// The wheel, once asked for: every function 3 gives the notches turned since the one before in BH.
bool wheelAsked = false;
bool wheelReported = false;
int wheelNotches = 0;

machine::Registers Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, const void* esdx = nullptr) {
  machine::Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.esdx = esdx;
  machine::MouseInterrupt(r);
  // Position and button reads also take the notches from the driver, so they must be summed here
  // or be lost to MouseWheel. BH is signed: 0xFF counts as -1.
  if (ax == 3 && wheelReported) wheelNotches += static_cast<int8_t>(r.bx >> 8);
  return r;
}

}  // namespace

// Also forgets the wheel answer, so the next MouseWheel asks the driver again.
bool MouseReset() {
  wheelAsked = wheelReported = false;
  wheelNotches = 0;
  return Call(0).ax != 0;
}

void MouseShow() { Call(1); }

void MouseHide() { Call(2); }

uint8_t MouseButtons() {
  uint8_t bl = static_cast<uint8_t>(Call(3).bx & 0xFF);  // BH holds the wheel
  // Middle alone (4) becomes 3, the value of left and right together, which leaves 4 free to mean
  // any button in MouseButtonIs.
  return bl == 4 ? 3 : bl;
}

int MouseWheel() {
  if (!wheelAsked) {
    wheelAsked = true;
    wheelReported = Call(0x11).ax == 0x574D;
  }
  if (!wheelReported) return 0;
  Call(3);
  int notches = wheelNotches;
  wheelNotches = 0;
  return notches;
}

uint16_t MouseX() { return Call(3).cx; }

uint16_t MouseY() { return Call(3).dx; }

void MouseSetPos(uint16_t x, uint16_t y) { Call(4, 0, x, y); }

void MouseSetLimits(uint16_t xMin, uint16_t yMin, uint16_t xMax, uint16_t yMax) {
  Call(7, 0, xMin, xMax);
  Call(8, 0, yMin, yMax);
}

void MouseSetShape(uint16_t hotX, uint16_t hotY, const uint16_t* shape) { Call(9, hotX, hotY, 0, shape); }

bool MouseButtonIs(uint8_t b) {
  // With no button down b stays 4, which MouseButtons never returns, so the result is false.
  if (b == 4 && MouseButtons() != 0) b = MouseButtons();
  return MouseButtons() == b;
}

bool MouseButtonIsNot(uint8_t b) { return !MouseButtonIs(b); }
