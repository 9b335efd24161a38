// Where the interpreter's text goes: DOS standard output (the console unless redirected).
#pragma once

#include <string_view>

namespace shell {

void Out(std::string_view text);
// The text and CR LF.
void OutLine(std::string_view text);

// An error of the interpreter itself (a bad command, a missing label): a line, and on the console a
// message the user must read before a window that closes with the session takes it away.
void OutError(std::string_view text);

// Handle 1 was made to refer to another file (a redirection began or ended).
void StandardOutputChanged();

}  // namespace shell
