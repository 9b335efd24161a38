// MOVE: a file or a wildcard set into a directory (or one file onto a new name), overwriting what is
// there; a directory named alone is renamed. One line per file: "c:\old\name => c:\new\name [ok]".
// Hidden and system files are not found. Before it replaces a file MOVE asks "Overwrite ...
// (Yes/No/All)?" at the command line, never in a batch file; /Y and /-Y (also in COPYCMD, which the
// command line overrides) say not to ask or to ask. A question nobody can see is not waited for.
#include <optional>

#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "file_ops.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "questions.h"
#include "session/session_environment.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

// Moves one file (`source`, at the DOS path `from`), replacing an existing target (`target`, at
// `to`); across drives by copy and delete.
uint16_t MoveOne(const dos::Location& source, const dos::Location& target, const std::string& from,
                 const std::string& to) {
  uint16_t error = dos::kOk;
  if (target.exists) {
    // Only an existing target can be the source itself.
    if (SameFile(from, to)) return dos::kOk;
    if (target.isDirectory) return dos::kAccessDenied;
    error = dos::DeleteFile(to);
    if (error) return error;
    error = dos::RenameFile(from, to);
  } else {
    error = dos::RenameFile(source, target);
  }
  if (error != dos::kNotSameDevice) return error;
  error = CopyFileData(from, to);
  if (error) return error;
  return dos::DeleteFile(from);
}

// /Y or /-Y among `words` (the last one wins): whether to ask, or `current` without either.
std::optional<bool> AskSwitch(const std::vector<std::string>& words, std::optional<bool> current) {
  for (const std::string& word : words) {
    if (EqualsNoCase(word, "/Y")) current = false;
    if (EqualsNoCase(word, "/-Y")) current = true;
  }
  return current;
}

void Report(const std::string& from, const std::string& to, uint16_t error) {
  std::string line = Lower(from) + " => " + Lower(to);
  line += error ? " [" + Lower(dos::ErrorText(error)) + "]" : " [ok]";
  OutLine(line);
}

// Moves each of the files `matches` found for `source` into the directory `target` or onto its name,
// asking before it replaces a file when `ask`.
void MoveEach(const std::vector<dos::FindResult>& matches, const dos::Location& source, const dos::Location& target,
              bool intoDirectory, bool ask) {
  // Both folders are resolved once; each file's name is looked up in the target's.
  const dos::Location sourceFolder = dos::FolderOf(source);
  for (const dos::FindResult& match : matches) {
    std::string from = JoinDosPath(source.drive, source.dosDir, match.name);
    std::string to = intoDirectory ? JoinDosPath(target.drive, target.dosDir, match.name) : target.DosPath();
    dos::Location destination = target;
    uint16_t error = intoDirectory ? dos::ResolveIn(target, match.name, destination) : uint16_t{dos::kOk};
    if (!error && ask && destination.exists && !destination.isDirectory && !SameFile(from, to)) {
      OverwriteAnswer answer = OverwriteAnswer::No;
      if (QuestionCanBeAnswered()) answer = AskOverwrite(Lower(to));
      else OutLine("Overwrite " + Lower(to) + " (Yes/No/All)?");  // asked for with /-Y, but nobody can answer
      if (answer == OverwriteAnswer::Cancel) return;
      if (answer == OverwriteAnswer::No) continue;
      if (answer == OverwriteAnswer::All) ask = false;
    }
    if (!error) error = MoveOne(dos::ListedEntry(sourceFolder, match), destination, from, to);
    Report(from, to, error);
  }
}

}  // namespace

void CmdMove(Shell& shell, std::string_view args) {
  std::vector<std::string> names;
  std::vector<std::string> words = SplitWords(args);
  for (const std::string& word : words) {
    if (word.front() == '/') {
      std::string option = Upper(word);
      if (option != "/Y" && option != "/-Y") {
        OutLine(std::string(msg::kInvalidSwitch) + " - " + word);
        return;
      }
      continue;
    }
    names.push_back(word);
  }
  if (names.size() < 2) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  if (names.size() > 2) {
    OutLine("Too many parameters");
    return;
  }

  dos::Location source;
  uint16_t error = dos::Resolve(names[0], source);
  if (error) {
    OutLine(PathErrorMessage(error));
    return;
  }
  dos::Location target;
  error = dos::Resolve(names[1], target);
  if (error) {
    OutLine(PathErrorMessage(error));
    return;
  }
  bool intoDirectory = target.name.empty() || (target.exists && target.isDirectory);

  // A directory named without wildcards is renamed (on its drive) when the new name is free.
  if (!source.name.empty() && source.exists && source.isDirectory && !dos::HasWildcards(source.name)) {
    if (intoDirectory || target.exists || target.drive != source.drive) {
      OutLine(std::string("Unable to create destination"));
      return;
    }
    error = dos::RenameFile(source.DosPath(), target.DosPath());
    Report(source.DosPath(), target.DosPath(), error);
    return;
  }

  std::vector<dos::FindResult> matches;
  if (source.name.empty() || dos::FindAll(source.DosPath(), 0, matches) != dos::kOk) {
    OutLine(msg::kFileNotFound);
    return;
  }
  if (!intoDirectory && matches.size() > 1) {
    OutLine(msg::kMultipleToSingle);
    return;
  }
  std::optional<bool> ask = AskSwitch(words, std::nullopt);
  if (!ask) {
    std::optional<std::string> copycmd = hostdos::DosVariable("COPYCMD");
    ask = AskSwitch(copycmd ? SplitWords(*copycmd) : std::vector<std::string>{}, std::nullopt);
  }
  // By default a question nobody can answer is not asked: the file is replaced, as in a batch file.
  if (!ask) ask = !shell.InBatch() && QuestionCanBeAnswered();

  if (intoDirectory) dos::ResolveDirectory(names[1], target);
  MoveEach(matches, source, target, intoDirectory, *ask);
}

}  // namespace shell
