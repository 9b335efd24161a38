/*
 * Parses a text script into a flat list of commands and plays it against the session, one retrace
 * at a time. ParseInputScript hands each line with content to a LineParser, which appends commands
 * or reports the first fault. The commands type and click are expanded there into simpler ones, so
 * the runner has no case for them. ScriptRunner keeps its place in next_ and the rest of a wait in
 * waitLeft_; each Step runs on until a wait, a key without room or the end of the script stops it.
 */
#include "frontend/input/input_script.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "frontend/input/input_feed.h"
#include "frontend/input/key_queue.h"
#include "frontend/pictures/screenshot.h"
#include "text/ascii.h"

namespace hostdos::frontend {

namespace {

using ascii::Lower;
using ascii::TrimLeft;
using ascii::TrimRight;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of the rest of a line, up to a word that begins a comment.
std::vector<std::string_view> Words(std::string_view rest) {
  // The words are views into the caller's text and live no longer than it does. A '#' inside a
  // word belongs to the word: "a#b # c" gives only "a#b".
  std::vector<std::string_view> words;
  for (;;) {
    rest = TrimLeft(rest);
    if (rest.empty() || rest.front() == '#') return words;
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    words.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
}

bool ParseNumber(std::string_view word, int low, int high, int& value) {
  // The whole word must be used up, so "12x" fails. from_chars accepts a minus sign but no plus
  // sign. The value may be overwritten even when the result is false.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

bool ParseButton(std::string_view word, Button& button) {
  std::string name = Lower(word);
  if (name == "left") button = Button::Left;
  else if (name == "right") button = Button::Right;
  else if (name == "middle") button = Button::Middle;
  else return false;
  return true;
}

// A screenshot name stays a plain file name inside the screenshots folder.
bool ValidShotName(std::string_view name) {
  // Refusing a leading dot rules out "..", and the loop below lets no path separator through.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

// Parses a single line and appends its commands to the script. Each command checks all its
// arguments before the first Add, so a faulty line adds nothing, though commands of earlier lines
// remain in the script.
class LineParser {
 public:
  LineParser(int line, InputScript& script) : line_(line), script_(script) {}

  // Parses one line that is neither empty nor a comment.
  bool Parse(std::string_view text, std::string& error) {
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::string command = Lower(text.substr(0, end));
    std::string_view rest = text.substr(end);
    // These two get the raw rest of the line, because '#' can be part of their argument. Words
    // would cut it off there as a comment.
    if (command == "type") return Type(rest, error);
    if (command == "key") return Key(rest, error);
    std::vector<std::string_view> words = Words(rest);
    if (command == "wait") return Wait(words, error);
    if (command == "mouse") return Mouse(words, error);
    if (command == "press" || command == "release") return Button(command, words, error);
    if (command == "click") return Click(words, error);
    if (command == "wheel") return Wheel(words, error);
    if (command == "shot") return Shot(words, error);
    return Fail(error, "unknown command '" + command + "'");
  }

 private:
  bool Fail(std::string& error, const std::string& message) {
    error = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  // The reference holds only until the next Add, which may move the vector's elements. Click
  // therefore fills in the position before it adds the press.
  ScriptCommand& Add(ScriptCommand::Kind kind) {
    ScriptCommand& command = script_.emplace_back();
    command.kind = kind;
    command.line = line_;
    return command;
  }

  bool Type(std::string_view rest, std::string& error) {
    // The text begins after the one blank that follows the command and runs to the end of the line.
    if (rest.empty()) return Fail(error, "type needs a text");
    // Only one blank is dropped, and blanks at the end of the line count too: "type", two blanks,
    // "ab" and a blank give four keys.
    std::string_view text = rest.substr(1);
    if (text.empty()) return Fail(error, "type needs a text");
    // The whole text is checked before any key is added.
    for (char c : text) {
      unsigned char byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte > 126) return Fail(error, "type takes printable ASCII characters only");
    }
    for (char c : text) Add(ScriptCommand::Kind::Key).key = KeyCode::Character(static_cast<uint8_t>(c));
    return true;
  }

  bool Key(std::string_view rest, std::string& error) {
    // The first word is the key even when it is '#'; a comment may follow it.
    rest = TrimLeft(rest);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    std::string_view name = rest.substr(0, end);
    if (name.empty()) return Fail(error, "key needs a key");
    // Words returns nothing for blanks or a comment, so "key # # note" is the key '#' followed by
    // a comment.
    if (!Words(rest.substr(end)).empty()) return Fail(error, "key takes one key");
    std::optional<KeyCode> code = KeyFromName(name);
    if (!code) return Fail(error, "unknown key '" + std::string(name) + "'");
    Add(ScriptCommand::Kind::Key).key = *code;
    return true;
  }

  bool Wait(const std::vector<std::string_view>& words, std::string& error) {
    int frames = 0;
    if (words.size() != 1 || !ParseNumber(words[0], 0, 1 << 30, frames)) {
      return Fail(error, "wait takes a number of retraces");
    }
    Add(ScriptCommand::Kind::Wait).frames = frames;
    return true;
  }

  bool Position(std::string_view xWord, std::string_view yWord, int& x, int& y) {
    return ParseNumber(xWord, 0, 639, x) && ParseNumber(yWord, 0, 199, y);
  }

  bool Mouse(const std::vector<std::string_view>& words, std::string& error) {
    int x = 0, y = 0;
    if (words.size() != 2 || !Position(words[0], words[1], x, y)) {
      return Fail(error, "mouse takes a position X Y (0..639, 0..199)");
    }
    ScriptCommand& command = Add(ScriptCommand::Kind::Mouse);
    command.x = x;
    command.y = y;
    return true;
  }

  bool Button(const std::string& name, const std::vector<std::string_view>& words, std::string& error) {
    // Qualified because plain Button names the method inside this class.
    hostdos::Button button;
    if (words.size() != 1 || !ParseButton(words[0], button)) {
      return Fail(error, name + " takes a button: left, right or middle");
    }
    Add(name == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release).button = button;
    return true;
  }

  bool Wheel(const std::vector<std::string_view>& words, std::string& error) {
    int notches = 0;
    if (words.size() != 1 || !ParseNumber(words[0], -100, 100, notches) || notches == 0)
      return Fail(error, "wheel takes a number of notches, -100..100 (up negative, down positive)");
    Add(ScriptCommand::Kind::Wheel).y = notches;
    return true;
  }

  bool Click(const std::vector<std::string_view>& words, std::string& error) {
    hostdos::Button button;
    int x = 0, y = 0;
    if (words.size() != 3 || !ParseButton(words[0], button) || !Position(words[1], words[2], x, y)) {
      return Fail(error, "click takes a button and a position: click left X Y");
    }
    ScriptCommand& move = Add(ScriptCommand::Kind::Mouse);
    move.x = x;
    move.y = y;
    Add(ScriptCommand::Kind::Press).button = button;
    // Keeps the button down across a retrace: the Step that presses it stops at this wait, and the
    // next Step releases it.
    Add(ScriptCommand::Kind::Wait).frames = 1;
    Add(ScriptCommand::Kind::Release).button = button;
    return true;
  }

  bool Shot(const std::vector<std::string_view>& words, std::string& error) {
    if (words.size() != 1 || !ValidShotName(words[0])) {
      return Fail(error, "shot takes a file name of letters, digits, '-', '_' and '.'");
    }
    Add(ScriptCommand::Kind::Shot).name = std::string(words[0]);
    return true;
  }

  int line_;
  InputScript& script_;
};

}  // namespace

bool ParseInputScript(std::string_view text, InputScript& script, std::string& error) {
  script.clear();
  int line = 0;
  while (!text.empty()) {
    // Skipped lines are counted too, so that messages give the line's number in the file.
    ++line;
    size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // With CR LF line ends the '\r' would otherwise become part of the last argument, and type
    // would refuse it as unprintable.
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    std::string_view content = TrimLeft(current);
    if (TrimRight(content).empty() || content.front() == '#') continue;
    if (!LineParser(line, script).Parse(content, error)) return false;
  }
  return true;
}

bool LoadInputScript(const std::filesystem::path& file, InputScript& script, std::string& error) {
  // Binary mode hands the bytes over unchanged; the parser deals with both kinds of line end
  // itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the input script " + file.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ParseInputScript(text.str(), script, error)) {
    error = file.string() + ", " + error;
    return false;
  }
  return true;
}

ScriptRunner::ScriptRunner(InputScript script, SessionState& session, std::filesystem::path screenshotDir)
    : script_(std::move(script)), session_(session), screenshotDir_(std::move(screenshotDir)) {}

void ScriptRunner::Step() {
  // A "wait 3" reached in Step 10 sets waitLeft_ to 3. Steps 11 and 12 count it down to 1 and
  // return; Step 13 brings it to 0 and goes on with the next command.
  if (waitLeft_ > 0 && --waitLeft_ > 0) return;
  while (next_ < script_.size()) {
    const ScriptCommand& command = script_[next_];
    switch (command.kind) {
      case ScriptCommand::Kind::Wait:
        // Moved on before the return, or the same wait would start again each time it ran out. A
        // wait of 0 goes straight on to the next command.
        ++next_;
        waitLeft_ = command.frames;
        if (waitLeft_ > 0) return;
        continue;
      // When the key does not fit, next_ stays where it is, so the commands after it are held back
      // too and the order of the script is kept.
      case ScriptCommand::Kind::Key:
        // A full buffer (or queue): the key tries again at the next retrace.
        if (!(queueKeys_ ? QueueWindowKey(session_, command.key) : PushKey(session_, command.key))) return;
        break;
      case ScriptCommand::Kind::Mouse: MoveMouse(session_, command.x, command.y); break;
      case ScriptCommand::Kind::Press: SetMouseButton(session_, command.button, true); break;
      case ScriptCommand::Kind::Release: SetMouseButton(session_, command.button, false); break;
      case ScriptCommand::Kind::Wheel: session_.mouse.wheel.fetch_add(command.y); break;
      case ScriptCommand::Kind::Shot: Shot(command); break;
    }
    ++next_;
  }
}

void ScriptRunner::Shot(const ScriptCommand& command) {
  std::string error;
  // A failure to create the folder is not reported here; only a failed save is. Neither stops the
  // script.
  std::error_code ignored;
  std::filesystem::create_directories(screenshotDir_, ignored);
  std::filesystem::path file = screenshotDir_ / (command.name + ".png");
  if (!SaveScreenshot(session_, file, error)) {
    std::fprintf(stderr, "hostdos: input script line %d: %s\n", command.line, error.c_str());
  }
}

}  // namespace hostdos::frontend
