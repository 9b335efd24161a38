#include "files/reconcile_stores.h"

#include <cstdint>
#include <string_view>

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "config/start_up.h"
#include "files/archive_check.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"
#include "text/ascii.h"
#include "ui/menu_screen.h"

namespace {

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

// The full DOS path of a file in the current directory, as the player is shown it.
LongText InCurrentDirectory(std::string_view name) {
  char directory[80] = {};
  LongText path;
  path.Append(static_cast<char>('A' + machine::CurrentDrive()));
  path.Append(":\\");
  if (machine::GetCurrentDirectory(0, directory) == 0 && directory[0] != '\0') {
    path.Append(std::string_view(directory));
    path.Append('\\');
  }
  path.Append(name);
  return path;
}

// Unpacking: the archiver does not overwrite, and an archive is deleted only when every one of its
// members lies loose with the archive's size and CRC-32. A member that did not come out (a damaged
// archive, a full disk, a name taken) or a loose file of another content keeps the archive, and the
// player is told.
void UnpackArchive(std::string_view archive) {
  UnzipArchive(archive, "");
  if (MembersAllLoose(archive)) DeleteFiles(archive);
  else ReportKeptArchive(InCurrentDirectory(archive).View());
}

// Packing with -m that was cut off leaves files both loose and in the archive: a loose file the archive
// holds as it is goes; one of another content stays beside the archive.
void DropPackedCopies(std::string_view archive, std::string_view pattern) {
  if (!FileExists(archive) || !FileExists(pattern)) return;
  LongText archiveName = LowerCase(archive);
  ForEachListedFile(pattern, [&](std::string_view name) {
    if (name != archiveName.View() && ArchiveHoldsFile(archive, name, name)) DeleteFiles(name);
    return FileExists(name);
  });
}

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

// While a numbered file passes through the name game.dat, the hidden marker gdmove.<n> says whose it
// is, so that a run cut off there can give the file its number back.
Text<20> TransitMarker(uint8_t n) { return Numbered("gdmove.", n, ""); }

void BeginTransit(uint8_t n) {
  uint16_t handle = 0;
  IoCheck(machine::CreateFile(TransitMarker(n).CStr(), 0, handle));
  IoCheck(machine::CloseFile(handle));
}

void EndTransit(uint8_t n) { IoCheck(machine::DeleteFile(TransitMarker(n).CStr())); }

// The marker goes only once game.dat no longer holds number n (a rename back that failed leaves it
// there); otherwise it stays for the next start, which gives the file its number back. True when it
// went.
bool EndTransitOnceFree(uint8_t n) {
  if (FileExists("game.dat")) return false;
  EndTransit(n);
  return true;
}

}  // namespace

// A run cut off while game.dat held number n: the file goes back to its number, or, when its archive
// already holds it as it is, the loose copy goes. Works by full paths, so the current directory stays.
void ResumeGameDatTransit() {
  if (LaunchSettings.gameDatDir.Empty()) return;
  machine::SearchRecord record;
  LongText markers = GamePath(LaunchSettings.gameDatDir, "gdmove.*");
  if (machine::FindFirst(markers.CStr(), 39, record) != 0) return;
  LongText marker = GamePath(LaunchSettings.gameDatDir, record.name);
  uint32_t number = NumberValue(std::string_view(record.name).substr(7));
  if (number < 1 || number > kLastNumber) {
    machine::DeleteFile(marker.CStr());
    return;
  }
  uint8_t n = static_cast<uint8_t>(number);
  LongText archive = GamePath(LaunchSettings.gameDatDir, Numbered("game", n, ".zip").View());
  LongText file = GamePath(LaunchSettings.gameDatDir, Numbered("game", n, ".dat").View());
  LongText inTransit = GamePath(LaunchSettings.gameDatDir, "game.dat");
  if (FileExists(inTransit.View()) && !FileExists(file.View())) {
    if (ArchiveHoldsFile(archive.View(), "game.dat", inTransit.View())) DeleteFiles(inTransit.View());
    else RenameFiles(inTransit.View(), Numbered("game", n, ".dat").View());
  }
  if (FileExists(inTransit.View())) return;  // game.dat still holds number n: marker and all stay
  IoCheck(machine::DeleteFile(marker.CStr()));
}

namespace {

// Number n both loose and packed: a run cut off between the archiver and the deletion. The copy that
// the configured form does not keep goes when both are the same; otherwise both stay.
void DropNumberedDuplicate(uint8_t n, bool packing) {
  Text<20> archive = Numbered("game", n, ".zip");
  Text<20> file = Numbered("game", n, ".dat");
  if (!FileExists(archive.View()) || !FileExists(file.View())) return;
  if (!ArchiveHoldsFile(archive.View(), "game.dat", file.View())) return;
  DeleteFiles(packing ? file.View() : archive.View());
}

// The walks below stop at the first number already in the configured form, so every number is looked
// at for a duplicate first (a delete after the archiver that failed leaves one further on, say).
void DropNumberedDuplicates(bool packing) {
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    if (!FileExists(Numbered("game", n, ".zip").View()) && !FileExists(Numbered("game", n, ".dat").View())) break;
    DropNumberedDuplicate(n, packing);
  }
}

