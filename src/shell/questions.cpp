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
  size_t end = line.find('\x1a');  // a Ctrl-Z ends a redirected input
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

OverwriteAnswer AskOverwrite(const std::string& path) {
  Out("Overwrite " + path + " (Yes/No/All)?");
  for (;;) {
    KeyPress key;
    if (!ReadInputKey(key) || (key.character == 0x1a && !InputIsConsole())) {
      OutLine("");
      return OverwriteAnswer::No;
    }
    if (key.character == 3) {
      OutLine("^C");
      return OverwriteAnswer::Cancel;
    }
    char answer = static_cast<char>(key.character & ~0x20);
    if (key.character == 0 || (answer != 'Y' && answer != 'N' && answer != 'A')) continue;
    OutLine(std::string(1, static_cast<char>(key.character)));
    return answer == 'Y' ? OverwriteAnswer::Yes : answer == 'N' ? OverwriteAnswer::No : OverwriteAnswer::All;
  }
}

}  // namespace shell
