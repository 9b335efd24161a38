// Redirection and pipes. The interpreter points its own descriptors 0 and 1 at the files while a
// stage runs (internal commands write to descriptor 1, programs inherit both) and puts them back
// afterwards. A pipe is a host temporary file outside every DOS drive: the left stage writes it, then
// the right stage reads it, one after the other as on DOS.
#pragma once

#include <string>
#include <string_view>

#include "command_line.h"

namespace shell {

// The DOS device a file name names, in any directory and with any extension ("c:\dir\nul.txt").
enum class Device { None, Nul, Con };
Device DeviceOf(std::string_view path);
// The DOS device a path names in its last place ("NUL", "CON", "CLOCK$", ...), "" for a file.
std::string DeviceNameOf(std::string_view path);

class StageIo {
 public:
  StageIo();
  ~StageIo();
  StageIo(const StageIo&) = delete;
  StageIo& operator=(const StageIo&) = delete;

  // Sets standard input and output for a stage: its own redirections win, else the pipe descriptors
  // (-1 for none). On failure the DOS message has been written and the stage must not run.
  bool Apply(const Redirection& redirection, int pipeIn, int pipeOut);

 private:
  int savedIn_ = -1;
  int savedOut_ = -1;
  int openedIn_ = -1;
  int openedOut_ = -1;
};

// A fresh, already unlinked host temporary file for a pipe, open for reading and writing; -1 on failure.
int CreatePipeFile();

}  // namespace shell
