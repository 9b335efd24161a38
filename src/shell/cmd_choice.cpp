// CHOICE [/C[:]KEYS] [/N] [/S] [/T[:]C,NN] [TEXT]: shows the text and " [Y,N]?", waits for one of the
// keys from standard input (the keyboard, or the file or pipe it was redirected from; other keys are
// refused with a beep) and sets the errorlevel to its place in the list. /N leaves out the key list,
// /S tells case apart, /T takes C after NN seconds. Switches may come before or after the text, which
// may be quoted to hold a slash; the quotes are not shown. An external program in MS-DOS 6, built in
// here so batch files can ask without one on the path.
#include <cstdlib>

#include "command_line.h"
#include "command_table.h"
#include "console_input.h"
#include "output.h"
#include "shell.h"

namespace shell {

namespace {

char Fold(char c, bool caseSensitive) { return caseSensitive ? c : Upper(c); }

}  // namespace

void CmdChoice(Shell& shell, std::string_view args) {
  std::string keys = "YN";
  bool hideKeys = false, caseSensitive = false;
  char timeoutKey = 0;
  int timeout = -1;
  std::string text;
  std::string_view rest = args;
  while (!(rest = TrimLeft(rest)).empty()) {
    if (rest.front() == '"') {
      size_t close = rest.find('"', 1);
      if (!text.empty()) text += ' ';
      text += rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
      rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
      continue;
    }
    std::string_view word = TakeWord(rest);
    if (word.front() != '/') {
      if (!text.empty()) text += ' ';
      text += word;
      continue;
    }
    char option = Upper(word.size() > 1 ? word[1] : '\0');
    std::string_view value = word.substr(std::min<size_t>(2, word.size()));
    if (!value.empty() && value.front() == ':') value.remove_prefix(1);
    if (option == 'C' && !value.empty()) {
      keys = std::string(value);
    } else if (option == 'N' && value.empty()) {
      hideKeys = true;
    } else if (option == 'S' && value.empty()) {
      caseSensitive = true;
    } else if (option == 'T' && value.size() >= 3 && value.size() <= 4 && value[1] == ',' &&
               value.substr(2).find_first_not_of("0123456789") == std::string_view::npos) {
      timeoutKey = value[0];
      timeout = std::atoi(std::string(value.substr(2)).c_str());
    } else {
      OutLine("CHOICE: invalid switch - " + std::string(word));
      shell.errorlevel = 255;
      return;
    }
  }
  if (!caseSensitive) keys = Upper(keys);
  if (timeout >= 0 && keys.find(Fold(timeoutKey, caseSensitive)) == std::string::npos) {
    OutLine("CHOICE: timeout default not in specified (or default) choices");
    shell.errorlevel = 255;
    return;
  }
  std::string prompt = text;
  if (!hideKeys) {
    if (!prompt.empty()) prompt += ' ';
    prompt += '[';
    for (size_t i = 0; i < keys.size(); ++i) prompt += (i ? "," : "") + std::string(1, keys[i]);
    prompt += "]?";
  }
  Out(prompt);
  bool keyboard = InputIsConsole();
  for (;;) {
    KeyPress press;
    bool got = keyboard ? NextKeyPress(press, timeout) : ReadInputKey(press);
    if (got && press.character == 0x1a && !keyboard) got = false;  // a Ctrl-Z ends a redirected input
    if ((!got && timeout < 0) || (got && press.character == 3)) {
      // The input ended, or Ctrl+C: no choice made, and Ctrl+C may end the batch file.
      OutLine(got ? "^C" : "");
      shell.errorlevel = 0;
      if (got) shell.AskTerminateBatch();
      return;
    }
    int key = got ? press.character : -1;
    char c = key < 0 ? Fold(timeoutKey, caseSensitive) : Fold(static_cast<char>(key), caseSensitive);
    size_t place = key == 0 ? std::string::npos : keys.find(c);
    if (place == std::string::npos) {
      Out("\a");
      continue;
    }
    OutLine(std::string(1, keys[place]));
    shell.errorlevel = static_cast<uint8_t>(place + 1);
    return;
  }
}

}  // namespace shell
