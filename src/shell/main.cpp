// Z:\COMMAND.COM, the session's command interpreter.
#include <string>

#include "console/console.h"
#include "dos/dos_exec.h"
#include "session/session.h"
#include "shell.h"

namespace {

// The console line not yet mirrored. A program that starts the interpreter in the middle of a line
// ("Moving savegames. Please wait..." of the after-game run) ends that line itself afterwards.
std::string PendingMirrorLine() {
  const auto& text = hostdos::Session().display.text;
  return std::string(text.mirror, text.mirrorLength);
}

}  // namespace

int main(int argc, char** argv) {
  std::string pendingBefore = PendingMirrorLine();
  std::string tail = hostdos::dos::CommandTail(argc, argv);
  shell::Shell interpreter;
  int code = interpreter.RunTail(tail);
  // Only a line this run left unfinished is sent: the caller's own goes on after it returns, as it
  // does on the screen.
  if (PendingMirrorLine() != pendingBefore) hostdos::console::FlushMirror();
  return code;
}
