#include "dos/trusted_programs.h"

#include <cstdio>
#include <cstdlib>

#include "dos/dos_exec.h"
#include "dos/dos_names.h"

namespace hostdos::dos {

namespace {

constexpr uint8_t kDriveZ = 25;
constexpr std::string_view kLauncherName = "ZANTOLIX.EXE";

}  // namespace

bool ValidTrustedEntry(std::string_view word) {
  if (word.size() < 4 || word[1] != ':' || word[2] != '\\') return false;
  char letter = static_cast<char>(word[0] & ~0x20);
  return letter >= 'A' && letter <= 'Y' && word.back() != '\\';
}

bool NamedAsTrusted(const Location& program, std::string_view trusted) {
  if (program.name.empty()) return false;
  const std::string name = UpperName(program.name);
  for (const std::string& word : SplitParameters(trusted)) {
    if (!ValidTrustedEntry(word)) continue;
    if (static_cast<uint8_t>((word[0] & ~0x20) - 'A') != program.drive) continue;
    size_t slash = word.rfind('\\');
    std::string folder = UpperName(std::string_view(word).substr(3, slash < 3 ? 0 : slash - 3));
    if (folder == program.dosDir && MatchesPattern(UpperName(std::string_view(word).substr(slash + 1)), name))
      return true;
  }
  return false;
}

std::string InstalledLauncherFor(const Location& program) {
  const char* launcher = std::getenv(kLauncherVariable);
  if (!launcher || *launcher != '/' || UpperName(program.name) != kLauncherName) return std::string();
  return launcher;
}

bool TrustedHostProgram(const Location& program) {
  if (program.drive == kDriveZ) return true;
  const char* trusted = std::getenv(kTrustedVariable);
  return trusted && NamedAsTrusted(program, trusted);
}

void ReportUntrusted(const Location& program) {
  std::fprintf(stderr,
               "hostdos: %s is a host executable that the session config does not name as trusted, so it "
               "does not run (a program on a drive could have been written by a DOS program; see [dos] trusted "
               "in hostdos(1))\n",
               program.DosPath().c_str());
}

}  // namespace hostdos::dos
