#include "screens/gamedat_picker.h"

#include "config/settings.h"

// Entered with backRequested set, the picker returns at once and leaves it set, so that "back" on the
// side screen leads to the version screen. Until the picker is built it installs nothing: the game
// keeps the game.dat that is in place.
void PickGameDat() {
  if (LaunchSettings.backRequested == 1) return;
}
