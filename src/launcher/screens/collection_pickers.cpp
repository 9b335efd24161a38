#include "screens/collection_pickers.h"

#include <string_view>

#include "config/defaults_file.h"
#include "config/description_files.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "config/start_up.h"
#include "files/archive_check.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "screens/list_picker.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"
#include "ui/picture_sheet.h"
#include "ui/video_mode.h"

namespace {

struct Variant {
  DescriptionKind file;
  const Text<80>& store;
  bool ornaments;
  uint8_t titleColumn;
  std::string_view title;
  std::string_view builtIn;
  Text<3>& defaultEntry;
  Text<3>& entryDefault;
  std::string_view archive;  // in coll<N>
  std::string_view pattern;  // the scenario files, when they lie unpacked
  std::string_view unpacking;
  std::string_view copying;
};

// Runs the screen over `collections`, read anew at every entry, so that it shows the description file
// as it is now; the chosen entry, or kNothingChosen after back. The multiplayer variant writes a
// changed default on every way out, the single-player one not on back.
uint8_t ShowPicker(const Variant& k, DescriptionList& collections) {
  ReadDescriptionFile(k.file, collections);
  WaitRetrace();
  MouseHide();
  if (k.ornaments) {
    DrawMenuBackground(SmallOrnaments);
  } else {
    FillBox(0, MenuArea.x1, MenuArea.y1, MenuArea.x2, MenuArea.y2);
  }
  DrawText(Heading, k.titleColumn, 60, k.title);
  MouseSetPos(70, 122);
  k.entryDefault = k.defaultEntry;
  bool multi = k.file == MultiCollectionFile;
  ListPicker picker{{&collections, k.builtIn}, &k.defaultEntry, true, multi};
  uint8_t chosen = RunListPicker(picker, k.entryDefault);
  bool changed = !(k.defaultEntry == k.entryDefault.View());
  if (LaunchSettings.backRequested == 1) {
    if (multi && changed) WriteDefaultsFile();
    return kNothingChosen;
  }
  if (changed) WriteDefaultsFile();
  return chosen;
}

// Copies or unpacks coll<N> of the store into the version directory.
void PutInPlace(const Variant& k, uint8_t entry) {
  LongText collection = GamePath(k.store, "coll");
  collection.Append(EntryText(entry).View());
  collection.Append("\\");
  LongText archive = collection;
  archive.Append(k.archive);
  if (FileExists(archive.View())) {
    ShowStatus(k.unpacking);
    LongText first("-o ");
    first.Append(archive.View());
    UnzipArchive(first.View(), GameDirectory(VersionDir()).View());
    if (!MembersAllLooseIn(archive.View(), GamePath(VersionDir(), "").View())) ReportKeptArchive(archive.View());
  } else {
    ShowStatus(k.copying);
    LongText files = collection;
    files.Append(k.pattern);
    CopyFiles(files.View(), GameDirectory(VersionDir()).View());
  }
}

// The label of the multiplayer setup: the description, cut with "..." when it does not fit.
void SetMultiCollectionLabel(std::string_view description) {
  if (description.size() > 39) {
    LaunchSettings.multiCollectionLabel = description.substr(0, 36);
    LaunchSettings.multiCollectionLabel.Append("...");
  } else {
    LaunchSettings.multiCollectionLabel = description;
  }
}

}  // namespace

void PickSingleCollection() {
  if (LaunchSettings.autouseSingleCollection == 1) return;
  const Variant k{SingleCollectionFile,
                  LaunchSettings.singleCollectionDir,
                  false,
                  3,
                  "[please select a singleplayer mission collection:]",
                  "normal singleplayer missions.",
                  LaunchSettings.defaultSingleCollection,
                  LaunchSettings.entryDefaultSingleCollection,
                  "missions.zip",
                  "sc*.*",
                  "unpacking singleplayer missions...",
                  "copying singleplayer missions..."};
  static DescriptionList collections;  // 5 KB: static, off the launcher's small stack
  uint8_t chosen = ShowPicker(k, collections);
  if (chosen == kNothingChosen || chosen == 0) return;
  PutInPlace(k, chosen);
}

void PickMultiCollection() {
  LaunchSettings.lastKey = 0;
  if (LaunchSettings.autouseMultiCollection == 0) LaunchSettings.backRequested = 0;
  const Variant k{MultiCollectionFile,
                  LaunchSettings.multiCollectionDir,
                  true,
                  6,
                  "[please select a multiplayermap collection:]",
                  "normal multiplayer maps.",
                  LaunchSettings.defaultMultiCollection,
                  LaunchSettings.entryDefaultMultiCollection,
                  "hhmaps.zip",
                  "scm*.*",
                  "unpacking multiplayer maps...",
                  "copying multiplayer maps..."};
  static DescriptionList collections;  // 5 KB: static, off the launcher's small stack
  uint8_t chosen = ShowPicker(k, collections);
  if (chosen == kNothingChosen) return;
  if (chosen == 0) {
    LaunchSettings.multiCollectionLabel = "normal multiplayer maps.";
    return;
  }
  SetMultiCollectionLabel(collections.slots[chosen].View());
  PutInPlace(k, chosen);
}
