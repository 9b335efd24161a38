#include "report.h"

#include <unistd.h>

#include <cerrno>

#include "console/console.h"

namespace archivers {

Report ConsoleReport() {
  // An archiver never changes its standard output, so whether it is the console is asked once, not
  // for each of thousands of lines.
  return [toConsole = -1](std::string_view line) mutable {
    std::string text(line);
    text += "\r\n";
    if (toConsole < 0) toConsole = hostdos::console::StdoutIsConsole() ? 1 : 0;
    if (toConsole == 1) {
      hostdos::console::Write(text);
      return;
    }
    for (size_t done = 0; done < text.size();) {
      ssize_t n = ::write(1, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  };
}

std::string Printable(std::string_view name) {
  std::string out;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u > 0x7e) ? '?' : c;
  }
  return out;
}

}  // namespace archivers
