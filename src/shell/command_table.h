// The internal commands: one table of names and the procedures that run them.
#pragma once

#include <string_view>

namespace shell {

class Shell;

// An internal command gets the shell and the text after its name, leading delimiter included.
using CommandProc = void (*)(Shell& shell, std::string_view args);

struct InternalCommand {
  const char* name;
  CommandProc run;
};

// The internal command of that name (any case), or nullptr.
const InternalCommand* FindInternalCommand(std::string_view name);
bool IsInternalCommand(std::string_view name);

// ---- the commands (cmd_*.cpp)
void CmdEcho(Shell& shell, std::string_view args);
void CmdRem(Shell& shell, std::string_view args);
void CmdCls(Shell& shell, std::string_view args);
void CmdCd(Shell& shell, std::string_view args);
void CmdMd(Shell& shell, std::string_view args);
void CmdRd(Shell& shell, std::string_view args);
void CmdRen(Shell& shell, std::string_view args);
void CmdCopy(Shell& shell, std::string_view args);
void CmdMove(Shell& shell, std::string_view args);
void CmdDel(Shell& shell, std::string_view args);
void CmdAttrib(Shell& shell, std::string_view args);
void CmdSort(Shell& shell, std::string_view args);
void CmdMore(Shell& shell, std::string_view args);
void CmdChoice(Shell& shell, std::string_view args);
void CmdType(Shell& shell, std::string_view args);
void CmdIf(Shell& shell, std::string_view args);
void CmdGoto(Shell& shell, std::string_view args);
void CmdCall(Shell& shell, std::string_view args);
void CmdShift(Shell& shell, std::string_view args);
void CmdExit(Shell& shell, std::string_view args);
void CmdSet(Shell& shell, std::string_view args);
void CmdFor(Shell& shell, std::string_view args);
void CmdPause(Shell& shell, std::string_view args);
void CmdDir(Shell& shell, std::string_view args);
void CmdPath(Shell& shell, std::string_view args);
void CmdPrompt(Shell& shell, std::string_view args);
void CmdVer(Shell& shell, std::string_view args);
void CmdVol(Shell& shell, std::string_view args);
void CmdBreak(Shell& shell, std::string_view args);
void CmdVerify(Shell& shell, std::string_view args);
void CmdLoadHigh(Shell& shell, std::string_view args);
void CmdChcp(Shell& shell, std::string_view args);
void CmdTruename(Shell& shell, std::string_view args);
void CmdDate(Shell& shell, std::string_view args);
void CmdTime(Shell& shell, std::string_view args);

}  // namespace shell
