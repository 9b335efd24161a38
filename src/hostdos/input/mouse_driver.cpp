#include "input/mouse_driver.h"

#include <algorithm>
#include <cstring>

#include "session/session.h"
#include "video/vga.h"

namespace hostdos::input {

const uint16_t kDefaultPointer[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF,
    0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
    0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

namespace {

void Clamp(Mouse& mouse) {
  mouse.x = std::clamp(mouse.x, mouse.minX, mouse.maxX);
  mouse.y = std::clamp(mouse.y, mouse.minY, mouse.maxY);
}

void SetShape(Mouse& mouse, int16_t hotX, int16_t hotY, const uint16_t* masks) {
  mouse.hotX = hotX;
  mouse.hotY = hotY;
  std::memcpy(mouse.screenMask, masks, sizeof mouse.screenMask);
  std::memcpy(mouse.cursorMask, masks + 16, sizeof mouse.cursorMask);
}

}  // namespace

void MouseInterrupt(MouseRegisters& r) {
  SessionState& session = Session();
  Mouse& mouse = session.mouse;
  switch (r.ax) {
    case 0:  // reset and status
      if (!session.flags.mouse) {
        r.ax = 0;
        return;
      }
      mouse.installed = 1;
      mouse.level = -1;
      mouse.minX = 0;
      mouse.maxX = 639;
      mouse.minY = 0;
      mouse.maxY = 199;
      mouse.x = 320;
      mouse.y = 100;
      SetShape(mouse, 0, 0, kDefaultPointer);
      mouse.warpVersion.fetch_add(1);
      mouse.wheelReported = 0;
      r.ax = 0xFFFF;
      r.bx = 3;
      return;
    case 1:
      if (mouse.level < 0) ++mouse.level;
      return;
    case 2: --mouse.level; return;
    case 3:
      video::NoteInputPoll();
      r.bx = mouse.buttons & 7;
      r.cx = static_cast<uint16_t>(mouse.x);
      r.dx = static_cast<uint16_t>(mouse.y);
      if (mouse.wheelReported) {
        // At most a byte's worth at once; the rest waits for the next call.
        int32_t notches = mouse.wheel.exchange(0);
        int32_t now = std::clamp(notches, -128, 127);
        if (notches != now) mouse.wheel.fetch_add(notches - now);
        r.bx = static_cast<uint16_t>(r.bx | (static_cast<uint8_t>(static_cast<int8_t>(now)) << 8));
      }
      return;
    case 4:
      mouse.x = static_cast<int16_t>(r.cx);
      mouse.y = static_cast<int16_t>(r.dx);
      Clamp(mouse);
      mouse.warpVersion.fetch_add(1);
      return;
    case 7:
      mouse.minX = static_cast<int16_t>(std::min(r.cx, r.dx));
      mouse.maxX = static_cast<int16_t>(std::max(r.cx, r.dx));
      Clamp(mouse);
      return;
    case 8:
      mouse.minY = static_cast<int16_t>(std::min(r.cx, r.dx));
      mouse.maxY = static_cast<int16_t>(std::max(r.cx, r.dx));
      Clamp(mouse);
      return;
    case 0x11:  // the wheel: present, and from now on reported by function 3
      if (!mouse.installed) return;
      mouse.wheelReported = 1;
      mouse.wheel.store(0);
      r.ax = 0x574D;
      r.bx = 0;
      r.cx = 1;
      return;
    case 9:
      if (r.esdx)
        SetShape(mouse, static_cast<int16_t>(r.bx), static_cast<int16_t>(r.cx), static_cast<const uint16_t*>(r.esdx));
      return;
    default: return;
  }
}

}  // namespace hostdos::input
