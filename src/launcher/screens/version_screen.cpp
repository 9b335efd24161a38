#include "screens/version_screen.h"

#include "config/settings.h"
#include "config/start_up.h"

// Until the screen is drawn, the choice is the button that would have the focus: the CD-ROM version
// while a CD-ROM driver is loaded, else the hard-disk version.
void ChooseVersion() {
  if (LaunchSettings.noHarddiskVersion == 1) LaunchSettings.version = CdRom;
  if (LaunchSettings.version != Pick) return;
  LaunchSettings.version = CdRomDriverPresent() ? CdRom : HardDisk;
}
