// The one table of ZANTOLIX.INI's settings ties the setup, which writes the file, to the launcher,
// which reads it: the INI the setup writes for a game folder names every setting of the table once,
// in its order, and the launcher reads it into what the folder holds.
#include <sstream>
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "config_test_fixture.h"
#include "inikeys/ini_keys.h"
#include "setup/game_folder.h"
#include "setup/setup_files.h"

namespace {

// The keys of the text's settings lines ("#key=value"), in order.
std::vector<std::string> SettingKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with('#')) keys.push_back(line.substr(1, line.find('=') - 1));
  return keys;
}

TEST_F(ConfigTest, TheSetupWritesEverySettingOnceAndTheLauncherReadsWhatItWrote) {
  // The fixture's drive as the setup's scan finds it, with the GDI savegames kept zipped: one switch
  // written with its "on" word, the others with their "off" word.
  test_support::WriteFile(drive / "HH" / "GDI" / "SAVEGAME.ZIP", "");
  const setup::GameFolder game = setup::ScanGameFolder(drive.path(), "");
  std::vector<std::string> missing;
  const std::string ini = setup::IniFileText(game, "", 'c', &missing);
  EXPECT_TRUE(missing.empty()) << ini;

  std::vector<std::string> tableKeys;
  for (const inikeys::Setting& setting : inikeys::kSettings) tableKeys.emplace_back(setting.name);
  EXPECT_EQ(SettingKeys(ini), tableKeys) << ini;

  test_support::WriteFile(programDir / "ZANTOLIX.INI", ini);
  ReadIniFile();  // a line it refuses, or a count other than the table's, ends the test on the error screen
  const LaunchSettingsRecord& s = LaunchSettings;
  EXPECT_EQ(s.version, Pick);
  EXPECT_EQ(s.gameDrive, 'c');
  EXPECT_EQ(s.harddiskDir.View(), "\\hh");
  EXPECT_EQ(s.cdromDir.View(), "\\hhcd");
  EXPECT_EQ(s.gdiDir.View(), "\\hh\\gdi");
  EXPECT_EQ(s.covDir.View(), "\\hh\\cov");
  EXPECT_EQ(s.gdiMixName.View(), "general");
  EXPECT_EQ(s.mixFilesDir.View(), "\\hh");
  EXPECT_EQ(s.separateSavegames, On);
  EXPECT_EQ(s.compressSavegames, On);
  EXPECT_EQ(s.autouseSingleCollection, 0);
  EXPECT_EQ(s.singleCollectionDir.View(), "\\hh\\single");
  EXPECT_EQ(s.multiCollectionDir.View(), "\\hh\\multi");
  EXPECT_EQ(s.gameDatDir.View(), "\\hh\\gamedats");
  EXPECT_EQ(s.autouseGameDat.View(), "100");
  for (Toggle off : {s.compressSingleMissions, s.compressMultiMaps, s.compressGameDats, s.compressGeneralMix})
    EXPECT_EQ(off, Off);
}

}  // namespace
