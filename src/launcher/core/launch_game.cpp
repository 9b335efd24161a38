#include "core/launch_game.h"

#include <string_view>

#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "core/batch_file.h"
#include "files/file_replace.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "ui/video_mode.h"

namespace {

// Between games hallfame.dat lies in the CD-ROM version directory; a hard-disk game takes it along,
// and the after-game run brings it back, so both versions share one hall of fame.
void MoveHallOfFame() {
  if (LaunchSettings.version != HardDisk || LaunchSettings.gameType == "HHM" ||
      LaunchSettings.harddiskDir.View() == LaunchSettings.cdromDir.View())
    return;
  LongText from = GamePath(LaunchSettings.cdromDir, "hallfame.dat");
  if (!FileExists(from.View())) return;
  MoveFiles(from.View(), GamePath(LaunchSettings.harddiskDir, "").View());
}

void CreateCrashMarker() {
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(PathIn(LaunchSettings.startDir.View(), kCrashMarker).CStr(), 0, handle));
  IoCheck(machine::CloseFile(handle));
}

void WriteGameLine(uint16_t bat) {
  if (LaunchSettings.version == CdRom) {
    BatchWrite(bat, "h&h.exe ");
  } else {
    BatchWrite(bat, "h&h.exe -cd");
    BatchWrite(bat, LaunchSettings.mixFilesDir.View());
    BatchWrite(bat, " ");
  }
  if (LaunchSettings.gameType == "UNT") BatchWrite(bat, "FUNPARK ");

  int count = machine::ParamCount();
  if (count >= 1) {
    // The program's own parameters go on to the game; the mode word printbar is never one of them.
    for (int i = 1; i <= count; ++i) {
      std::string_view parameter = machine::ParamStr(i);
      if (parameter == "printbar") continue;
      BatchWrite(bat, parameter);
      BatchWrite(bat, " ");
    }
  } else if (LaunchSettings.gameType == "MUL") {
    BatchWrite(bat, "-SOCKET ");
    BatchWrite(bat, SocketOrZero(LaunchSettings.socket));
    BatchWrite(bat, " ");
    if (LaunchSettings.messages == On) BatchWrite(bat, "-MESSAGES ");
    if (LaunchSettings.stealth == On) BatchWrite(bat, "-STEALTH ");
    if (LaunchSettings.compatability == On) BatchWrite(bat, "-o");
  }
}

// The parameters shared by the after-game and the repair line: startDir, gameType, version.
void WriteAfterGameParameters(uint16_t bat) {
  BatchWrite(bat, LaunchSettings.startDir.View());
  BatchWrite(bat, " ");
  BatchWrite(bat, LaunchSettings.gameType.View());
  BatchWrite(bat, " ");
  BatchWrite(bat, LaunchSettings.version == CdRom ? "cd" : "hd");
}

}  // namespace

// Nothing is changed before everything that can fail has been done: the new batch file is written whole
// beside the old one and the game's directory made current. Only then does the new batch file take the
// old one's place, and the crash marker follows it, so that a cut-off run leaves either the old state
// (which the next start's reconciliation handles like any unfinished menu run) or a launch variant
// whose repair line matches the marker. The hall of fame moves last, under the marker's protection.
void LaunchGame() {
  std::string_view startDir = LaunchSettings.startDir.View();
  uint16_t bat = CreateBatchFile(startDir);
  BatchWriteStart(bat, kLaunchLine3);
  BatchWriteLine(bat, "if errorlevel 100 goto end");
  WriteGameLine(bat);
  BatchEndLine(bat);
  BatchWrite(bat, "zantolix.exe printbar ");
  WriteAfterGameParameters(bat);
  BatchWrite(bat, " ");
  BatchWriteLine(bat, LaunchSettings.gameDriveDir.View());
  BatchWriteLine(bat, "goto end");
  BatchWriteLine(bat, ":fix");
  BatchWrite(bat, "zantolix.exe fix ");
  WriteAfterGameParameters(bat);
  BatchEndLine(bat);
  // A repair that could not put everything back keeps the marker; the batch then ends instead of
  // starting itself again, which would repeat the repair without end.
  BatchWriteLine(bat, "if exist hhcrash.hhx goto end");
  BatchWriteLine(bat, "zantolix.bat");
  BatchWriteErrorEnd(bat);

  // The game drive and its version directory stay current when the program ends: the game line runs
  // there. From here on the program's own files are named by their full paths.
  SelectDrive(LaunchSettings.gameDrive);
  IoCheck(machine::ChangeDirectory(VersionDir().CStr()));

  CloseBatchFile(bat);
  CreateCrashMarker();
  MoveHallOfFame();

  SetVideoMode(true, 3);
  TextCursorOff();
  if (AnsiDriverPresent()) {
    // Black on black: whatever the interpreter prints before the game takes the screen stays unseen.
    ShellCommand("/c echo \x1b[0;30;40m");
  }
  machine::Exit(0);
}