void PackGameDats() {
  bool announced = false;
  DropNumberedDuplicates(true);
  DropPackedCopies("game.zip", "game.dat");
  if (!FileExists("game.zip") && FileExists("game.dat")) {
    ShowStatus(kPackingGameDats);
    announced = true;
    ZipFiles("-m game", "game.dat");
  }
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    Text<20> archive = Numbered("game", n, ".zip");
    Text<20> file = Numbered("game", n, ".dat");
    bool packed = FileExists(archive.View());
    bool loose = FileExists(file.View());
    if (packed && loose) continue;  // two contents under one number: both kept, the walk goes on
    if (packed || !loose) break;
    if (!announced) ShowStatus(kPackingGameDats);
    announced = true;
    if (!FreeGameDatName()) break;
    BeginTransit(n);
    RenameFiles(file.View(), "game.dat");
    if (FileExists(file.View()) || !FileExists("game.dat")) {  // the rename did not take place
      EndTransitOnceFree(n);
      break;
    }
    Text<20> options("-m ");
    options.Append(Numbered("game", n, "").View());
    ZipFiles(options.View(), "game.dat");
    bool stored = !FileExists("game.dat");
    if (!stored) RenameFiles("game.dat", file.View());  // not stored: the file keeps its number
    if (!EndTransitOnceFree(n) || !stored) break;
  }
  RestorePlainGameDat();
}

void UnpackGameDats() {
  bool announced = false;
  DropNumberedDuplicates(false);
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    Text<20> archive = Numbered("game", n, ".zip");
    Text<20> file = Numbered("game", n, ".dat");
    bool packed = FileExists(archive.View());
    bool loose = FileExists(file.View());
    if (packed && loose) continue;  // two contents under one number: both kept, the walk goes on
    if (!packed || loose) break;
    if (!announced) ShowStatus(kUnpackingGameDats);
    announced = true;
    if (!FreeGameDatName()) break;
    BeginTransit(n);
    UnzipArchive(Numbered("game", n, "").View(), "");
    if (!ArchiveHoldsFile(archive.View(), "game.dat", "game.dat")) {  // not extracted whole: the archive stays
      if (FileExists("game.dat")) DeleteFiles("game.dat");
      if (!EndTransitOnceFree(n)) break;
      ReportKeptArchive(InCurrentDirectory(archive.View()).View());
      break;
    }
    RenameFiles("game.dat", file.View());
    bool renamed = FileExists(file.View()) && !FileExists("game.dat");
    if (!renamed) DeleteFiles("game.dat");  // the archive still holds it: drop the extracted copy
    if (!EndTransitOnceFree(n) || !renamed) break;
    DeleteFiles(archive.View());
  }
  RestorePlainGameDat();
  if (FileExists("game.zip") && !FileExists("game.dat")) {
    ShowStatus(kUnpackingGameDats);
    UnpackArchive("game.zip");
  } else if (FileExists("game.zip") && MembersAllLoose("game.zip")) {
    DeleteFiles("game.zip");  // unpacked before, the archive's deletion cut off
  }
}

void ReconcileGameDats() {
  if (LaunchSettings.gameDatDir.Empty()) return;  // no directory to work in: the current one is not the store
  ResumeGameDatTransit();
  // A numbered file that could not get its number back still holds the name game.dat: nothing may
  // take it for the plain one, so the game-data files wait for the next start.
  if (FileExists(GamePath(LaunchSettings.gameDatDir, "gdmove.*").View())) return;
  EnterDirectory(LaunchSettings.gameDatDir.View());
  RestorePlainGameDat();
  if (LaunchSettings.compressGameDats == On) PackGameDats();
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
    {LaunchSettings.gdiDir, LaunchSettings.gdiMixName, "gdi", false},
    {LaunchSettings.nodDir, LaunchSettings.nodMixName, "nod", false},
    {LaunchSettings.covDir, LaunchSettings.covMixName, "covert", true},
};

// The multiplayer game's savegames are kept apart too, in the directory of its map collections; it
// has no general.mix of its own.
struct SavegameStore {
  const Text<80>& directory;
  std::string_view label;  // in the status lines
};

const SavegameStore kSavegameStores[] = {{LaunchSettings.gdiDir, "gdi"},
                                         {LaunchSettings.nodDir, "nod"},
                                         {LaunchSettings.covDir, "covert"},
                                         {LaunchSettings.multiCollectionDir, "multiplayer"}};

// A store without a directory setting is skipped: it is not the current directory.
bool InUse(const SavegameStore& store) {
  if (&store.directory == &LaunchSettings.multiCollectionDir) return MultiplayerSavegameDir() != nullptr;
  return !store.directory.Empty();
}

// "packing " / "unpacking " + label + what.
LongText SideStatus(std::string_view verb, std::string_view label, std::string_view what) {
  LongText text(verb);
  text.Append(label);
  text.Append(what);
  return text;
}

// The side's mix file under its own base name, as packing takes it and unpacking gives it back.
LongText MixFileName(const Side& side) {
  LongText name(side.mixName.View());
  name.Append(".mix");
  return name;
}

