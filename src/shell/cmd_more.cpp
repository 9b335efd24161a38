// MORE [FILE]: the filter that shows a screenful at a time. Reads standard input (or the file) up to
// its end or a Ctrl-Z; after every 24 screen lines (a long line takes one per 80 characters) it
// shows "-- More --" and waits for a key from the keyboard. An external program on DOS, built in
// here like SORT.
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "input_lines.h"
#include "key_wait.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

constexpr size_t kPageLines = 24;

bool ReadFileText(const std::string& path, std::string& text) {
  int handle = -1;
  uint16_t error = dos::OpenFile(path, dos::Access::Read, handle);
  if (error) {
    OutLine(error == dos::kPathNotFound || error == dos::kInvalidDrive ? PathErrorMessage(error) : msg::kFileNotFound);
    return false;
  }
  char buffer[4096];
  for (;;) {
    uint32_t got = 0;
    if (dos::ReadFile(handle, buffer, sizeof buffer, got) != dos::kOk || got == 0) break;
    text.append(buffer, got);
  }
  dos::CloseFile(handle);
  size_t end = text.find('\x1a');
  if (end != std::string::npos) text.resize(end);
  return true;
}

}  // namespace

void CmdMore(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  std::vector<std::string> lines;
  if (words.empty()) {
    lines = ReadInputLines();
  } else {
    std::string text;
    if (!ReadFileText(words[0], text)) return;
    lines = SplitInputLines(text);
  }
  size_t shown = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t rows = lines[i].empty() ? 1 : (lines[i].size() + 79) / 80;
    if (shown > 0 && shown + rows > kPageLines) {
      Out("-- More --");
      WaitForKey();
      Out("\r\n");
      shown = 0;
    }
    OutLine(lines[i]);
    shown += rows;
  }
}

}  // namespace shell
