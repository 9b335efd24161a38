#include "config/game_paths.h"

const Text<80>& VersionDir() {
  return LaunchSettings.version == CdRom ? LaunchSettings.cdromDir : LaunchSettings.harddiskDir;
}

LongText GameDirectory(const Text<80>& directory) {
  LongText path;
  path.Append(LaunchSettings.gameDrive);
  path.Append(':');
  path.Append(directory.View());
  return path;
}

LongText GamePath(const Text<80>& directory, std::string_view name) {
  LongText path = GameDirectory(directory);
  path.Append('\\');
  path.Append(name);
  return path;
}

const Text<80>* MultiplayerSavegameDir() {
  const LaunchSettingsRecord& s = LaunchSettings;
  const Text<80>& store = s.multiCollectionDir;
  if (store.Empty()) return nullptr;
  for (const Text<80>* other : {&s.cdromDir, &s.harddiskDir, &s.gdiDir, &s.nodDir, &s.covDir})
    if (store.View() == other->View()) return nullptr;
  return &store;
}
