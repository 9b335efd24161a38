// DOS standard input as the interpreter's commands read it: the session keyboard while standard
// input is the console, else the file or pipe it was redirected to ("echo y | del *.*", "< answers").
// Every command that asks reads its key or line here, never the host's own standard input.
#pragma once

#include <cstddef>
#include <string>

#include "command_line.h"
#include "key_wait.h"
#include "line_editor.h"

namespace shell {

// Whether standard input is the console (the session keyboard), not a redirection.
bool InputIsConsole();

// One key: from the keyboard (nothing echoed), or one byte of the redirected input. False at the end
// of the redirected input.
bool ReadInputKey(KeyPress& key);

// A Ctrl+C waiting first in the keyboard, taken; true when there was one.
bool TakeBreakKey();

enum class LineRead { Entered, Cancelled, EndOfInput };

// One line without its line end. From the keyboard: typed with the prompt's line editing and echoed
// on the console, Ctrl+C giving Cancelled; `history` (when given) is offered on Up and Down and gains
// the line. From redirected input: up to its line end, CR dropped; EndOfInput when nothing is left.
LineRead ReadInputLine(std::string& line, LineHistory* history = nullptr, size_t maxLength = kMaxCommandLine);

}  // namespace shell
