#include "redirect.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "messages.h"
#include "output.h"
#include "session/session.h"
#include "text/dos_path.h"

namespace shell {

namespace dos = hostdos::dos;

std::string DeviceNameOf(std::string_view path) {
  // "NUL:" names the device; "C:" alone names a drive.
  if (path.size() > 2 && path.back() == ':') path.remove_suffix(1);
  return dos::DeviceName(dospath::NamePart(path));
}

Device DeviceOf(std::string_view path) {
  std::string device = DeviceNameOf(path);
  if (device.empty()) return Device::None;
  return device == "CON" ? Device::Con : Device::Nul;
}

StageIo::StageIo() {
  savedIn_ = fcntl(0, F_DUPFD_CLOEXEC, 10);
  savedOut_ = fcntl(1, F_DUPFD_CLOEXEC, 10);
}

StageIo::~StageIo() {
  if (savedIn_ >= 0) {
    dup2(savedIn_, 0);
    close(savedIn_);
  }
  if (savedOut_ >= 0) {
    dup2(savedOut_, 1);
    close(savedOut_);
    StandardOutputChanged();
  }
  if (openedIn_ >= 0) close(openedIn_);
  if (openedOut_ >= 0) close(openedOut_);
}

namespace {

int OpenNull(int flags) { return open("/dev/null", flags | O_CLOEXEC); }

// Opens a file for ">>": created when missing, positioned at its end, before a final Ctrl-Z.
uint16_t OpenForAppend(const std::string& path, int& handle) {
  uint16_t error = dos::OpenFile(path, dos::Access::ReadWrite, handle);
  if (error == dos::kFileNotFound) return dos::CreateFile(path, 0, handle);
  if (error) return error;
  uint32_t end = 0;
  dos::SeekFile(handle, 0, 2, end);
  if (end > 0) {
    uint32_t position = 0;
    dos::SeekFile(handle, -1, 2, position);
    char last = 0;
    uint32_t done = 0;
    dos::ReadFile(handle, &last, 1, done);
    dos::SeekFile(handle, last == '\x1a' ? -1 : 0, 2, position);
  }
  return dos::kOk;
}

}  // namespace

bool StageIo::Apply(const Redirection& redirection, int pipeIn, int pipeOut) {
  if (!redirection.input.empty()) {
    Device device = DeviceOf(redirection.input);
    if (device == Device::Nul) {
      openedIn_ = OpenNull(O_RDONLY);
    } else if (device == Device::None) {
      int handle = -1;
      if (dos::OpenFile(redirection.input, dos::Access::Read, handle) != dos::kOk) {
        OutLine(msg::kFileNotFound);
        return false;
      }
      openedIn_ = handle;
    }
    if (openedIn_ >= 0) dup2(openedIn_, 0);
  } else if (pipeIn >= 0) {
    dup2(pipeIn, 0);
  }

  if (!redirection.output.empty()) {
    Device device = DeviceOf(redirection.output);
    if (device == Device::Nul) {
      openedOut_ = OpenNull(O_WRONLY);
    } else if (device == Device::Con) {
      if (hostdos::HasSession() && hostdos::Session().consoleFd >= 0) dup2(hostdos::Session().consoleFd, 1);
    } else {
      int handle = -1;
      uint16_t error = redirection.append ? OpenForAppend(redirection.output, handle)
                                          : dos::CreateFile(redirection.output, 0, handle);
      if (error) {
        OutLine(msg::kFileCreationError);
        return false;
      }
      openedOut_ = handle;
    }
    if (openedOut_ >= 0) dup2(openedOut_, 1);
  } else if (pipeOut >= 0) {
    dup2(pipeOut, 1);
  }
  StandardOutputChanged();
  return true;
}

int CreatePipeFile() {
  // An anonymous memory file: nothing of it stays behind, however the session ends.
  return memfd_create("hostdos-pipe", MFD_CLOEXEC);
}

}  // namespace shell
