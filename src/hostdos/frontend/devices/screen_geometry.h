// Where the screen sits in the window, and how window positions map to the mouse driver's units
// (its virtual screen of 640 x 200: two units per pixel in mode 13h, eight per cell in text mode).
#pragma once

namespace hostdos::frontend {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// The window's size at a scale: 320 x 200 per step, or 320 x 240 with the aspect correction (mode 13h
// as a 4:3 monitor showed it).
void WindowSize(int scale, bool aspect, int& width, int& height);

// The screen's area in a window of the given size: the largest whole multiple of 320 x 200 (or
// 320 x 240) that fits, centred; a window smaller than one step gets the largest area of that shape.
Rect ScreenArea(int windowWidth, int windowHeight, bool aspect);

// A window position (clamped to the area) as a driver position.
void WindowToDriver(const Rect& area, bool graphics, int windowX, int windowY, int& x, int& y);
// The window position at the centre of the pixel (or cell) that a driver position names.
void DriverToWindow(const Rect& area, bool graphics, int x, int y, int& windowX, int& windowY);

}  // namespace hostdos::frontend
