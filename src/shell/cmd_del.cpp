// DEL (ERASE). Hidden and system files are not found, read-only ones are not deleted ("Access
// denied" when nothing else could be); only *.* (all eleven characters wildcards) asks first,
// with a line for the answer; /P asks for each file, answered with one key.
#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "questions.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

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
  if (dos::ElevenCharForm(where.name) == std::string(11, '?') && !prompt) {
    OutLine(msg::kAllFilesDeleted);
    if (!AskYesNo(msg::kAreYouSure)) return;
  }
  std::vector<dos::FindResult> matches;
  if (dos::FindAll(where.DosPath(), 0, matches) != dos::kOk) {
    OutLine(msg::kFileNotFound);
    return;
  }
  bool deleted = false;
  bool denied = false;
  // The folder is resolved once; each file is deleted as the listing found it.
  const dos::Location folder = dos::FolderOf(where);
  for (const dos::FindResult& match : matches) {
    if (prompt) {
      YesNoKey answer = AskYesNoKey(JoinDosPath(where.drive, where.dosDir, match.name) + ",    Delete (Y/N)?");
      if (answer == YesNoKey::Cancel) break;
      if (answer == YesNoKey::No) continue;
    }
    if (dos::DeleteFile(folder, match) == dos::kOk) deleted = true;
    else denied = true;
  }
  if (denied && !deleted) OutLine(msg::kAccessDenied);
}

}  // namespace shell
