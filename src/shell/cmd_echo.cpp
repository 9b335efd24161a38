// ECHO, REM and CLS.
#include "command_line.h"
#include "command_table.h"
#include "console/console.h"
#include "messages.h"
#include "output.h"
#include "session/session.h"
#include "shell.h"

namespace shell {

void CmdEcho(Shell& shell, std::string_view args) {
  if (Trim(args).empty()) {
    OutLine(shell.echo ? msg::kEchoOn : msg::kEchoOff);
    return;
  }
  // One delimiter after ECHO is not part of the text: "echo." prints an empty line.
  char delimiter = args.front();
  std::string_view text = args.substr(1);
  if (delimiter == ' ' || delimiter == '\t' || delimiter == ',' || delimiter == ';' || delimiter == '=') {
    std::string_view word = Trim(text);
    if (EqualsNoCase(word, "ON")) {
      shell.echo = true;
      return;
    }
    if (EqualsNoCase(word, "OFF")) {
      shell.echo = false;
      return;
    }
  } else if (delimiter != '.' && delimiter != '/' && delimiter != '[' && delimiter != ']' && delimiter != '+') {
    text = args;
  }
  OutLine(text);
}

void CmdRem(Shell&, std::string_view) {}

void CmdCls(Shell&, std::string_view) {
  // With the ANSI driver the screen takes the driver's colour, else the colour of the cell at the
  // cursor, as COMMAND.COM clears through the BIOS.
  if (hostdos::console::StdoutIsConsole())
    hostdos::console::ClearScreen(hostdos::Session().flags.ansi ? hostdos::console::Attribute()
                                                                : hostdos::console::AttributeAtCursor());
  else Out("\x1b[2J");
}

}  // namespace shell
