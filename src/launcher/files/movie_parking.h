// The savegames of the CD-ROM version's directory parked as zantolix.* for a movie run. A hidden
// marker there says which half of the cycle the files are in, so that every step can be run again
// after a cut without losing a savegame: hhm.prk while the savegame.* files there are the player's
// own or the movie run's, hhm.ret once the movie run's are gone and the parked files are getting
// their names back.
#pragma once

// The menu run, before the savegames are renamed.
void BeginMovieParking();
// The menu run, when the parking was undone: the marker goes once nothing is parked.
void AbandonMovieParking();

// The after-game run of a movie run: the movie run's savegames go (unless that was done already),
// then the parked files get their names back. True when none is left parked.
bool ReturnMovieRunSavegames();

// The after-game run, once the crash marker is gone: the marker goes too.
void EndMovieReturn();

// Start-up, when no crash marker is there: a movie run cut off before its game (or after its
// after-game run) leaves parked savegames or a marker; the savegames get their names back, and the
// marker goes once none is left parked.
void ResumeMovieParking();
