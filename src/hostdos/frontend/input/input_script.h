// The input script of --input FILE: keys, mouse actions and screenshots at given retraces.
//
// One command a line, applied in order at the start of a retrace; `#` at the start of a word begins
// a comment (except in the argument of `key` and `type`, which take the rest of the line):
//   wait N          N retraces pass before the next command
//   key K           one key: a printable character or a key name (see KeyFromName)
//   type TEXT       the characters of TEXT, one key each
//   mouse X Y       the pointer to driver position X, Y
//   press B         B is left, right or middle
//   release B
//   click B X Y     mouse X Y, press B, one retrace, release B
//   shot NAME       the screen as NAME.png in the screenshots folder
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/input/key_codes.h"
#include "session/session_state.h"

namespace hostdos::frontend {

struct ScriptCommand {
  enum class Kind { Wait, Key, Mouse, Press, Release, Wheel, Shot };
  Kind kind = Kind::Wait;
  int line = 0;                  // line of the script, for messages
  int frames = 0;                // Wait
  KeyCode key;                   // Key
  int x = 0, y = 0;              // Mouse; Wheel: y notches, towards the user positive
  Button button = Button::Left;  // Press, Release
  std::string name;              // Shot: file name without ".png"
};

using InputScript = std::vector<ScriptCommand>;

// Parses the script text. On a fault returns false with `error` naming the line ("line 3: ...").
bool ParseInputScript(std::string_view text, InputScript& script, std::string& error);
bool LoadInputScript(const std::filesystem::path& file, InputScript& script, std::string& error);

// Applies a script to the session, one retrace at a time.
class ScriptRunner {
 public:
  ScriptRunner(InputScript script, SessionState& session, std::filesystem::path screenshotDir);

  // A retrace starts: applies every command that is due. A key that does not fit into the keyboard
  // buffer waits for the next retrace, so a long `type` is never cut short.
  void Step();
  // Every command applied and the last wait passed.
  bool Done() const { return next_ >= script_.size() && waitLeft_ == 0; }
  // With a window: keys go to the window's queue, for the program to take at its next retrace.
  void QueueKeys() { queueKeys_ = true; }

 private:
  void Shot(const ScriptCommand& command);

  InputScript script_;
  SessionState& session_;
  std::filesystem::path screenshotDir_;
  size_t next_ = 0;
  int waitLeft_ = 0;
  bool queueKeys_ = false;
};

}  // namespace hostdos::frontend
