#include "screens/side_screen.h"

#include "config/config_line.h"
#include "config/error_screen.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "config/start_up.h"
#include "files/archive_check.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/savegames_in_play.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "ui/bitmap_text.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/video_mode.h"

// This screen departs from the common menu pattern in three ways:
//  - it keeps the `lastKey` it finds, so a letter left by the screen before acts in the first pass;
//  - a click sets the item's letter and acts in the same pass, without waiting for the release (the
//    release is awaited once the loop has ended, so the click does not reach the next screen);
//  - Enter passes the focused item's letter on, to act in the next pass, instead of acting at once.

namespace {

constexpr uint8_t kFirstItem = 1;  // gdi, or normal in normal mode
constexpr uint8_t kNodItem = 2;
constexpr uint8_t kCovertItem = 3;
constexpr uint8_t kMultiplayerItem = 4;
constexpr uint8_t kUntamedItem = 5;
constexpr uint8_t kBackItem = 6;
constexpr uint8_t kExitItem = 7;

constexpr MenuItem kSideItems[] = {
    LabelItem("[       gdi        ]", 18, 67),  LabelItem("[       nod        ]", 18, 78),
    LabelItem("[covert operations ]", 18, 89),  LabelItem("[ multiplayer game ]", 18, 100),
    LabelItem("[   untamed land   ]", 18, 111), LabelItem("[  back  ]", 17, 122),
    LabelItem("[  exit  ]", 29, 122),
};
constexpr MenuItem kNormalItems[] = {
    LabelItem("[      normal      ]", 18, 67),
    kSideItems[1],
    kSideItems[2],
    kSideItems[3],
    kSideItems[4],
    kSideItems[5],
    kSideItems[6],
};

// The letter each item's click (and Enter on it) stands for, outside normal mode.
constexpr char kItemLetters[] = {0, 'g', 'n', 'c', 'm', 'u', 'b', 'x'};

// One of the sides whose files are kept apart: its directory, general.mix base name and marker.
struct Side {
  const Text<80>& dir;
  const Text<12>& mixName;
  std::string_view marker;
};

Side Gdi() { return {LaunchSettings.gdiDir, LaunchSettings.gdiMixName, "gdi.sid"}; }
Side Nod() { return {LaunchSettings.nodDir, LaunchSettings.nodMixName, "nod.sid"}; }
Side Covert() { return {LaunchSettings.covDir, LaunchSettings.covMixName, "cov.sid"}; }

// The sides' files are not kept apart on the CD-ROM version when the savegames are not separated.
bool NormalMode() { return LaunchSettings.separateSavegames == Off && LaunchSettings.version == CdRom; }

MenuItems Items() { return NormalMode() ? MenuItems(kNormalItems) : MenuItems(kSideItems); }

ItemSet ShownItems() {
  ItemSet shown = ItemBit(kFirstItem) | ItemBit(kUntamedItem) | ItemBit(kBackItem) | ItemBit(kExitItem);
  if (!NormalMode()) {
    shown |= ItemBit(kNodItem);
    if (LaunchSettings.covertAbsent == 0) shown |= ItemBit(kCovertItem);
  }
  if (LaunchSettings.ipxPresent == 1) shown |= ItemBit(kMultiplayerItem);
  return shown;
}

char ItemLetter(uint8_t item) { return item == kFirstItem && NormalMode() ? 'n' : kItemLetters[item]; }

// An empty hidden file in the version directory names the side whose general.mix is in place.
void WriteMarker(const Side& side) {
  LongText marker = GamePath(VersionDir(), side.marker);
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(marker.CStr(), 0, handle));
  IoCheck(machine::CloseFile(handle));
  HideFile(marker.View());
}

// Both versions' games use the one general.mix in the mix-files directory, so a marker in either
// version directory would name a file that a switch replaces: every marker goes. Each deletion is
// tested, as a marker left behind would make its side trust another side's general.mix.
void DeleteMarkers(const Text<80>& versionDir) {
  static NameList markers;
  ListFiles(GamePath(versionDir, "*.sid").View(), markers);
  for (uint8_t i = 0; i < markers.count; ++i) {
    LongText marker = GamePath(versionDir, markers.names[i].View());
    IoCheck(machine::SetAttributes(marker.CStr(), 0));
    IoCheck(machine::DeleteFile(marker.CStr()));
  }
}

