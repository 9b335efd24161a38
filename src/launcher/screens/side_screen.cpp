#include "screens/side_screen.h"

#include "config/settings.h"

// Until the screen is drawn, the choice is its first button: "normal" when the sides' files are not
// kept apart on the CD-ROM version, else gdi. No side files are switched yet.
void SelectSide() {
  bool normalMode = LaunchSettings.separateSavegames == Off && LaunchSettings.version == CdRom;
  LaunchSettings.gameType = normalMode ? "NOR" : "GDI";
}
