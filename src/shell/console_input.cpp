#include "console_input.h"

#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "input/keyboard.h"

namespace shell {

namespace {

bool ReadByte(char& c) {
  for (;;) {
    ssize_t got = read(0, &c, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

bool InputIsConsole() { return hostdos::console::StdinIsConsole(); }

bool TakeBreakKey() { return hostdos::input::TakeBreakKey(); }

bool ReadInputKey(KeyPress& key) {
  if (InputIsConsole()) return NextKeyPress(key);
  char c = 0;
  if (!ReadByte(c)) return false;
  key.character = static_cast<uint8_t>(c);
  key.scan = 0;
  return true;
}

LineRead ReadInputLine(std::string& line, LineHistory* history, size_t maxLength) {
  line.clear();
  if (!InputIsConsole()) {
    char c = 0;
    bool any = false;
    while (ReadByte(c)) {
      any = true;
      if (c == '\n') break;
      if (c != '\r' && line.size() < maxLength) line += c;
    }
    return any ? LineRead::Entered : LineRead::EndOfInput;
  }
  LineEditor editor(history, maxLength);
  for (;;) {
    KeyPress key;
    NextKeyPress(key);
    std::string echo;
    LineEditor::Result result = editor.Key(key.character, key.scan, echo);
    if (!echo.empty()) hostdos::console::Write(echo);
    if (result == LineEditor::Result::Editing) continue;
    if (result == LineEditor::Result::Cancelled) return LineRead::Cancelled;
    line = editor.line();
    if (history) history->Add(line);
    return LineRead::Entered;
  }
}

}  // namespace shell
