// The batch commands GOTO, CALL, SHIFT and EXIT.
#include "command_table.h"
#include "shell.h"

namespace shell {

void CmdGoto(Shell& shell, std::string_view args) { shell.Goto(args); }

void CmdCall(Shell& shell, std::string_view args) { shell.RunCall(args); }

void CmdShift(Shell& shell, std::string_view) {
  if (BatchFile* batch = shell.CurrentBatch()) batch->Shift();
}

void CmdExit(Shell& shell, std::string_view) { shell.exitRequested = true; }

}  // namespace shell
