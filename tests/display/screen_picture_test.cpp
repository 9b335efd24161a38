// The parts of the window that need no display: the pointer over the picture, where the screen sits
// in the window and how positions map to driver units, key events as DOS codes, change detection and
// the keyboard buffer.
#include <gtest/gtest.h>

#include "display_test_util.h"
#include "frontend/devices/screen_geometry.h"
#include "frontend/devices/sdl_keys.h"
#include "frontend/input/input_feed.h"
#include "frontend/pictures/screen_picture.h"
#include "video/shown_screen.h"

namespace hostdos::frontend {
namespace {

TEST(ScreenPicture, PointerMasksBlackWhiteTransparentInverted) {
  Picture picture;
  picture.Resize(320, 200);
  for (uint32_t& pixel : picture.pixels) pixel = 0xFF123456;
  Mouse mouse{};
  mouse.x = 20;  // pixel 10
  mouse.y = 5;
  mouse.hotX = 2;
  mouse.hotY = 1;
  // Top row: screen mask bits 0 0 1 1, cursor mask bits 0 1 0 1 in the first four columns; every
  // other bit of the shape leaves the picture alone.
  for (int row = 0; row < 16; ++row) {
    mouse.screenMask[row] = 0xFFFF;
    mouse.cursorMask[row] = 0;
  }
  mouse.screenMask[0] = 0x3FFF;
  mouse.cursorMask[0] = 0x5000;
  DrawGraphicsPointer(mouse, picture);
  auto at = [&](int x, int y) { return picture.pixels[static_cast<size_t>(y * 320 + x)]; };
  // The hot spot (2, 1) of the shape is on pixel (10, 5): the shape starts at (8, 4).
  EXPECT_EQ(at(8, 4), 0xFF000000u);
  EXPECT_EQ(at(9, 4), 0xFFFFFFFFu);
  EXPECT_EQ(at(10, 4), 0xFF123456u);
  EXPECT_EQ(at(11, 4), 0xFFEDCBA9u);
  EXPECT_EQ(at(7, 4), 0xFF123456u);
  EXPECT_EQ(at(8, 3), 0xFF123456u);
}

TEST(ScreenPicture, PointerAtTheCornerIsClipped) {
  Picture picture;
  picture.Resize(320, 200);
  Mouse mouse{};
  mouse.x = 638;
  mouse.y = 199;
  for (int row = 0; row < 16; ++row) mouse.cursorMask[row] = 0xFFFF;
  DrawGraphicsPointer(mouse, picture);
  EXPECT_EQ(picture.pixels.back(), 0xFFFFFFFFu);
  EXPECT_EQ(picture.pixels[199 * 320 + 318], 0xFF000000u);
  mouse.hotX = 15;
  mouse.hotY = 15;
  mouse.x = 0;
  mouse.y = 0;
  DrawGraphicsPointer(mouse, picture);
  EXPECT_EQ(picture.pixels[0], 0xFFFFFFFFu);
}

TEST(ScreenPicture, GraphicsGoThroughPaletteAndMask) {
  auto session = display_test::NewSession(false);
  Display& display = session->display;
  display.mode = 0x13;
  display.palette[3 * 5] = 63;
  display.palette[3 * 5 + 1] = 32;
  display.palette[3 * 5 + 2] = 1;
  display.video[0] = 5;
  display.video[1] = 0xF5;
  display.pixelMask = 0x0F;
  Picture picture;
  ComposeGraphics(display, picture);
  EXPECT_EQ(picture.pixels[0], 0xFFFF8204u);
  EXPECT_EQ(picture.pixels[1], 0xFFFF8204u);
  display.pixelMask = 0;
  ComposeGraphics(display, picture);
  EXPECT_EQ(picture.pixels[0], 0xFF000000u);
  EXPECT_EQ(DacTo8Bit(0), 0);
  EXPECT_EQ(DacTo8Bit(63), 255);
}

TEST(ScreenGeometry, WindowSizesAndScreenArea) {
  int width = 0, height = 0;
  WindowSize(3, false, width, height);
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 600);
  WindowSize(3, true, width, height);
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 720);
  EXPECT_EQ(ScreenArea(960, 600, false), (Rect{0, 0, 960, 600}));
  EXPECT_EQ(ScreenArea(1000, 700, false), (Rect{20, 50, 960, 600}));  // whole multiples only
  EXPECT_EQ(ScreenArea(1300, 600, false), (Rect{170, 0, 960, 600}));
  EXPECT_EQ(ScreenArea(960, 720, true), (Rect{0, 0, 960, 720}));
  EXPECT_EQ(ScreenArea(1280, 1024, true), (Rect{0, 32, 1280, 960}));
  EXPECT_EQ(ScreenArea(300, 300, false), (Rect{0, 56, 300, 187}));  // smaller than one step
}

