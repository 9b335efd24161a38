// ReadIniFile on real INI files and game trees of a session drive.
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "config_test_fixture.h"

namespace {

namespace fs = test_support::fs;
using Lines = std::vector<std::string>;
using test_support::SetIniValue;

class IniTest : public ConfigTest {
 protected:
  void WriteIni(std::string_view lineEnd = "\r\n") {
    test_support::WriteLines(programDir / "ZANTOLIX.INI", lines, lineEnd);
  }
  void ReadIni(std::string_view lineEnd = "\r\n") {
    WriteIni(lineEnd);
    ResetLaunchSettings();
    ReadIniFile();
  }
  Lines lines = test_support::DemoIniLines();
};

TEST_F(IniTest, ReadsEveryFieldOfTheDemoTree) {
  SetIniValue(lines, "#seperate_savegames", "off");
  ReadIni();
  const LaunchSettingsRecord& s = LaunchSettings;
  EXPECT_EQ(s.version, Pick);
  EXPECT_EQ(s.gameDrive, 'c');
  EXPECT_EQ(s.harddiskDir.View(), "\\hh");
  EXPECT_EQ(s.noHarddiskVersion, 0);
  EXPECT_EQ(s.cdromDir.View(), "\\hhcd");
  EXPECT_EQ(s.gdiDir.View(), "\\hh\\gdi");
  EXPECT_EQ(s.nodDir.View(), "\\hh\\nod");
  EXPECT_EQ(s.covDir.View(), "\\hh\\cov");
  EXPECT_EQ(s.gdiMixName.View(), "general");
  EXPECT_EQ(s.nodMixName.View(), "general");
  EXPECT_EQ(s.covMixName.View(), "general");
  EXPECT_EQ(s.mixFilesDir.View(), "\\hh");
  EXPECT_EQ(s.separateSavegames, Off);
  EXPECT_EQ(s.compressSavegames, On);
  EXPECT_EQ(s.autouseSingleCollection, 0);
  EXPECT_EQ(s.singleCollection.View(), "");
  EXPECT_EQ(s.singleCollectionDir.View(), "\\hh\\single");
  EXPECT_EQ(s.compressSingleMissions, Off);
  EXPECT_EQ(s.autouseMultiCollection, 0);
  EXPECT_EQ(s.multiCollection.View(), "");
  EXPECT_EQ(s.multiCollectionDir.View(), "\\hh\\multi");
  EXPECT_EQ(s.compressMultiMaps, Off);
  EXPECT_EQ(s.gameDatDir.View(), "\\hh\\gamedats");
  EXPECT_EQ(s.compressGameDats, Off);
  EXPECT_EQ(s.autouseGameDat.View(), "100");
  EXPECT_EQ(s.compressGeneralMix, Off);
}

TEST_F(IniTest, SkipsCommentsEmptyLinesAndIndentation) {
  std::string bytes = "ZANTOLIX settings, edit with care\r\n\r\n   \r\npath = c:\\nowhere\r\n";
  for (const std::string& line : lines) bytes += "\t  " + line + "\r\n\r\n";
  bytes += "end of settings";
  test_support::WriteFile(programDir / "ZANTOLIX.INI", bytes);
  ReadIniFile();
  EXPECT_EQ(LaunchSettings.gameDrive, 'c');
  EXPECT_EQ(LaunchSettings.autouseGameDat.View(), "100");
}

TEST_F(IniTest, AcceptsCapitalsAndStoresLowerCase) {
  lines[0] = "#AUTOSTART=HD";
  lines[1] = "#Harrowandhold_Drive=C:";
  lines[3] = "#CDROM-Version_Path=\\HHCD";
  ReadIni();
  EXPECT_EQ(LaunchSettings.version, HardDisk);
  EXPECT_EQ(LaunchSettings.gameDrive, 'c');
  EXPECT_EQ(LaunchSettings.cdromDir.View(), "\\hhcd");
}

TEST_F(IniTest, ReadsFilesWithLfLineEnds) {
  SetIniValue(lines, "#autostart", "cd");
  ReadIni("\n");
  EXPECT_EQ(LaunchSettings.version, CdRom);
  EXPECT_EQ(LaunchSettings.compressGeneralMix, Off);
}

TEST_F(IniTest, LongLineStaysOneLine) {
  // What lies beyond the 81st character is dropped, never read as a settings line of its own.
  lines.insert(lines.begin(), std::string(81, '-') + "#autostart=hd");
  ReadIni();
  EXPECT_EQ(LaunchSettings.version, Pick);
}

TEST_F(IniTest, RepeatedKeyIsAppliedAgainAndMissingKeyStaysZero) {
  lines[21] = "#autostart=cd";     // replaces #autouse_game.dat
  lines.back() = "#autostart=hd";  // replaces #compress_general.mix_files
  ReadIni();
  EXPECT_EQ(LaunchSettings.version, HardDisk);
  EXPECT_EQ(LaunchSettings.autouseGameDat.View(), "");
  EXPECT_EQ(LaunchSettings.compressGeneralMix, On);
}

TEST_F(IniTest, BlankBeforeEqualsMakesAnUnknownKeyThatCounts) {
  lines[0] = "#autostart =hd";
  ReadIni();
  EXPECT_EQ(LaunchSettings.version, Pick);
}

TEST_F(IniTest, DriveIsTheFirstLetterOfAValueFromAToZ) {
  const std::pair<const char*, char> cases[] = {{"c", 'c'}, {"C:", 'c'}, {"a", 'a'}, {"yes", 'y'}, {"z", 'z'}};
  for (const auto& [value, letter] : cases) {
    SCOPED_TRACE(value);
    if (letter != 'c') session.Mount(static_cast<char>(letter - 'a' + 'A'), drive.path());
    SetIniValue(lines, "#harrowandhold_drive", value);
    ReadIni();
    EXPECT_EQ(LaunchSettings.gameDrive, letter);
  }
}

TEST_F(IniTest, WithoutHarddiskVersionSideSettingsAreOptional) {
  SetIniValue(lines, "#harddisk-version_path", "");
  SetIniValue(lines, "#gdi_path", "\\nowhere");
  SetIniValue(lines, "#gdi_general.mix_name", "general");
  SetIniValue(lines, "#cov_general.mix_name", "nothing");
  SetIniValue(lines, "#mix-files_path", "\\nowhere");
  ReadIni();
  const LaunchSettingsRecord& s = LaunchSettings;
  EXPECT_EQ(s.noHarddiskVersion, 1);
  EXPECT_EQ(s.harddiskDir.View(), "");
  EXPECT_EQ(s.gdiDir.View(), "");
  EXPECT_EQ(s.gdiMixName.View(), "");       // looked for in a gdiDir that was never set
  EXPECT_EQ(s.covDir.View(), "\\hh\\cov");  // what passes its test is still stored
  EXPECT_EQ(s.covMixName.View(), "");
  EXPECT_EQ(s.nodMixName.View(), "general");
  EXPECT_EQ(s.mixFilesDir.View(), "");
}

TEST_F(IniTest, NumberChoicesAreStoredAsWritten) {
  const std::pair<const char*, const char*> gameDats[] = {{"pick", "100"}, {"normal", "0"},    {"05", "05"},
                                                          {"7", "7"},      {"12abc", "12abc"}, {"1234567", "123456"}};
  for (const auto& [value, stored] : gameDats) {
    SCOPED_TRACE(value);
    SetIniValue(lines, "#autouse_game.dat", value);
    ReadIni();
    EXPECT_EQ(LaunchSettings.autouseGameDat.View(), stored);
  }
  struct Collection {
    const char* value;
    uint8_t autouse;
    const char* stored;
  };
  const Collection collections[] = {{"pick", 0, ""}, {"normal", 1, "0"}, {"03", 1, "03"}, {"9", 1, "9"}};
  for (const Collection& c : collections) {
    SCOPED_TRACE(c.value);
    SetIniValue(lines, "#autouse_singleplayermission_collection", c.value);
    SetIniValue(lines, "#autouse_multiplayermap_collection", c.value);
    ReadIni();
    EXPECT_EQ(LaunchSettings.autouseSingleCollection, c.autouse);
    EXPECT_EQ(LaunchSettings.singleCollection.View(), c.stored);
    EXPECT_EQ(LaunchSettings.autouseMultiCollection, c.autouse);
    EXPECT_EQ(LaunchSettings.multiCollection.View(), c.stored);
  }
}

TEST_F(IniTest, MissingFileIsARunTimeIoError) {
  fs::remove(programDir / "ZANTOLIX.INI");
  EXPECT_EXIT(ReadIniFile(), ::testing::ExitedWithCode(102), "");
}

// ---- rejected files: the program ends on the error screen

struct RejectedCase {
  const char* name;
  void (*edit)(Lines& lines, const fs::path& root);
  const char* message;  // after the bullet
};

void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }

