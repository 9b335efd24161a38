#include "screens/multiplayer_setup.h"

// Until the screen is drawn, the options are taken as the defaults file left them, as with "ok".
void MultiplayerSetup() {}
