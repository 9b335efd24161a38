// DEL (ERASE). Hidden and system files are not found, read-only ones are not deleted ("Access
// denied" when nothing else could be); only *.* (all eleven characters wildcards) asks first.
#include <unistd.h>

#include "command_line.h"
#include "command_table.h"
#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

// The answer to "Are you sure (Y/N)?" comes from standard input, as on DOS ("echo y | del *.*").
// Nobody can answer a question that is not shown, so with standard output redirected (as in
// "del *.* | sort > nul") the answer is no without reading; the end of input is no as well.
bool ConfirmDeleteAll() {
  OutLine(msg::kAllFilesDeleted);
  Out(msg::kAreYouSure);
  if (!hostdos::console::StdoutIsConsole()) {
    OutLine("");
    return false;
  }
  std::string answer;
  char c = 0;
  while (read(0, &c, 1) == 1 && c != '\n') answer += c;
  OutLine("");
  std::string_view word = Trim(answer);
  return !word.empty() && (word.front() == 'Y' || word.front() == 'y');
}

}  // namespace

void CmdDel(Shell&, std::string_view args) {
  std::vector<std::string> names;
  bool prompt = false;
  for (const std::string& word : SplitWords(args)) {
    if (word.front() == '/') {
      if (EqualsNoCase(word, "/P")) {
        prompt = true;
        continue;
      }
      OutLine(std::string(msg::kInvalidSwitch) + " - " + word);
      return;
    }
    names.push_back(word);
  }
  if (names.empty()) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  dos::Location where;
  bool wholeDirectory = false;
  uint16_t error = ResolveSource(names[0], where, wholeDirectory);
  if (error) {
    OutLine(PathErrorMessage(error));
    return;
  }
  if (dos::ElevenCharForm(where.name) == std::string(11, '?') && !prompt && !ConfirmDeleteAll()) return;
  std::vector<dos::FindResult> matches;
  if (dos::FindAll(where.DosPath(), 0, matches) != dos::kOk) {
    OutLine(msg::kFileNotFound);
    return;
  }
  bool deleted = false;
  bool denied = false;
  for (const dos::FindResult& match : matches) {
    std::string path = JoinDosPath(where.drive, where.dosDir, match.name);
    if (prompt) {
      Out(path + ",    Delete (Y/N)?");
      std::string answer;
      char c = 0;
      while (read(0, &c, 1) == 1 && c != '\n') answer += c;
      OutLine("");
      std::string_view word = Trim(answer);
      if (word.empty() || (word.front() != 'Y' && word.front() != 'y')) continue;
    }
    if (dos::DeleteFile(path) == dos::kOk)
      deleted = true;
    else
      denied = true;
  }
  if (denied && !deleted) OutLine(msg::kAccessDenied);
}

}  // namespace shell