std::string LineError(const std::string& line) {
  return "Error in ZANTOLIX.INI. The line\n   " + line + "\n   is probably the problem.";
}

class IniRejected : public IniTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(IniRejected, EndsOnTheErrorScreen) {
  GetParam().edit(lines, drive.path());
  WriteIni();
  EXPECT_ERROR_SCREEN(ReadIniFile(), GetParam().message);
}

const std::string kTrailingBlank = LineError("#autostart=cd");  // the screen shows no trailing blank
const std::string kWrittenCase = LineError("#AutoStart=Maybe");
const std::string kDriveZColon = LineError("#harrowandhold_drive=z:");
const std::string kDriveEmpty = LineError("#harrowandhold_drive=");
const std::string kDriveDigit = LineError("#harrowandhold_drive=1");
const std::string kPathAboveDrive = LineError("#cdrom-version_path=\\hhcd");
const std::string kHarddiskMissing = LineError("#harddisk-version_path=\\gone");
const std::string kGdiMissing = LineError("#gdi_path=\\hh\\gone");
const std::string kNoAud1 = LineError("#mix-files_path=\\hh");
const std::string kNodInGdi = LineError("#nod_path=\\hh\\gdi");
const std::string kCovInNod = LineError("#cov_path=\\HH\\NOD");
const std::string kSeparateYes = LineError("#seperate_savegames=yes");
const std::string kCompressOn = LineError("#compress_savegames=on");
const std::string kLoneZero = LineError("#autouse_game.dat=0");
const std::string kCollectionWord = LineError("#autouse_multiplayermap_collection=all");
const std::string kGameDatWildcard = LineError("#autouse_game.dat=12*");
const std::string kCollectionPath = LineError("#autouse_singleplayermission_collection=03\\..\\x");
const std::string kCollectionBlank = LineError("#autouse_multiplayermap_collection=03 -o");
const std::string kNoColl = LineError("#singleplayermission_collection_path=\\hh");
const std::string kNoGameDat = LineError("#game.dat_path=\\hh\\gdi");
// A line over the length limit would be read cut short: \hh\gdi plus the rest names another folder.
const std::string kLongGdiPath = "#gdi_path=\\hh\\gdi" + std::string(70, 'x');
const std::string kOverLong = "Error in ZANTOLIX.INI. The line\n   " + kLongGdiPath.substr(0, 60);
const std::string kNoGameHd =
    "Error in ZANTOLIX.INI.\n   The H&H.EXE file cannot be found in your HardDisk version directory.";
