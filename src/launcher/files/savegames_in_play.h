// The savegames a side lends the version directory for one game. Before the side screen moves or
// unpacks them there, the hidden marker inplay.<type> (inplay.gdi, .nod, .cov, .unt) is written in the
// version directory; the after-game run deletes it once the savegames are back. A start that finds the
// marker without the crash marker knows that the launch never happened (the run was cut off in the
// menus): the savegames belong to that side and go back before start-up asks about stray savegames.
#pragma once

#include "config/fixed_text.h"

// In `versionDir` of the current choice, for `gameType`.
void MarkSavegamesInPlay();

// The chosen side's (or the multiplayer game's) savegames go from their store into the version
// directory, after the marker. A packed store is unpacked there and parked as zantolix.tmp; loose
// savegames are moved, so each file lies in one place or the other whatever happens on the way.
void LendSavegames(const Text<80>& store);

// A back from a screen after the savegames were lent: they go back to their store as it kept them
// (packed: the copies the parked archive holds as they are deleted and the archive gets its name
// back; loose: moved), and the marker goes, before anything else is lent.
void ReturnLentSavegames();

// Start-up, before the check for stray savegames: every savegame in a version directory with the
// marker goes back to its side (deleted where the side's archive holds it as it is, moved otherwise).
// The marker goes once no savegame is left there.
void ReturnUnplayedSavegames();

// The after-game run: the marker of the version directory goes when no savegame is left there.
void ClearSavegamesInPlay();