void DeleteMarkers() {
  DeleteMarkers(LaunchSettings.cdromDir);
  if (LaunchSettings.noHarddiskVersion == 0 && LaunchSettings.harddiskDir.View() != LaunchSettings.cdromDir.View())
    DeleteMarkers(LaunchSettings.harddiskDir);
}

// Puts the side's general.mix into the mix-files directory unless its marker says it is there. The
// old marker goes before the copy starts, so that a copy cut short is never taken for a finished one:
// without a marker the next choice of any side copies again. The new marker is written only once the
// side's file is in place: a copy that fails ends the program, and so does an unpacking of the side's
// archive that left the old file (a read-only destination, say), before anything is lent: the game
// would otherwise play with another side's general.mix. True when a switch was tried.
bool SwitchGeneralMix(const Side& side) {
  if (NormalMode() || FileExists(GamePath(VersionDir(), side.marker).View())) return false;
  DeleteMarkers();
  LongText mixFile(side.mixName.View());
  mixFile.Append(".mix");
  LongText stored = GamePath(side.dir, mixFile.View());
  LongText inPlace = GamePath(LaunchSettings.mixFilesDir, mixFile.View());
  if (FileExists(stored.View())) {
    ShowStatus("copying general.mix file...");
    CopyFileBinary(stored.View(), inPlace.View());
  } else {
    ShowStatus("unpacking general.mix file...");
    LongText archive = GamePath(side.dir, side.mixName.View());
    archive.Append(".zip");
    LongText options("-o ");
    options.Append(archive.View());
    UnzipArchive(options.View(), GamePath(LaunchSettings.mixFilesDir, "").View());
    if (!ArchiveHoldsFile(archive.View(), mixFile.View(), inPlace.View())) {
      // A side whose store holds no general.mix of its own (a CD-ROM version's, whose names the INI
      // need not give) has nothing to switch: the game plays with the one in place, unmarked.
      if (!FileExists(archive.View())) return true;
      ReportError(kMixNotInPlaceError, UpperCase(archive.View()).View());
    }
  }
  WriteMarker(side);
  return true;
}

// gdi and nod are marked only by a switch; the covert side's marker is written every time, except in
// normal mode, which switches nothing: there the markers stay as they are, as a cov.sid would name a
// general.mix that is not in place.
void ChooseSide(const Side& side, std::string_view gameType, bool alwaysMark) {
  if (!SwitchGeneralMix(side) && alwaysMark && !NormalMode()) {
    DeleteMarkers();
    WriteMarker(side);
  }
  LaunchSettings.gameType = gameType;
}

// The action of the letter left in `lastKey`.
void ActOnLastKey() {
  switch (LaunchSettings.lastKey) {
    case 'B':
    case 'b': LaunchSettings.backRequested = 1; break;
    case 'E':
    case 'e':
    case 'X':
    case 'x': LaunchSettings.exitRequested = 1; break;
    case 'M':
    case 'm':
      if (LaunchSettings.ipxPresent == 1) LaunchSettings.gameType = "MUL";
      break;
    case 'G':
    case 'g': ChooseSide(Gdi(), "GDI", false); break;
    case 'N':
    case 'n':
      if (NormalMode()) {
        LaunchSettings.gameType = "NOR";
      } else {
        ChooseSide(Nod(), "NOD", false);
      }
      break;
    case 'C':
    case 'c': ChooseSide(Covert(), "COV", true); break;
    case 'U':
    case 'u': ChooseSide(Covert(), "UNT", true); break;
    default: break;
  }
}

