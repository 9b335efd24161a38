#include "command_table.h"

#include "command_line.h"

namespace shell {

namespace {

// SORT is an external filter on DOS; here it is built in, so "| sort" needs no program on the path.
constexpr InternalCommand kCommands[] = {
    {"ATTRIB", CmdAttrib}, {"CALL", CmdCall},   {"CD", CmdCd},       {"CHDIR", CmdCd},
    {"CLS", CmdCls},       {"COPY", CmdCopy},   {"DEL", CmdDel},     {"ECHO", CmdEcho},
    {"ERASE", CmdDel},     {"EXIT", CmdExit},   {"GOTO", CmdGoto},   {"IF", CmdIf},
    {"MD", CmdMd},         {"MKDIR", CmdMd},    {"MOVE", CmdMove},   {"RD", CmdRd},
    {"REM", CmdRem},       {"REN", CmdRen},     {"RENAME", CmdRen},  {"RMDIR", CmdRd},
    {"SET", CmdSet},       {"SHIFT", CmdShift}, {"SORT", CmdSort},   {"TYPE", CmdType},
};

}  // namespace

const InternalCommand* FindInternalCommand(std::string_view name) {
  for (const InternalCommand& command : kCommands)
    if (EqualsNoCase(name, command.name)) return &command;
  return nullptr;
}

bool IsInternalCommand(std::string_view name) { return FindInternalCommand(name) != nullptr; }

}  // namespace shell
