#include "frontend/devices/screen_geometry.h"

#include <algorithm>

namespace hostdos::frontend {

namespace {

constexpr int kStepWidth = 320;
int StepHeight(bool aspect) { return aspect ? 240 : 200; }

// Columns and rows of the driver's grid, and units per column and row.
struct Grid {
  int columns, rows, unitX, unitY;
};
Grid GridOf(bool graphics) { return graphics ? Grid{320, 200, 2, 1} : Grid{80, 25, 8, 8}; }

int Cell(int offset, int length, int count) {
  if (length <= 0) return 0;
  long long cell = static_cast<long long>(offset) * count / length;
  return static_cast<int>(std::clamp<long long>(cell, 0, count - 1));
}

}  // namespace

void WindowSize(int scale, bool aspect, int& width, int& height) {
  scale = std::max(scale, 1);
  width = kStepWidth * scale;
  height = StepHeight(aspect) * scale;
}

Rect ScreenArea(int windowWidth, int windowHeight, bool aspect) {
  const int stepHeight = StepHeight(aspect);
  int scale = std::min(windowWidth / kStepWidth, windowHeight / stepHeight);
  Rect area;
  if (scale >= 1) {
    area.w = kStepWidth * scale;
    area.h = stepHeight * scale;
  } else if (static_cast<long long>(windowWidth) * stepHeight <= static_cast<long long>(windowHeight) * kStepWidth) {
    area.w = std::max(windowWidth, 1);
    area.h = std::max(windowWidth * stepHeight / kStepWidth, 1);
  } else {
    area.h = std::max(windowHeight, 1);
    area.w = std::max(windowHeight * kStepWidth / stepHeight, 1);
  }
  area.x = (windowWidth - area.w) / 2;
  area.y = (windowHeight - area.h) / 2;
  return area;
}

void WindowToDriver(const Rect& area, bool graphics, int windowX, int windowY, int& x, int& y) {
  Grid grid = GridOf(graphics);
  x = Cell(windowX - area.x, area.w, grid.columns) * grid.unitX;
  y = Cell(windowY - area.y, area.h, grid.rows) * grid.unitY;
}

void DriverToWindow(const Rect& area, bool graphics, int x, int y, int& windowX, int& windowY) {
  Grid grid = GridOf(graphics);
  int column = std::clamp(x / grid.unitX, 0, grid.columns - 1);
  int row = std::clamp(y / grid.unitY, 0, grid.rows - 1);
  windowX = area.x + static_cast<int>((2LL * column + 1) * area.w / (2LL * grid.columns));
  windowY = area.y + static_cast<int>((2LL * row + 1) * area.h / (2LL * grid.rows));
}

}  // namespace hostdos::frontend
