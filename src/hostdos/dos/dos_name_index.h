// The per-folder index of DOS names: which host entry of a folder a DOS name stands for, without
// reading the whole folder at every lookup, so that work over thousands of files in one folder stays
// linear.
//
// Each program keeps its own index. A lookup costs one stat of the folder: the index is read afresh
// when the folder's change time moved (another program changed it, or anyone outside the session).
// Because a change time only has the file system's granularity, an index read in the same moment as
// the folder's last change cannot tell a later change in that moment; such an index is trusted only
// until this program runs another one, which is the only time another program of the session can
// change a folder (DOS runs one program at a time).
#pragma once

#include <string>

#include "dos/dos_paths.h"

namespace hostdos::dos {

// The host name of the entry whose 8.3 name in capitals is `upperName` in `folder` (below the drive's
// folder `root`, open as `folderFd`): the first one the folder lists when several differ only in
// case. False when there is none or the folder cannot be read.
bool IndexedHostName(const HostRoot& root, const std::string& folder, int folderFd, const std::string& upperName,
                     std::string& hostName);

// This program added (`present`) or removed the entry of a resolved location. Changes not noted
// are found all the same (the folder's change time moves), at the cost of reading the folder again.
void NoteFolderChange(const Location& entry, bool present);

// This program ran another program, which may have changed any folder.
void NoteProgramRan();

// Forgets every folder (tests).
void ForgetNameIndex();

}  // namespace hostdos::dos
