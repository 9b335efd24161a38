#include "files/file_replace.h"

#include "files/io_check.h"
#include "machine/machine.h"

LongText PathIn(std::string_view directory, std::string_view name) {
  LongText path(directory);
  if (!directory.empty() && directory.back() != '\\') path.Append('\\');
  path.Append(name);
  return path;
}

uint16_t BeginReplacement(const LongText& newPath) {
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(newPath.CStr(), 0, handle));
  return handle;
}

void FinishReplacement(uint16_t handle, const LongText& newPath, const LongText& path) {
  IoCheck(machine::CloseFile(handle));
  IoCheck(machine::ReplaceFile(newPath.CStr(), path.CStr()));
}
