#include "frontend/start/program_files.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace hostdos::frontend {

namespace fs = std::filesystem;

namespace {

fs::path OwnFolder() {
  std::error_code code;
  fs::path self = fs::read_symlink("/proc/self/exe", code);
  return code ? fs::path() : self.parent_path();
}

bool HasZDrive(const fs::path& folder) {
  std::error_code code;
  return fs::is_regular_file(folder / "COMMAND.COM", code);
}

fs::path PlayerDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg) / "zantolix";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "zantolix";
  return fs::path();
}

}  // namespace

bool FindProgramFiles(ProgramFiles& files, std::string& error) {
  fs::path bin = OwnFolder();
  if (bin.empty()) return error = "cannot find the hostdos executable's own folder", false;
  if (HasZDrive(bin / "zdrive")) {
    files = {bin / "zdrive", bin / "ZANTOLIX.EXE", bin.parent_path() / "demo", false};
    return true;
  }
  // HOSTDOS_LIBEXEC_FROM_BIN and HOSTDOS_DATA_FROM_BIN are relative paths ("../libexec"), fixed when
  // the build is configured, so the installed tree can live under any prefix.
  fs::path libexec = (bin / HOSTDOS_LIBEXEC_FROM_BIN / "zantolix").lexically_normal();
  fs::path data = (bin / HOSTDOS_DATA_FROM_BIN / "zantolix").lexically_normal();
  if (!HasZDrive(libexec / "zdrive"))
    return error = "the Z: drive is missing: neither " + (bin / "zdrive").string() + " nor " +
                   (libexec / "zdrive").string() + " holds COMMAND.COM",
           false;
  files = {libexec / "zdrive", libexec / "ZANTOLIX.EXE", data / "demo", true};
  return true;
}

fs::path DemoConfig(const ProgramFiles& files, std::string& error) {
  std::error_code code;
  if (!fs::is_regular_file(files.demo / "hostdos.conf", code)) {
    error = "no demo installation in " + files.demo.string() + (files.installed ? "" : " (run `make build` first)");
    return fs::path();
  }
  if (!files.installed) return files.demo / "hostdos.conf";
  // The shipped demo is read-only; the launcher rewrites its files, so the player gets a copy. It is
  // made under a temporary name and renamed, so an interrupted copy is never taken for a whole one.
  fs::path home = PlayerDataFolder();
  if (home.empty()) return error = "neither XDG_DATA_HOME nor HOME is set: nowhere to copy the demo to", fs::path();
  fs::path copy = home / "demo";
  if (fs::is_regular_file(copy / "hostdos.conf", code)) return copy / "hostdos.conf";
  fs::path partial = home / ("demo.partial-" + std::to_string(getpid()));
  fs::create_directories(home, code);
  fs::remove_all(partial, code);
  fs::copy(files.demo, partial, fs::copy_options::recursive, code);
  if (!code) {
    fs::permissions(partial, fs::perms::owner_all, fs::perm_options::add, code);
    for (auto it = fs::recursive_directory_iterator(partial, code); !code && it != fs::recursive_directory_iterator();
         it.increment(code))
      fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, code);
  }
  if (!code) fs::rename(partial, copy, code);
  if (code && fs::is_regular_file(copy / "hostdos.conf")) code.clear();  // another session made it first
  if (code) {
    fs::remove_all(partial, code);
    error = "cannot copy the demo installation to " + copy.string();
    return fs::path();
  }
  return copy / "hostdos.conf";
}

}  // namespace hostdos::frontend
