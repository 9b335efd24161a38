// `hostdos setup GAME-FOLDER` beside a game folder: what it makes, that the launcher then runs the game
// from it, that it never replaces a file, and that a second run changes nothing.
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
  fs::create_directories(temp / "dos");
  fs::copy(test_support::DemoDir() / "d" / "HH", temp / "dos" / "HH", fs::copy_options::recursive);
  RunResult first = RunHostdos({"setup", (temp / "dos" / "HH").string()});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const fs::path launcher = temp / "dos" / "ZANTOLIX";
  for (const char* name : {"ZANTOLIX.EXE", "ZANTOLIX.INI", "ZANTOLIX.SYS", "GAMEDATS.DES", "SINGLCOL.DES",
                           "MULTICOL.DES", "hostdos.conf", "ZANTOLIX.BAT"})
    EXPECT_NE(first.out.find("made " + (launcher / name).string() + "\n"), std::string::npos) << name << first.out;

  // The game's real directories, as the launcher's reader needs them.
  const std::string ini = ReadFile(launcher / "ZANTOLIX.INI");
  EXPECT_TRUE(HasLinesInOrder(ini, {"#harrowandhold_drive=c", "#harddisk-version_path=\\HH\\HHHD",
                                    "#cdrom-version_path=\\HH\\HHCD", "#gdi_path=\\HH\\SIDES\\GDI",
                                    "#gdi_general.mix_name=GENERAL", "#mix-files_path=\\HH\\MIX",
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
  RunResult play = RunHostdos({"run", "--headless", "--idle-limit", "5", "--input", (temp / "input.txt").string(),
                               "--config", (launcher / "hostdos.conf").string()});
  ASSERT_EQ(play.status, 0) << play.out << play.err;
  EXPECT_EQ(Lines(ReadFile(temp / "dos" / "HHGAME.LOG")), (Names{"cwd=C:\\HH\\HHCD args= "}));

  auto before = Snapshot(temp / "dos");
  RunResult second = RunHostdos({"setup", (temp / "dos" / "HH").string()});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out.find("made "), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("nothing made"), std::string::npos) << second.out;
  EXPECT_TRUE(Snapshot(temp / "dos") == before) << "the second run changed a file";
}

TEST(Setup, KeepsWhatIsThereAndSaysWhatItCouldNotFind) {
  TempDir temp;
  fs::create_directories(temp / "g" / "HH" / "HHCD");
  fs::copy_file(test_support::StandInGame(), temp / "g" / "HH" / "HHCD" / "H&H.EXE");
  WriteFile(temp / "g" / "zantolix" / "zantolix.sys", "#socket=4242\r\n");
  RunResult run = RunHostdos({"setup", (temp / "g" / "HH").string()});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("kept " + (temp / "g" / "zantolix" / "zantolix.sys").string()), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  the GDI store directory (#gdi_path)\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(temp / "g" / "zantolix" / "zantolix.sys"), "#socket=4242\r\n");
  EXPECT_FALSE(fs::exists(temp / "g" / "zantolix" / "ZANTOLIX.SYS")) << "DOS would see two files of one name";
  const std::string ini = ReadFile(temp / "g" / "zantolix" / "ZANTOLIX.INI");
  EXPECT_TRUE(HasLinesInOrder(ini, {"#harddisk-version_path=", "#cdrom-version_path=\\HH\\HHCD",
                                    "Not found in the game folder; set the GDI store directory:", "#gdi_path=\\HH\\GDI"}))
      << ini;
  ExpectDosTextLines(ini, "ZANTOLIX.INI");
  EXPECT_TRUE(fs::exists(temp / "g" / "zantolix" / "ZANTOLIX.BAT"));

  fs::create_directories(temp / "Harrow and Hold");
  fs::create_directories(temp / "nogame" / "STUFF");
  WriteFile(temp / "file", "");
  const std::pair<fs::path, std::string> bad[] = {
      {temp / "missing", "is not a folder"},
      {temp / "file", "is not a folder"},
      {temp / "Harrow and Hold", "not an 8.3 name"},
      {temp / "nogame", "no H&H.EXE"},
  };
  for (const auto& [folder, message] : bad) {
    RunResult refused = RunHostdos({"setup", folder.string()});
    EXPECT_EQ(refused.status, 2) << folder;
    EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
  }
  EXPECT_FALSE(fs::exists(temp / "ZANTOLIX")) << "a refused folder gets nothing beside it";
  EXPECT_EQ(RunHostdos({"setup"}).status, 2);
}

}  // namespace
}  // namespace cycle
