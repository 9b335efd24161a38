#include "files/file_replace.h"

#include "files/io_check.h"
#include "machine/machine.h"

LongText PathIn(std::string_view directory, std::string_view name) {
  LongText path(directory);
  if (!directory.empty() && directory.back() != '\\') path.Append('\\');
  path.Append(name);
  return path;
}

uint16_t BeginReplacement(const LongText& path) {
  uint16_t handle = 0;
  IoCheck(machine::CreateReplacement(path.CStr(), handle));
  return handle;
}

void FinishReplacement(uint16_t handle) { IoCheck(machine::CloseFile(handle)); }
