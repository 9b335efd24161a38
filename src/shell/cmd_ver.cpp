// VER: the version line of the interpreter, for the DOS version it stands in for.
#include "command_table.h"
#include "messages.h"
#include "output.h"
#include "shell.h"

namespace shell {

void CmdVer(Shell&, std::string_view) {
  OutLine("");
  OutLine(msg::kVersion);
}

}  // namespace shell
