#include "frontend/options/config_place.h"

#include <algorithm>
#include <cstdlib>

#include "dos/dos_names.h"

namespace hostdos::frontend {

namespace fs = std::filesystem;

namespace {

fs::path Canonical(const fs::path& path) {
  std::error_code code;
  fs::path absolute = fs::absolute(path, code);
  fs::path canonical = fs::weakly_canonical(absolute, code);
  return code ? absolute.lexically_normal() : canonical;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  auto mismatch = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return mismatch.first == folder.end();
}

std::string Shown(const fs::path& folder) {
  const char* home = std::getenv("HOME");
  std::string text = folder.string();
  if (home && *home == '/' && text.starts_with(std::string(home) + "/"))
    return "~" + text.substr(std::string(home).size());
  return text;
}

// For a folder given in place of a launcher directory: the config of a launcher directory ZANTOLIX
// beside it (as setup makes one beside the game folder), with `launcher` as the user would write it;
// empty when there is none.
fs::path ConfigBeside(const fs::path& folder, const std::string& what, fs::path& launcher) {
  fs::path given = fs::path(what).lexically_normal();
  if (given.filename().empty()) given = given.parent_path();
  const fs::path self = Canonical(given);
  std::error_code code;
  for (auto it = fs::directory_iterator(self.parent_path(), code); !code && it != fs::directory_iterator();
       it.increment(code)) {
    if (dos::UpperName(it->path().filename().string()) != "ZANTOLIX" || !it->is_directory() ||
        Canonical(it->path()) == self)
      continue;
    fs::path found = ConfigOfLauncherFolder(folder, it->path());
    if (found.empty()) continue;
    launcher = given.parent_path() / it->path().filename();
    return found;
  }
  return fs::path();
}

}  // namespace

fs::path SessionConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg) / "zantolix";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home) / ".config" / "zantolix";
  return fs::path();
}

std::string ConfigInsideItsDrives(const SessionConfig& config) {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const std::string& file : config.files) files.emplace_back(Canonical(file), "session config");
  if (!config.emulatorConfig.empty()) files.emplace_back(Canonical(config.emulatorConfig), "DOSBox config");
  for (const auto& [letter, folder] : config.drives) {
    if (letter == config.cdromDrive) continue;  // read-only to every program of the session
    const fs::path drive = Canonical(folder);
    for (const auto& [file, what] : files) {
      if (!Inside(file, drive)) continue;
      fs::path place = SessionConfigFolder();
      return "the " + what + " " + file.string() + " lies inside the folder of drive " + std::string(1, letter) +
             ": (" + drive.string() + "), where the session's DOS programs can change it, so it is not used; " +
             "move it out of the drives' folders" +
             (place.empty() ? std::string() : ", to " + Shown(place) + "/ where session configs live") +
             " (relative folders in a config are taken from its own folder)";
    }
  }
  return std::string();
}

fs::path ConfigOfLauncherFolder(const fs::path& folder, const fs::path& launcher) {
  const fs::path drive = Canonical(launcher.parent_path());
  const std::string start = "C:\\" + dos::UpperName(launcher.filename().string());
  std::error_code code;
  std::vector<fs::path> configs;
  for (auto it = fs::directory_iterator(folder, code); !code && it != fs::directory_iterator(); it.increment(code))
    if (it->path().extension() == ".conf" && it->is_regular_file()) configs.push_back(it->path());
  std::sort(configs.begin(), configs.end());
  for (const fs::path& file : configs) {
    SessionConfig config;
    std::string ignored;
    if (!ReadSessionConfig(file.string(), config, ignored)) continue;
    auto c = config.drives.find('C');
    if (c != config.drives.end() && Canonical(c->second) == drive && dos::UpperName(config.currentDirectory) == start)
      return file;
  }
  return fs::path();
}

fs::path FindPlayConfig(const std::string& what, std::string& error) {
  std::error_code code;
  if (fs::is_regular_file(what, code)) return what;
  const fs::path folder = SessionConfigFolder();
  if (fs::is_directory(what, code)) {
    fs::path found = folder.empty() ? fs::path() : ConfigOfLauncherFolder(folder, what);
    if (!found.empty()) return found;
    fs::path launcher;
    fs::path beside = folder.empty() ? fs::path() : ConfigBeside(folder, what, launcher);
    if (!beside.empty())
      error = what + " is not a launcher directory; the one beside it is: `hostdos play " + launcher.string() +
              "` (or `hostdos play " + beside.stem().string() + "`)";
    else
      error = "no session config in " + (folder.empty() ? std::string("the configuration folder") : Shown(folder)) +
              " is for the launcher directory " + what + "; `hostdos setup GAME-FOLDER` makes one";
    return found;
  }
  if (!folder.empty() && !what.empty() && what.find('/') == std::string::npos) {
    for (const fs::path& name : {fs::path(what + ".conf"), fs::path(what)})
      if (fs::is_regular_file(folder / name, code)) return folder / name;
  }
  error = "no session config " + what + ": neither a file, a launcher directory, nor a name in " +
          (folder.empty() ? std::string("the configuration folder") : Shown(folder));
  return fs::path();
}

}  // namespace hostdos::frontend
