// The offer to install the game's movies for one run.
#pragma once

#include <cstdint>

// Shown after the version choice when the CD-ROM version has HHMOVIES.ZIP. Returns with
// backRequested set (back) or movieAnswer 2 (no); on yes it installs the movies and launches the
// game itself, and does not return.
void OfferMovies();

// Whether a drive with this many free bytes (-1 when it cannot be asked) holds the movies: at least
// 14 whole megabytes.
bool RoomForMovies(int32_t freeBytes);
