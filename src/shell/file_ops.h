// Byte copies through the DOS file services, shared by COPY and MOVE.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/dos_new_files.h"
#include "dos/listed_folder.h"

namespace shell {

// Copies the file `from` to `to` (created or truncated; appended to when `append`), giving the
// new file the time of the source; `toCtrlZ` stops at the source's first Ctrl-Z (ASCII mode).
// Returns the DOS error; a partial file is removed again.
uint16_t CopyFileData(std::string_view from, std::string_view to, bool append = false, bool toCtrlZ = false);

// A file to copy into a batch.
struct CopySource {
  std::string path;                                          // its full DOS path
  const hostdos::dos::Location* folder = nullptr;            // its folder resolved already (only its name is
                                                             // looked up there), or nullptr
  std::shared_ptr<const hostdos::dos::ListedFolder> opened;  // with `listed`: the entry a listing
  const hostdos::dos::FindResult* listed = nullptr;          // found in its folder, opened on the
                                                             // fill thread
};

// Adds the copy of `from` to `to` to `batch`, named when the batch is committed; `endWithCtrlZ`
// gives it one Ctrl-Z at its end (an ASCII destination). `ontoItself`: `to` is `from`, nothing was
// copied. kInvalidFunction: no file can be made so for `to`, copy it with CopyFileData. `toFolder`:
// the folder of `to` resolved already, or nullptr. A failure of the copy itself is told by the
// batch (FillFailed, Commit).
uint16_t CopyIntoBatch(hostdos::dos::NewFileBatch& batch, const CopySource& from, std::string_view to, bool toCtrlZ,
                       bool endWithCtrlZ, bool& ontoItself, const hostdos::dos::Location* toFolder);

// ASCII mode's end of a file: `CutAtCtrlZ` drops everything from the file's first Ctrl-Z on (the
// text ends there), `AppendCtrlZ` writes one Ctrl-Z at its end.
uint16_t CutAtCtrlZ(std::string_view path);
uint16_t AppendCtrlZ(std::string_view path);

// Appends standard input, up to its end or a Ctrl-Z, to an open handle ("copy con file").
uint16_t CopyStandardInput(int handle);

// True when both DOS paths name the same existing host file.
bool SameFile(std::string_view a, std::string_view b);

}  // namespace shell