TEST(ScreenGeometry, DriverPositionsSurviveTheWayThroughTheWindow) {
  const Rect areas[] = {{0, 0, 960, 600}, {20, 50, 960, 600}, {0, 0, 320, 200}, {160, 32, 960, 720}, {0, 56, 300, 187}};
  for (const Rect& area : areas) {
    for (bool graphics : {true, false}) {
      int stepX = graphics ? 2 : 8, stepY = graphics ? 1 : 8;
      for (int y = 0; y < 200; y += stepY) {
        for (int x = 0; x < 640; x += stepX) {
          int wx = 0, wy = 0, backX = 0, backY = 0;
          DriverToWindow(area, graphics, x, y, wx, wy);
          WindowToDriver(area, graphics, wx, wy, backX, backY);
          // An area with fewer window pixels than the screen has pixels cannot keep them all apart.
          if (graphics && (area.w < 320 || area.h < 200)) continue;
          ASSERT_EQ(backX, x) << area.w << " " << graphics;
          ASSERT_EQ(backY, y) << area.w << " " << graphics;
        }
      }
    }
  }
  int x = 0, y = 0;
  WindowToDriver(Rect{0, 0, 960, 600}, true, 959, 599, x, y);
  EXPECT_EQ(x, 638);
  EXPECT_EQ(y, 199);
  WindowToDriver(Rect{20, 50, 960, 600}, true, 5, 5000, x, y);  // outside the area: its edge
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 199);
  WindowToDriver(Rect{0, 0, 720, 400}, false, 719, 399, x, y);
  EXPECT_EQ(x, 632);
  EXPECT_EQ(y, 192);
}

TEST(SdlKeys, KeyPressesAsDosCodes) {
  struct Case {
    SDL_Keycode key;
    uint16_t modifiers;
    std::optional<KeyCode> code;
  };
  const Case cases[] = {
      {SDLK_UP, KMOD_NONE, KeyCode::Extended(72)},
      {SDLK_DOWN, KMOD_NONE, KeyCode::Extended(80)},
      {SDLK_LEFT, KMOD_NONE, KeyCode::Extended(75)},
      {SDLK_RIGHT, KMOD_NONE, KeyCode::Extended(77)},
      {SDLK_HOME, KMOD_NONE, KeyCode::Extended(71)},
      {SDLK_END, KMOD_NONE, KeyCode::Extended(79)},
      {SDLK_PAGEUP, KMOD_NONE, KeyCode::Extended(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, KeyCode::Extended(81)},
      {SDLK_PAGEUP, KMOD_LCTRL, KeyCode::Extended(132)},
      {SDLK_PAGEDOWN, KMOD_RCTRL, KeyCode::Extended(118)},
      {SDLK_TAB, KMOD_NONE, KeyCode::Character(9)},
      {SDLK_TAB, KMOD_LSHIFT, KeyCode::Extended(15)},
      {SDLK_x, KMOD_LALT, KeyCode::Extended(45)},
      {SDLK_q, KMOD_RALT, KeyCode::Extended(16)},
      {SDLK_RETURN, KMOD_NONE, KeyCode::Character(13)},
      {SDLK_KP_ENTER, KMOD_NUM, KeyCode::Character(13)},
      {SDLK_BACKSPACE, KMOD_NONE, KeyCode::Character(8)},
      {SDLK_ESCAPE, KMOD_NONE, KeyCode::Character(27)},
      {SDLK_F1, KMOD_NONE, KeyCode::Extended(59)},
      {SDLK_c, KMOD_LCTRL, KeyCode::Character(3)},
      {SDLK_KP_8, KMOD_NONE, KeyCode::Extended(72)},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},  // a digit, as text input
      {SDLK_a, KMOD_NONE, std::nullopt},    // characters come as text input
      {SDLK_a, KMOD_LSHIFT, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyDownCode(c.key, c.modifiers), c.code) << SDL_GetKeyName(c.key) << " " << c.modifiers;
  }
  std::vector<KeyCode> text = TextInputCodes("aB \xc3\xa9~");
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[1], KeyCode::Character('B'));
  EXPECT_EQ(text[3], KeyCode::Character('~'));
}

