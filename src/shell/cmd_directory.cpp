// CD (CHDIR), MD (MKDIR) and RD (RMDIR).
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

void CmdCd(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  if (words.empty()) {
    OutLine(CurrentDirectoryPath());
    return;
  }
  const std::string& path = words[0];
  if (path.size() == 2 && path[1] == ':') {  // "cd d:" shows that drive's current directory
    char letter = Upper(path.substr(0, 1))[0];
    std::string dir;
    if (letter < 'A' || letter > 'Z' ||
        dos::GetCurrentDirectory(static_cast<uint8_t>(letter - 'A' + 1), dir) != dos::kOk) {
      OutLine(msg::kInvalidDrive);
      return;
    }
    OutLine(JoinDosPath(static_cast<uint8_t>(letter - 'A'), dir, ""));
    return;
  }
  uint16_t error = dos::ChangeDirectory(path);
  if (error == dos::kInvalidDrive) OutLine(msg::kInvalidDrive);
  else if (error) OutLine(msg::kInvalidDirectory);
}

void CmdMd(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  if (words.empty()) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  if (dos::MakeDirectory(words[0]) != dos::kOk) OutLine(msg::kUnableToCreateDirectory);
}

void CmdRd(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  if (words.empty()) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  if (dos::RemoveDirectory(words[0]) != dos::kOk) OutLine(msg::kCannotRemoveDirectory);
}

}  // namespace shell
