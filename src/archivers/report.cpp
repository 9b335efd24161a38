#include "report.h"

#include "console/console.h"

namespace archivers {

Report ConsoleReport() {
  return [](std::string_view line) {
    std::string text(line);
    text += "\r\n";
    hostdos::console::WriteStdout(text);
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
