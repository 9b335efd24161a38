// SORT [/R] [/+N]: the filter. Reads standard input up to its end or a Ctrl-Z, sorts the lines
// without regard to case (from column N with /+N; reversed with /R) and writes them with CR LF.
#include <algorithm>
#include <cstdlib>

#include "command_line.h"
#include "command_table.h"
#include "input_lines.h"
#include "messages.h"
#include "output.h"
#include "shell.h"

namespace shell {

void CmdSort(Shell&, std::string_view args) {
  bool reverse = false;
  size_t column = 0;
  for (const std::string& word : SplitWords(args)) {
    if (EqualsNoCase(word, "/R")) {
      reverse = true;
    } else if (word.size() > 2 && word[0] == '/' && word[1] == '+') {
      long n = std::strtol(word.c_str() + 2, nullptr, 10);
      column = n > 1 ? static_cast<size_t>(n - 1) : 0;
    } else {
      OutLine(std::string(msg::kInvalidSwitch) + " - " + word);
      return;
    }
  }
  std::vector<std::string> lines = ReadInputLines();
  auto key = [column](const std::string& line) {
    return Upper(column < line.size() ? std::string_view(line).substr(column) : std::string_view());
  };
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    return reverse ? key(b) < key(a) : key(a) < key(b);
  });
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  Out(out);
}

}  // namespace shell
