// VOL [D:]: the volume label line of a drive. The session's drives are host folders: no label, no
// serial number.
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "messages.h"
#include "output.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

void CmdVol(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  uint8_t drive = dos::CurrentDrive();
  std::string dir;
  if (!words.empty()) {
    const std::string& word = words[0];
    char letter = Upper(word.substr(0, 1))[0];
    if (word.size() != 2 || word[1] != ':' || letter < 'A' || letter > 'Z') {
      OutLine(msg::kInvalidParameter);
      return;
    }
    drive = static_cast<uint8_t>(letter - 'A');
  }
  if (dos::GetCurrentDirectory(static_cast<uint8_t>(drive + 1), dir) != dos::kOk) {
    OutLine(msg::kInvalidDrive);
    return;
  }
  OutLine("");
  OutLine(std::string(" Volume in drive ") + static_cast<char>('A' + drive) + " has no label");
}

}  // namespace shell
