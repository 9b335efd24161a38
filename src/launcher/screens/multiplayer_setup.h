// The multiplayer game setup: socket, compatability, messages and stealth.
#pragma once

// Returns when "[  ok  ]" is chosen (the launch follows) or with backRequested set; exit ends the
// program. The options are fields of the settings: the launch takes them whether saved or not.
void MultiplayerSetup();
