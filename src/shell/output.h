// Where the interpreter's text goes: DOS standard output (the console unless redirected).
#pragma once

#include <string_view>

namespace shell {

void Out(std::string_view text);
// The text and CR LF.
void OutLine(std::string_view text);

// Handle 1 was made to refer to another file (a redirection began or ended).
void StandardOutputChanged();

}  // namespace shell
