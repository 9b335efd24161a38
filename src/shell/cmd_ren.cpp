// REN (RENAME) with wildcards. The new name may carry a drive and directory, which DOS itself
// rejects: here it must name the directory of the old name, and the files are renamed in place.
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

void CmdRen(Shell&, std::string_view args) {
  std::vector<std::string> words = SplitWords(args);
  if (words.size() < 2) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  dos::Location source;
  uint16_t error = dos::Resolve(words[0], source);
  if (error == dos::kInvalidDrive) {
    OutLine(msg::kInvalidDrive);
    return;
  }
  if (error || source.name.empty()) {
    OutLine(msg::kDuplicateOrNotFound);
    return;
  }
  std::string_view newSpec = words[1];
  std::string_view newDirectory = DirectoryPart(newSpec);
  std::string_view newTemplate = NamePart(newSpec);
  if (!newDirectory.empty()) {
    dos::Location target;
    if (dos::ResolveDirectory(newDirectory, target) != dos::kOk || target.drive != source.drive ||
        !EqualsNoCase(target.dosDir, source.dosDir)) {
      OutLine(msg::kInvalidParameter);
      return;
    }
  }
  // A template ending in a dot has a blank extension: "ren a.txt *." and "ren b.txt bb." drop it.
  std::string_view checked = newTemplate;
  if (checked.size() > 1 && checked.back() == '.') checked.remove_suffix(1);
  if (!dos::IsShortName(checked, true)) {
    OutLine(msg::kDuplicateOrNotFound);
    return;
  }
  std::vector<dos::FindResult> matches;
  if (dos::FindAll(source.DosPath(), 0, matches) != dos::kOk) {
    OutLine(msg::kDuplicateOrNotFound);
    return;
  }
  // The folder is resolved once; each new name is looked up in it.
  const dos::Location folder = dos::FolderOf(source);
  for (const dos::FindResult& match : matches) {
    std::string newName = dos::UpperName(dos::ApplyRenameTemplate(newTemplate, match.name));
    if (newName == match.name) continue;
    dos::Location target;
    if (!dos::IsShortName(newName) || dos::ResolveIn(folder, newName, target) != dos::kOk ||
        dos::RenameFile(dos::ListedEntry(folder, match), target) != dos::kOk) {
      // Earlier matches stay renamed, as on DOS.
      OutLine(msg::kDuplicateOrNotFound);
      return;
    }
  }
}

}  // namespace shell
