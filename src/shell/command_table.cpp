#include "command_table.h"

#include "command_line.h"

namespace shell {

namespace {

// SORT and MORE are external filters on DOS, CHOICE an external program; here they are built in, so
// "| sort" and a batch file's question need no program on the path.
constexpr InternalCommand kCommands[] = {
    {"ATTRIB", CmdAttrib}, {"BREAK", CmdBreak},       {"CALL", CmdCall}, {"CD", CmdCd},       {"CHCP", CmdChcp},
    {"CHOICE", CmdChoice}, {"CHDIR", CmdCd},          {"CLS", CmdCls},   {"COPY", CmdCopy},   {"DATE", CmdDate},
    {"DEL", CmdDel},       {"DIR", CmdDir},           {"ECHO", CmdEcho}, {"ERASE", CmdDel},   {"EXIT", CmdExit},
    {"FOR", CmdFor},       {"GOTO", CmdGoto},         {"IF", CmdIf},     {"LH", CmdLoadHigh}, {"LOADHIGH", CmdLoadHigh},
    {"MD", CmdMd},         {"MKDIR", CmdMd},          {"MORE", CmdMore}, {"MOVE", CmdMove},   {"PATH", CmdPath},
    {"PAUSE", CmdPause},   {"PROMPT", CmdPrompt},     {"RD", CmdRd},     {"REM", CmdRem},     {"REN", CmdRen},
    {"RENAME", CmdRen},    {"RMDIR", CmdRd},          {"SET", CmdSet},   {"SHIFT", CmdShift}, {"SORT", CmdSort},
    {"TIME", CmdTime},     {"TRUENAME", CmdTruename}, {"TYPE", CmdType}, {"VER", CmdVer},     {"VERIFY", CmdVerify},
    {"VOL", CmdVol},
};

}  // namespace

const InternalCommand* FindInternalCommand(std::string_view name) {
  for (const InternalCommand& command : kCommands)
    if (EqualsNoCase(name, command.name)) return &command;
  return nullptr;
}

bool IsInternalCommand(std::string_view name) { return FindInternalCommand(name) != nullptr; }

}  // namespace shell
