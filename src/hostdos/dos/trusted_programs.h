// Which host executables a session runs natively. A DOS program can write every drive but Z: and
// the CD-ROM drive, so a host executable (ELF, or a #! script) found on a drive is never trusted for
// being there: only Z:'s programs, the installed launcher and what the session config names run.
#pragma once

#include <string>
#include <string_view>

#include "dos/dos_paths.h"

namespace hostdos::dos {

// The DOS paths the session config names as trusted ([dos] trusted), blank-separated, each a full
// path with wildcards in its last name as DOS has them: "D:\HH\HHCD\H&H.EXE D:\TOOLS\*.EXE".
constexpr const char* kTrustedVariable = "HOSTDOS_TRUSTED";
// The host path of the installed launcher, which runs for every ZANTOLIX.EXE of the session.
constexpr const char* kLauncherVariable = "HOSTDOS_LAUNCHER";

// True when `word` is a trusted entry as the config may give it: a drive letter, ":\" and a path.
bool ValidTrustedEntry(std::string_view word);

// True when the program at `program` is named by an entry of `trusted` (kTrustedVariable's format).
bool NamedAsTrusted(const Location& program, std::string_view trusted);

// The host path of the installed launcher when `program` is a ZANTOLIX.EXE and the session has one;
// "" otherwise. The file on the drive only stands for the launcher (DOS sees it, and the launcher
// reads its pictures from it); what runs is the installed program, whatever the file holds.
std::string InstalledLauncherFor(const Location& program);

// Whether the host executable at `program` may run natively: on Z:, or named as trusted by the
// session (kTrustedVariable).
bool TrustedHostProgram(const Location& program);

// Says on standard error why the host executable at `program` does not run.
void ReportUntrusted(const Location& program);

}  // namespace hostdos::dos
