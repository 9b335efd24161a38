#include "paths.h"

#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "messages.h"

namespace shell {

namespace dos = hostdos::dos;

std::string CurrentDirectoryPath() {
  std::string dir;
  uint8_t drive = dos::CurrentDrive();
  dos::GetCurrentDirectory(static_cast<uint8_t>(drive + 1), dir);
  return JoinDosPath(drive, dir, "");
}

uint16_t ResolveSource(std::string_view path, dos::Location& where, bool& wholeDirectory) {
  wholeDirectory = false;
  uint16_t error = dos::Resolve(path, where);
  if (error) return error;
  if (where.name.empty() || (where.exists && where.isDirectory && !dos::HasWildcards(where.name))) {
    dos::Location inside;
    std::string dir = where.name.empty() ? DirectoryDosPath(where) : where.DosPath();
    error = dos::ResolveDirectory(dir, inside);
    if (error) return error;
    where = dos::PatternIn(inside, "*.*");
    wholeDirectory = true;
  }
  return dos::kOk;
}

const char* PathErrorMessage(uint16_t error) {
  switch (error) {
    case dos::kInvalidDrive: return msg::kInvalidDrive;
    case dos::kPathNotFound: return msg::kPathNotFound;
    case dos::kAccessDenied: return msg::kAccessDenied;
    default: return msg::kFileNotFound;
  }
}

}  // namespace shell
