// The start-up sequence of a menu run, and the CD-ROM driver check it shares with the version screen.
#pragma once

#include <string_view>

// Sets up the display and the mouse, checks the program's files, reads the settings, asks about
// leftovers and missing drivers, composes the start screen and shows it. Every fault ends the program.
void StartUp();

// The upper part of the mode-13h screen, kept before a question on the text-mode error screen and
// written back after it.
void KeepScreen();
void WriteScreenBack();

// The menu run's word to the player that an archive of theirs (a full DOS path) could not be read or
// unpacked whole and was kept: the error screen's question, then the menu screen back as it was. A no
// ends the program.
void ReportKeptArchive(std::string_view archive);

// The CD-ROM extensions' installation check: true when at least one CD-ROM drive letter is reported.
bool CdRomDriverPresent();
