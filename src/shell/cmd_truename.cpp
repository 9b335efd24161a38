// TRUENAME [PATH]: the full DOS name of a path, drive and directories resolved, in upper case.
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

void CmdTruename(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  if (words.empty()) {
    OutLine(CurrentDirectoryPath());
    return;
  }
  dos::Location where;
  uint16_t error = dos::Resolve(words[0], where);
  if (error) {
    OutLine(PathErrorMessage(error));
    return;
  }
  OutLine(JoinDosPath(where.drive, where.dosDir, dos::UpperName(where.name)));
}

}  // namespace shell
