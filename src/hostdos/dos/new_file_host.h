// The host side of new files (NewHostFile in new_file.h): how what a killed writer left is swept away.
// The DOS layer's new-file services (new_file.h, dos_new_files.h) build on it.
#pragma once

#include "dos/host_beneath.h"
#include "dos/new_file.h"

namespace hostdos::dos {

// Removes from the folder open on `folder` the temporary names of new files whose writer is gone (no
// lock held on them). Under a folder hold each folder is swept once.
void SweepNewFileLeftovers(int folder);

// Makes new files take temporary names as where the file system cannot make files without a name
// (for tests of that path); false goes back to finding out.
void UseTemporaryNames(bool named);

}  // namespace hostdos::dos
