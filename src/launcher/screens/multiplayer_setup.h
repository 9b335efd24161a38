// The multiplayer game setup: socket, compatability, messages and stealth.
#pragma once

void MultiplayerSetup();
