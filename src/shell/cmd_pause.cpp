// PAUSE: "Press any key to continue . . ." and a key from standard input; Ctrl+C asks whether to end
// the batch file.
#include "command_table.h"
#include "console_input.h"
#include "messages.h"
#include "output.h"
#include "shell.h"

namespace shell {

void CmdPause(Shell& shell, std::string_view) {
  Out(msg::kPressAnyKey);
  KeyPress key;
  bool got = ReadInputKey(key);
  Out("\r\n");
  if (got && key.character == 3) shell.AskTerminateBatch();
}

}  // namespace shell
