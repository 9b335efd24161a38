// SET: the DOS environment (which the programs started from here inherit). The name is all that
// stands before the '=', blanks included, as on DOS: "set A = B" defines "A " as " B".
#include "command_line.h"
#include "command_table.h"
#include "output.h"
#include "session/session_environment.h"
#include "shell.h"

namespace shell {

void CmdSet(Shell&, std::string_view args) {
  std::string_view text = TrimLeft(args);
  if (text.empty()) {
    for (const std::string& entry : hostdos::DosEnvironment()) OutLine(entry);
    return;
  }
  size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    OutLine("Syntax error");
    return;
  }
  std::string name = Upper(text.substr(0, equals));
  std::string value(text.substr(equals + 1));
  if (hostdos::IsPlumbingVariable(name)) return;  // the session's own, never a DOS variable
  hostdos::SetDosVariable(name, value);
}

}  // namespace shell