const std::string kNoGameCd =
    "Error in ZANTOLIX.INI.\n   The H&H.EXE file cannot be found in your CD-ROM version directory.";
const std::string kCount = "Error in ZANTOLIX.INI.\n   Incorrect number of settings in ZANTOLIX.INI.";
std::string MixError(const char* side) {
  return std::string("Error in ZANTOLIX.INI.\n   The ") + side +
         " General.(Mix/Zip) file could not be found at the specified location.";
}
const std::string kMixGdi = MixError("GDI");
const std::string kMixNod = MixError("NOD");
const std::string kMixCov = MixError("COVERT");

const RejectedCase kRejected[] = {
    {"TrailingBlankBehindValue", [](Lines& l, const fs::path&) { l[0] = "#autostart=cd "; }, kTrailingBlank.c_str()},
    {"LineShownAsWritten", [](Lines& l, const fs::path&) { l[0] = "#AutoStart=Maybe"; }, kWrittenCase.c_str()},
    {"DriveWithColonAfterZ", [](Lines& l, const fs::path&) { l[1] = "#harrowandhold_drive=z:"; }, kDriveZColon.c_str()},
    {"DriveEmpty", [](Lines& l, const fs::path&) { l[1] = "#harrowandhold_drive="; }, kDriveEmpty.c_str()},
    {"DriveDigit", [](Lines& l, const fs::path&) { l[1] = "#harrowandhold_drive=1"; }, kDriveDigit.c_str()},
    {"PathAboveDriveLine", [](Lines& l, const fs::path&) { std::swap(l[1], l[3]); }, kPathAboveDrive.c_str()},
    {"HarddiskDirMissing", [](Lines& l, const fs::path&) { l[2] = "#harddisk-version_path=\\gone"; },
     kHarddiskMissing.c_str()},
    {"HarddiskDirWithoutGame", [](Lines&, const fs::path& root) { fs::remove(root / "HH" / "H&H.EXE"); },
     kNoGameHd.c_str()},
    {"CdromDirWithoutGame", [](Lines&, const fs::path& root) { fs::remove(root / "HHCD" / "H&H.EXE"); },
     kNoGameCd.c_str()},
    {"SideDirMissingWithHarddiskVersion", [](Lines& l, const fs::path&) { l[4] = "#gdi_path=\\hh\\gone"; },
     kGdiMissing.c_str()},
    // Two sides in one store would mix their savegames.
    {"NodStoreIsGdis", [](Lines& l, const fs::path&) { l[6] = "#nod_path=\\hh\\gdi"; }, kNodInGdi.c_str()},
    {"CovStoreIsNodsSpelledOtherwise", [](Lines& l, const fs::path&) { l[8] = "#cov_path=\\HH\\NOD"; },
     kCovInNod.c_str()},
    {"GdiMixMissing", [](Lines&, const fs::path& root) { fs::remove(root / "HH" / "GDI" / "GENERAL.MIX"); },
     kMixGdi.c_str()},
    {"NodMixMissing", [](Lines& l, const fs::path&) { l[7] = "#nod_general.mix_name=gdi"; }, kMixNod.c_str()},
    {"CovMixMissing", [](Lines&, const fs::path& root) { fs::remove(root / "HH" / "COV" / "GENERAL.MIX"); },
     kMixCov.c_str()},
    {"MixFilesWithoutAud1", [](Lines&, const fs::path& root) { fs::remove(root / "HH" / "AUD1"); }, kNoAud1.c_str()},
    {"SeparateSavegamesTakesOnOff", [](Lines& l, const fs::path&) { l[11] = "#seperate_savegames=yes"; },
     kSeparateYes.c_str()},
    {"CompressTakesYesNo", [](Lines& l, const fs::path&) { l[12] = "#compress_savegames=on"; }, kCompressOn.c_str()},
    {"LoneZeroIsNoNumber", [](Lines& l, const fs::path&) { l[21] = "#autouse_game.dat=0"; }, kLoneZero.c_str()},
    {"CollectionChoiceWord", [](Lines& l, const fs::path&) { l[16] = "#autouse_multiplayermap_collection=all"; },
     kCollectionWord.c_str()},
    // A number goes into file names and command lines: only letters and digits may follow its digits.
    {"GameDatNumberWithWildcard", [](Lines& l, const fs::path&) { l[21] = "#autouse_game.dat=12*"; },
     kGameDatWildcard.c_str()},
    {"CollectionNumberWithPath",
     [](Lines& l, const fs::path&) { l[13] = "#autouse_singleplayermission_collection=03\\..\\x"; },
     kCollectionPath.c_str()},
    {"CollectionNumberWithBlank", [](Lines& l, const fs::path&) { l[16] = "#autouse_multiplayermap_collection=03 -o"; },
     kCollectionBlank.c_str()},
    {"CollectionDirWithoutColl", [](Lines& l, const fs::path&) { l[14] = "#singleplayermission_collection_path=\\hh"; },
     kNoColl.c_str()},
    {"GameDatDirWithoutGameFiles", [](Lines& l, const fs::path&) { l[19] = "#game.dat_path=\\hh\\gdi"; },
     kNoGameDat.c_str()},
    {"OverLongLine", [](Lines& l, const fs::path&) { l[4] = kLongGdiPath; }, kOverLong.c_str()},
    {"TwentyTwoSettings", [](Lines& l, const fs::path&) { l.pop_back(); }, kCount.c_str()},
    {"TwentyFourSettings", [](Lines& l, const fs::path&) { l.push_back("#unknown_key=1"); }, kCount.c_str()},
};

INSTANTIATE_TEST_SUITE_P(Faults, IniRejected, ::testing::ValuesIn(kRejected),
                         [](const ::testing::TestParamInfo<RejectedCase>& info) { return info.param.name; });

}  // namespace
