#include "core/after_game.h"

#include "machine/machine.h"

void RestoreAfterGame() { machine::Exit(0); }
