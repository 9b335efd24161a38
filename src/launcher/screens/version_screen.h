// The version choice: the CD-ROM or the hard-disk version of the game.
#pragma once

// Returns with `version` CdRom or HardDisk; shows nothing when the settings already decide.
void ChooseVersion();
