#include "screens/collection_pickers.h"

#include "config/settings.h"

// Until the pickers are built, both choose the built-in normal entry, which installs nothing.
void PickSingleCollection() {}

void PickMultiCollection() {
  LaunchSettings.lastKey = 0;
  LaunchSettings.backRequested = 0;
}
