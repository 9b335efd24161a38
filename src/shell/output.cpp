#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"
#include "dos/whole_write.h"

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
  hostdos::dos::WriteWhole(1, text.data(), text.size());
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
