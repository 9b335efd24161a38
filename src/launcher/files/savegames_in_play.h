// The savegames a side lends the version directory for one game. Before the side screen moves or
// unpacks them there, the hidden marker inplay.<type> (inplay.gdi, .nod, .cov, .unt) is written in the
// version directory; the after-game run deletes it once the savegames are back. A start that finds the
// marker without the crash marker knows that the launch never happened (the run was cut off in the
// menus): the savegames belong to that side and go back before start-up asks about stray savegames.
#pragma once

// In `versionDir` of the current choice, for `gameType`.
void MarkSavegamesInPlay();

// Start-up, before the check for stray savegames: every savegame in a version directory with the
// marker goes back to its side (deleted where the side's archive holds it as it is, moved otherwise).
// The marker goes once no savegame is left there.
void ReturnUnplayedSavegames();

// The after-game run: the marker of the version directory goes when no savegame is left there.
void ClearSavegamesInPlay();
