// The single-player mission and multiplayer map collection pickers: one screen in two variants, which
// copies or unpacks the chosen collection's scenario files into the version directory.
#pragma once

// Does nothing when the INI fixes the single-player collection. May return with backRequested set.
void PickSingleCollection();
// Clears lastKey and backRequested on entry; sets multiCollectionLabel for the multiplayer setup.
// May return with backRequested set.
void PickMultiCollection();
