// CHCP [NNN]: the active code page. The console shows code page 437 and knows no other.
#include "command_line.h"
#include "command_table.h"
#include "output.h"
#include "shell.h"

namespace shell {

void CmdChcp(Shell&, std::string_view args) {
  std::string_view page = Trim(args);
  if (page.empty()) {
    OutLine("Active code page: 437");
  } else if (page != "437") {
    OutLine("Invalid code page");
  }
}

}  // namespace shell
