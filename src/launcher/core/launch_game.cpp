#include "core/launch_game.h"

#include <string_view>

#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "core/batch_file.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "screen/video_mode.h"

namespace {

LaunchSettingsRecord& S = LaunchSettings;

// Between games hallfame.dat lies in the CD-ROM version directory; a hard-disk game takes it along,
// and the after-game run brings it back, so both versions share one hall of fame.
void MoveHallOfFame() {
  if (S.version != HardDisk || S.gameType == "HHM" || S.harddiskDir.View() == S.cdromDir.View()) return;
  LongText from = GamePath(S.cdromDir, "hallfame.dat");
  if (!FileExists(from.View())) return;
  MoveFiles(from.View(), GamePath(S.harddiskDir, "").View());
}

void CreateCrashMarker() {
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(kCrashMarker, 0, handle));
  IoCheck(machine::CloseFile(handle));
}

void WriteGameLine(uint16_t bat) {
  if (S.version == CdRom) {
    BatchWrite(bat, "h&h.exe ");
  } else {
    BatchWrite(bat, "h&h.exe -cd");
    BatchWrite(bat, S.mixFilesDir.View());
    BatchWrite(bat, " ");
  }
  if (S.gameType == "UNT") BatchWrite(bat, "FUNPARK ");

  int count = machine::ParamCount();
  if (count >= 1) {
    // The program's own parameters go on to the game; the mode word printbar is never one of them.
    for (int i = 1; i <= count; ++i) {
      std::string_view parameter = machine::ParamStr(i);
      if (parameter == "printbar") continue;
      BatchWrite(bat, parameter);
      BatchWrite(bat, " ");
    }
  } else if (S.gameType == "MUL") {
    BatchWrite(bat, "-SOCKET ");
    BatchWrite(bat, S.socket.View());
    BatchWrite(bat, " ");
    if (S.messages == On) BatchWrite(bat, "-MESSAGES ");
    if (S.stealth == On) BatchWrite(bat, "-STEALTH ");
    if (S.compatability == On) BatchWrite(bat, "-o");
  }
}

// The parameters shared by the after-game and the repair line: startDir, gameType, version.
void WriteAfterGameParameters(uint16_t bat) {
  BatchWrite(bat, S.startDir.View());
  BatchWrite(bat, " ");
  BatchWrite(bat, S.gameType.View());
  BatchWrite(bat, " ");
  BatchWrite(bat, S.version == CdRom ? "cd" : "hd");
}

}  // namespace

void LaunchGame() {
  MoveHallOfFame();
  CreateCrashMarker();

  uint16_t bat = CreateBatchFile();
  BatchWriteStart(bat, kLaunchLine3);
  BatchWriteLine(bat, "if errorlevel 100 goto end");

  SelectDrive(S.gameDrive);
  WriteGameLine(bat);
  // The game drive and its version directory stay current when the program ends: the game line runs
  // there.
  IoCheck(machine::ChangeDirectory(VersionDir().CStr()));
  BatchEndLine(bat);

  BatchWrite(bat, "zantolix.exe printbar ");
  WriteAfterGameParameters(bat);
  BatchWrite(bat, " ");
  BatchWriteLine(bat, S.gameDriveDir.View());
  BatchWriteLine(bat, "goto end");
  BatchWriteLine(bat, ":fix");
  BatchWrite(bat, "zantolix.exe fix ");
  WriteAfterGameParameters(bat);
  BatchEndLine(bat);
  BatchWriteLine(bat, "zantolix.bat");
  BatchWriteErrorEnd(bat);
  CloseBatchFile(bat);

  SetVideoMode(true, 3);
  TextCursorOff();
  if (AnsiDriverPresent()) {
    // Black on black: whatever the interpreter prints before the game takes the screen stays unseen.
    ShellCommand("/c echo \x1b[0;30;40m");
  }
  machine::Exit(0);
}
