// FOR %%V IN (SET) DO COMMAND (%V at the prompt): the command runs once for every word of the set, the
// variable replaced by that word. A word with * or ? stands for the matching file names (ordinary
// and read-only files, not hidden or system ones, no directories), each after the drive and
// directory as the word gave them. FOR does not nest.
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

namespace {

// The batch depth at which a FOR runs its commands, -1 when none does. A FOR in a batch file CALLed
// from the loop is the called file's own and may run.
long runningDepth = -1;

// The command with every "%V" replaced by `value`.
std::string Substitute(std::string_view command, char variable, std::string_view value) {
  std::string out;
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == variable) {
      out += value;
      ++i;
    } else {
      out += command[i];
    }
  }
  return out;
}

// The values a word of the set stands for.
std::vector<std::string> Values(const std::string& word) {
  if (!dos::HasWildcards(NamePart(word))) return {word};
  std::vector<dos::FindResult> matches;
  std::vector<std::string> values;
  if (dos::FindAll(word, dos::kReadOnly | dos::kArchive, matches) != dos::kOk) return values;
  std::string prefix(DirectoryPart(word));
  for (const dos::FindResult& match : matches) values.push_back(prefix + match.name);
  return values;
}

}  // namespace

void CmdFor(Shell& shell, std::string_view args) {
  if (runningDepth == static_cast<long>(shell.BatchDepth())) {
    OutLine("FOR cannot be nested");
    return;
  }
  std::string_view rest = args;
  std::string_view variable = TakeWord(rest);
  std::string_view in = TakeWord(rest);
  rest = TrimLeft(rest);
  size_t close = rest.find(')');
  if (variable.size() != 2 || variable[0] != '%' || !EqualsNoCase(in, "IN") || rest.empty() || rest.front() != '(' ||
      close == std::string_view::npos) {
    OutLine(msg::kSyntaxError);
    return;
  }
  std::string_view set = rest.substr(1, close - 1);
  rest = rest.substr(close + 1);
  std::string_view doWord = TakeWord(rest);
  std::string_view command = TrimLeft(rest);
  if (!EqualsNoCase(doWord, "DO") || command.empty()) {
    OutLine(msg::kSyntaxError);
    return;
  }
  long outer = runningDepth;
  runningDepth = static_cast<long>(shell.BatchDepth());
  for (const std::string& word : SplitWords(set, false)) {
    for (const std::string& value : Values(word)) {
      size_t depth = shell.BatchDepth();
      uint64_t started = shell.batchesStarted;
      shell.RunCommand(Substitute(command, variable[1], value));
      // A batch file CALLed from the loop runs before the next value; one named without CALL
      // replaces the running batch file, and the loop ends with it.
      bool replaced = shell.batchesStarted != started && shell.BatchDepth() <= depth;
      if (shell.BatchDepth() > depth) shell.RunBatches(depth);
      if (replaced || shell.exitRequested) {
        runningDepth = outer;
        return;
      }
    }
  }
  runningDepth = outer;
}

}  // namespace shell
