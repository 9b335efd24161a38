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
#include "screen/bitmap_text.h"
#include "screen/keyboard.h"
#include "screen/menu_screen.h"
#include "screen/mouse.h"
#include "screen/video_mode.h"

// This screen departs from the common menu pattern in three ways:
//  - it keeps the `lastKey` it finds, so a letter left by the screen before acts in the first pass;
//  - a click sets the item's letter and acts in the same pass, without waiting for the release (the
//    release is awaited once the loop has ended, so the click does not reach the next screen);
//  - Enter passes the focused item's letter on, to act in the next pass, instead of acting at once.

namespace {

LaunchSettingsRecord& S = LaunchSettings;

constexpr uint8_t kFirstItem = 1;  // gdi, or normal in normal mode
constexpr uint8_t kNodItem = 2;
constexpr uint8_t kCovertItem = 3;
constexpr uint8_t kMultiplayerItem = 4;
constexpr uint8_t kUntamedItem = 5;
constexpr uint8_t kBackItem = 6;
constexpr uint8_t kExitItem = 7;

constexpr MenuItem kSideItems[] = {
    LabelItem("[       gdi        ]", 18, 67), LabelItem("[       nod        ]", 18, 78),
    LabelItem("[covert operations ]", 18, 89), LabelItem("[ multiplayer game ]", 18, 100),
    LabelItem("[   untamed land   ]", 18, 111), LabelItem("[  back  ]", 17, 122),
    LabelItem("[  exit  ]", 29, 122),
};
constexpr MenuItem kNormalItems[] = {
    LabelItem("[      normal      ]", 18, 67), kSideItems[1], kSideItems[2], kSideItems[3],
    kSideItems[4],                           kSideItems[5], kSideItems[6],
};

// The letter each item's click (and Enter on it) stands for, outside normal mode.
constexpr char kItemLetters[] = {0, 'g', 'n', 'c', 'm', 'u', 'b', 'x'};

// One of the sides whose files are kept apart: its directory, general.mix base name and marker.
struct Side {
  const Text<80>& dir;
  const Text<12>& mixName;
  std::string_view marker;
};

Side Gdi() { return {S.gdiDir, S.gdiMixName, "gdi.sid"}; }
Side Nod() { return {S.nodDir, S.nodMixName, "nod.sid"}; }
Side Covert() { return {S.covDir, S.covMixName, "cov.sid"}; }

// The sides' files are not kept apart on the CD-ROM version when the savegames are not separated.
bool NormalMode() { return S.separateSavegames == Off && S.version == CdRom; }

MenuItems Items() { return NormalMode() ? MenuItems(kNormalItems) : MenuItems(kSideItems); }

ItemSet ShownItems() {
  ItemSet shown = ItemBit(kFirstItem) | ItemBit(kUntamedItem) | ItemBit(kBackItem) | ItemBit(kExitItem);
  if (!NormalMode()) {
    shown |= ItemBit(kNodItem);
    if (S.covertAbsent == 0) shown |= ItemBit(kCovertItem);
  }
  if (S.ipxPresent == 1) shown |= ItemBit(kMultiplayerItem);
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
  DeleteMarkers(S.cdromDir);
  if (S.noHarddiskVersion == 0 && S.harddiskDir.View() != S.cdromDir.View()) DeleteMarkers(S.harddiskDir);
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
  LongText inPlace = GamePath(S.mixFilesDir, mixFile.View());
  if (FileExists(stored.View())) {
    ShowStatus("copying general.mix file...");
    CopyFileBinary(stored.View(), inPlace.View());
  } else {
    ShowStatus("unpacking general.mix file...");
    LongText archive = GamePath(side.dir, side.mixName.View());
    archive.Append(".zip");
    LongText options("-o ");
    options.Append(archive.View());
    UnzipArchive(options.View(), GamePath(S.mixFilesDir, "").View());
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
  S.gameType = gameType;
}

// The action of the letter left in `lastKey`.
void ActOnLastKey() {
  switch (S.lastKey) {
    case 'B': case 'b': S.backRequested = 1; break;
    case 'E': case 'e': case 'X': case 'x': S.exitRequested = 1; break;
    case 'M': case 'm':
      if (S.ipxPresent == 1) S.gameType = "MUL";
      break;
    case 'G': case 'g': ChooseSide(Gdi(), "GDI", false); break;
    case 'N': case 'n':
      if (NormalMode()) {
        S.gameType = "NOR";
      } else {
        ChooseSide(Nod(), "NOD", false);
      }
      break;
    case 'C': case 'c': ChooseSide(Covert(), "COV", true); break;
    case 'U': case 'u': ChooseSide(Covert(), "UNT", true); break;
    default: break;
  }
}

// A character read in this pass: a letter moves the focus to its item and keeps its value, to act in
// the next pass; Enter hands the focused item's letter on.
void HandleCharacter(uint16_t key) {
  switch (key) {
    case 'G': case 'g':
      if (NormalMode()) {
        S.lastKey = 0;
      } else {
        FocusItem(kFirstItem);
      }
      return;
    case 'N': case 'n':
      if (NormalMode()) {
        DrawPressed(Items(), kFirstItem);
        S.gameType = "NOR";
      } else {
        FocusItem(kNodItem);
      }
      return;
    case 'C': case 'c':
      if (Shows(ShownItems(), kCovertItem)) {
        FocusItem(kCovertItem);
      } else {
        S.lastKey = 0;
      }
      return;
    case 'M': case 'm':
      if (Shows(ShownItems(), kMultiplayerItem)) FocusItem(kMultiplayerItem);
      return;
    case 'U': case 'u': FocusItem(kUntamedItem); return;
    case 'B': case 'b': FocusItem(kBackItem); return;
    case 'E': case 'e': case 'X': case 'x': FocusItem(kExitItem); return;
    case KeyEnter:
      if (S.currentItem == kFirstItem && NormalMode()) {
        MouseHide();
        DrawItem(Items(), kFirstItem, ButtonNormal);
        MouseShow();
        S.gameType = "NOR";
      } else if (S.currentItem == kExitItem) {
        DrawPressed(Items(), kExitItem);
        S.exitRequested = 1;
      } else if (S.currentItem >= kFirstItem && S.currentItem < kExitItem) {
        S.lastKey = ItemLetter(S.currentItem);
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
    S.currentItem = kCovertItem;
    MouseSetPos(322, 93);
  } else {
    S.currentItem = kFirstItem;
    MouseSetPos(322, 71);
  }
  S.drawnItem = 0;
}

void Pass() {
  WaitRetrace();
  RedrawItems(Items(), ShownItems());

  if (uint8_t hit = ClickedItem(Items(), ShownItems())) {
    DrawClicked(Items(), ShownItems(), hit);
    MouseShow();
    S.lastKey = ItemLetter(hit);
  }

  ActOnLastKey();

  uint16_t key = ReadMenuKey();
  if (key == Extended(KeyAltX)) {
    DrawPressed(Items(), kExitItem);
    S.exitRequested = 1;
  } else if (key > 0xFF) {
    MoveFocus(Items(), ShownItems(), key);
  } else if (key != 0) {
    HandleCharacter(key);
  }

  if (S.exitRequested == 1) AbortToDos();
  MouseShow();
}

void SavegameStep() {
  if (S.gameType == "NOR") {
    LongText archive = GamePath(S.cdromDir, "savegame.zip");
    if (FileExists(archive.View())) {
      ShowStatus("unpacking savegames...");
      UnzipArchive(archive.View(), GamePath(S.cdromDir, "").View());
    }
    return;
  }
  if (S.separateSavegames != On) return;
  if (S.gameType == "GDI") LendSavegames(S.gdiDir);
  if (S.gameType == "NOD") LendSavegames(S.nodDir);
  if (S.gameType == "COV" || S.gameType == "UNT") LendSavegames(S.covDir);
}

}  // namespace

void SelectSide() {
  DrawScreen();
  while (S.gameType.Empty() && S.backRequested == 0) Pass();
  while (!MouseButtonIs(0)) WaitRetrace();
  if (S.backRequested == 1) return;
  SavegameStep();
}
