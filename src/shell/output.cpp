#include "output.h"

#include <string>

#include "console/console.h"

namespace shell {

void Out(std::string_view text) { hostdos::console::WriteStdout(text); }

void OutLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  hostdos::console::WriteStdout(line);
}

}  // namespace shell
