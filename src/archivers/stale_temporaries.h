// The archivers write under temporary names DOS cannot see (".pkzip-PID-N-TIME", ".pkunzip-PID-N-TIME")
// and rename the finished file into place. An archiver that was killed leaves its temporary file; the
// next archiver run in that folder removes those whose process is gone.
#pragma once

namespace archivers {

// In the host folder open on `folder`; under a folder hold, once per folder.
void RemoveStaleTemporaries(int folder);

}  // namespace archivers
