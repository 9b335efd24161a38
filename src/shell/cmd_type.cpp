// TYPE: a file's text to standard output, up to a Ctrl-Z.
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

void CmdType(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  if (words.empty()) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  int handle = -1;
  uint16_t error = dos::OpenFile(words[0], dos::Access::Read, handle);
  if (error) {
    OutLine(error == dos::kPathNotFound || error == dos::kInvalidDrive ? PathErrorMessage(error) : msg::kFileNotFound);
    return;
  }
  char buffer[4096];
  for (;;) {
    uint32_t got = 0;
    if (dos::ReadFile(handle, buffer, sizeof buffer, got) != dos::kOk || got == 0) break;
    std::string_view chunk(buffer, got);
    size_t end = chunk.find('\x1a');
    Out(chunk.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  dos::CloseFile(handle);
}

}  // namespace shell
