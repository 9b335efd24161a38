#include "dos_support.h"

#include "dos/dos_files.h"

namespace archivers {

namespace dos = hostdos::dos;

uint16_t ResolveOrCreateDirectory(std::string_view path, dos::Location& out) {
  uint16_t error = dos::ResolveDirectory(path, out);
  if (error != dos::kPathNotFound) return error;
  // Walk the path from its start and make each directory that is missing, as MD would one by one.
  std::string trimmed(path);
  while (trimmed.size() > 1 && trimmed.back() == '\\' && trimmed[trimmed.size() - 2] != ':') {
    trimmed.pop_back();
  }
  size_t from = trimmed.size() >= 2 && trimmed[1] == ':' ? 2 : 0;
  if (from < trimmed.size() && trimmed[from] == '\\') ++from;
  while (from <= trimmed.size()) {
    size_t end = trimmed.find('\\', from);
    if (end == std::string::npos) end = trimmed.size();
    std::string prefix = trimmed.substr(0, end);
    dos::Location step;
    if (end > from && dos::ResolveDirectory(prefix, step) != dos::kOk) {
      uint16_t made = dos::MakeDirectory(prefix);
      if (made != dos::kOk) return made;
    }
    from = end + 1;
  }
  return dos::ResolveDirectory(path, out);
}

}  // namespace archivers
