// The program's entry: the run mode, start-up, and the screen levels up to the launch.
#pragma once

void MainFlow();

// The IPX driver's installation check: the side screen offers the multiplayer game only with one.
bool IpxDriverPresent();
