#include "frontend/setup_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "frontend/game_folder.h"
#include "frontend/options/command_line.h"
#include "frontend/options/config_place.h"
#include "frontend/setup_disk.h"
#include "frontend/setup_files.h"
#include "frontend/setup_stores.h"
#include "frontend/start/program_files.h"

namespace hostdos::frontend {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLauncherDirName = "ZANTOLIX";

// A failure on the way: status 1. A game folder that cannot be set up: status 2, as for bad usage.
int Fail(const std::string& why, int status = 1) {
  std::fprintf(stderr, "hostdos setup: %s\n", why.c_str());
  return status;
}

// ZANTOLIX.BAT is the launcher's own: started in its directory without one, the launcher writes the
// regenerated batch file and ends (its error screen says so). That run's screen output is not shown.
bool LetTheLauncherWriteItsBatchFile(const fs::path& drive, std::string& error) {
  std::error_code code;
  fs::path self = fs::read_symlink("/proc/self/exe", code);
  if (code) return error = "cannot find the hostdos executable", false;
  std::string mount = "C=" + drive.string();
  std::string cd = std::string("C:\\") + kLauncherDirName;
  std::vector<std::string> args = {self.string(), "run", "--headless", "--idle-limit", "10", "--mount", mount,
                                   "--cd", cd, "--", "zantolix.exe"};
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return error = "cannot start the launcher: fork failed", false;
  if (child == 0) {
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) dup2(devnull, 0), dup2(devnull, 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

// Says at once what was made, replaced or kept, so that a failure later still leaves the list on the
// screen.
struct Report {
  bool changedAny = false;
  void Made(const std::string& path) {
    std::printf("made %s\n", path.c_str());
    changedAny = true;
  }
  void Replaced(const std::string& path, const std::string& kept) {
    std::printf("replaced %s%s\n", path.c_str(), kept.c_str());
    changedAny = true;
  }
  void Kept(const std::string& path) { std::printf("kept %s (it exists)\n", path.c_str()); }
};

enum class Mode { New, Update, Force };

struct SetupFile {
  const char* name;
  std::string bytes;  // a new file's
  mode_t mode;
  bool userFile;      // the user may have edited it: kept beside as NAME.old when replaced
};

// Makes `file` in the launcher directory, or in --update and --force mode puts `bytes` in its place (an
// update replaces only the program and merges the description files, which `merge` does).
bool PlaceFile(const fs::path& launcher, const SetupFile& file, Mode mode, Report& report, std::string& error,
               const std::function<std::string(const std::string&)>& merge = nullptr) {
  fs::path existing = DosEntry(launcher, file.name);
  if (existing.empty()) {
    Outcome outcome = WriteNewFile(launcher, file.name, file.bytes, file.mode, error);
    if (outcome == Outcome::Failed) return false;
    existing = DosEntry(launcher, file.name);
    outcome == Outcome::Made ? report.Made(existing.string()) : report.Kept(existing.string());
    return true;
  }
  std::string bytes = file.bytes;
  bool replace = mode == Mode::Force || (mode == Mode::Update && (!file.userFile || merge));
  if (replace && mode == Mode::Update && merge) {
    std::string old;
    if (!ReadWholeFile(existing, old)) return error = "cannot read " + existing.string(), false;
    bytes = merge(old);
  }
  if (!replace) return report.Kept(existing.string()), true;
  fs::path keptAs = file.userFile ? fs::path(existing.string() + ".old") : fs::path();
  Outcome outcome = ReplaceFile(existing, bytes, file.mode, keptAs, error);
  if (outcome == Outcome::Failed) return false;
  if (outcome == Outcome::Kept) std::printf("up to date %s\n", existing.c_str());
  else report.Replaced(existing.string(), keptAs.empty() ? "" : " (the old one kept as " + keptAs.filename().string() + ")");
  return true;
}

// The options and the one game folder of `hostdos setup`: -1 to go on, else the exit status (the
// usage printed, or a fault of the command line said).
int ParseSetupArguments(int argc, char** argv, Mode& mode, std::string& folder) {
  std::vector<std::string> folders;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kRunUsage, stdout);
      return 0;
    }
    if (arg == "--update" || arg == "--force") {
      Mode wanted = arg == "--update" ? Mode::Update : Mode::Force;
      if (mode != Mode::New && mode != wanted) return CommandLineError("setup takes --update or --force, not both");
      mode = wanted;
    } else if (arg.starts_with("-") && arg != "-") {
      return CommandLineError("setup: unknown option " + arg);
    } else {
      folders.push_back(arg);
    }
  }
  if (folders.size() != 1)
    return CommandLineError(folders.empty() ? "setup: name the game folder" : "setup: name one game folder");
  folder = folders[0];
  return -1;
}

