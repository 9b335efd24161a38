// The emulator's run folder in the host's temporary folder, removed however this program ends.
#pragma once

#include <string>

namespace hostdos::dos {

class RunFolder {
 public:
  // Makes the folder in TMPDIR (else /tmp) and starts its keeper: a small process that removes the
  // folder once this program has gone, even when it was killed (as when the front end is killed and
  // the session's programs die with it). The folder is empty when it cannot be made.
  RunFolder();
  // Removes the folder; the keeper then ends.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int keeper_ = -1;  // write end of the pipe the keeper waits on; it reads the end of file when we go
};

}  // namespace hostdos::dos
