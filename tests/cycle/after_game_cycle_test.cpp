// The after-game run at the end of a launch: the lines the launch variant of ZANTOLIX.BAT runs after
// the program (the stand-in game in the version directory, then "zantolix.exe printbar ..."), on a
// copy of the demo installation, with the real interpreter and archivers. The file work of the menu
// screens that the run undoes is done first by the same interpreter and archivers.
#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::vector<std::string>;

// The typical launch of a user's day: the CD-ROM version, game data number 3 (unpacked as game.dat
// with its hidden marker gdat.3), nod (its general.mix copied into the mix-files directory with the
// marker nod.sid, its savegame.zip unpacked into the version directory and parked as zantolix.tmp).
// After the game the savegames, the game's new one among them, go back packed into a new
// savegame.zip; game.dat, general.mix and the markers stay as they are.
TEST(AfterGameCycle, TypicalLaunchPacksTheSavegamesBackAndLeavesTheSideInPlace) {
  DemoCopy demo;
  WriteFile(demo.D("HH\\HHCD") / "GDAT.3", "");
  WriteFile(demo.D("HH\\HHCD") / "NOD.SID", "");
  AfterGameCycle cycle;
  cycle.gameType = "NOD";
  cycle.prepare = {"pkunzip.exe -o d:\\hh\\gamedats\\game3.zip d:\\hh\\hhcd\\ | sort > nul",
                   "attrib +h d:\\hh\\hhcd\\gdat.3",
                   "copy d:\\hh\\sides\\nod\\general.mix d:\\hh\\mix\\general.mix | sort > nul",
                   "attrib +h d:\\hh\\hhcd\\nod.sid",
                   "pkunzip.exe d:\\hh\\sides\\nod\\savegame.zip d:\\hh\\hhcd\\ | sort > nul",
                   "ren d:\\hh\\sides\\nod\\savegame.zip zantolix.tmp",
                   "if exist d:\\hh\\sides\\nod\\zantolix.tmp echo [parked]"};
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(HasLinesInOrder(run.out, {"[parked]", BannerLine(), "Packing savegames. Please wait...", "", BannerLine(),
                                        "[program directory]", "[game drive at D:\\]"}))
      << run.out;
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\NOD")), (Names{"GENERAL.MIX", "SAVEGAME.ZIP"}));
  EXPECT_EQ(ZipMembers(demo.D("HH\\SIDES\\NOD\\SAVEGAME.ZIP")),
            (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_EQ(ReadFile(demo.D("HHGAME.LOG")), "cwd=D:\\HH\\HHCD args= \r\n");
  // What the after-game run leaves as it was.
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "GDAT"), Names{"GDAT.3"});
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "NOD"), Names{"NOD.SID"});
  EXPECT_EQ(ReadFile(demo.D("HH\\MIX\\GENERAL.MIX")), ReadFile(demo.D("HH\\SIDES\\NOD\\GENERAL.MIX")));
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\GAME.DAT")),
            ReadFile(test_support::SourceDir() / "demo/install/d/HH/GAMEDATS/GAME3.pack/GAME.DAT"));
}