TEST(ShownScreen, ChangesOnlyWhatTheScreenShows) {
  auto session = display_test::NewSession(false);
  session->display.mode = 0x13;
  session->flags.mouse = 1;
  session->mouse.installed = 1;
  session->mouse.level = -1;
  // A change is found by the program's comparison and by the front end's take, which then keeps it.
  auto changed = [&] {
    bool differs = video::ScreenDiffers(*session);
    EXPECT_EQ(video::TakeShownScreen(*session), differs);
    EXPECT_FALSE(video::ScreenDiffers(*session));
    return differs;
  };
  changed();
  EXPECT_FALSE(changed());
  session->display.video[63999] = 1;
  EXPECT_TRUE(changed());
  session->display.video[64000] = 1;  // beyond what mode 13h shows
  session->display.text.cells[0] = 'x';
  session->mouse.x = 10;  // the pointer is hidden
  EXPECT_FALSE(changed());
  session->display.palette[767] = 5;
  EXPECT_TRUE(changed());
  session->mouse.level = 0;
  EXPECT_TRUE(changed());
  session->mouse.x = 12;
  EXPECT_TRUE(changed());
  session->mouse.cursorMask[3] = 1;
  EXPECT_TRUE(changed());
  session->mouse.warpVersion.fetch_add(1);  // the window moves the host pointer
  EXPECT_TRUE(changed());
  session->emulatorRunning.store(1);  // the window steps aside
  EXPECT_TRUE(changed());
  session->display.mode = 3;
  EXPECT_TRUE(changed());
  session->display.text.cursorColumn = 4;
  EXPECT_TRUE(changed());
  session->display.pixelMask = 0x0F;  // not shown in text mode
  EXPECT_FALSE(changed());
}

TEST(InputFeed, KeyboardBufferTakesWholeKeysOnly) {
  auto session = display_test::NewSession(false);
  for (int i = 0; i < kKeyBufferSize - 1; ++i) ASSERT_TRUE(PushKey(*session, KeyCode::Character('a')));
  EXPECT_FALSE(PushKey(*session, KeyCode::Extended(72)));  // both halves or nothing
  EXPECT_TRUE(PushKey(*session, KeyCode::Character('b')));
  EXPECT_FALSE(PushKey(*session, KeyCode::Character('c')));
  std::vector<int> keys = display_test::TakeKeys(*session);
  ASSERT_EQ(keys.size(), 256u);
  EXPECT_EQ(keys.back(), 'b');
  // The indices run on past the buffer's size.
  EXPECT_TRUE(PushKey(*session, KeyCode::Extended(72)));
  EXPECT_EQ(display_test::TakeKeys(*session), (std::vector<int>{0, 72}));
}

}  // namespace
}  // namespace hostdos::frontend
