// `hostdos setup GAME-FOLDER` beside a game folder: what it makes, that the launcher then plays every
// side from it without a hand edit, that it never replaces a file, that a second run changes nothing,
// and what --update and --force bring up to date.
#include <gtest/gtest.h>

#include <map>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::RunHostdos;
using test_support::TempDir;
using test_support::WriteFile;
using Names = std::vector<std::string>;

// Every file below `root`: its bytes and its modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& root) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).string()] = {ReadFile(entry.path()), entry.last_write_time()};
  return files;
}

void ExpectDosTextLines(const std::string& text, const std::string& file) {
  for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 80u) << file << ": " << line;
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << file << " ends its lines with CR LF";
}

TEST(Setup, LaysOutALauncherThatRunsTheGameAndASecondRunChangesNothing) {
  TempDir temp;
  test_support::ConfigHome home(temp / "config");
  fs::create_directories(temp / "dos");
  fs::copy(test_support::DemoDir() / "d" / "HH", temp / "dos" / "HH", fs::copy_options::recursive);
  RunResult first = RunHostdos({"setup", (temp / "dos" / "HH").string()});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const fs::path launcher = temp / "dos" / "ZANTOLIX";
  for (const char* name :
       {"ZANTOLIX.EXE", "ZANTOLIX.INI", "ZANTOLIX.SYS", "GAMEDATS.DES", "SINGLCOL.DES", "MULTICOL.DES", "ZANTOLIX.BAT"})
    EXPECT_NE(first.out.find("made " + (launcher / name).string() + "\n"), std::string::npos) << name << first.out;
  // The session config lies outside the drives, in the configuration folder, named for the game folder.
  EXPECT_FALSE(fs::exists(launcher / "hostdos.conf"));
  const fs::path config = home.Configs() / "HH.conf";
  EXPECT_NE(first.out.find("made " + config.string() + "\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("Start the launcher with: hostdos play HH\n"), std::string::npos) << first.out;
  EXPECT_TRUE(HasLinesInOrder(ReadFile(config), {"c = " + (temp / "dos").string(), "cd = C:\\ZANTOLIX"}));

  // The launcher directory's ZANTOLIX.EXE only stands for the installed launcher, which runs for it: it
  // holds no host program, only the pictures that the launcher reads from it.
  const std::string standIn = ReadFile(launcher / "ZANTOLIX.EXE");
  const std::string program = ReadFile(test_support::BinDir() / "ZANTOLIX.EXE");
  EXPECT_LT(standIn.size(), 70000u);
  EXPECT_NE(standIn.substr(0, 4),
            "\x7f"
            "ELF");
  EXPECT_EQ(standIn.substr(standIn.size() - 67968), program.substr(program.size() - 67968));

  // The game's real directories, as the launcher's reader needs them.
  const std::string ini = ReadFile(launcher / "ZANTOLIX.INI");
  EXPECT_TRUE(HasLinesInOrder(
      ini, {"#harrowandhold_drive=c", "#harddisk-version_path=\\HH\\HHHD", "#cdrom-version_path=\\HH\\HHCD",
            "#gdi_path=\\HH\\SIDES\\GDI", "#gdi_general.mix_name=GENERAL", "#mix-files_path=\\HH\\MIX",
            "#compress_savegames=yes", "#singleplayermission_collection_path=\\HH\\SPCOLL",
            "#multiplayermap_collection_path=\\HH\\MPCOLL", "#game.dat_path=\\HH\\GAMEDATS"}))
      << ini;
  EXPECT_EQ(ini.find("Not found"), std::string::npos) << ini;
  ExpectDosTextLines(ini, "ZANTOLIX.INI");
  const std::string gameDats = ReadFile(launcher / "GAMEDATS.DES");
  EXPECT_TRUE(HasLinesInOrder(gameDats, {"01:game data 1", "07:game data 7"})) << gameDats;
  ExpectDosTextLines(gameDats, "GAMEDATS.DES");
  EXPECT_EQ(ReadFile(launcher / "ZANTOLIX.SYS"), "");
  Names bat = Lines(ReadFile(launcher / "ZANTOLIX.BAT"));
  ASSERT_GE(bat.size(), 4u);
  EXPECT_EQ(bat[2], "REM Re-generated ZANTOLIX.BAT");

  // The launcher runs from there: menus, the game in its version directory, the after-game run.
  WriteFile(temp / "input.txt", "wait 30\nkey c\nwait 30\nkey n\nwait 30\nkey Enter\nwait 30\nkey g\n");
  test_support::TrustedPrograms standInGame({"C:\\HH\\HHCD\\H&H.EXE"});
  RunResult play =
      RunHostdos({"play", "HH", "--headless", "--idle-limit", "5", "--input", (temp / "input.txt").string()});
  ASSERT_EQ(play.status, 0) << play.out << play.err;
  EXPECT_EQ(Lines(ReadFile(temp / "dos" / "HHGAME.LOG")), (Names{"cwd=C:\\HH\\HHCD args= "}));

  auto before = Snapshot(temp / "dos");
  RunResult second = RunHostdos({"setup", (temp / "dos" / "HH").string()});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out.find("made "), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("nothing made"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("kept " + config.string()), std::string::npos) << "found by its launcher directory";
  EXPECT_TRUE(Snapshot(temp / "dos") == before) << "the second run changed a file";
}

TEST(Setup, KeepsWhatIsThereAndSaysWhatItCouldNotFind) {
  TempDir temp, configs;
  test_support::ConfigHome home(configs.path());
  fs::create_directories(temp / "g" / "HH" / "HHCD");
  fs::copy_file(test_support::StandInGame(), temp / "g" / "HH" / "HHCD" / "H&H.EXE");
  WriteFile(temp / "g" / "zantolix" / "zantolix.sys", "#socket=4242\r\n");
  RunResult run = RunHostdos({"setup", (temp / "g" / "HH").string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("kept " + (temp / "g" / "zantolix" / "zantolix.sys").string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("made " + (temp / "g" / "HH" / "SIDES" / "GDI").string() + "/\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFile(temp / "g" / "zantolix" / "zantolix.sys"), "#socket=4242\r\n");
  EXPECT_FALSE(fs::exists(temp / "g" / "zantolix" / "ZANTOLIX.SYS")) << "DOS would see two files of one name";
  const std::string ini = ReadFile(temp / "g" / "zantolix" / "ZANTOLIX.INI");
  EXPECT_TRUE(
      HasLinesInOrder(ini, {"#harddisk-version_path=", "#cdrom-version_path=\\HH\\HHCD", "#gdi_path=\\HH\\SIDES\\GDI"}))
      << ini;
  // Without a hard-disk version the launcher passes over the mix files' line: nothing to set there.
  EXPECT_EQ(ini.find("Not found in the game folder"), std::string::npos) << ini;
  EXPECT_EQ(run.out.find("Not found in the game folder"), std::string::npos) << run.out;
  // A hard-disk version is started with its mix files: where no AUD1 shows them, the user is asked.
  for (const char* version : {"HHCD", "HHHD"}) {
    fs::create_directories(temp / "h" / "HH" / version);
    fs::copy_file(test_support::StandInGame(), temp / "h" / "HH" / version / "H&H.EXE");
  }
  RunResult hardDisk = RunHostdos({"setup", (temp / "h" / "HH").string()});
  ASSERT_EQ(hardDisk.status, 0) << hardDisk.out << hardDisk.err;
  EXPECT_NE(hardDisk.out.find("the directory with the subdirectory AUD1 (#mix-files_path)"), std::string::npos)
      << hardDisk.out;
  ExpectDosTextLines(ini, "ZANTOLIX.INI");
  EXPECT_TRUE(fs::exists(temp / "g" / "zantolix" / "ZANTOLIX.BAT"));

  fs::create_directories(temp / "Harrow and Hold");
  fs::create_directories(temp / "nogame" / "STUFF");
  WriteFile(temp / "file", "");
  const std::pair<fs::path, std::string> bad[] = {
      {temp / "missing", "there is no folder " + (temp / "missing").string() + ": name the game's own folder"},
      {temp / "file", (temp / "file").string() + " is not a folder: name the game's own folder"},
      {temp / "Harrow and Hold", "not an 8.3 name"},
      {temp / "nogame", "no H&H.EXE"},
  };
  for (const auto& [folder, message] : bad) {
    RunResult refused = RunHostdos({"setup", folder.string()});
    EXPECT_EQ(refused.status, 2) << folder;
    EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
  }
  EXPECT_FALSE(fs::exists(temp / "ZANTOLIX")) << "a refused folder gets nothing beside it";
  {
    // The folder that would be drive C: holds the configuration folder: its DOS programs could change
    // the session config.
    test_support::ConfigHome inside(temp / "g" / "settings");
    RunResult refused = RunHostdos({"setup", (temp / "g" / "HH").string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("holds the configuration folder"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(temp / "g" / "settings"));
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"setup"},
                                               {"setup", "--update", "--force", "x"},
                                               {"setup", "a", "b"},
                                               {"setup", "--bogus", "x"}}) {
    RunResult refused = RunHostdos(args);
    EXPECT_EQ(refused.status, 2) << args.back();
    EXPECT_EQ(refused.err.find("usage:"), std::string::npos) << refused.err;
  }
}

// A game folder as the installer leaves it (no stores) in two shapes, and one laid out as the user
// guide shows: setup, then every side played to the game's start with the keys a player types.
struct Layout {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path below the game folder, contents
  bool demo;                                               // the demo's game folder, stores and all
  std::vector<std::string> toSides;                        // the keys from the first screen to the side screen
};

TEST(Setup, EveryLayoutPlaysEverySideWithoutAHandEdit) {
  TempDir configs;
  test_support::ConfigHome home(configs.path());
  test_support::TrustedPrograms standInGames({"C:\\HH\\H&H.EXE", "C:\\HH\\HHCD\\H&H.EXE", "C:\\HH\\HHHD\\H&H.EXE"});
  const Layout layouts[] = {
      {"installed flat",
       {{"H&H.EXE", ""},
        {"GAME.DAT", "the game's data"},
        {"GENERAL.MIX", "mix"},
        {"CONQUER.MIX", "c"},
        {"SC-01.MIX", "covert"},
        {"AUD1/SPEECH.MIX", "s"}},
       false,
       {"key Enter"}},
      {"installed, both versions",
       {{"HHCD/H&H.EXE", ""},
        {"HHCD/GAME.DAT", "cd data"},
        {"HHCD/SC-01.MIX", "covert"},
        {"HHHD/H&H.EXE", ""},
        {"HHHD/GAME.DAT", "hd data"},
        {"MIX/GENERAL.MIX", "the game's general.mix"},
        {"MIX/AUD1/SPEECH.MIX", "s"}},
       false,
       {"key c", "wait 30", "key Enter"}},
      {"as the guide shows", {}, true, {"key c", "wait 30", "key n", "wait 30", "key Enter"}},
  };
  // The side, and what comes after it: the collection pickers' "normal", the multiplayer setup's ok.
  // The multiplayer game comes last: its savegames stay in the version directory.
  const std::vector<std::vector<std::string>> sides = {{"key g"},
                                                       {"key n"},
                                                       {"key c", "wait 30", "key Enter"},
                                                       {"key u"},
                                                       {"key m", "wait 30", "key Enter", "wait 30", "key Enter"}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TempDir temp;
    const fs::path hh = temp / "dos" / "HH";
    if (layout.demo) {
      fs::create_directories(temp / "dos");
      fs::copy(test_support::DemoDir() / "d" / "HH", hh, fs::copy_options::recursive);
    }
    for (const auto& [path, text] : layout.files) {
      if (path.ends_with("H&H.EXE")) {
        fs::create_directories((hh / path).parent_path());
        fs::copy_file(test_support::StandInGame(), hh / path);
      } else {
        WriteFile(hh / path, text);
      }
    }
    RunResult setup = RunHostdos({"setup", hh.string()});
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
    EXPECT_EQ(setup.out.find("Not found"), std::string::npos) << setup.out;
    if (!layout.demo) {
      for (const char* store : {"SIDES/GDI", "SIDES/NOD", "SIDES/COV", "SPCOLL/COLL1", "MPCOLL/COLL1", "GAMEDATS"})
        EXPECT_TRUE(fs::is_directory(hh / store)) << store << "\n" << setup.out;
      EXPECT_EQ(ReadFile(hh / "GAMEDATS" / "GAME.DAT"), ReadFile(hh / layout.files[1].first))
          << "the game's own, copied";
    }
    if (layout.files.size() > 6) {  // a hard-disk version: the launcher checks that every side has its general.mix
      EXPECT_EQ(ReadFile(hh / "SIDES" / "NOD" / "GENERAL.MIX"), "the game's general.mix");
    }
    const fs::path conf = temp / "dos" / "ZANTOLIX";  // played by its launcher directory
    int games = 0;
    for (const std::vector<std::string>& side : sides) {
      SCOPED_TRACE(side.front());
      std::string script;
      for (const std::vector<std::string>* part : {&layout.toSides, &side})
        for (const std::string& line : *part) script += "wait 30\n" + line + "\n";
      WriteFile(temp / "input.txt", script);
      RunResult play = RunHostdos(
          {"play", conf.string(), "--headless", "--idle-limit", "5", "--input", (temp / "input.txt").string()});
      ASSERT_EQ(play.status, 0) << play.out << play.err;
      EXPECT_EQ(Lines(ReadFile(temp / "dos" / "HHGAME.LOG")).size(), static_cast<size_t>(++games)) << play.out;
    }
  }
}

// An older setup's launcher directory: an INI that names stores that are not there, description files
// the user wrote, a launcher program of another build.
TEST(Setup, UpdateMakesWhatTheIniNamesAndMergesTheDescriptionFilesAndForceKeepsTheOldFilesBeside) {
  TempDir temp, configs;
  test_support::ConfigHome home(configs.path());
  test_support::TrustedPrograms standInGame({"C:\\HH\\H&H.EXE"});
  const fs::path hh = temp / "HH", launcher = temp / "ZANTOLIX";
  fs::create_directories(hh);
  fs::copy_file(test_support::StandInGame(), hh / "H&H.EXE");
  WriteFile(hh / "GAME.DAT", "data");
  ASSERT_EQ(RunHostdos({"setup", hh.string()}).status, 0);
  std::string ini = ReadFile(launcher / "ZANTOLIX.INI");
  const std::string from = "#singleplayermission_collection_path=\\HH\\SPCOLL";
  ini.replace(ini.find(from), from.size(), "#singleplayermission_collection_path=\\HH\\MYCOLL");
  WriteFile(launcher / "ZANTOLIX.INI", ini);
  const std::string des = "My game data\r\n01:my own words\r\n03:a file since deleted\r\n";
  WriteFile(launcher / "GAMEDATS.DES", des);
  WriteFile(launcher / "ZANTOLIX.EXE", "an older launcher");
  WriteFile(hh / "GAMEDATS" / "GAME1.DAT", "1");
  WriteFile(hh / "GAMEDATS" / "GAME2.ZIP", "2");
  WriteFile(hh / "MPCOLL" / "COLL2" / "SCM01EA.INI", "maps");

  RunResult update = RunHostdos({"setup", "--update", hh.string()});
  ASSERT_EQ(update.status, 0) << update.out << update.err;
  EXPECT_EQ(ReadFile(launcher / "ZANTOLIX.INI"), ini) << "the user's settings stay";
  EXPECT_TRUE(fs::is_directory(hh / "MYCOLL" / "COLL1")) << update.out;
  const std::string program = ReadFile(test_support::BinDir() / "ZANTOLIX.EXE");
  EXPECT_TRUE(ReadFile(launcher / "ZANTOLIX.EXE").ends_with(program.substr(program.size() - 67968)))
      << "the pictures of the installed launcher";
  EXPECT_EQ(ReadFile(launcher / "GAMEDATS.DES"),
            "My game data\r\n01:my own words\r\n-- 03:a file since deleted\r\n02:game data 2\r\n");
  EXPECT_EQ(ReadFile(launcher / "GAMEDATS.DES.old"), des);
  EXPECT_TRUE(HasLinesInOrder(ReadFile(launcher / "MULTICOL.DES"), {"02:collection 2"}));
  EXPECT_FALSE(HasLinesInOrder(ReadFile(launcher / "MULTICOL.DES"), {"01:collection 1"})) << "COLL1 is empty";
  WriteFile(temp / "input.txt", "wait 30\nkey Enter\nwait 30\nkey g\n");
  RunResult play = RunHostdos(
      {"play", launcher.string(), "--headless", "--idle-limit", "5", "--input", (temp / "input.txt").string()});
  ASSERT_EQ(play.status, 0) << play.out << play.err;
  EXPECT_EQ(Lines(ReadFile(temp / "HHGAME.LOG")).size(), 1u) << play.out;
  // The game folder named in place of its launcher directory: the message names the one beside it.
  RunResult gameFolder = RunHostdos({"play", hh.string() + "/", "--headless"});
  EXPECT_EQ(gameFolder.status, 2);
  EXPECT_NE(gameFolder.err.find("`hostdos play " + launcher.string() + "` (or `hostdos play HH`)"), std::string::npos)
      << gameFolder.err;

  RunResult force = RunHostdos({"setup", "--force", hh.string()});
  ASSERT_EQ(force.status, 0) << force.out << force.err;
  EXPECT_EQ(ReadFile(launcher / "ZANTOLIX.INI.old"), ini);
  EXPECT_NE(ReadFile(launcher / "ZANTOLIX.INI").find("#singleplayermission_collection_path=\\HH\\SPCOLL"),
            std::string::npos);
  EXPECT_TRUE(HasLinesInOrder(ReadFile(launcher / "GAMEDATS.DES"), {"01:game data 1", "02:game data 2"}));
  // A second --force finds its own files and keeps the user's old ones.
  RunResult again = RunHostdos({"setup", "--force", hh.string()});
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(ReadFile(launcher / "ZANTOLIX.INI.old"), ini) << again.out;
}

}  // namespace
}  // namespace cycle
