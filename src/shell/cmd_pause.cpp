// PAUSE: "Press any key to continue . . ." and a key from the keyboard.
#include "command_table.h"
#include "key_wait.h"
#include "shell.h"

namespace shell {

void CmdPause(Shell&, std::string_view) { PressAnyKey(); }

}  // namespace shell