// The three description files, listing the game-data files and collections the INI's stores hold
// (with --update merged into the user's).
bool PlaceDescriptionFiles(const fs::path& launcher, const IniStores& ini, const fs::path& drive, Mode mode,
                           Report& report, std::string& error) {
  const std::pair<const char*, DescriptionKind> descriptions[] = {
      {"GAMEDATS.DES", DescriptionKind::GameDats},
      {"SINGLCOL.DES", DescriptionKind::SingleCollections},
      {"MULTICOL.DES", DescriptionKind::MultiCollections}};
  for (const auto& [name, kind] : descriptions) {
    const std::string& dosDir = kind == DescriptionKind::GameDats            ? ini.gameDatDir
                                : kind == DescriptionKind::SingleCollections ? ini.singleCollectionDir
                                                                             : ini.multiCollectionDir;
    fs::path dir = ini.drive == 'c' ? HostDirOf(drive, dosDir) : fs::path();
    std::vector<int> listed = TargetsIn(dir, kind, true), there = TargetsIn(dir, kind, false);
    auto merge = [&, kind = kind](const std::string& old) { return MergeDescriptionText(old, kind, listed, there); };
    if (!PlaceFile(launcher, {name, DescriptionFileText(kind, listed), 0644, true}, mode, report, error, merge))
      return false;
  }
  return true;
}

// The session config goes to the configuration folder, out of every drive's reach: the one already
// made for this launcher directory, or a new name. Its path, or empty with `error` said.
fs::path PlaceSessionConfig(const fs::path& launcher, const std::string& gameName, const fs::path& drive, Mode mode,
                            Report& report, std::string& error) {
  std::error_code code;
  const fs::path configs = SessionConfigFolder();
  fs::path config = ConfigOfLauncherFolder(configs, launcher);
  for (int n = 1; config.empty(); ++n) {
    fs::path candidate = configs / (gameName + (n == 1 ? "" : "-" + std::to_string(n)) + ".conf");
    if (!fs::exists(candidate, code)) config = candidate;
  }
  if (!fs::create_directories(configs, code) && code)
    return error = "cannot make " + configs.string() + ": " + code.message(), fs::path();
  const std::string configName = config.filename().string();
  const std::string configText = SessionConfigText(gameName, dos::UpperName(launcher.filename().string()), drive.string());
  if (!PlaceFile(configs, {configName.c_str(), configText, 0644, true}, mode == Mode::Force ? mode : Mode::New, report,
                 error))
    return fs::path();
  return config;
}

// Whether the game folder can be set up: -1 when it can, else the exit status, the reason said.
int RefusedGameFolder(const fs::path& game) {
  const std::string gameName = game.filename().string();
  if (!dos::IsShortName(gameName))
    return Fail("DOS cannot see the game folder " + gameName + ": its name is not an 8.3 name; rename it first", 2);
  const fs::path drive = game.parent_path();
  if (drive.string().find_first_of("\r\n") != std::string::npos)
    return Fail("the folder " + drive.string() + " has a line break in its name; rename it first", 2);
  if (const fs::path configs = SessionConfigFolder(); configs.empty()) {
    return Fail("neither XDG_CONFIG_HOME nor HOME is set: no configuration folder for the session config");
  } else if (std::mismatch(drive.begin(), drive.end(), configs.begin(), configs.end()).first == drive.end()) {
    return Fail(drive.string() + " would be drive C:, and it holds the configuration folder " + configs.string() +
                    ", which DOS programs must not reach: put the game folder into a folder of its own first",
                2);
  }
  if (drive == game) return Fail("the game folder must not be the root of the file system", 2);
  return -1;
}

}  // namespace

