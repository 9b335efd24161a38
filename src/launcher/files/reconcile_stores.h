// The reconciliation of the game's file stores at start-up: every store (numbered game-data files,
// each side's general.mix and savegames, the mission and map collections) is brought into the packed
// or unpacked form that its setting asks for, and a parked savegame archive gets its name back.
#pragma once

// Called once by the normal run after StartUp. Returns with startDir's drive and directory current;
// a settings directory that cannot be made current ends the program (run-time I/O error).
void ReconcileStores();

// A numbered game-data file that a cut-off run left under the name game.dat gets its number back.
// Called by start-up before the game-data files are checked, and by ReconcileStores.
void ResumeGameDatTransit();