// When the new archive cannot be made (here a directory holds its name), neither the savegames in play
// nor the side's parked archive are deleted: nothing of the side's savegames is lost.
TEST(AfterGameCycle, SavegamesAreKeptWhenTheNewArchiveCannotBeMade) {
  DemoCopy demo;
  std::string archiveBefore = ReadFile(demo.D("HH\\SIDES\\NOD\\SAVEGAME.ZIP"));
  AfterGameCycle cycle;
  cycle.gameType = "NOD";
  cycle.prepare = {"pkunzip.exe d:\\hh\\sides\\nod\\savegame.zip d:\\hh\\hhcd\\ | sort > nul",
                   "ren d:\\hh\\sides\\nod\\savegame.zip zantolix.tmp", "md d:\\hh\\sides\\nod\\savegame.zip"};
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\NOD\\ZANTOLIX.TMP")), archiveBefore);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  // The user is told, and the crash marker stays for the next start's repair.
  EXPECT_NE(run.out.find("Not every file of the last game could be put back"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

// A read-only hall of fame in the CD-ROM version's directory stops the hard-disk game's one from
// going back: both stay, the user is told, and the marker stays.
TEST(AfterGameCycle, HallOfFameThatCannotGoBackKeepsTheMarker) {
  DemoCopy demo;
  fs::path cdrom = demo.D("HH\\HHCD\\HALLFAME.DAT");
  std::string before = ReadFile(cdrom);
  WriteFile(demo.D("HH\\HHHD") / "HALLFAME.DAT", "the hard-disk game's hall of fame");
  fs::permissions(cdrom, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  AfterGameCycle cycle;
  cycle.hardDisk = true;
  RunResult run = RunAfterGameCycle(demo, cycle, {"--cdrom", "no"});

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadFile(cdrom), before);
  EXPECT_EQ(ReadFile(demo.D("HH\\HHHD\\HALLFAME.DAT")), "the hard-disk game's hall of fame");
  EXPECT_NE(run.out.find("Not every file of the last game could be put back"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

// Without a parked archive the savegames in play came from loose files: they move back loose, and the
// side's savegame.zip is left as it was.
TEST(AfterGameCycle, SavegamesWithoutParkedArchiveMoveBackLoose) {
  DemoCopy demo;
  std::string archiveBefore = ReadFile(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"));
  RunResult run = RunAfterGameCycle(demo, AfterGameCycle{});

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The text has no line end of its own: the line is ended after the move, then one empty line.
  EXPECT_TRUE(HasLinesInARow(run.out, {BannerLine(), "Moving savegames. Please wait...", "", BannerLine()})) << run.out;
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\GDI")), (Names{"GENERAL.MIX", "SAVEGAME.000", "SAVEGAME.ZIP"}));
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\GDI\\SAVEGAME.000")), "Harrow & Hold savegame, played in D:\\HH\\HHCD\r\n");
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP")), archiveBefore);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
}

// The multiplayer game's savegames are kept apart as the sides' are, in the directory of its map
// collections: moved there as loose files when nothing was parked, packed with the parked archive.
TEST(AfterGameCycle, MultiplayerSavegamesGoToTheirOwnStore) {
  for (bool parked : {false, true}) {
    SCOPED_TRACE(parked ? "parked archive" : "loose");
    DemoCopy demo;
    demo.SetIni("autouse_multiplayermap_collection", "normal");
    AfterGameCycle cycle;
    cycle.gameType = "MUL";
    if (parked) {
      fs::copy_file(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), demo.D("HH\\MPCOLL") / "ZANTOLIX.TMP");
      cycle.prepare = {"pkunzip.exe d:\\hh\\mpcoll\\zantolix.tmp d:\\hh\\hhcd\\ | sort > nul"};
    }
    RunResult run = RunAfterGameCycle(demo, cycle);

    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
    if (parked) {
      EXPECT_TRUE(HasLinesInOrder(run.out, {BannerLine(), "Packing savegames. Please wait...", ""})) << run.out;
      EXPECT_EQ(FilesIn(demo.D("HH\\MPCOLL")), Names{"SAVEGAME.ZIP"});
      EXPECT_EQ(ZipMembers(demo.D("HH\\MPCOLL\\SAVEGAME.ZIP")),
                (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
    } else {
      EXPECT_TRUE(HasLinesInOrder(run.out, {BannerLine(), "Moving savegames. Please wait...", ""})) << run.out;
      EXPECT_EQ(FilesIn(demo.D("HH\\MPCOLL")), Names{"SAVEGAME.000"});
    }
  }
}

// The movie run parked the savegames of the CD-ROM version's directory as zantolix.* with the rename
// whose new name repeats drive and directory; afterwards the movie run's savegames go and the parked
// ones get their names back.
struct MovieCase {
  const char* name;
  bool parked;
};

void PrintTo(const MovieCase& c, std::ostream* out) { *out << c.name; }

class MovieRunCycle : public testing::TestWithParam<MovieCase> {};

TEST_P(MovieRunCycle, SavegamesOfTheMovieRunGoAndParkedOnesComeBack) {
  DemoCopy demo;
  AfterGameCycle cycle;
  cycle.gameType = "HHM";
  if (GetParam().parked) {
    WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.000", "before the movies 0");
    WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.SAV", "before the movies sav");
    cycle.prepare = {"ren d:\\hh\\hhcd\\savegame.* d:\\hh\\hhcd\\zantolix.* | sort > nul",
                     "if exist d:\\hh\\hhcd\\zantolix.sav echo [parked]",
                     "if not exist d:\\hh\\hhcd\\savegame.* echo [no savegame left]"};
  }
  std::string hallOfFame = ReadFile(demo.D("HH\\HHCD\\HALLFAME.DAT"));
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "ZANTOLIX"), Names{});
  if (GetParam().parked) {
    EXPECT_TRUE(HasLinesInOrder(run.out, {"[parked]", "[no savegame left]"})) << run.out;
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), (Names{"SAVEGAME.000", "SAVEGAME.SAV"}));
    EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\SAVEGAME.000")), "before the movies 0");
    EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\SAVEGAME.SAV")), "before the movies sav");
  } else {
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  }
  EXPECT_EQ(run.out.find("savegames. Please wait"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\HALLFAME.DAT")), hallOfFame);
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

INSTANTIATE_TEST_SUITE_P(Cases, MovieRunCycle,
                         testing::Values(MovieCase{"Parked", true}, MovieCase{"NothingParked", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scenario files a collection brought into a version directory are deleted after covert
// operations and multiplayer games, when a collection (a number above 0, or "pick") was in use.
struct CollectionCase {
  const char* name;
  const char* gameType;
  bool hardDisk;
  const char* iniKey;
  const char* iniValue;
  Names inCdrom, inHardDisk;      // scenario files before the run
  Names leftCdrom, leftHardDisk;  // and after it
  const char* text;               // the line written, or "" for none
};

void PrintTo(const CollectionCase& c, std::ostream* out) { *out << c.name; }

class CollectionCycle : public testing::TestWithParam<CollectionCase> {};

// The scenario files of the collections (scb*, scg*, scm*), not the version's own SC-*.MIX.
Names ScenarioFiles(const fs::path& folder) {
  Names names;
  for (const char* prefix : {"SCB", "SCG", "SCM"}) {
    Names some = FilesIn(folder, prefix);
    names.insert(names.end(), some.begin(), some.end());
  }
  return names;
}

TEST_P(CollectionCycle, ScenarioFilesOfTheCollectionAreDeleted) {
  const CollectionCase& c = GetParam();
  DemoCopy demo;
  demo.SetIni(c.iniKey, c.iniValue);
  for (const std::string& name : c.inCdrom) WriteFile(demo.D("HH\\HHCD") / name, "scenario");
  for (const std::string& name : c.inHardDisk) WriteFile(demo.D("HH\\HHHD") / name, "scenario");
  AfterGameCycle cycle;
  cycle.gameType = c.gameType;
  cycle.hardDisk = c.hardDisk;
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ScenarioFiles(demo.D("HH\\HHCD")), c.leftCdrom);
  EXPECT_EQ(ScenarioFiles(demo.D("HH\\HHHD")), c.leftHardDisk);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SC-"), (Names{"SC-01.MIX", "SC-02.MIX"}));
  for (const char* text : {"Deleting SinglePlayer-Missions...", "Deleting MultiPlayer-Maps..."}) {
    bool expected = std::string(c.text) == text;
    EXPECT_EQ(HasLinesInOrder(run.out, {text, BannerLine()}), expected) << text << "\n" << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectionCycle,
                         testing::Values(CollectionCase{"CovertPicked",
                                                        "COV",
                                                        false,
                                                        "autouse_singleplayermission_collection",
                                                        "pick",
                                                        {"SCB01EA.INI", "SCG01EA.INI"},
                                                        {},
                                                        {},
                                                        {},
                                                        "Deleting SinglePlayer-Missions..."},
                                         CollectionCase{"CovertNumbered",
                                                        "COV",
                                                        false,
                                                        "autouse_singleplayermission_collection",
                                                        "2",
                                                        {"SCB02EA.INI", "SCG02EA.INI"},
                                                        {},
                                                        {},
                                                        {},
                                                        "Deleting SinglePlayer-Missions..."},
                                         CollectionCase{"CovertNormalMissions",
                                                        "COV",
                                                        false,
                                                        "autouse_singleplayermission_collection",
                                                        "normal",
                                                        {"SCB01EA.INI"},
                                                        {},
                                                        {"SCB01EA.INI"},
                                                        {},
                                                        ""},
                                         CollectionCase{"CovertHardDiskFilesOnlyOnCdrom",
                                                        "COV",
                                                        true,
                                                        "autouse_singleplayermission_collection",
                                                        "pick",
                                                        {"SCB01EA.INI", "SCG01EA.INI"},
                                                        {},
                                                        {},
                                                        {},
                                                        "Deleting SinglePlayer-Missions..."},
                                         CollectionCase{"CovertHardDiskFilesOnBoth",
                                                        "COV",
                                                        true,
                                                        "autouse_singleplayermission_collection",
                                                        "1",
                                                        {"SCB01EA.INI"},
                                                        {"SCB01EA.INI"},
                                                        {"SCB01EA.INI"},
                                                        {},
                                                        "Deleting SinglePlayer-Missions..."},
                                         CollectionCase{"MultiplayerPicked",
                                                        "MUL",
                                                        false,
                                                        "autouse_multiplayermap_collection",
                                                        "pick",
                                                        {"SCM01EA.BIN", "SCM01EA.INI"},
                                                        {},
                                                        {},
                                                        {},
                                                        "Deleting MultiPlayer-Maps..."},
                                         CollectionCase{"MultiplayerNormalMaps",
                                                        "MUL",
                                                        false,
                                                        "autouse_multiplayermap_collection",
                                                        "normal",
                                                        {"SCM01EA.INI"},
                                                        {},
                                                        {"SCM01EA.INI"},
                                                        {},
                                                        ""},
                                         CollectionCase{"MultiplayerZero",
                                                        "MUL",
                                                        false,
                                                        "autouse_multiplayermap_collection",
                                                        "0",
                                                        {"SCM01EA.INI"},
                                                        {},
                                                        {"SCM01EA.INI"},
                                                        {},
                                                        ""},
                                         CollectionCase{"MultiplayerHardDisk",
                                                        "MUL",
                                                        true,
                                                        "autouse_multiplayermap_collection",
                                                        "3",
                                                        {},
                                                        {"SCM03EA.INI"},
                                                        {},
                                                        {},
                                                        "Deleting MultiPlayer-Maps..."},
                                         // The number is kept in one byte: -1 is 255, 256 is 0.
                                         CollectionCase{"MultiplayerMinusOne",
                                                        "MUL",
                                                        false,
                                                        "autouse_multiplayermap_collection",
                                                        "-1",
                                                        {"SCM01EA.INI"},
                                                        {},
                                                        {},
                                                        {},
                                                        "Deleting MultiPlayer-Maps..."},
                                         CollectionCase{"Covert256",
                                                        "COV",
                                                        false,
                                                        "autouse_singleplayermission_collection",
                                                        "256",
                                                        {"SCB01EA.INI"},
                                                        {},
                                                        {"SCB01EA.INI"},
                                                        {},
                                                        ""},
                                         CollectionCase{"GdiLeavesCollectionsAlone",
                                                        "GDI",
                                                        false,
                                                        "autouse_singleplayermission_collection",
                                                        "pick",
                                                        {"SCB01EA.INI", "SCM01EA.INI"},
                                                        {},
                                                        {"SCB01EA.INI", "SCM01EA.INI"},
                                                        {},
                                                        ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ZANTOLIX.INI is read only until eleven listed keys have been counted, a repeated key counting again.
TEST(AfterGameCycle, IniIsReadUntilTheEleventhListedKey) {
  DemoCopy demo;
  // Three more counted lines before the collections: the count reaches eleven at the single-player
  // line, so the multiplayer line ("pick") is never read and no map is deleted.
  demo.InsertIniLines("harrowandhold_drive",
                      {"#harrowandhold_drive=d", "#gdi_path=\\hh\\sides\\gdi", "#nod_path=\\hh\\sides\\nod"});
  // After the eleventh key (the compression of the maps) nothing counts: savegames stay kept apart.
  demo.InsertIniLines("compress_multimaps", {"#seperate_savegames=off"});
  WriteFile(demo.D("HH\\HHCD") / "SCM01EA.INI", "scenario");
  AfterGameCycle cycle;
  cycle.gameType = "MUL";
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Deleting MultiPlayer-Maps..."), std::string::npos) << run.out;
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SCM"), Names{"SCM01EA.INI"});

  DemoCopy gdi;
  gdi.InsertIniLines("compress_multimaps", {"#seperate_savegames=off"});
  run = RunAfterGameCycle(gdi, AfterGameCycle{});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(FilesIn(gdi.D("HH\\SIDES\\GDI"), "SAVEGAME.0"), Names{"SAVEGAME.000"});
}

// A hard-disk game took hallfame.dat along from the CD-ROM version's directory (the launch moved it);
// afterwards it goes back, and the hard-disk game's savegames go back to the side.
TEST(AfterGameCycle, HardDiskGameReturnsTheHallOfFame) {
  DemoCopy demo;
  std::string hallOfFame = ReadFile(demo.D("HH\\HHCD\\HALLFAME.DAT"));
  AfterGameCycle cycle;
  cycle.hardDisk = true;
  cycle.prepare = {"move d:\\hh\\hhcd\\hallfame.dat d:\\hh\\hhhd\\ | sort > nul"};
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\HALLFAME.DAT")), hallOfFame);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHHD"), "HALLFAME"), Names{});
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\GDI"), "SAVEGAME.0"), Names{"SAVEGAME.000"});
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\GDI\\SAVEGAME.000")), "Harrow & Hold savegame, played in D:\\HH\\HHHD\r\n");
  EXPECT_EQ(ReadFile(demo.D("HHGAME.LOG")).rfind("cwd=D:\\HH\\HHHD args= -cd\\hh\\mix", 0), 0u);
}

// "fix" says that it repairs only when the crash marker is there; "printbar" never does. Either way
// the marker goes and the program ends with exit code 0.
struct MarkerCase {
  const char* name;
  const char* mode;
  bool marker;
  bool message;
};

void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class AfterGameMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(AfterGameMarker, RepairMessageOnlyForFixWithTheMarker) {
  const MarkerCase& c = GetParam();
  DemoCopy demo;
  if (c.marker) WriteFile(demo.C("ZANTOLIX") / "HHCRASH.HHX", "");
  std::string command = std::string("zantolix.exe ") + c.mode + " C:\\ZANTOLIX NOR cd";
  if (std::string(c.mode) == "printbar") command += " D:\\";
  RunResult run = demo.Run(command);

  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_EQ(HasLinesInOrder(run.out, {BannerLine(), "Fixing Harrow & Hold after crash...", "", BannerLine()}),
            c.message)
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterGameMarker,
                         testing::Values(MarkerCase{"FixWithMarker", "fix", true, true},
                                         MarkerCase{"FixWithoutMarker", "fix", false, false},
                                         MarkerCase{"PrintbarWithMarker", "printbar", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing ZANTOLIX.INI stops the run with the run-time I/O error (file not found); nothing has been
// put back yet, so the crash marker stays for the next start.
TEST(AfterGameCycle, MissingIniEndsWithTheRunTimeError) {
  DemoCopy demo;
  fs::remove(demo.C("ZANTOLIX\\ZANTOLIX.INI"));
  WriteFile(demo.C("ZANTOLIX") / "HHCRASH.HHX", "");
  RunResult run = demo.Run("zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\");

  EXPECT_EQ(run.status, 102) << run.out << run.err;
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

}  // namespace
}  // namespace cycle
