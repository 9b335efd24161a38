#include "files/reconcile_stores.h"

#include <cstdint>
#include <string_view>

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "screen/menu_screen.h"

namespace {

LaunchSettingsRecord& S = LaunchSettings;

constexpr uint8_t kLastNumber = 99;

// Where the plain game.dat waits while a numbered game-data file passes through the name game.dat.
constexpr std::string_view kPlainGameDatAside = "zantolix.gdt";

constexpr std::string_view kPackingGameDats = "packing game.dat files...";
constexpr std::string_view kUnpackingGameDats = "unpacking game.dat files...";

// stem + n + extension, n in decimal without leading zeros: game12.dat, coll3.
Text<20> Numbered(std::string_view stem, uint8_t n, std::string_view extension) {
  Text<20> name(stem);
  if (n >= 10) name.Append(static_cast<char>('0' + n / 10));
  name.Append(static_cast<char>('0' + n % 10));
  name.Append(extension);
  return name;
}

// Makes a directory current: a settings directory by its text alone (on the game drive, current since
// the start), a collection directory by its full path. A failure ends the program.
void EnterDirectory(std::string_view directory) {
  LongText path(directory);
  IoCheck(machine::ChangeDirectory(path.CStr()));
}

// Unpacking: the archiver does not overwrite, so an archive is deleted only when nothing of its store
// lay loose before the extraction (the store was wholly packed) and its files lie loose afterwards.
// Otherwise (a half-packed store, a failed archiver run) the loose files and the archive are both kept.

// ---- game-data files ---------------------------------------------------------------------------

// Gives the plain game.dat its name back when it was set aside (now or by a run that was cut short).
void RestorePlainGameDat() {
  if (FileExists(kPlainGameDatAside) && !FileExists("game.dat")) RenameFiles(kPlainGameDatAside, "game.dat");
}

// Frees the name game.dat for a numbered file, setting a loose plain game.dat aside, so that the plain
// file can never end up in a numbered archive or be overwritten. False when the name stays taken.
bool FreeGameDatName() {
  if (!FileExists("game.dat")) return true;
  if (FileExists(kPlainGameDatAside)) return false;
  RenameFiles("game.dat", kPlainGameDatAside);
  return !FileExists("game.dat");
}

void PackGameDats() {
  bool announced = false;
  if (!FileExists("game.zip") && FileExists("game.dat")) {
    ShowStatus(kPackingGameDats);
    announced = true;
    ZipFiles("-m game", "game.dat");
  }
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    Text<20> archive = Numbered("game", n, ".zip");
    Text<20> file = Numbered("game", n, ".dat");
    if (FileExists(archive.View()) || !FileExists(file.View())) break;
    if (!announced) ShowStatus(kPackingGameDats);
    announced = true;
    if (!FreeGameDatName()) break;
    RenameFiles(file.View(), "game.dat");
    if (FileExists(file.View()) || !FileExists("game.dat")) break;  // the rename did not take place
    Text<20> options("-m ");
    options.Append(Numbered("game", n, "").View());
    ZipFiles(options.View(), "game.dat");
    if (FileExists("game.dat")) {  // not stored: the file keeps its number, and the walk ends
      RenameFiles("game.dat", file.View());
      break;
    }
  }
  RestorePlainGameDat();
}

void UnpackGameDats() {
  bool announced = false;
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    Text<20> archive = Numbered("game", n, ".zip");
    Text<20> file = Numbered("game", n, ".dat");
    if (!FileExists(archive.View()) || FileExists(file.View())) break;
    if (!announced) ShowStatus(kUnpackingGameDats);
    announced = true;
    if (!FreeGameDatName()) break;
    UnzipArchive(Numbered("game", n, "").View(), "");
    if (!FileExists("game.dat")) break;  // nothing extracted: the archive stays
    RenameFiles("game.dat", file.View());
    if (!FileExists(file.View())) {  // the archive still holds it: drop the extracted copy
      DeleteFiles("game.dat");
      break;
    }
    DeleteFiles(archive.View());
  }
  RestorePlainGameDat();
  if (FileExists("game.zip") && !FileExists("game.dat")) {
    ShowStatus(kUnpackingGameDats);
    UnzipArchive("game.zip", "");
    if (FileExists("game.dat")) DeleteFiles("game.zip");
  }
}

void ReconcileGameDats() {
  if (S.gameDatDir.Empty()) return;  // no directory to work in: the current one is not the store
  EnterDirectory(S.gameDatDir.View());
  RestorePlainGameDat();
  if (S.compressGameDats == On) PackGameDats();
  else UnpackGameDats();
}

// ---- the sides ---------------------------------------------------------------------------------

struct Side {
  const Text<80>& directory;
  const Text<12>& mixName;
  std::string_view label;  // in the status lines
  bool covert;
};

const Side kSides[] = {
    {S.gdiDir, S.gdiMixName, "gdi", false},
    {S.nodDir, S.nodMixName, "nod", false},
    {S.covDir, S.covMixName, "covert", true},
};

// "packing " / "unpacking " + label + what.
LongText SideStatus(std::string_view verb, const Side& side, std::string_view what) {
  LongText text(verb);
  text.Append(side.label);
  text.Append(what);
  return text;
}

