// IF [NOT] ERRORLEVEL N | EXIST FILE | TEXT1==TEXT2, then a command.
#include <cstdint>

#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "dos/dos_paths.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "redirect.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

// Ordinary, hidden and system files exist, directories do not; NUL exists in every directory that
// does ("if exist c:\dir\nul").
bool Exists(std::string_view path) {
  if (DeviceOf(path) != Device::None) {
    std::string_view directory = DirectoryPart(path);
    if (directory.empty()) return true;
    dos::Location where;
    return dos::ResolveDirectory(directory, where) == dos::kOk;
  }
  std::vector<dos::FindResult> matches;
  return dos::FindAll(path, dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive, matches) == dos::kOk;
}

}  // namespace

void CmdIf(Shell& shell, std::string_view args) {
  std::string_view rest = args;
  bool negate = false;
  std::string_view save = rest;
  std::string_view word = TakeWord(rest);
  if (EqualsNoCase(word, "NOT")) {
    negate = true;
    save = rest;
    word = TakeWord(rest);
  }
  bool condition = false;
  if (EqualsNoCase(word, "ERRORLEVEL")) {
    std::string_view number = TakeWord(rest);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
      OutLine(msg::kSyntaxError);
      return;
    }
    // DOS reads the number into one byte: "if errorlevel 261" tests 5, "256" tests 0.
    uint8_t level = 0;
    for (char digit : number) level = static_cast<uint8_t>(level * 10 + (digit - '0'));
    condition = shell.errorlevel >= level;
  } else if (EqualsNoCase(word, "EXIST")) {
    std::string_view path = TakeWord(rest);
    if (path.empty()) {
      OutLine(msg::kSyntaxError);
      return;
    }
    condition = Exists(path);
  } else {
    // TEXT1==TEXT2, compared with regard to case.
    rest = TrimLeft(save);
    size_t equals = rest.find("==");
    if (equals == std::string_view::npos) {
      OutLine(msg::kSyntaxError);
      return;
    }
    std::string_view left = TrimRight(rest.substr(0, equals));
    rest = rest.substr(equals + 2);
    while (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
    std::string_view right = TakeWord(rest);
    condition = left == right;
  }
  if (Trim(rest).empty()) {
    OutLine(msg::kSyntaxError);
    return;
  }
  if (condition != negate) shell.RunCommand(rest);
}

}  // namespace shell
