/*
 * Turns DOS paths into Location records and opens the host entries behind them. Resolve splits a
 * path, adds the drive's current directory where the path is relative, walks the folders through
 * FindEntry and hands the last component to ResolveLast; ResolveIn skips the walk when the folder
 * is resolved already. A Location with an empty name stands for a directory itself, and
 * AsDirectory, FolderOf and PatternIn convert between that form and an entry in a folder. Each of
 * these lookups starts from DriveRoot, which keeps one open root per drive in static storage and
 * reopens it when the configured folder changes.
 */
#include "dos/dos_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <vector>

#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos/location_host.h"
#include "session/session.h"
#include "text/ascii.h"

namespace hostdos::dos {

namespace {

// The given name in DOS characters, cut to 8.3 as DOS cuts it, keeping its case.
std::string ShortenName(std::string_view given) {
  // Converted before the cut, so that the eight and three count DOS characters, not UTF-8 bytes.
  // "Savegame1.html" gives "Savegame.htm", and "readme." loses its dot.
  std::string characters = DosCharacters(given);
  std::string_view name = characters;
  size_t dot = name.find('.');
  std::string base(name.substr(0, dot).substr(0, 8));
  if (dot == std::string_view::npos) return base;
  std::string extension(name.substr(dot + 1).substr(0, 3));
  return extension.empty() ? base : base + "." + extension;
}

struct Entry {
  std::string hostName;  // when missing: the host name a new entry of the name gets
  bool isDirectory = false;
};

// Finds the entry of the host folder `folder` whose DOS name equals `name` (compared in capitals).
// Links that lead outside the drive are invisible.
bool FindEntry(const HostRoot& root, const std::string& folder, std::string_view name, Entry& out) {
  Fd owned;
  int listing = -1;
  // Stays empty when the folder cannot be opened, which ResolveLast reads as a host name that
  // cannot be used.
  out.hostName.clear();
  if (OpenFolderBeneath(root, folder, owned, listing) != 0) return false;
  std::string hostName;
  if (!IndexedHostName(root, folder, listing, UpperName(name), hostName)) {
    out.hostName = NewHostName(root, folder, std::string(name));
    return false;
  }
  out.hostName = hostName;  // a link that leads out or nowhere keeps its name
  // Looks at the entry itself first; only a link is then opened beneath the root, so that the type
  // reported is that of its target.
  struct stat info;
  if (fstatat(listing, hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(info.st_mode)) {
    Fd target;
    if (OpenBeneath(root, JoinHost(folder, hostName), O_PATH, target) != 0) return false;
    if (fstat(target.Get(), &info) != 0) return false;
  }
  out.hostName = hostName;
  out.isDirectory = S_ISDIR(info.st_mode);
  return true;
}

// Walks directory components from the root of the drive; fills dosDir and hostFolder.
uint16_t WalkDirectories(const HostRoot& root, const std::vector<std::string>& components, std::string& dosDir,
                         std::string& hostFolder) {
  // On failure both strings keep the part walked so far, so a caller that goes on must not take
  // them for the whole path.
  dosDir.clear();
  hostFolder.clear();
  for (const std::string& component : components) {
    Entry entry;
    std::string name = ShortenName(component);
    if (!FindEntry(root, hostFolder, name, entry) || !entry.isDirectory) return kPathNotFound;
    hostFolder = JoinHost(hostFolder, entry.hostName);
    if (!dosDir.empty()) dosDir += "\\";
    dosDir += UpperName(name);
  }
  return kOk;
}

// Fills the last component of a location whose directory is resolved.
void ResolveLast(const HostRoot& root, std::string_view last, Location& out) {
  // Wildcards are ruled out first: "NUL.*" is a pattern, not the device.
  std::string device = HasWildcards(last) ? std::string() : DeviceName(last);
  if (!device.empty()) {
    out.name = device;
    out.hostEntry.clear();
    out.exists = true;
    out.isDevice = true;
    return;
  }
  if (HasWildcards(last)) {
    out.name = DosCharacters(last);
    out.hostEntry = JoinHost(out.hostFolder, last);
    return;
  }
  std::string shortName = ShortenName(last);
  Entry found;
  if (FindEntry(root, out.hostFolder, shortName, found)) {
    out.name = UpperName(shortName);
    out.hostEntry = JoinHost(out.hostFolder, found.hostName);
    out.exists = true;
    out.isDirectory = found.isDirectory;
  } else {
    // A missing entry keeps the case it was typed in, while an existing one is given in capitals.
    out.name = shortName;
    out.hostNameTaken = found.hostName.empty();
    out.hostEntry = JoinHost(out.hostFolder, out.hostNameTaken ? HostCharacters(shortName) : found.hostName);
  }
}

struct HeldRoot {
  std::string configured;
  HostRoot root;
  bool open = false;
  unsigned checkedInHold = 0;  // the folder hold under which the folder was last checked
};

}  // namespace

const HostRoot* DriveRoot(uint8_t drive) {
  static std::array<HeldRoot, kDriveCount> held;
  SessionState& session = Session();
  if (drive >= kDriveCount || !session.drives[drive].mounted) return nullptr;
  HeldRoot& slot = held[drive];
  const char* configured = session.drives[drive].hostRoot;
  // Under a folder hold the folder is checked once.
  unsigned hold = FolderHoldNumber();
  // Hold number 0 never takes this shortcut, so without a hold each call compares the folder
  // again.
  if (slot.open && hold != 0 && slot.checkedInHold == hold && slot.configured == configured) return &slot.root;
  // The folder is opened again when the configured one is no longer the folder held (replaced).
  struct stat now, open;
  // Device and inode together identify the folder, so another folder put at the same path is
  // noticed even though the configured string is unchanged.
  if (slot.open && (slot.configured != configured || stat(configured, &now) != 0 ||
                    fstat(slot.root.fd.Get(), &open) != 0 || now.st_ino != open.st_ino || now.st_dev != open.st_dev))
    slot.open = false;
  if (!slot.open) {
    slot.open = false;
    slot.configured = configured;
    ForgetHeldFolders();
    // A failure leaves the slot closed, and the next call tries again.
    if (OpenHostRoot(slot.configured, slot.root) != 0) return nullptr;
    slot.open = true;
  }
  slot.checkedInHold = hold;
  return &slot.root;
}

uint16_t Resolve(std::string_view path, Location& out) {
  SessionState& session = Session();
  out = Location{};
  uint8_t drive = session.currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = path[0];
    letter = ascii::Upper(letter);
    if (letter < 'A' || letter > 'Z') return kInvalidDrive;
    drive = static_cast<uint8_t>(letter - 'A');
    path.remove_prefix(2);
  }
  if (drive >= kDriveCount || !session.drives[drive].mounted) return kInvalidDrive;
  const Drive& entry = session.drives[drive];
  const HostRoot* root = DriveRoot(drive);
  if (!root) return kPathNotFound;

