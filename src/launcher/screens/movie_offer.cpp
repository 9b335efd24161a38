#include "screens/movie_offer.h"

#include "config/error_screen.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "core/launch_game.h"
#include "files/movie_parking.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "ui/bitmap_text.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/video_mode.h"

namespace {

constexpr uint8_t kYesItem = 1;
constexpr uint8_t kNoItem = 2;
constexpr uint8_t kBackItem = 3;
constexpr uint8_t kExitItem = 4;

constexpr MenuItem kItems[] = {
    LabelItem("[  yes  ]", 6, 118),
    LabelItem("[  no  ]", 17, 118),
    LabelItem("[  back  ]", 27, 118),
    LabelItem("[  exit  ]", 39, 118),
};

constexpr ShortcutKey kLetters[] = {
    {'y', kYesItem}, {'n', kNoItem}, {'b', kBackItem}, {'e', kExitItem}, {'x', kExitItem},
};

// Without a hard-disk version there is no version screen to go back to.
ItemSet ShownItems() {
  ItemSet shown = ItemBit(kYesItem) | ItemBit(kNoItem) | ItemBit(kExitItem);
  if (LaunchSettings.noHarddiskVersion == 0) shown |= ItemBit(kBackItem);
  return shown;
}

void Choose(uint8_t item) {
  if (item == kYesItem) LaunchSettings.movieAnswer = 1;
  if (item == kNoItem) LaunchSettings.movieAnswer = 2;
  if (item == kBackItem) LaunchSettings.backRequested = 1;
  if (item == kExitItem) LaunchSettings.exitRequested = 1;
}

void DrawScreen() {
  MouseHide();
  DrawMenuBackground(SmallOrnaments);
  DrawText(Heading, 11, 60, "[do you wish to see the hhmovies?]");
  DrawText(PlainText, 3, 82, "do you wish to temporarily install and watch the   ");
  DrawText(PlainText, 3, 95, "harrow & hold movies?");
  LaunchSettings.currentItem = kNoItem;
  LaunchSettings.drawnItem = 0;
  MouseSetPos(239, 122);
}

// One pass: a letter moves the focus and acts one pass later; Enter acts at once, except on back,
// whose letter it passes on to the next pass.
void Pass() {
  uint16_t key = CommonPassStart(kItems, ShownItems(), kLetters, Choose, kExitItem);
  if (key == KeyEnter) {
    if (LaunchSettings.currentItem == kBackItem) {
      LaunchSettings.lastKey = 'b';
    } else {
      DrawPressed(kItems, LaunchSettings.currentItem);
      Choose(LaunchSettings.currentItem);
    }
  } else {
    FocusByKey(kItems, ShownItems(), kLetters, key);  // every other key (Alt+X is done) is ignored
  }

  if (LaunchSettings.exitRequested == 1) AbortToDos();
}

// The after-game run of the movie run deletes savegame.* and then renames zantolix.* back, so a
// savegame that did not take its parking name would be lost, and any other zantolix.* file would
// come back as a savegame. So nothing is parked while a zantolix.* file is there, savegames or not,
// and a rename that left a savegame behind (REN passes over hidden and system files) is undone; both
// end on the error screen before the movies or the batch file are touched.
void ParkSavegames() {
  LongText savegames = GamePath(LaunchSettings.cdromDir, "savegame.*");
  LongText parked = GamePath(LaunchSettings.cdromDir, "zantolix.*");
  if (FileExists(parked.View())) ReportError(kMovieParkingError, "");
  if (!FileExists(savegames.View())) return;
  BeginMovieParking();
  RenameFiles(savegames.View(), "zantolix.*");
  if (!FileExists(savegames.View())) return;
  if (FileExists(parked.View())) RenameFiles(parked.View(), "savegame.*");
  AbandonMovieParking();
  ReportError(kMovieUnrenamedSavegameError, "");
}

// The movies go into the CD-ROM version's directory for this one game. The savegames there are
// parked as zantolix.* first (the after-game run deletes what the movie run saved and gives them
// their names back); the new name is given without drive and directory, the form every command
// interpreter's ren takes. Members already there are left as they are: without the overwrite option
// the archiver skips them and asks nothing, and its files are only ever put in place whole.
[[noreturn]] void InstallAndLaunch() {
  if (!RoomForMovies(machine::DiskFree(static_cast<uint8_t>(LaunchSettings.gameDrive - 'a' + 1)))) ReportError(14, "");
  ShowStatus("installing hhmovies...");
  ParkSavegames();
  LongText archive("-x*.txt ");
  archive.Append(GamePath(LaunchSettings.cdromDir, "hhmovies.zip").View());
  UnzipArchive(archive.View(), GamePath(LaunchSettings.cdromDir, "").View());
  LaunchSettings.gameType = "HHM";
  LaunchGame();
}

}  // namespace

bool RoomForMovies(int32_t freeBytes) { return freeBytes / 1048576 >= 14; }

void OfferMovies() {
  if (LaunchSettings.version != CdRom || LaunchSettings.moviesZipAbsent == 1) return;
  DrawScreen();
  do {
    Pass();
  } while (LaunchSettings.movieAnswer == 0 && LaunchSettings.backRequested == 0);
  if (LaunchSettings.backRequested == 1 || LaunchSettings.movieAnswer != 1) return;
  InstallAndLaunch();
}
