// A stand-in for the game H&H.EXE: it logs how it was started, leaves a savegame and ends.
//
// It appends "cwd=<DOS current directory> args=<command tail>" to \HHGAME.LOG on the current drive,
// writes the next free SAVEGAME.<NNN> into the current directory, and ends with exit code 0. When the
// file \CRASH.NOW exists on the current drive, it stops the whole program tree of the session
// instead, as a machine that hangs in the game would: the batch file never reaches its next line.
#include <signal.h>

#include <cstdio>
#include <string>

#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "session/session.h"

namespace dos = hostdos::dos;

namespace {

void Append(const std::string& path, const std::string& text) {
  int handle = -1;
  if (dos::OpenFile(path, dos::Access::Write, handle) != dos::kOk && dos::CreateFile(path, 0, handle) != dos::kOk)
    return;
  uint32_t position = 0, written = 0;
  dos::SeekFile(handle, 0, 2, position);
  dos::WriteFile(handle, text.data(), static_cast<uint32_t>(text.size()), written);
  dos::CloseFile(handle);
}

}  // namespace

int main(int argc, char** argv) {
  hostdos::Session();
  std::string drive(1, static_cast<char>('A' + dos::CurrentDrive()));
  std::string dir;
  dos::GetCurrentDirectory(0, dir);
  std::string cwd = drive + ":\\" + dir;
  std::string tail = dos::CommandTail(argc, argv);
  Append(drive + ":\\HHGAME.LOG", "cwd=" + cwd + " args=" + tail + "\r\n");

  std::vector<dos::FindResult> crash;
  if (dos::FindAll(drive + ":\\CRASH.NOW", 0x27, crash) == dos::kOk) {
    std::fflush(nullptr);
    kill(0, SIGKILL);
  }
  for (int number = 0; number < 1000; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "SAVEGAME.%03d", number);
    int handle = -1;
    if (dos::CreateNewFile(name, 0, handle) != dos::kOk) continue;
    std::string content = "Harrow & Hold savegame, played in " + cwd + "\r\n";
    uint32_t written = 0;
    dos::WriteFile(handle, content.data(), static_cast<uint32_t>(content.size()), written);
    dos::CloseFile(handle);
    break;
  }
  return 0;
}
