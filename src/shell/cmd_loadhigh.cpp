// LH (LOADHIGH) [/L:REGIONS] [/S] PROGRAM: runs the program. There is no upper memory to load it
// into; the switches are taken and ignored.
#include "command_line.h"
#include "command_table.h"
#include "shell.h"

namespace shell {

void CmdLoadHigh(Shell& shell, std::string_view args) {
  std::string_view rest = TrimLeft(args);
  while (!rest.empty() && rest.front() == '/') {
    size_t end = rest.find_first_of(" \t");
    rest = end == std::string_view::npos ? std::string_view() : TrimLeft(rest.substr(end));
  }
  shell.RunCommand(rest);
}

}  // namespace shell