void ReconcileGeneralMix(const Side& side) {
  if (LaunchSettings.compressGeneralMix == On) {
    EnterDirectory(side.directory.View());
    DropPackedCopies("general.zip", MixFileName(side).View());
    if (!FileExists("general.zip") && FileExists("general.mix")) {
      ShowStatus(SideStatus("packing ", side.label, " general.mix file...").View());
      ZipFiles("-m general", MixFileName(side).View());
    }
  } else if (!side.covert || LaunchSettings.covertAbsent == 0) {
    EnterDirectory(side.directory.View());
    if (FileExists("general.zip")) {
      ShowStatus(SideStatus("unpacking ", side.label, " general.mix file...").View());
      UnpackArchive("general.zip");
    }
  }
}

// A parked archive beside a savegame.zip (left by a run cut off after the new archive was packed, or
// put there by hand): the parked one is the older, as savegame.zip was made after it was parked. So
// savegame.zip keeps its members and takes those of the other names from the parked archive (a loose
// savegame of such a name, which the side screen would put in play over the member, goes in instead).
// The parked archive goes once savegame.zip holds a member of each of its names; one whose members
// cannot all be listed, or that holds anything but savegames, stays.
void MergeParkedArchive() {
  static NameList members;
  bool merged = ListMembers("zantolix.tmp", members);
  for (uint8_t i = 0; i < members.count; ++i) {
    std::string_view name = members.names[i].View();
    if (ArchiveHasMember("savegame.zip", name)) continue;
    if (name.substr(0, 9) != "savegame." || name == "savegame.zip") {
      merged = false;
      continue;
    }
    if (!FileExists(name)) UnzipArchive("zantolix.tmp", name);
    if (FileExists(name)) ZipFiles("-m savegame", name);
    if (!ArchiveHasMember("savegame.zip", name)) merged = false;
  }
  if (merged) DeleteFiles("zantolix.tmp");
}

void RestoreParkedArchive(const SavegameStore& store) {
  if (!FileExists(GamePath(store.directory, "zantolix.tmp").View())) return;
  EnterDirectory(store.directory.View());
  if (FileExists("savegame.zip")) MergeParkedArchive();
  else RenameFiles("zantolix.tmp", "savegame.zip");
}

void ReconcileSavegames(const SavegameStore& store) {
  EnterDirectory(store.directory.View());
  if (LaunchSettings.compressSavegames == On) {
    DropPackedCopies("savegame.zip", "savegame.*");
    if (!FileExists("savegame.zip") && FileExists("savegame.*")) {
      ShowStatus(SideStatus("packing ", store.label, " savegames...").View());
      ZipFiles("-m savegame", "savegame.*");
    }
  } else if (FileExists("savegame.zip")) {
    ShowStatus(SideStatus("unpacking ", store.label, " savegames...").View());
    UnpackArchive("savegame.zip");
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

const CollectionStore kSingleMissions = {LaunchSettings.singleCollectionDir,
                                         LaunchSettings.compressSingleMissions,
                                         "missions.zip",
                                         "sc*.*",
                                         "-a -m missions.zip",
                                         "-m missions.zip",
                                         "packing singleplayer missions...",
                                         "unpacking singleplayer missions..."};
const CollectionStore kMultiMaps = {LaunchSettings.multiCollectionDir,
                                    LaunchSettings.compressMultiMaps,
                                    "hhmaps.zip",
                                    "scm*.*",
                                    "-a -m hhmaps.zip",
                                    "-m hhmaps.zip",
                                    "packing multiplayer maps...",
                                    "unpacking multiplayer maps..."};

void ReconcileCollections(const CollectionStore& store) {
  for (uint8_t n = 1; n <= kLastNumber; ++n) {
    LongText directory = GamePath(store.directory, Numbered("coll", n, "").View());
    if (!IsDirectory(directory.View())) break;  // an ordinary file of that name ends the walk too
    EnterDirectory(directory.View());
    if (store.compress == On) {
      DropPackedCopies(store.archive, store.pattern);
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
      UnpackArchive(store.archive);
    }
  }
}

}  // namespace

void ReconcileStores() {
  SelectDrive(ascii::Lower(LaunchSettings.gameDrive));
  ReconcileGameDats();
  // A side without a directory setting is skipped: its store is not the current directory.
  for (const Side& side : kSides)
    if (!side.directory.Empty()) ReconcileGeneralMix(side);
  for (const SavegameStore& store : kSavegameStores)
    if (InUse(store)) RestoreParkedArchive(store);
  for (const SavegameStore& store : kSavegameStores)
    if (InUse(store) && (&store.directory != &LaunchSettings.covDir || LaunchSettings.covertAbsent == 0))
      ReconcileSavegames(store);
  SelectDrive(ascii::Lower(LaunchSettings.gameDrive));
  ReconcileCollections(kSingleMissions);
  ReconcileCollections(kMultiMaps);
  if (!LaunchSettings.startDir.Empty()) {
    SelectDrive(ascii::Lower(LaunchSettings.startDir[0]));
    IoCheck(machine::ChangeDirectory(LaunchSettings.startDir.CStr()));
  }
}
