// The archivers write under temporary names DOS cannot see (".pkzip-PID-N-TIME", ".pkunzip-PID-N-TIME")
// and rename the finished file into place. An archiver that was killed leaves its temporary file; the
// next archiver run in that folder removes those nobody writes any more: their process is gone, or
// nobody holds the lock that the writer takes on its temporary (a process of that id may be another
// one by now).
#pragma once

namespace archivers {

// Takes the writer's lock on a temporary file just made (open on `fd`); the lock goes with the
// process, however it ends.
void ClaimTemporary(int fd);

// In the host folder open on `folder`; under a folder hold, once per folder.
void RemoveStaleTemporaries(int folder);

}  // namespace archivers
