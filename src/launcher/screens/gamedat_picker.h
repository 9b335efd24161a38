// The game-data picker: which game.dat the game runs with.
#pragma once

void PickGameDat();
