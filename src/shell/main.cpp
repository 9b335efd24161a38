// Z:\COMMAND.COM, the session's command interpreter.
#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"
#include "console/console.h"
#include "session/session.h"
#include "shell.h"

namespace {

// The DOS command tail: HOSTDOS_TAIL as the session's program start gives it, when it agrees with
// the arguments (it keeps the blanks exactly); else the arguments joined by blanks.
std::string CommandTail(int argc, char** argv) {
  std::string joined;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
    for (std::string& word : shell::SplitWords(argv[i], false)) words.push_back(std::move(word));
  }
  if (const char* tail = std::getenv("HOSTDOS_TAIL")) {
    if (shell::SplitWords(tail, false) == words) return tail;
  }
  return joined;
}

// The console line not yet mirrored. A program that starts the interpreter in the middle of a line
// ("Moving savegames. Please wait..." of the after-game run) ends that line itself afterwards.
std::string PendingMirrorLine() {
  const auto& text = hostdos::Session().display.text;
  return std::string(text.mirror, text.mirrorLength);
}

}  // namespace

int main(int argc, char** argv) {
  std::string pendingBefore = PendingMirrorLine();
  std::string tail = CommandTail(argc, argv);
  shell::Shell interpreter;
  int code = interpreter.RunTail(tail);
  // Only a line this run left unfinished is sent: the caller's own goes on after it returns, as it
  // does on the screen.
  if (PendingMirrorLine() != pendingBefore) hostdos::console::FlushMirror();
  return code;
}
