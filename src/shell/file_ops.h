// Byte copies through the DOS file services, shared by COPY and MOVE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_new_files.h"

namespace shell {

// Copies the file `from` to `to` (created or truncated; appended to when `append`), giving the
// new file the time of the source; `toCtrlZ` stops at the source's first Ctrl-Z (ASCII mode).
// Returns the DOS error; a partial file is removed again.
uint16_t CopyFileData(std::string_view from, std::string_view to, bool append = false, bool toCtrlZ = false);

// The same as a file of `batch`, named when the batch is committed; `endWithCtrlZ` gives it one
// Ctrl-Z at its end (an ASCII destination). `ontoItself`: `to` is `from`, nothing was copied.
// kInvalidFunction: no file can be made so for `to`, copy it with CopyFileData. `fromFolder` and
// `toFolder`: the folders of `from` and `to` resolved already (only the names are looked up in
// them), or nullptr.
uint16_t CopyIntoBatch(hostdos::dos::NewFileBatch& batch, std::string_view from, std::string_view to, bool toCtrlZ,
                       bool endWithCtrlZ, bool& ontoItself, const hostdos::dos::Location* fromFolder,
                       const hostdos::dos::Location* toFolder);

// ASCII mode's end of a file: `CutAtCtrlZ` drops everything from the file's first Ctrl-Z on (the
// text ends there), `AppendCtrlZ` writes one Ctrl-Z at its end.
uint16_t CutAtCtrlZ(std::string_view path);
uint16_t AppendCtrlZ(std::string_view path);

// Appends standard input, up to its end or a Ctrl-Z, to an open handle ("copy con file").
uint16_t CopyStandardInput(int handle);

// True when both DOS paths name the same existing host file.
bool SameFile(std::string_view a, std::string_view b);

}  // namespace shell