int SetupCommand(int argc, char** argv) {
  Mode mode = Mode::New;
  std::string folder;
  if (int status = ParseSetupArguments(argc, argv, mode, folder); status >= 0) return status;
  std::error_code code;
  fs::path game = fs::weakly_canonical(fs::absolute(folder, code), code);
  if (code || !fs::is_directory(game, code)) return Fail(folder + " is not a folder", 2);
  if (int status = RefusedGameFolder(game); status >= 0) return status;
  const std::string gameName = game.filename().string();
  const fs::path drive = game.parent_path();

  ProgramFiles files;
  std::string error;
  if (!FindProgramFiles(files, error)) return Fail(error);
  std::string launcherProgram;
  if (!ReadWholeFile(files.launcher, launcherProgram)) return Fail("cannot read " + files.launcher.string());

  // The folder above the game folder becomes drive C: of the launcher's session, so it must really be
  // the game's own folder, not a whole drive or a home folder.
  const std::string gameDir = "\\" + dos::UpperName(gameName);
  GameFolder found = ScanGameFolder(game, gameDir);
  if (found.cdromDir.empty())
    return Fail("no H&H.EXE in " + game.string() + " or its directories: name the game's own folder", 2);
  PlanMissingStores(found, gameDir);

  Report report;
  fs::path launcher = DosEntry(drive, kLauncherDirName);
  if (launcher.empty()) {
    launcher = drive / kLauncherDirName;
    if (!fs::create_directory(launcher, code) && code) return Fail("cannot make " + launcher.string() + ": " + code.message());
    report.Made(launcher.string() + "/");
  } else if (!fs::is_directory(launcher, code)) {
    return Fail(launcher.string() + " exists and is not a folder");
  }

  std::vector<std::string> notFound;
  const SetupFile iniFile = {"ZANTOLIX.INI", IniFileText(found, gameDir, 'c', &notFound), 0644, true};
  bool iniMade = DosEntry(launcher, iniFile.name).empty() || mode == Mode::Force;
  // ZANTOLIX.SYS holds the player's defaults, which only the launcher writes: it is never replaced.
  if (!PlaceFile(launcher, {"ZANTOLIX.EXE", LauncherStandInText(launcherProgram), 0644, false}, mode, report, error) ||
      !PlaceFile(launcher, iniFile, mode, report, error) ||
      !PlaceFile(launcher, {"ZANTOLIX.SYS", "", 0644, false}, Mode::New, report, error))
    return Fail(error);

  // The stores as the INI names them, new or the user's own: made where missing.
  std::string iniText;
  if (!ReadWholeFile(DosEntry(launcher, iniFile.name), iniText)) return Fail("cannot read the launcher's ZANTOLIX.INI");
  const IniStores ini = ReadIniStores(iniText);
  StoreReport stores;
  bool storesMade = ini.drive != 'c' || MakeMissingStores(ini, drive, gameDir, stores, error);
  for (const std::string& made : stores.made) report.Made(made);
  if (!storesMade) return Fail(error);
  if (ini.drive != 'c')
    stores.notes.push_back("ZANTOLIX.INI names drive " + std::string(1, ini.drive) +
                           ":, not C:, the folder above the game folder; setup made no stores");

  if (!PlaceDescriptionFiles(launcher, ini, drive, mode, report, error)) return Fail(error);
  const fs::path config = PlaceSessionConfig(launcher, gameName, drive, mode, report, error);
  if (config.empty()) return Fail(error);
  const std::string play = "hostdos play " + config.stem().string();

  const fs::path batch = launcher / "ZANTOLIX.BAT";
  if (fs::path existing = DosEntry(launcher, batch.filename().string()); !existing.empty()) {
    report.Kept(existing.string());
  } else {
    if (!LetTheLauncherWriteItsBatchFile(drive, error)) return Fail(error);
    if (DosEntry(launcher, batch.filename().string()).empty())
      return Fail("the launcher did not write " + batch.string() + "; run `" + play + "` to see why");
    report.Made(batch.string());
  }

  if (!report.changedAny) std::printf("nothing made: every file was there already\n");
  if (iniMade && !notFound.empty()) {
    std::printf("Not found in the game folder; set them in ZANTOLIX.INI:\n");
    for (const std::string& what : notFound) std::printf("  %s\n", what.c_str());
  }
  for (const std::string& note : stores.notes) std::printf("Note: %s\n", note.c_str());
  if (fs::path old = DosEntry(launcher, "hostdos.conf"); !old.empty())
    std::printf("Note: %s lies inside drive C:, where DOS programs can change it; it is no longer used, the "
                "session config is %s\n", old.c_str(), config.c_str());
  std::printf("Start the launcher with: %s\n", play.c_str());
  return 0;
}

}  // namespace hostdos::frontend
