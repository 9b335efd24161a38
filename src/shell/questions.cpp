#include "questions.h"

#include "command_line.h"
#include "console/console.h"
#include "console_input.h"
#include "output.h"

namespace shell {

bool QuestionCanBeAnswered() { return hostdos::console::StdoutIsConsole() || !InputIsConsole(); }

bool ReadAnswerLine(std::string& line) {
  bool keyboard = InputIsConsole();
  LineRead read = ReadInputLine(line);
  if (keyboard) return read == LineRead::Entered;  // the editor has shown the line and its end
  size_t end = line.find('\x1a');                  // a Ctrl-Z ends a redirected input
  if (end != std::string::npos) line.resize(end);
  OutLine(read == LineRead::Entered ? line : "");
  return read == LineRead::Entered && end == std::string::npos;
}

bool AskYesNo(const std::string& question) {
  for (;;) {
    Out(question);
    if (!QuestionCanBeAnswered()) {
      OutLine("");
      return false;
    }
    std::string answer;
    if (!ReadAnswerLine(answer)) return false;
    std::string_view word = Trim(answer);
    char first = word.empty() ? 0 : static_cast<char>(word.front() & ~0x20);
    if (first == 'Y' || first == 'N') return first == 'Y';
  }
}

namespace {

// Shows `question` and reads one key until it is one of `letters` (capitals; any case is taken),
// echoed with the line's end. 0 at the end of the input, 3 for Ctrl+C.
char AskKey(const std::string& question, std::string_view letters) {
  Out(question);
  for (;;) {
    KeyPress key;
    if (!ReadInputKey(key) || (key.character == 0x1a && !InputIsConsole())) {
      OutLine("");
      return 0;
    }
    if (key.character == 3) {
      OutLine("^C");
      return 3;
    }
    char answer = static_cast<char>(key.character & ~0x20);
    if (key.character == 0 || letters.find(answer) == std::string_view::npos) continue;
    OutLine(std::string(1, static_cast<char>(key.character)));
    return answer;
  }
}

}  // namespace

OverwriteAnswer AskOverwrite(const std::string& path) {
  switch (AskKey("Overwrite " + path + " (Yes/No/All)?", "YNA")) {
    case 'Y': return OverwriteAnswer::Yes;
    case 'A': return OverwriteAnswer::All;
    case 3: return OverwriteAnswer::Cancel;
    default: return OverwriteAnswer::No;
  }
}

YesNoKey AskYesNoKey(const std::string& question) {
  if (!QuestionCanBeAnswered()) {
    OutLine(question);
    return YesNoKey::No;
  }
  switch (AskKey(question, "YN")) {
    case 'Y': return YesNoKey::Yes;
    case 3: return YesNoKey::Cancel;
    default: return YesNoKey::No;
  }
}

}  // namespace shell
