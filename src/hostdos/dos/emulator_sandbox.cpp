#include "dos/emulator_sandbox.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "dos/dos_names.h"
#include "session/session_environment.h"

namespace hostdos::dos {

namespace {

namespace fs = std::filesystem;

constexpr int kDriveZ = 25;

// What DOSBox and the libraries it loads read of /etc: the loader's cache, the alternatives links,
// names and time, sound and graphics settings, and for the IPX tunnel the resolver's files. Nothing else
// of /etc (shadow, keys, the host's settings) is in the sandbox.
constexpr const char* kEtcEntries[] = {
    "/etc/alternatives", "/etc/ld.so.cache", "/etc/ld.so.conf",    "/etc/ld.so.conf.d", "/etc/localtime",
    "/etc/passwd",       "/etc/group",       "/etc/nsswitch.conf", "/etc/hosts",        "/etc/host.conf",
    "/etc/resolv.conf",  "/etc/gai.conf",    "/etc/machine-id",    "/etc/asound.conf",  "/etc/alsa",
    "/etc/pulse",        "/etc/openal",      "/etc/fonts",         "/etc/glvnd",        "/etc/drirc",
    "/etc/X11",
};

// The host's system folders: bound read-only where they are folders, recreated where they are links
// (/bin -> usr/bin on a merged /usr); of /etc only what DOSBox needs.
void SystemFolders(std::vector<std::string>& words) {
  for (const char* entry : kEtcEntries) words.insert(words.end(), {"--ro-bind-try", entry, entry});
  for (const char* folder : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    std::error_code error;
    fs::file_status status = fs::symlink_status(folder, error);
    if (error || !fs::exists(status)) continue;
    if (fs::is_symlink(status)) {
      words.insert(words.end(), {"--symlink", fs::read_symlink(folder, error).string(), folder});
    } else if (fs::is_directory(status)) {
      words.insert(words.end(), {"--ro-bind", folder, folder});
    }
  }
}

// The namespaces to try, in order: all of them; then, where a container refuses a new network or
// cgroup namespace, the user namespace with the rest but the network.
const std::vector<std::vector<std::string>> kNamespaceChoices = {
    {"--unshare-all"},
    {"--unshare-user", "--unshare-ipc", "--unshare-pid", "--unshare-uts"},
};

// The choice that works for each sandbox command tried so far; -1 when none does.
std::map<std::string, int> workingChoice;

bool Starts(const std::string& sandbox, const std::vector<std::string>& namespaces) {
  std::vector<std::string> words = {sandbox};
  words.insert(words.end(), namespaces.begin(), namespaces.end());
  words.insert(words.end(), {"--die-with-parent", "--cap-drop", "ALL"});
  SystemFolders(words);
  words.insert(words.end(), {"--dev", "/dev", "--proc", "/proc", "--", "/bin/true"});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int devnull = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(devnull, fd);
    execv(sandbox.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Inside(const fs::path& path, const fs::path& root) {
  auto mismatch = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return mismatch.first == root.end();
}

}  // namespace

std::string HostSearchPath() {
  std::string path = HostVariable("PATH");
  if (!path.empty() && path.find('\\') == std::string::npos) return path;
  return "/usr/local/bin:/usr/bin:/bin";
}

std::string FindHostProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  std::istringstream dirs(HostSearchPath());
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

std::string SandboxCommand() {
  const char* command = std::getenv("HOSTDOS_SANDBOX");
  return command && *command ? command : "bwrap";
}

std::vector<std::string> SandboxWords(const std::string& sandbox, const SessionState& session,
                                      const std::string& runFolder, const std::string& emulator, bool network) {
  auto found = workingChoice.find(sandbox);
  size_t choice = found != workingChoice.end() && found->second > 0 ? static_cast<size_t>(found->second) : 0;
  std::vector<std::string> words = {sandbox};
  words.insert(words.end(), kNamespaceChoices[choice].begin(), kNamespaceChoices[choice].end());
  // No capability inside, even for root: a read-only bind stays read-only and file modes hold.
  words.insert(words.end(), {"--die-with-parent", "--new-session", "--cap-drop", "ALL"});
  // A display reached over the network (DISPLAY=host:N, as ssh forwards it) needs the network too.
  std::string display = HostVariable("DISPLAY");
  if (!display.empty() && display.front() != ':') network = true;
  if (network && choice == 0) words.push_back("--share-net");
  SystemFolders(words);
  words.insert(words.end(), {"--dev", "/dev", "--proc", "/proc", "--tmpfs", "/tmp", "--setenv", "HOME", "/tmp"});
  // The display and sound servers' sockets and cookies, when there are any; HOME is the sandbox's own,
  // so the cookies are named by their variables.
  words.insert(words.end(), {"--ro-bind-try", "/tmp/.X11-unix", "/tmp/.X11-unix"});
  std::string home = HostVariable("HOME");
  auto bindFile = [&](const std::string& path, const char* variable) {
    if (path.empty() || access(path.c_str(), R_OK) != 0) return;
    words.insert(words.end(), {"--ro-bind", path, path});
    if (variable) words.insert(words.end(), {"--setenv", variable, path});
  };
  std::string xauthority = HostVariable("XAUTHORITY");
  bindFile(xauthority.empty() && !home.empty() ? home + "/.Xauthority" : xauthority, "XAUTHORITY");
  if (!home.empty() && HostVariable("PULSE_COOKIE").empty()) bindFile(home + "/.config/pulse/cookie", "PULSE_COOKIE");
  std::string runtime = HostVariable("XDG_RUNTIME_DIR");
  std::string wayland = HostVariable("WAYLAND_DISPLAY");
  if (!runtime.empty()) {
    words.insert(words.end(), {"--ro-bind-try", runtime + "/pulse/native", runtime + "/pulse/native"});
    if (!wayland.empty() && wayland.find('/') == std::string::npos)
      words.insert(words.end(), {"--ro-bind-try", runtime + "/" + wayland, runtime + "/" + wayland});
  }
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const Drive& entry = session.drives[drive];
    if (!entry.mounted || drive == kDriveZ) continue;
    words.insert(words.end(), {entry.cdrom ? "--ro-bind" : "--bind", entry.hostRoot, entry.hostRoot});
  }
  // An emulator kept outside the system folders is bound at its own path.
  if (!emulator.starts_with("/usr/")) words.insert(words.end(), {"--ro-bind", emulator, emulator});
  words.insert(words.end(), {"--bind", runFolder, runFolder, "--chdir", runFolder, "--"});
  return words;
}

bool SandboxWorks(const std::string& sandbox) {
  auto found = workingChoice.find(sandbox);
  if (found != workingChoice.end()) return found->second >= 0;
  int works = -1;
  if (!sandbox.empty() && access(sandbox.c_str(), X_OK) == 0) {
    for (size_t choice = 0; choice < kNamespaceChoices.size() && works < 0; ++choice)
      if (Starts(sandbox, kNamespaceChoices[choice])) works = static_cast<int>(choice);
  }
  workingChoice[sandbox] = works;
  return works >= 0;
}

bool SandboxAvailable() { return SandboxWorks(FindHostProgram(SandboxCommand())); }

std::string LinkLeadingOut(const SessionState& session) {
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const Drive& entry = session.drives[drive];
    if (!entry.mounted || drive == kDriveZ) continue;
    fs::path root = fs::path(entry.hostRoot);
    std::error_code error;
    fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
      if (!walk->is_symlink(error)) continue;
      std::error_code resolveError;
      fs::path target = fs::canonical(walk->path(), resolveError);
      if (!resolveError && Inside(target, root)) continue;
      std::string dosPath = std::string(1, static_cast<char>('A' + drive)) + ":";
      for (const fs::path& part : walk->path().lexically_relative(root)) dosPath += "\\" + UpperName(part.string());
      return dosPath;
    }
  }
  return std::string();
}

}  // namespace hostdos::dos
