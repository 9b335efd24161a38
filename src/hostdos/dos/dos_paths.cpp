#include "dos/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "dos/dos_names.h"
#include "session/session.h"

namespace hostdos::dos {

namespace {

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return std::string();
  return buffer;
}

bool Within(const std::string& root, const std::string& path) {
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// The given name cut to 8.3 as DOS cuts it, keeping its case.
std::string ShortenName(std::string_view name) {
  size_t dot = name.find('.');
  std::string base(name.substr(0, dot).substr(0, 8));
  if (dot == std::string_view::npos) return base;
  std::string extension(name.substr(dot + 1).substr(0, 3));
  return extension.empty() ? base : base + "." + extension;
}

struct Entry {
  std::string hostName;
  bool isDirectory = false;
};

// Finds the entry of `hostDir` whose DOS name equals `name` (compared in capitals). Entries that are
// not 8.3 names, and links that lead outside the drive, are invisible.
bool FindEntry(const std::string& root, const std::string& hostDir, std::string_view name, Entry& out) {
  std::string wanted = UpperName(name);
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (!IsShortName(entryName) || UpperName(entryName) != wanted) continue;
    std::string full = hostDir + "/" + std::string(entryName);
    struct stat info;
    if (lstat(full.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      std::string target = RealPath(full);
      if (target.empty() || !Within(root, target) || stat(full.c_str(), &info) != 0) continue;
    }
    out.hostName = std::string(entryName);
    out.isDirectory = S_ISDIR(info.st_mode);
    found = true;
    break;
  }
  closedir(dir);
  return found;
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

std::string DriveRoot(const Drive& drive) {
  std::string root = RealPath(drive.hostRoot);
  return root.empty() ? std::string(drive.hostRoot) : root;
}

// Walks directory components from the root of the drive; fills dosDir and hostDir.
uint16_t WalkDirectories(const std::string& root, const std::vector<std::string>& components,
                         std::string& dosDir, std::string& hostDir) {
  dosDir.clear();
  hostDir = root;
  for (const std::string& component : components) {
    Entry entry;
    if (!FindEntry(root, hostDir, ShortenName(component), entry) || !entry.isDirectory) return kPathNotFound;
    hostDir += "/" + entry.hostName;
    if (!dosDir.empty()) dosDir += "\\";
    dosDir += UpperName(entry.hostName);
  }
  return kOk;
}

}  // namespace

std::string Location::DosPath() const {
  std::string path(1, static_cast<char>('A' + drive));
  path += ":\\";
  path += dosDir;
  if (!name.empty()) {
    if (!dosDir.empty()) path += "\\";
    path += name;
  }
  return path;
}

uint16_t Resolve(std::string_view path, Location& out) {
  SessionState& session = Session();
  out = Location{};
  uint8_t drive = session.currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return kInvalidDrive;
    drive = static_cast<uint8_t>(letter - 'A');
    path.remove_prefix(2);
  }
  if (drive >= kDriveCount || !session.drives[drive].mounted) return kInvalidDrive;
  const Drive& entry = session.drives[drive];
  std::string root = DriveRoot(entry);

  bool endsWithSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
  std::vector<std::string> given = SplitComponents(path);
  std::vector<std::string> raw;
  if (path.empty() || (path[0] != '\\' && path[0] != '/')) raw = SplitComponents(entry.currentDir);
  raw.insert(raw.end(), given.begin(), given.end());

  std::vector<std::string> components;
  for (std::string& part : raw) {
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(std::move(part));
  }
  bool namesDirectory = endsWithSeparator || given.empty() || given.back() == "." || given.back() == "..";
  std::string last;
  if (!namesDirectory && !components.empty()) {
    last = components.back();
    components.pop_back();
  }
  out.drive = drive;
  uint16_t error = WalkDirectories(root, components, out.dosDir, out.hostDir);
  if (error) return error;
  if (last.empty()) {
    out.exists = true;
    out.isDirectory = true;
    out.hostPath = out.hostDir;
    return kOk;
  }
  if (HasWildcards(last)) {
    out.name = last;
    out.hostPath = out.hostDir + "/" + last;
    return kOk;
  }
  std::string shortName = ShortenName(last);
  Entry found;
  if (FindEntry(root, out.hostDir, shortName, found)) {
    out.name = UpperName(found.hostName);
    out.hostPath = out.hostDir + "/" + found.hostName;
    out.exists = true;
    out.isDirectory = found.isDirectory;
  } else {
    out.name = shortName;
    out.hostPath = out.hostDir + "/" + shortName;
  }
  return kOk;
}

uint16_t ResolveDirectory(std::string_view path, Location& out) {
  uint16_t error = Resolve(path, out);
  if (error) return error;
  if (out.name.empty()) return kOk;
  if (!out.exists || !out.isDirectory) return kPathNotFound;
  out.hostDir = out.hostPath;
  if (!out.dosDir.empty()) out.dosDir += "\\";
  out.dosDir += out.name;
  out.name.clear();
  return kOk;
}

std::string HostCurrentDirectory(uint8_t drive) {
  SessionState& session = Session();
  if (drive == 0xFF) drive = session.currentDrive;
  if (drive >= kDriveCount || !session.drives[drive].mounted) return std::string();
  const Drive& entry = session.drives[drive];
  std::string root = DriveRoot(entry);
  std::string dosDir, hostDir;
  if (WalkDirectories(root, SplitComponents(entry.currentDir), dosDir, hostDir) != kOk) return root;
  return hostDir;
}

bool IsInsideDrive(uint8_t drive, const std::string& hostPath) {
  SessionState& session = Session();
  if (drive >= kDriveCount || !session.drives[drive].mounted) return false;
  std::string root = DriveRoot(session.drives[drive]);
  std::string real = RealPath(hostPath);
  if (real.empty()) {
    // A path that does not exist yet: its folder must lie inside, and its name must be a plain name.
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return false;
    std::string name = hostPath.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    real = RealPath(hostPath.substr(0, slash));
    if (real.empty()) return false;
  }
  return Within(root, real);
}

}  // namespace hostdos::dos
