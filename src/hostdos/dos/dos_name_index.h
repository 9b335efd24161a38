// The per-folder index of DOS names: which host entry of a folder a DOS name stands for, without
// reading the whole folder at every lookup, so that work over thousands of files in one folder stays
// linear.
//
// Every host entry has one DOS name, given as the DOS emulator's own mounts give them, so that a DOS
// program run there sees the same names: in the order the folder lists its entries, each entry whose
// name (in DOS characters, see DosCharacters) is an 8.3 name not taken yet keeps it in capitals; then,
// in the same order, every other entry (a longer name, characters DOS cannot hold, the second of two
// names that differ only in case) gets a ~N alias, its number one more than the highest of the aliases
// given before that it would be compared with, passing over any name taken. Where the emulator gives
// one name to two entries (an alias that is another entry's 8.3 name), this index gives the next number.
// A folder read afresh names its entries afresh; while the folder is unchanged the names are the same
// in every program, and this program's own changes keep the names of the other entries.
//
// Each program keeps its own index. A lookup costs one stat of the folder: the index is read afresh
// when the folder's change time moved (another program changed it, or anyone outside the session).
// Because a change time only has the file system's granularity, an index read in the same moment as
// the folder's last change cannot tell a later change in that moment; such an index is trusted only
// until this program runs another one, which is the only time another program of the session can
// change a folder (DOS runs one program at a time).
#pragma once

#include <string>
#include <vector>

#include "dos/dos_paths.h"
#include "dos/host_beneath.h"

namespace hostdos::dos {

// The host name of the entry whose DOS name in capitals is `upperName` in `folder` (below the drive's
// folder `root`, open as `folderFd`). False when there is none or the folder cannot be read.
bool IndexedHostName(const HostRoot& root, const std::string& folder, int folderFd, const std::string& upperName,
                     std::string& hostName);

// The host name for a new entry that DOS names `name` (DOS characters, its case as given) in a folder
// just looked into: `name` in host characters, or, when another entry holds that host name under
// another DOS name (a case twin under its alias), the same in capitals or in small letters; "" when
// all are taken.
std::string NewHostName(const HostRoot& root, const std::string& folder, const std::string& name);

struct IndexedEntry {
  std::string dosName;  // in capitals
  std::string hostName;
};
// Every entry of the folder with its DOS name. False when the folder cannot be read.
bool IndexedEntries(const HostRoot& root, const std::string& folder, int folderFd, std::vector<IndexedEntry>& entries);

// This program renamed the entry `source` to `target` (NoteFolderChange of both), with one look at a
// folder they share.
void NoteRename(const Location& source, const Location& target);

// This program names new entries in the folder of `entry` on another thread from now on: the folder's
// change time moving is not taken for another's change until NoteOwnChangesEnd, which tells the
// index the entries made (host entries below the drive's folder, all in that folder) once. Not
// `whole`: the changes stopped at something not this program's doing, and the folder is read afresh.
void NoteOwnChangesBegin(const Location& entry);
void NoteOwnChangesEnd(const Location& entry, const std::vector<std::string>& madeEntries, bool whole);

// This program ran another program, which may have changed any folder.
void NoteProgramRan();

// Forgets every folder (tests).
void ForgetNameIndex();

}  // namespace hostdos::dos
