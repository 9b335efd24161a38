// ReadDefaultsFile and WriteDefaultsFile on real ZANTOLIX.SYS files.
#include <string>
#include <vector>

#include "config/defaults_file.h"
#include "config/description_files.h"
#include "config_test_fixture.h"

namespace {

namespace fs = test_support::fs;

class DefaultsTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    FreshSettings();
  }
  // Settings as start-up has them before the defaults: the game-data descriptions that the check of
  // the default reads (slots 1 and 2 of the demo tree).
  void FreshSettings() {
    ResetLaunchSettings();
    LaunchSettings.gameDrive = 'c';
    LaunchSettings.gameDatDir = "\\hh\\gamedats";
    ReadDescriptionFile(GameDatFile, LaunchSettings.gameDatDescriptions);
  }
  fs::path SysFile() const { return programDir / "ZANTOLIX.SYS"; }
  void WriteSys(const std::string& bytes) { test_support::WriteFile(SysFile(), bytes); }
  std::string Sys() const { return test_support::ReadFile(SysFile()); }
};

TEST_F(DefaultsTest, ReadsTheDemoFileAndLeavesItAlone) {
  std::string before = Sys();
  ReadDefaultsFile();
  const LaunchSettingsRecord& s = LaunchSettings;
  EXPECT_EQ(s.defaultGameDat.View(), "1");
  EXPECT_EQ(s.defaultMultiCollection.View(), "2");
  EXPECT_EQ(s.defaultSingleCollection.View(), "0");
  EXPECT_EQ(s.socket.View(), "15");
  EXPECT_EQ(s.messages, On);
  EXPECT_EQ(s.stealth, Off);
  EXPECT_EQ(s.compatability, Off);
  EXPECT_EQ(Sys(), before);
}

TEST_F(DefaultsTest, EmptyFileGivesEmptyDefaultsAndOptionsOn) {
  WriteSys("");
  ReadDefaultsFile();
  const LaunchSettingsRecord& s = LaunchSettings;
  EXPECT_EQ(s.defaultGameDat.View(), "");
  EXPECT_EQ(s.defaultMultiCollection.View(), "");
  EXPECT_EQ(s.socket.View(), "");
  EXPECT_EQ(s.messages, On);
  EXPECT_EQ(s.stealth, On);
  EXPECT_EQ(s.compatability, On);
  EXPECT_EQ(Sys(), "");
}

TEST_F(DefaultsTest, OnlyTheValueOnTurnsAnOptionOn) {
  const std::pair<const char*, Toggle> cases[] = {{"on", On},  {"ON", On},   {"On", On}, {"off", Off}, {"OFF", Off},
                                                  {"no", Off}, {"yes", Off}, {"", Off},  {"on ", Off}};
  for (const auto& [value, toggle] : cases) {
    SCOPED_TRACE(value);
    FreshSettings();
    std::string v = value;
    WriteSys("#messages=" + v + "\r\n#STEALTH=" + v + "\r\n#Compatability=" + v + "\r\n");
    ReadDefaultsFile();
    EXPECT_EQ(LaunchSettings.messages, toggle);
    EXPECT_EQ(LaunchSettings.stealth, toggle);
    EXPECT_EQ(LaunchSettings.compatability, toggle);
  }
}

TEST_F(DefaultsTest, ValuesAreLowerCasedCutAndNotValidated) {
  WriteSys(
      "ZANTOLIX defaults\r\n"
      "#socket=1234567\r\n"
      "  #DEFAULT_MULTIMAPCOLL=AB12\r\n"
      "#default_singlemisscoll=3\r\n"
      "#default_singlemisscoll=07\r\n"  // a repeated line wins
      "#unknown=1\r\n"
      "#default_game_dat=2\n");
  ReadDefaultsFile();
  EXPECT_EQ(LaunchSettings.socket.View(), "12345");
  EXPECT_EQ(LaunchSettings.defaultMultiCollection.View(), "ab1");
  EXPECT_EQ(LaunchSettings.defaultSingleCollection.View(), "07");
  EXPECT_EQ(LaunchSettings.defaultGameDat.View(), "2");
}

TEST_F(DefaultsTest, DefaultGameDatWithoutDescriptionIsResetAndWrittenBack) {
  // 12 has no line in GAMEDATS.DES; 150 can have none (no slot above 99).
  for (const char* number : {"12", "150"}) {
    SCOPED_TRACE(number);
    FreshSettings();
    WriteSys(std::string("#messages=OFF\r\n#socket=77\r\n#default_game_dat=") + number +
             "\r\n#default_multimapcoll=3\r\n#extra=1\r\n");
    ReadDefaultsFile();
    EXPECT_EQ(LaunchSettings.defaultGameDat.View(), "0");
    EXPECT_EQ(Sys(),
              "#default_game_dat=0\r\n#default_multimapcoll=3\r\n#default_singlemisscoll=\r\n#socket=77\r\n"
              "#messages=off\r\n#stealth=on\r\n#compatability=on\r\n");
  }
}

TEST_F(DefaultsTest, NonNumberAndZeroDefaultsStay) {
  for (const char* value : {"0", "abc", "00"}) {
    SCOPED_TRACE(value);
    std::string bytes = std::string("#default_game_dat=") + value + "\r\n";
    WriteSys(bytes);
    ReadDefaultsFile();
    EXPECT_EQ(LaunchSettings.defaultGameDat.View(), value);
    EXPECT_EQ(Sys(), bytes);
  }
}

TEST_F(DefaultsTest, WriteGivesSevenLinesInOrder) {
  WriteSys("#stealth=on\r\n#socket=1\r\nold comment that is much longer than the new file will be\r\n");
  LaunchSettingsRecord& s = LaunchSettings;
  s.defaultGameDat = "2";
  s.defaultMultiCollection = "10";
  s.defaultSingleCollection = "0";
  s.socket = "12345";
  s.messages = Off;
  s.stealth = On;
  s.compatability = Off;
  WriteDefaultsFile();
  EXPECT_EQ(Sys(),
            "#default_game_dat=2\r\n#default_multimapcoll=10\r\n#default_singlemisscoll=0\r\n#socket=12345\r\n"
            "#messages=off\r\n#stealth=on\r\n#compatability=off\r\n");

  FreshSettings();
  ReadDefaultsFile();
  EXPECT_EQ(s.defaultGameDat.View(), "2");
  EXPECT_EQ(s.defaultMultiCollection.View(), "10");
  EXPECT_EQ(s.socket.View(), "12345");
  EXPECT_EQ(s.messages, Off);
  EXPECT_EQ(s.stealth, On);
  EXPECT_EQ(s.compatability, Off);
}

TEST_F(DefaultsTest, MissingFileIsARunTimeIoError) {
  fs::remove(SysFile());
  EXPECT_EXIT(ReadDefaultsFile(), ::testing::ExitedWithCode(102), "");
}

}  // namespace
