// GAMEDATS.DES, SINGLCOL.DES and MULTICOL.DES: the numbered entries the pickers offer.
#pragma once

#include <cstdint>

#include "config/settings.h"

enum DescriptionKind : uint8_t { GameDatFile, SingleCollectionFile, MultiCollectionFile };

// The error code for a bad entry line of SINGLCOL.DES (" ■ Error in SINGLCOL.DES. The line", the
// line, "   is probably the problem."), in the form of those of GAMEDATS.DES (6) and MULTICOL.DES (9).
constexpr uint8_t kSingleCollectionLineError = 22;

// Fills the list from the kind's file in the current directory: every slot first vacant, then the
// entries, each proven to name an existing target. Needs gameDrive and the kind's directory
// (gameDatDir, singleCollectionDir or multiCollectionDir). Every fault ends the program on the error
// screen.
void ReadDescriptionFile(DescriptionKind kind, DescriptionList& list);
