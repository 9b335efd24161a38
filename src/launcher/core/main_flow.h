// The program's entry: the run mode, start-up, and the screen levels up to the launch.
#pragma once

void MainFlow();

// The IPX driver's installation check: the side screen offers the multiplayer game only with one.
bool IpxDriverPresent();

// Step C3 of the multiplayer level: copies (or unpacks, when the maps are kept zipped) the fixed map
// collection coll{multiCollection} into the version directory; the normal maps need nothing.
void PutFixedMapCollectionInPlace();
// Step C5: deletes the maps that the multiplayer level put in the version directory.
void RemoveMultiplayerMaps();
