// CHOICE [/C[:]KEYS] [/N] [/S] [/T[:]C,NN] [TEXT]: shows the text and "[Y,N]?", waits for one of the
// keys from the keyboard (others are refused with a beep) and sets the errorlevel to its place in
// the list. /N leaves out the key list, /S tells case apart, /T takes C after NN seconds. An external
// program in MS-DOS 6, built in here so batch files can ask without one on the path.
#include <cctype>
#include <cstdlib>

#include "command_line.h"
#include "command_table.h"
#include "key_wait.h"
#include "output.h"
#include "shell.h"

namespace shell {

namespace {

char Fold(char c, bool caseSensitive) {
  return caseSensitive ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

void CmdChoice(Shell& shell, std::string_view args) {
  std::string keys = "YN";
  bool hideKeys = false, caseSensitive = false;
  char timeoutKey = 0;
  int timeout = -1;
  std::string_view rest = TrimLeft(args);
  while (!rest.empty() && rest.front() == '/') {
    std::string_view word = TakeWord(rest);
    rest = TrimLeft(rest);
    char option = static_cast<char>(std::toupper(static_cast<unsigned char>(word.size() > 1 ? word[1] : 0)));
    std::string_view value = word.substr(std::min<size_t>(2, word.size()));
    if (!value.empty() && value.front() == ':') value.remove_prefix(1);
    if (option == 'C' && !value.empty()) {
      keys = std::string(value);
    } else if (option == 'N' && value.empty()) {
      hideKeys = true;
    } else if (option == 'S' && value.empty()) {
      caseSensitive = true;
    } else if (option == 'T' && value.size() >= 3 && value[1] == ',') {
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
  std::string prompt(rest);
  if (!hideKeys) {
    prompt += '[';
    for (size_t i = 0; i < keys.size(); ++i) prompt += (i ? "," : "") + std::string(1, keys[i]);
    prompt += "]?";
  }
  Out(prompt);
  for (;;) {
    int key = NextKey(timeout);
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
