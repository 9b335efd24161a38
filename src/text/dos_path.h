#pragma once
// The text of DOS paths: taking "C:\DIR\NAME.EXT" apart and putting it together, without looking at
// any drive. The standard library only, so that the launcher may include it beside the machine
// interface.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dospath {

// The last component of a DOS path or pattern, after its last '\' or the drive's colon:
// "d:\x\*.txt" gives "*.txt", "c:name" gives "name".
constexpr std::string_view NamePart(std::string_view path) {
  size_t slash = path.find_last_of("\\:");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Everything before the last component, with its '\' or ':' ("c:\dir\x.txt" gives "c:\dir\").
constexpr std::string_view DirectoryPart(std::string_view path) {
  size_t slash = path.find_last_of("\\:");
  return slash == std::string_view::npos ? path.substr(0, 0) : path.substr(0, slash + 1);
}

// The extension of the last component without the dot, or "".
constexpr std::string_view ExtensionOf(std::string_view path) {
  std::string_view name = NamePart(path);
  size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? name.substr(name.size()) : name.substr(dot + 1);
}

// "C:\DIR\NAME" from a drive (0 = A:), a canonical directory ("" for the root) and a name ("" for
// the directory itself: "C:\DIR", "C:\").
inline std::string JoinDosPath(uint8_t drive, std::string_view dosDir, std::string_view name) {
  std::string path(1, static_cast<char>('A' + drive));
  path += ":\\";
  path += dosDir;
  if (!dosDir.empty() && !name.empty()) path += '\\';
  path += name;
  return path;
}

// "D:\HH" + "GAME.DAT" gives "D:\HH\GAME.DAT"; no second '\' after a root or a drive's colon.
inline std::string JoinDos(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  path += name;
  return path;
}

// The components of a DOS path between its separators ('\' or '/', as DOS takes both), empty ones
// left out: "\HH\\SIDES/GDI\" gives "HH", "SIDES", "GDI". A drive's colon is not a separator.
inline std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace dospath
