#include "setup/setup.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "setup/game_folder.h"
#include "setup/place_file.h"
#include "setup/setup_disk.h"
#include "setup/setup_files.h"
#include "setup/setup_stores.h"

namespace setup {

namespace fs = std::filesystem;
namespace dos = hostdos::dos;

namespace {

constexpr const char* kLauncherDirName = "ZANTOLIX";

// A failure on the way: status 1. A game folder that cannot be set up: status 2, as for bad usage.
int Fail(const std::string& why, int status = 1) {
  std::fprintf(stderr, "hostdos setup: %s\n", why.c_str());
  return status;
}

// ZANTOLIX.BAT is the launcher's own: started in its directory without one, the launcher writes the
// regenerated batch file and ends (its error screen says so). That run's screen output is not shown.
bool LetTheLauncherWriteItsBatchFile(const fs::path& hostdos, const fs::path& drive, std::string& error) {
  if (hostdos.empty()) return error = "cannot find the hostdos executable", false;
  std::string mount = "C=" + drive.string();
  std::string cd = std::string("C:\\") + kLauncherDirName;
  std::vector<std::string> args = {hostdos.string(), "run", "--headless", "--idle-limit", "10", "--mount", mount,
                                   "--cd",           cd,    "--",         "zantolix.exe"};
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return error = "cannot start the launcher: fork failed", false;
  if (child == 0) {
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) dup2(devnull, 0), dup2(devnull, 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(hostdos.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

// One run of the setup: the game folder, the drive folder above it (drive C: of the launcher's
// session) and the launcher directory in it, and what was done so far.
class SetupRun {
 public:
  SetupRun(Mode mode, const SetupHost& host) : mode_(mode), host_(host) {}

  int Run(const std::string& folder) {
    if (int status = TakeGameFolder(folder); status >= 0) return status;
    if (host_.launcherProgram.empty()) return Fail(host_.noLauncher);
    std::string launcherProgram;
    if (!ReadWholeFile(host_.launcherProgram, launcherProgram))
      return Fail("cannot read " + host_.launcherProgram.string());
    GameFolder found = ScanGameFolder(game_, gameDir_);
    if (found.cdromDir.empty())
      return Fail("no H&H.EXE in " + game_.string() + " or its directories: name the game's own folder", 2);
    PlanMissingStores(found, gameDir_);

    if (!PlaceLauncherDirectory() || !PlaceLauncherFiles(found, launcherProgram)) return Fail(error_);
    IniStores ini;
    if (!ReadTheIni(ini) || !PlaceStores(ini) || !PlaceDescriptionFiles(ini) || !PlaceSessionConfig() ||
        !PlaceBatchFile())
      return Fail(error_);
    SayWhatIsLeft();
    return 0;
  }

 private:
  // The folder to set up: -1 when it can be, else the exit status, the reason said.
  int TakeGameFolder(const std::string& folder) {
    std::error_code code;
    game_ = fs::weakly_canonical(fs::absolute(folder, code), code);
    if (code || !fs::is_directory(game_, code))
      return Fail((fs::exists(game_, code) ? folder + " is not a folder" : "there is no folder " + folder) +
                      ": name the game's own folder, the one whose directories hold H&H.EXE",
                  2);
    const std::string gameName = game_.filename().string();
    if (!dos::IsShortName(gameName))
      return Fail("DOS cannot see the game folder " + gameName + ": its name is not an 8.3 name; rename it first", 2);
    drive_ = game_.parent_path();
    if (drive_.string().find_first_of("\r\n") != std::string::npos)
      return Fail("the folder " + drive_.string() + " has a line break in its name; rename it first", 2);
    const fs::path& configs = host_.configFolder;
    if (configs.empty())
      return Fail("neither XDG_CONFIG_HOME nor HOME is set: no configuration folder for the session config");
    if (std::mismatch(drive_.begin(), drive_.end(), configs.begin(), configs.end()).first == drive_.end())
      return Fail(drive_.string() + " would be drive C:, and it holds the configuration folder " + configs.string() +
                      ", which DOS programs must not reach: put the game folder into a folder of its own first",
                  2);
    // The folder above the game folder becomes drive C: of the launcher's session, so it must really
    // be the game's own folder, not a whole drive or a home folder.
    if (drive_ == game_) return Fail("the game folder must not be the root of the file system", 2);
    gameDir_ = "\\" + dos::UpperName(gameName);
    return -1;
  }

  bool PlaceLauncherDirectory() {
    std::error_code code;
    launcher_ = DosEntry(drive_, kLauncherDirName);
    if (launcher_.empty()) {
      launcher_ = drive_ / kLauncherDirName;
      if (!fs::create_directory(launcher_, code) && code)
        return error_ = "cannot make " + launcher_.string() + ": " + code.message(), false;
      report_.Made(launcher_.string() + "/");
    } else if (!fs::is_directory(launcher_, code)) {
      return error_ = launcher_.string() + " exists and is not a folder", false;
    }
    return true;
  }

  // ZANTOLIX.EXE (the stand-in with the launcher's pictures), ZANTOLIX.INI with what the scan found,
  // and ZANTOLIX.SYS, which holds the player's defaults that only the launcher writes: never replaced.
  bool PlaceLauncherFiles(const GameFolder& found, const std::string& launcherProgram) {
    const SetupFile iniFile = {"ZANTOLIX.INI", IniFileText(found, gameDir_, 'c', &notFound_), 0644, true};
    iniMade_ = DosEntry(launcher_, iniFile.name).empty() || mode_ == Mode::Force;
    return PlaceFile(launcher_, {"ZANTOLIX.EXE", LauncherStandInText(launcherProgram), 0644, false}, mode_, report_,
                     error_) &&
           PlaceFile(launcher_, iniFile, mode_, report_, error_) &&
           PlaceFile(launcher_, {"ZANTOLIX.SYS", "", 0644, false}, Mode::New, report_, error_);
  }

  // The INI as it now is, new or the user's own: the rest follows what it names.
  bool ReadTheIni(IniStores& ini) {
    std::string iniText;
    if (!ReadWholeFile(DosEntry(launcher_, "ZANTOLIX.INI"), iniText))
      return error_ = "cannot read the launcher's ZANTOLIX.INI", false;
    ini = ReadIniStores(iniText);
    return true;
  }

  // The stores as the INI names them: made where missing.
  bool PlaceStores(const IniStores& ini) {
    bool made = ini.drive != 'c' || MakeMissingStores(ini, drive_, gameDir_, stores_, error_);
    for (const std::string& path : stores_.made) report_.Made(path);
    if (ini.drive != 'c')
      stores_.notes.push_back("ZANTOLIX.INI names drive " + std::string(1, ini.drive) +
                              ":, not C:, the folder above the game folder; setup made no stores");
    return made;
  }

  // The three description files, listing the game-data files and collections the INI's stores hold
  // (with --update merged into the user's).
  bool PlaceDescriptionFiles(const IniStores& ini) {
    const std::pair<const char*, DescriptionKind> descriptions[] = {
        {"GAMEDATS.DES", DescriptionKind::GameDats},
        {"SINGLCOL.DES", DescriptionKind::SingleCollections},
        {"MULTICOL.DES", DescriptionKind::MultiCollections}};
    for (const auto& [name, kind] : descriptions) {
      const std::string& dosDir = kind == DescriptionKind::GameDats            ? ini.gameDatDir
                                  : kind == DescriptionKind::SingleCollections ? ini.singleCollectionDir
                                                                               : ini.multiCollectionDir;
      fs::path dir = ini.drive == 'c' ? HostDirOf(drive_, dosDir) : fs::path();
      std::vector<int> listed = TargetsIn(dir, kind, true), there = TargetsIn(dir, kind, false);
      auto merge = [&, kind = kind](const std::string& old) { return MergeDescriptionText(old, kind, listed, there); };
      if (!PlaceFile(launcher_, {name, DescriptionFileText(kind, listed), 0644, true}, mode_, report_, error_, merge))
        return false;
    }
    return true;
  }

  // The session config goes to the configuration folder, out of every drive's reach: the one already
  // made for this launcher directory, or a new name.
  bool PlaceSessionConfig() {
    std::error_code code;
    const fs::path& configs = host_.configFolder;
    const std::string gameName = game_.filename().string();
    config_ = host_.configOfLauncher ? host_.configOfLauncher(launcher_) : fs::path();
    for (int n = 1; config_.empty(); ++n) {
      fs::path candidate = configs / (gameName + (n == 1 ? "" : "-" + std::to_string(n)) + ".conf");
      if (!fs::exists(candidate, code)) config_ = candidate;
    }
    if (!fs::create_directories(configs, code) && code)
      return error_ = "cannot make " + configs.string() + ": " + code.message(), false;
    const std::string configName = config_.filename().string();
    const std::string configText =
        SessionConfigText(gameName, dos::UpperName(launcher_.filename().string()), drive_.string());
    return PlaceFile(configs, {configName.c_str(), configText, 0644, true}, mode_ == Mode::Force ? mode_ : Mode::New,
                     report_, error_);
  }

  bool PlaceBatchFile() {
    const fs::path batch = launcher_ / "ZANTOLIX.BAT";
    if (fs::path existing = DosEntry(launcher_, batch.filename().string()); !existing.empty()) {
      report_.Kept(existing.string());
      return true;
    }
    if (!LetTheLauncherWriteItsBatchFile(host_.hostdos, drive_, error_)) return false;
    if (DosEntry(launcher_, batch.filename().string()).empty())
      return error_ = "the launcher did not write " + batch.string() + "; run `" + PlayCommand() + "` to see why",
             false;
    report_.Made(batch.string());
    return true;
  }

  std::string PlayCommand() const { return "hostdos play " + config_.stem().string(); }

  // What the user still has to do or know, and how to start the launcher.
  void SayWhatIsLeft() const {
    if (!report_.changedAny) std::printf("nothing made: every file was there already\n");
    if (iniMade_ && !notFound_.empty()) {
      std::printf("Not found in the game folder; set them in ZANTOLIX.INI:\n");
      for (const std::string& what : notFound_) std::printf("  %s\n", what.c_str());
    }
    for (const std::string& note : stores_.notes) std::printf("Note: %s\n", note.c_str());
    if (fs::path old = DosEntry(launcher_, "hostdos.conf"); !old.empty())
      std::printf(
          "Note: %s lies inside drive C:, where DOS programs can change it; it is no longer used, the "
          "session config is %s\n",
          old.c_str(), config_.c_str());
    std::printf("Start the launcher with: %s\n", PlayCommand().c_str());
  }

  const Mode mode_;
  const SetupHost& host_;
  fs::path game_, drive_, launcher_, config_;
  std::string gameDir_;  // the game folder's DOS path on drive C: ("\HH")
  Report report_;
  StoreReport stores_;
  std::vector<std::string> notFound_;  // what the new INI could not fill in
  bool iniMade_ = false;               // ZANTOLIX.INI was written by this run
  std::string error_;
};

}  // namespace

int Setup(const std::string& gameFolder, Mode mode, const SetupHost& host) {
  return SetupRun(mode, host).Run(gameFolder);
}

}  // namespace setup