  bool endsWithSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
  std::vector<std::string> given = dospath::Components(path);
  std::vector<std::string> raw;
  // "C:SAVE" has a drive but no leading separator, so it too starts from that drive's current
  // directory.
  if (path.empty() || (path[0] != '\\' && path[0] != '/')) raw = dospath::Components(entry.currentDir);
  raw.insert(raw.end(), given.begin(), given.end());

  std::vector<std::string> components;
  // Dots are settled on the text before any folder is looked up: with current directory
  // GAMES\DOOM, "..\SAVE\A.DAT" leaves GAMES, SAVE and A.DAT. A ".." at the root stays at the
  // root.
  for (std::string& part : raw) {
    if (part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(std::move(part));
  }
  // Judged on the path as given, not on the joined one: "" or "C:" means the current directory,
  // whose last component must be walked as a folder and not resolved as an entry.
  bool namesDirectory = endsWithSeparator || given.empty() || given.back() == "." || given.back() == "..";
  std::string last;
  if (!namesDirectory && !components.empty()) {
    last = components.back();
    components.pop_back();
  }
  out.drive = drive;
  uint16_t error = WalkDirectories(*root, components, out.dosDir, out.hostFolder);
  if (error) return error;
  if (last.empty()) {
    out.exists = true;
    out.isDirectory = true;
    out.hostEntry = out.hostFolder;
    return kOk;
  }
  ResolveLast(*root, last, out);
  return kOk;
}

// Steps into an entry: dosDir "GAMES" with name "DOOM" becomes dosDir "GAMES\DOOM" with no name.
// It does not check that the entry is an existing directory; ResolveDirectory does so before
// calling it.
Location AsDirectory(const Location& entry) {
  Location out = entry;
  if (out.name.empty()) return out;
  out.hostFolder = out.hostEntry;
  if (!out.dosDir.empty()) out.dosDir += "\\";
  out.dosDir += out.name;
  out.name.clear();
  return out;
}

// Expects a directory location, since the pattern is joined to its hostFolder. The result is
// marked as not existing because a pattern names no single entry.
Location PatternIn(const Location& directory, std::string_view pattern) {
  Location out = directory;
  out.name = pattern;
  out.exists = false;
  out.isDirectory = false;
  out.hostEntry = JoinHost(directory.hostFolder, pattern);
  return out;
}

Location FolderOf(const Location& entry) {
  Location out = entry;
  out.name.clear();
  out.hostEntry = out.hostFolder;
  return out;
}

// The result is a view into the argument and must not outlive it. "games/doom.exe" gives
// "doom.exe", and a name without a slash comes back whole.
std::string_view HostLeaf(std::string_view hostEntry) {
  size_t slash = hostEntry.rfind('/');
  return slash == std::string_view::npos ? hostEntry : hostEntry.substr(slash + 1);
}

// On success the name is empty, the form ResolveIn demands of its directory. A file or a device
// gives kPathNotFound.
uint16_t ResolveDirectory(std::string_view path, Location& out) {
  uint16_t error = Resolve(path, out);
  if (error) return error;
  if (out.name.empty()) return kOk;
  if (!out.exists || !out.isDirectory) return kPathNotFound;
  out = AsDirectory(out);
  return kOk;
}

uint16_t ResolveIn(const Location& directory, std::string_view name, Location& out) {
  const HostRoot* root = DriveRoot(directory.drive);
  if (!root) return kInvalidDrive;
  if (!directory.name.empty()) return kPathNotFound;
  // Clears the result before `directory` is read, so the two must not be the same object. The name
  // is taken as one component: separators and ".." are not interpreted here as they are in
  // Resolve.
  out = Location{};
  out.drive = directory.drive;
  out.dosDir = directory.dosDir;
  out.hostFolder = directory.hostFolder;
  if (name.empty()) {
    out.exists = true;
    out.isDirectory = true;
    out.hostEntry = out.hostFolder;
    return kOk;
  }
  ResolveLast(*root, name, out);
  return kOk;
}

int OpenLocation(const Location& where, int flags, Fd& out, mode_t mode) {
  const HostRoot* root = DriveRoot(where.drive);
  if (!root) return ENOENT;
  // A device has an empty hostEntry, just as the drive's root has, so it must be turned away
  // before the open. The result is an errno value, which LocationError turns into a DOS error.
  if (where.isDevice) return ENOENT;
  return OpenBeneath(*root, where.hostEntry, flags, out, mode);
}

uint16_t LocationError(int error) {
  if (error == EXDEV || error == ELOOP) return kAccessDenied;
  return FromErrno(error);
}

int OpenCurrentDirectory(Fd& out) {
  SessionState& session = Session();
  uint8_t drive = session.currentDrive;
  const HostRoot* root = DriveRoot(drive);
  if (!root) return ENOENT;
  std::string dosDir, hostFolder;
  // If the current directory no longer resolves, the partly walked folder is discarded and the
  // drive's root is opened instead.
  if (WalkDirectories(*root, dospath::Components(session.drives[drive].currentDir), dosDir, hostFolder) != kOk)
    hostFolder.clear();
  return OpenBeneath(*root, hostFolder, O_PATH | O_DIRECTORY, out);
}

bool IsReadOnlyDrive(uint8_t drive) {
  // Drive Z counts as read-only whatever the session says of it; the range check keeps a larger
  // number from indexing past the drive table.
  return drive == 'Z' - 'A' || (drive < kDriveCount && Session().drives[drive].cdrom);
}

}  // namespace hostdos::dos
