// The start-up sequence of a menu run, and the CD-ROM driver check it shares with the version screen.
#pragma once

// Sets up the display and the mouse, checks the program's files, reads the settings, asks about
// leftovers and missing drivers, composes the start screen and shows it. Every fault ends the program.
void StartUp();

// The CD-ROM extensions' installation check: true when at least one CD-ROM drive letter is reported.
bool CdRomDriverPresent();
