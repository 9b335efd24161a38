#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"

namespace shell {

namespace {

// Whether standard output is the console, asked again only after a redirection changed it: a
// command printing a line for each of thousands of files asks once.
int toConsole = -1;

void Write(std::string_view text) {
  if (toConsole < 0) toConsole = hostdos::console::StdoutIsConsole() ? 1 : 0;
  if (toConsole) {
    hostdos::console::Write(text);
    return;
  }
  while (!text.empty()) {
    ssize_t done = write(1, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text.remove_prefix(static_cast<size_t>(done));
  }
}

}  // namespace

void Out(std::string_view text) { Write(text); }

void OutLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

void OutError(std::string_view text) {
  OutLine(text);
  if (toConsole) hostdos::console::HoldScreen();
}

void StandardOutputChanged() { toConsole = -1; }

}  // namespace shell
