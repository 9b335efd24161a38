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

}  // namespace shell
