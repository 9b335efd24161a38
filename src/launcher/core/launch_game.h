// The launch hand-off: the crash marker, the launch variant of ZANTOLIX.BAT with the game line and the
// after-game lines, the game drive and version directory left current, text mode, exit code 0.
#pragma once

constexpr const char* kCrashMarker = "HHCRASH.HHX";

[[noreturn]] void LaunchGame();
