// The files that start a DOS program in DOSBox: its config and the batch file RUN.BAT that the
// config's AUTOEXEC calls, and the reading of what the run leaves behind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_paths.h"
#include "session/session_state.h"

namespace hostdos::dos {

// What a run takes from the session beyond its drive table.
struct EmulatorRun {
  std::string runFolder;                 // host folder mounted as `spareDrive`: RUN.BAT, EXITCODE.TXT, WHERE.TXT
  int spareDrive = -1;                   // a drive letter the session leaves free (0 = A:)
  std::vector<std::string> environment;  // the DOS environment, "NAME=value"
  std::string ipxnet;                    // "" or the tunnel command: "startserver [PORT]", "connect HOST [PORT]"
  bool haveUserConfig = false;           // USER.CONF in the run folder: the user's own DOSBox settings,
                                         // read after the run's own config so that they win
  bool inputRedirected = false;          // the program reads IN.TXT of the run folder as standard input
  bool outputRedirected = false;         // its standard output goes to OUT.TXT of the run folder
  // The window: DOSBox draws 320 x 200 times `scale` (1 to 3) into the front end's window
  // (`embedded`, SDL_WINDOWID), or opens its own, fullscreen when `fullscreen`. Headless: none.
  int scale = 0;
  bool embedded = false;
  bool fullscreen = false;
};

// BANNER.LNG of the run folder: DOSBox's messages, of which only the welcome banner is given, empty.
std::string QuietLanguage();

// The emulator's config: full speed (cycles=max, which the user's own config may change), no
// welcome banner (BANNER.LNG), the window as the run says, no sound when headless, IPX when the
// session's flag is on; its AUTOEXEC mounts the run folder and calls RUN.BAT. (DOSBox keeps its AUTOEXEC in a small
// buffer, so the rest lives in RUN.BAT.)
std::string EmulatorConfig(const SessionState& session, const EmulatorRun& run);

// RUN.BAT: the session's drives but Z: (the CD-ROM drive as a CD-ROM), the DOS environment, the IPX
// tunnel, the current directory of every drive with the current drive last, the program with its
// tail (and IN.TXT and OUT.TXT of the run folder as its standard input and output where the run
// redirects them); then the exit code, which DOSBox does not return (every "if errorlevel N" that holds appends
// one line to EXITCODE.TXT, so the file has as many lines as the code), and in WHERE.TXT the drive
// and directory current at the end followed by the current directory of each drive.
std::string RunBatch(const SessionState& session, const Location& program, std::string_view tail,
                     const EmulatorRun& run);

// The user's own DOSBox config without its [autoexec] section: the session decides the drives and
// what runs.
std::string UserConfig(std::string_view text);

// The rest of DOS standard input (descriptor 0, a file or pipe the interpreter redirected it from)
// as IN.TXT of the run folder; false when it could not be written.
bool SaveRedirectedInput(const std::string& runFolder);

// OUT.TXT of the run folder, what the program wrote to its standard output, onto descriptor 1.
void PassRedirectedOutput(const std::string& runFolder);

// Reads EXITCODE.TXT (0 when missing).
uint8_t ReadExitCode(const std::string& runFolder);

// Takes the drive and directories of WHERE.TXT into the session, as the program left them: only
// drives of the session and directories that exist there; the run folder's drive is skipped.
void TakeBackDirectories(const std::string& runFolder, int spareDrive);

// True when `text` is a valid tunnel command for DOSBox's IPXNET (see EmulatorRun::ipxnet).
bool ValidIpxnet(std::string_view text);

}  // namespace hostdos::dos
