// PROMPT TEXT sets the prompt (its $ codes are read when it is shown); PROMPT alone goes back to the
// default, $p$g. The variable is set the way SET sets it.
#include "command_line.h"
#include "command_table.h"
#include "shell.h"

namespace shell {

void CmdPrompt(Shell& shell, std::string_view args) {
  std::string_view text = TrimLeft(args);
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  CmdSet(shell, "PROMPT=" + std::string(text));
}

}  // namespace shell
