#include "files/collection_copies.h"

#include <cstdint>
#include <string_view>

#include "config/config_line.h"
#include "config/fixed_text.h"
#include "config/game_paths.h"
#include "config/settings.h"
#include "files/archive_check.h"
#include "files/file_replace.h"
#include "files/probes.h"
#include "files/shell_command.h"
#include "machine/machine.h"

namespace {

constexpr uint8_t kLastCollection = 99;

LongText CollectionDir(const Text<80>& collections, uint8_t n) {
  Text<20> name("coll");
  if (n >= 10) name.Append(static_cast<char>('0' + n / 10));
  name.Append(static_cast<char>('0' + n % 10));
  return GamePath(collections, name.View());
}

// Whether one of the collections holds this file as it is.
bool HeldByACollection(const Text<80>& collections, std::string_view archive, std::string_view name,
                       std::string_view file) {
  if (collections.Empty()) return false;
  for (uint8_t n = 1; n <= kLastCollection; ++n) {
    LongText dir = CollectionDir(collections, n);
    if (!IsDirectory(dir.View())) return false;
    LongText loose = PathIn(dir.View(), name);
    if (FileExists(loose.View()) && SameContent(loose.View(), file)) return true;
    LongText packed = PathIn(dir.View(), archive);
    if (FileExists(packed.View()) && ArchiveHoldsFile(packed.View(), name, file)) return true;
  }
  return false;
}

void DropCopies(const Text<80>& versionDir, std::string_view pattern, const Text<80>& collections,
                std::string_view archive) {
  LongText search = GamePath(versionDir, pattern);
  ForEachListedFile(search.View(), [&](std::string_view name) {
    LongText file = GamePath(versionDir, name);
    if (HeldByACollection(collections, archive, name, file.View())) DeleteFiles(file.View());
    return FileExists(file.View());
  });
}

void DropCopiesIn(const Text<80>& versionDir) {
  DropCopies(versionDir, "scg*.*", LaunchSettings.singleCollectionDir, "missions.zip");
  DropCopies(versionDir, "scb*.*", LaunchSettings.singleCollectionDir, "missions.zip");
  DropCopies(versionDir, "scm*.*", LaunchSettings.multiCollectionDir, "hhmaps.zip");
}

}  // namespace

void DropCollectionCopies() {
  if (FileExists("hhcrash.hhx")) return;  // a game ran: the repair deletes what it brought in
  DropCopiesIn(LaunchSettings.cdromDir);
  if (LaunchSettings.noHarddiskVersion == 0 && LaunchSettings.harddiskDir.View() != LaunchSettings.cdromDir.View())
    DropCopiesIn(LaunchSettings.harddiskDir);
}
