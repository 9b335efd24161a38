// The after-game run ("printbar" after the game, "fix" after a crash).
#pragma once

[[noreturn]] void RestoreAfterGame();
