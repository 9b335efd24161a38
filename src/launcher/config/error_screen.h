// The two orderly early ends of the program: the numbered error screen and the exit chosen on a screen.
#pragma once

#include <cstdint>
#include <string_view>

// The program banner; the error screen and the batch file write it followed by the version.
constexpr std::string_view kBanner = " ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version ";
constexpr std::string_view kProgramVersion = "3.02";

// Text mode, the banner, "ERROR:" and the message of the code; for codes 8, 11, 13, 20 and 25 a
// yes/no question. Returns only for a yes to 8, 11, 20 and 25 and for either answer to 13;
// otherwise ends the program with exit code 100. The detail is cut to 80 characters.
void ReportError(uint8_t code, std::string_view detail);

// The lines of the code's message, with the detail (cut to 80 characters), as ReportError writes them.
void WriteMessageLines(uint8_t code, std::string_view detail);

// An archive of the player's files that could not be read or unpacked whole was kept as it is.
constexpr uint8_t kKeptArchiveError = 25;

// The savegames of the CD-ROM version directory could not be parked for the movie run.
constexpr uint8_t kMovieParkingError = 23;
// A savegame there kept its name when the others were renamed (a hidden or system file).
constexpr uint8_t kMovieUnrenamedSavegameError = 24;

// A side's (or the multiplayer game's) savegame.zip could not be parked for the game.
constexpr uint8_t kSavegamesNotLentError = 26;

// A side's zipped general.mix could not be unpacked into place: the game would play with another
// side's file.
constexpr uint8_t kMixNotInPlaceError = 27;

// On a back, the savegames a side had lent to the version directory could not all go back to its store.
constexpr uint8_t kSavegamesNotReturnedError = 28;

// Text mode, the banner, back to the directory the program was started in, exit code 100.
[[noreturn]] void AbortToDos();
