#include "expansion.h"

#include <cstdlib>

#include "command_line.h"
#include "session/session_environment.h"

namespace shell {

std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& parameters,
                            const EnvironmentLookup& environment) {
  std::string out;
  size_t pos = 0;
  while (pos < line.size()) {
    char c = line[pos];
    if (c != '%') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 >= line.size()) {  // a % at the end of the line
      ++pos;
      continue;
    }
    char next = line[pos + 1];
    if (next == '%') {
      out += '%';
      pos += 2;
    } else if (next >= '0' && next <= '9') {
      size_t index = static_cast<size_t>(next - '0');
      if (index < parameters.size()) out += parameters[index];
      pos += 2;
    } else {
      size_t close = line.find('%', pos + 1);
      if (close == std::string_view::npos) {  // no closing %: the % goes, the text stays
        ++pos;
        continue;
      }
      std::string_view name = line.substr(pos + 1, close - pos - 1);
      if (environment) {
        if (std::optional<std::string> value = environment(name)) out += *value;
      }
      pos = close + 1;
    }
  }
  return out;
}

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  if (name.empty() || hostdos::IsPlumbingVariable(Upper(name))) return std::nullopt;
  if (std::optional<std::string> value = hostdos::DosVariable(Upper(name))) return value;
  return hostdos::DosVariable(name);
}

}  // namespace shell