// A character read in this pass: a letter moves the focus to its item and keeps its value, to act in
// the next pass; Enter hands the focused item's letter on.
void HandleCharacter(uint16_t key) {
  switch (key) {
    case 'G':
    case 'g':
      if (NormalMode()) {
        LaunchSettings.lastKey = 0;
      } else {
        FocusItem(kFirstItem);
      }
      return;
    case 'N':
    case 'n':
      if (NormalMode()) {
        DrawPressed(Items(), kFirstItem);
        LaunchSettings.gameType = "NOR";
      } else {
        FocusItem(kNodItem);
      }
      return;
    case 'C':
    case 'c':
      if (Shows(ShownItems(), kCovertItem)) {
        FocusItem(kCovertItem);
      } else {
        LaunchSettings.lastKey = 0;
      }
      return;
    case 'M':
    case 'm':
      if (Shows(ShownItems(), kMultiplayerItem)) FocusItem(kMultiplayerItem);
      return;
    case 'U':
    case 'u': FocusItem(kUntamedItem); return;
    case 'B':
    case 'b': FocusItem(kBackItem); return;
    case 'E':
    case 'e':
    case 'X':
    case 'x': FocusItem(kExitItem); return;
    case KeyEnter:
      if (LaunchSettings.currentItem == kFirstItem && NormalMode()) {
        MouseHide();
        DrawItem(Items(), kFirstItem, ButtonNormal);
        MouseShow();
        LaunchSettings.gameType = "NOR";
      } else if (LaunchSettings.currentItem == kExitItem) {
        DrawPressed(Items(), kExitItem);
        LaunchSettings.exitRequested = 1;
      } else if (LaunchSettings.currentItem >= kFirstItem && LaunchSettings.currentItem < kExitItem) {
        LaunchSettings.lastKey = ItemLetter(LaunchSettings.currentItem);
      }
      return;
    default: MoveFocus(Items(), ShownItems(), key); return;  // Tab; every other key is ignored
  }
}

void DrawScreen() {
  WaitRetrace();
  MouseHide();
  DrawMenuBackground(SmallOrnaments);
  DrawText(Heading, 8, 55, "[select a side or type of game to play:]");
  if (Shows(ShownItems(), kCovertItem)) {
    LaunchSettings.currentItem = kCovertItem;
    MouseSetPos(322, 93);
  } else {
    LaunchSettings.currentItem = kFirstItem;
    MouseSetPos(322, 71);
  }
  LaunchSettings.drawnItem = 0;
}

void Pass() {
  WaitRetrace();
  RedrawItems(Items(), ShownItems());

  if (uint8_t hit = ClickedItem(Items(), ShownItems())) {
    DrawClicked(Items(), ShownItems(), hit);
    MouseShow();
    LaunchSettings.lastKey = ItemLetter(hit);
  }

  ActOnLastKey();

  uint16_t key = ReadMenuKey();
  if (key == Extended(KeyAltX)) {
    DrawPressed(Items(), kExitItem);
    LaunchSettings.exitRequested = 1;
  } else if (key > 0xFF) {
    MoveFocus(Items(), ShownItems(), key);
  } else if (key != 0) {
    HandleCharacter(key);
  }

  if (LaunchSettings.exitRequested == 1) AbortToDos();
  MouseShow();
}

void SavegameStep() {
  if (LaunchSettings.gameType == "NOR") {
    LongText archive = GamePath(LaunchSettings.cdromDir, "savegame.zip");
    if (FileExists(archive.View())) {
      ShowStatus("unpacking savegames...");
      LongText versionDir = GamePath(LaunchSettings.cdromDir, "");
      UnzipArchive(archive.View(), versionDir.View());
      // The archive stays as it is. A member that did not come out (a damaged archive, a full disk)
      // leaves its name free, and the game could write a new savegame under a name the archive still
      // holds: the player is told before the game. A loose file of a member's name is the game's own
      // (the unpack does not overwrite), whatever its content.
      if (!MemberNamesAllLooseIn(archive.View(), versionDir.View())) ReportKeptArchive(archive.View());
    }
    return;
  }
  if (LaunchSettings.separateSavegames != On) return;
  if (LaunchSettings.gameType == "GDI") LendSavegames(LaunchSettings.gdiDir);
  if (LaunchSettings.gameType == "NOD") LendSavegames(LaunchSettings.nodDir);
  if (LaunchSettings.gameType == "COV" || LaunchSettings.gameType == "UNT") LendSavegames(LaunchSettings.covDir);
}

}  // namespace

void SelectSide() {
  DrawScreen();
  while (LaunchSettings.gameType.Empty() && LaunchSettings.backRequested == 0) Pass();
  while (!MouseButtonIs(0)) WaitRetrace();
  if (LaunchSettings.backRequested == 1) return;
  SavegameStep();
}
