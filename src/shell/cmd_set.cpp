// SET: the environment (the process environment, which the programs started from here inherit).
#include <cstdlib>

#include "command_line.h"
#include "command_table.h"
#include "output.h"
#include "shell.h"

extern char** environ;

namespace shell {

void CmdSet(Shell&, std::string_view args) {
  std::string_view text = TrimLeft(args);
  if (text.empty()) {
    for (char** entry = environ; entry && *entry; ++entry) OutLine(*entry);
    return;
  }
  size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    OutLine("Syntax error");
    return;
  }
  std::string name = Upper(TrimRight(text.substr(0, equals)));
  std::string value(text.substr(equals + 1));
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace shell
