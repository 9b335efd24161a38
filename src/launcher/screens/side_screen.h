// The side selection: which side or type of game is played, and the switch of its files.
#pragma once

void SelectSide();
