/*
 * Reads standard input to its end, cuts it at the first Ctrl-Z and splits what is left into lines
 * without their line ends.
 */
#include "input_lines.h"

#include <unistd.h>

namespace shell {

std::vector<std::string> SplitInputLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\nb\n" gives two lines: after the last LF `start` equals the size, so no empty third line
  // appears.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> ReadInputLines() {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(0, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  size_t end = text.find('\x1a');
  if (end != std::string::npos) text.resize(end);
  return SplitInputLines(text);
}

}  // namespace shell
