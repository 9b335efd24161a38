// A program of the session for the window tests: shows a mode 13h picture with the mouse pointer and
// reports, one line each on standard output, what it sees of the keyboard and the mouse.
//   key N          a byte read from the keyboard buffer
//   mouse X Y B    the driver's position and buttons, whenever they change
// Keys it acts on: 'w' sets the driver's position to 200, 60 ("warped"), 'h' hides the pointer
// ("hidden"), 's' shows it ("shown"), 'q' ends it with 0, Alt+X ends it with 100 ("exit") unless it
// was started with --ignore-exit.
#include <cstdio>
#include <cstring>

#include "session/session.h"
#include "video/shown_screen.h"
#include "video/vga.h"

namespace {

constexpr uint16_t kScreenMask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                      0x003F, 0x003F, 0xE0FF, 0xF0FF, 0xF07F, 0xF87F, 0xF87F, 0xFC7F};
constexpr uint16_t kCursorMask[16] = {0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00,
                                      0xFF80, 0x1C00, 0x0E00, 0x0E00, 0x0700, 0x0700, 0x0300, 0x0000};

void Say(const char* format, int a = 0, int b = 0, int c = 0) {
  std::printf(format, a, b, c);
  std::printf("\n");
  std::fflush(stdout);
}

void ShowPicture(hostdos::SessionState& session) {
  hostdos::Display& display = session.display;
  for (int i = 0; i < 256; ++i) {
    display.palette[i * 3] = static_cast<uint8_t>(i & 63);
    display.palette[i * 3 + 1] = static_cast<uint8_t>((i * 5) & 63);
    display.palette[i * 3 + 2] = static_cast<uint8_t>(63 - (i & 63));
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) display.video[y * 320 + x] = static_cast<uint8_t>((x / 4) ^ (y * 3));
  }
  display.pixelMask = 0xFF;
  display.mode = 0x13;
  hostdos::video::NoteWritten(display);
}

void SetUpMouse(hostdos::Mouse& mouse) {
  mouse.minX = 0;
  mouse.maxX = 638;
  mouse.minY = 0;
  mouse.maxY = 199;
  mouse.hotX = 0;
  mouse.hotY = 0;
  std::memcpy(mouse.screenMask, kScreenMask, sizeof kScreenMask);
  std::memcpy(mouse.cursorMask, kCursorMask, sizeof kCursorMask);
  mouse.level = 0;
  mouse.installed = 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool ignoreExit = argc > 1 && std::strcmp(argv[1], "--ignore-exit") == 0;
  hostdos::SessionState& session = hostdos::Session();
  ShowPicture(session);
  SetUpMouse(session.mouse);
  Say("ready");
  int lastX = -1, lastY = -1, lastButtons = -1;
  bool extended = false;
  for (;;) {
    hostdos::video::WaitRetraceStart();
    hostdos::Keyboard& keyboard = session.keyboard;
    while (keyboard.head.load() != keyboard.tail.load()) {
      uint32_t head = keyboard.head.load();
      int code = keyboard.buffer[head % hostdos::kKeyBufferSize];
      keyboard.head.store(head + 1);
      Say("key %d", code);
      if (extended) {
        extended = false;
        if (code == 45 && !ignoreExit) {
          Say("exit");
          return 100;
        }
        continue;
      }
      if (code == 0) extended = true;
      if (code == 'q') return 0;
      if (code == 'h') {
        session.mouse.level = -1;
        Say("hidden");
      }
      if (code == 's') {
        session.mouse.level = 0;
        Say("shown");
      }
      if (code == 'w') {
        session.mouse.x = 200;
        session.mouse.y = 60;
        session.mouse.warpVersion.fetch_add(1);
        Say("warped");
      }
    }
    hostdos::Mouse& mouse = session.mouse;
    if (mouse.x != lastX || mouse.y != lastY || mouse.buttons != lastButtons) {
      lastX = mouse.x;
      lastY = mouse.y;
      lastButtons = mouse.buttons;
      Say("mouse %d %d %d", lastX, lastY, lastButtons);
    }
  }
}
