// The program's entry: the run mode, start-up, and the screen levels up to the launch.
#pragma once

void MainFlow();

// The IPX driver's installation check: the side screen offers the multiplayer game only with one.
bool IpxDriverPresent();

// For a map collection that the INI fixes: copies (or unpacks, when the maps are kept zipped)
// coll{multiCollection} into the version directory; the normal maps need nothing.
void PutFixedMapCollectionInPlace();
// After "back" on the multiplayer setup: deletes the maps that were put in the version directory.
void RemoveMultiplayerMaps();
