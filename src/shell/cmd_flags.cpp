// BREAK and VERIFY: flags that are shown ("BREAK is off") and set with ON or OFF. Nothing here
// depends on them: a host program is stopped by the host, and a host write is what it is.
#include "command_line.h"
#include "command_table.h"
#include "output.h"
#include "shell.h"

namespace shell {

namespace {

bool breakOn = false;
bool verifyOn = false;

void FlagCommand(const char* name, bool& flag, std::string_view args) {
  std::string_view word = Trim(args);
  if (word.empty()) {
    OutLine(std::string(name) + (flag ? " is on" : " is off"));
  } else if (EqualsNoCase(word, "ON")) {
    flag = true;
  } else if (EqualsNoCase(word, "OFF")) {
    flag = false;
  } else {
    OutLine("Must specify ON or OFF");
  }
}

}  // namespace

void CmdBreak(Shell&, std::string_view args) { FlagCommand("BREAK", breakOn, args); }

void CmdVerify(Shell&, std::string_view args) { FlagCommand("VERIFY", verifyOn, args); }

}  // namespace shell
