// The single-player mission and multiplayer map collection pickers.
#pragma once

void PickSingleCollection();
void PickMultiCollection();
