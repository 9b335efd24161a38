// PATH: shows the program search path ("PATH=..." or "No Path"), sets it (upper case, as DOS keeps
// it) or clears it with "path ;". The variable is set the way SET sets it.
#include "command_line.h"
#include "command_table.h"
#include "expansion.h"
#include "output.h"
#include "shell.h"

namespace shell {

void CmdPath(Shell& shell, std::string_view args) {
  std::string_view text = Trim(args);
  while (!text.empty() && (text.front() == '=' || text.front() == ',')) text = TrimLeft(text.substr(1));
  if (text.empty()) {
    std::optional<std::string> path = ProcessEnvironment("PATH");
    OutLine(path && !path->empty() ? "PATH=" + *path : std::string("No Path"));
    return;
  }
  CmdSet(shell, text == ";" ? std::string("PATH=") : "PATH=" + Upper(text));
}

}  // namespace shell
