#include "frontend/setup_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "frontend/command_line.h"
#include "frontend/game_folder.h"
#include "frontend/program_files.h"
#include "frontend/setup_files.h"

namespace hostdos::frontend {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLauncherDirName = "ZANTOLIX";

// A failure on the way: status 1. A game folder that cannot be set up: status 2, as for bad usage.
int Fail(const std::string& why, int status = 1) {
  std::fprintf(stderr, "hostdos setup: %s\n", why.c_str());
  return status;
}

// The entry of `folder` that DOS would take for `name` (names compare without regard to case).
fs::path DosEntry(const fs::path& folder, const std::string& name) {
  std::error_code code;
  for (auto it = fs::directory_iterator(folder, code); !code && it != fs::directory_iterator(); it.increment(code))
    if (dos::UpperName(it->path().filename().string()) == dos::UpperName(name)) return it->path();
  return fs::path();
}

enum class Outcome { Made, Kept, Failed };

// Writes a file that does not exist yet: the bytes go to a temporary name first and are linked to the
// final name, which fails if the name exists, so nothing is ever replaced and no half-written file
// ever carries the name.
Outcome WriteNewFile(const fs::path& folder, const std::string& name, const std::string& bytes, mode_t mode,
                     std::string& error) {
  if (!DosEntry(folder, name).empty()) return Outcome::Kept;
  fs::path target = folder / name;
  fs::path temporary = folder / (name + ".setup-partial");
  unlink(temporary.c_str());  // our own leftover of an interrupted run
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return error = "cannot write " + temporary.string() + ": " + std::strerror(errno), Outcome::Failed;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == bytes.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return Outcome::Failed;
  }
  int linked = link(temporary.c_str(), target.c_str());
  int linkError = errno;
  unlink(temporary.c_str());
  if (linked != 0 && linkError == EEXIST) return Outcome::Kept;
  if (linked != 0) return error = "cannot make " + target.string() + ": " + std::strerror(linkError), Outcome::Failed;
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) fsync(dir), close(dir);
  return Outcome::Made;
}

bool ReadWholeFile(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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

// Says at once what was made or kept, so that a failure later still leaves the list on the screen.
struct Report {
  bool madeAny = false;
  void Made(const std::string& path) {
    std::printf("made %s\n", path.c_str());
    madeAny = true;
  }
  void Kept(const std::string& path) { std::printf("kept %s (it exists)\n", path.c_str()); }
};

}  // namespace

int SetupCommand(int argc, char** argv) {
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::fputs(kRunUsage, stdout);
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "hostdos setup: name one game folder\n%s", kRunUsage);
    return 2;
  }
  std::error_code code;
  fs::path game = fs::weakly_canonical(fs::absolute(argv[0], code), code);
  if (code || !fs::is_directory(game, code)) return Fail(std::string(argv[0]) + " is not a folder", 2);
  const std::string gameName = game.filename().string();
  if (!dos::IsShortName(gameName))
    return Fail("DOS cannot see the game folder " + gameName + ": its name is not an 8.3 name; rename it first", 2);
  const fs::path drive = game.parent_path();
  if (drive == game) return Fail("the game folder must not be the root of the file system", 2);

  ProgramFiles files;
  std::string error;
  if (!FindProgramFiles(files, error)) return Fail(error);
  std::string launcherProgram;
  if (!ReadWholeFile(files.launcher, launcherProgram)) return Fail("cannot read " + files.launcher.string());

  // The folder above the game folder becomes drive C: of the launcher's session, so it must really be
  // the game's own folder, not a whole drive or a home folder.
  const std::string gameDir = "\\" + dos::UpperName(gameName);
  const GameFolder found = ScanGameFolder(game, gameDir);
  if (found.cdromDir.empty())
    return Fail("no H&H.EXE in " + game.string() + " or its directories: name the game's own folder", 2);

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
  struct NewFile {
    const char* name;
    std::string bytes;
    mode_t mode;
  };
  const NewFile newFiles[] = {
      {"ZANTOLIX.EXE", launcherProgram, 0755},
      {"ZANTOLIX.INI", IniFileText(found, gameDir, 'c', &notFound), 0644},
      {"ZANTOLIX.SYS", "", 0644},
      {"GAMEDATS.DES", DescriptionFileText(found, DescriptionKind::GameDats), 0644},
      {"SINGLCOL.DES", DescriptionFileText(found, DescriptionKind::SingleCollections), 0644},
      {"MULTICOL.DES", DescriptionFileText(found, DescriptionKind::MultiCollections), 0644},
      {"hostdos.conf", SessionConfigText(gameName, dos::UpperName(launcher.filename().string())), 0644},
  };
  bool iniMade = false;
  for (const NewFile& file : newFiles) {
    fs::path existing = DosEntry(launcher, file.name);
    Outcome outcome = existing.empty() ? WriteNewFile(launcher, file.name, file.bytes, file.mode, error) : Outcome::Kept;
    if (outcome == Outcome::Failed) return Fail(error);
    if (outcome == Outcome::Made && std::strcmp(file.name, "ZANTOLIX.INI") == 0) iniMade = true;
    if (existing.empty()) existing = launcher / file.name;
    outcome == Outcome::Made ? report.Made(existing.string()) : report.Kept(existing.string());
  }
  const fs::path batch = launcher / "ZANTOLIX.BAT";
  if (fs::path existing = DosEntry(launcher, batch.filename().string()); !existing.empty()) {
    report.Kept(existing.string());
  } else {
    if (!LetTheLauncherWriteItsBatchFile(drive, error)) return Fail(error);
    if (DosEntry(launcher, batch.filename().string()).empty())
      return Fail("the launcher did not write " + batch.string() + "; run `hostdos run --config " +
                  (launcher / "hostdos.conf").string() + "` to see why");
    report.Made(batch.string());
  }

  if (!report.madeAny) std::printf("nothing made: every file was there already\n");
  if (iniMade && !notFound.empty()) {
    std::printf("Not found in the game folder; set them in ZANTOLIX.INI:\n");
    for (const std::string& what : notFound) std::printf("  %s\n", what.c_str());
  }
  std::printf("Start the launcher with: hostdos play %s\n", (launcher / "hostdos.conf").c_str());
  return 0;
}

}  // namespace hostdos::frontend