// The side's mix file under its own base name, as packing takes it and unpacking gives it back.
LongText MixFileName(const Side& side) {
  LongText name(side.mixName.View());
  name.Append(".mix");
  return name;
}

bool MixLoose(const Side& side) { return FileExists("general.mix") || FileExists(MixFileName(side).View()); }

void ReconcileGeneralMix(const Side& side) {
  if (S.compressGeneralMix == On) {
    EnterDirectory(side.directory.View());
    if (!FileExists("general.zip") && FileExists("general.mix")) {
      ShowStatus(SideStatus("packing ", side, " general.mix file...").View());
      ZipFiles("-m general", MixFileName(side).View());
    }
  } else if (!side.covert || S.covertAbsent == 0) {
    EnterDirectory(side.directory.View());
    if (FileExists("general.zip")) {
      ShowStatus(SideStatus("unpacking ", side, " general.mix file...").View());
      bool looseBefore = MixLoose(side);
      UnzipArchive("general.zip", "");
      if (!looseBefore && MixLoose(side)) DeleteFiles("general.zip");
    }
  }
}

void RestoreParkedArchive(const Side& side) {
  if (!FileExists(GamePath(side.directory, "zantolix.tmp").View())) return;
  EnterDirectory(side.directory.View());
  RenameFiles("zantolix.tmp", "savegame.zip");
}

// A savegame file other than the archive savegame.zip itself.
bool SavegamesLoose() {
  machine::SearchRecord record;
  for (uint16_t error = machine::FindFirst("savegame.*", 39, record); error == 0; error = machine::FindNext(record))
    if (std::string_view(record.name) != "SAVEGAME.ZIP") return true;
  return false;
}

void ReconcileSavegames(const Side& side) {
  EnterDirectory(side.directory.View());
  if (S.compressSavegames == On) {
    if (!FileExists("savegame.zip") && FileExists("savegame.*")) {
      ShowStatus(SideStatus("packing ", side, " savegames...").View());
      ZipFiles("-m savegame", "savegame.*");
    }
  } else if (FileExists("savegame.zip")) {
    ShowStatus(SideStatus("unpacking ", side, " savegames...").View());
    bool looseBefore = SavegamesLoose();
    UnzipArchive("savegame.zip", "");
    if (!looseBefore && SavegamesLoose()) DeleteFiles("savegame.zip");
  }
}

// ---- the collections ---------------------------------------------------------------------------

struct CollectionStore {
  const Text<80>& directory;
  const Toggle& compress;
  std::string_view archive;  // "missions.zip"
  std::string_view pattern;  // "sc*.*"
  std::string_view addOptions;
  std::string_view newOptions;
  std::string_view packing;
  std::string_view unpacking;
};

const CollectionStore kSingleMissions = {S.singleCollectionDir, S.compressSingleMissions, "missions.zip", "sc*.*",
                                         "-a -m missions.zip", "-m missions.zip", "packing singleplayer missions...",
                                         "unpacking singleplayer missions..."};
const CollectionStore kMultiMaps = {S.multiCollectionDir, S.compressMultiMaps, "hhmaps.zip", "scm*.*",
                                    "-a -m hhmaps.zip", "-m hhmaps.zip", "packing multiplayer maps...",
                                    "unpacking multiplayer maps..."};

void ReconcileCollections(const CollectionStore& store) {
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    LongText directory = GamePath(store.directory, Numbered("coll", n, "").View());
    if (!DirExists(directory.View())) break;
    EnterDirectory(directory.View());
    if (store.compress == On) {
      if (FileExists(store.archive) && FileExists(store.pattern)) {
        ShowStatus(store.packing);
        ZipFiles(store.addOptions, store.pattern);
      }
      if (!FileExists(store.archive) && FileExists(store.pattern)) {
        ShowStatus(store.packing);
        ZipFiles(store.newOptions, store.pattern);
      }
    } else if (FileExists(store.archive)) {
      ShowStatus(store.unpacking);
      bool looseBefore = FileExists(store.pattern);
      UnzipArchive(store.archive, "");
      if (!looseBefore && FileExists(store.pattern)) DeleteFiles(store.archive);
    }
  }
}

}  // namespace

void ReconcileStores() {
  SelectDrive(LowerCaseChar(S.gameDrive));
  ReconcileGameDats();
  // A side without a directory setting is skipped: its store is not the current directory.
  for (const Side& side : kSides)
    if (!side.directory.Empty()) ReconcileGeneralMix(side);
  for (const Side& side : kSides)
    if (!side.directory.Empty()) RestoreParkedArchive(side);
  for (const Side& side : kSides)
    if (!side.directory.Empty() && (!side.covert || S.covertAbsent == 0)) ReconcileSavegames(side);
  SelectDrive(LowerCaseChar(S.gameDrive));
  ReconcileCollections(kSingleMissions);
  ReconcileCollections(kMultiMaps);
  if (!S.startDir.Empty()) {
    SelectDrive(LowerCaseChar(S.startDir[0]));
    IoCheck(machine::ChangeDirectory(S.startDir.CStr()));
  }
}
