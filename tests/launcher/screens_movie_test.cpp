// The movie offer through the real program in headless sessions: when it is shown, its keys and
// clicks, what yes leaves in the CD-ROM version's directory and the launch it hands over to, and its
// golden frames. The whole movie run with the game and the after-game run is a cycle test.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "screen_run_outcome.h"
#include "screens/movie_offer.h"

namespace {

using namespace test_support;
using Names = std::vector<std::string>;

// The host's search path for its own tools (the tests set PATH to the session's Z:\).
const std::string kHostPath = "PATH=/usr/local/bin:/usr/bin:/bin; ";

struct MovieRun {
  LauncherTree tree;

  explicit MovieRun(bool hardDiskVersion = true) {
    TempDir scratch;
    WriteFile(scratch / "MOVIE1.VQA", "movie one");
    WriteFile(scratch / "README.TXT", "about the movies");
    std::string zip = "cd '" + scratch.path().string() + "' && zip -q '" + tree.Game("HHCD/HHMOVIES.ZIP").string() +
                      "' MOVIE1.VQA README.TXT";
    EXPECT_EQ(std::system((kHostPath + zip).c_str()), 0);
    if (!hardDiskVersion) SetIniValue(tree.ini, "#harddisk-version_path", "");
    SetIniValue(tree.ini, "#autouse_game.dat", "1");  // no game-data picker between the screens
    tree.WriteIni();
  }

  // The CD-ROM version, then `lines` on the movie offer; then h and g decide what is left: back has
  // brought the version screen, which takes the hard-disk version, and gdi follows; after no the
  // side screen takes gdi on the CD-ROM version; a screen still asking leaves the session waiting.
  std::string Outcome(const Names& lines, const Names& options = {}) {
    Names script = {"key c", "wait 30"};
    script.insert(script.end(), lines.begin(), lines.end());
    for (const char* line : {"wait 10", "key h", "wait 30", "key g"}) script.push_back(line);
    return RunOutcome(tree, RunLauncher(tree, {.script = script, .options = options}));
  }
};

Names Keys(const Names& names) {
  Names lines;
  for (const std::string& name : names) lines.push_back("key " + name);
  return lines;
}

TEST(MovieOffer, KeysFocusOrderAndTheHiddenBackButton) {
  struct Case {
    bool hardDiskVersion;
    Names keys;
    std::string outcome;
  };
  const Case cases[] = {
      {true, {"Enter"}, "GDI cd"},  // the focus starts on no
      {true, {"Tab", "Enter"}, "GDI hd"},
      {true, {"Tab", "Tab", "Enter"}, "exit"},
      {true, {"Tab", "Tab", "Tab", "Enter"}, "HHM cd"},
      {true, {"Left", "Enter"}, "HHM cd"},
      {true, {"Up", "Up", "Enter"}, "exit"},
      {true, {"Down", "Down", "Down", "Enter"}, "HHM cd"},
      {true, {"Shift+Tab", "Shift+Tab", "Enter"}, "exit"},
      {true, {"Right", "Enter"}, "GDI hd"},
      {true, {"y"}, "HHM cd"},
      {true, {"Y"}, "HHM cd"},
      {true, {"n"}, "GDI cd"},
      {true, {"N"}, "GDI cd"},
      {true, {"b"}, "GDI hd"},
      {true, {"B"}, "GDI hd"},
      {true, {"e"}, "exit"},
      {true, {"X"}, "exit"},
      {true, {"Alt+X"}, "exit"},
      {true, {"Esc", "q", "PgDn"}, "waiting"},
      // Without a hard-disk version there is no back: the focus keys pass over it and b does nothing.
      {false, {"Right", "Enter"}, "exit"},
      {false, {"Right", "Right", "Enter"}, "HHM cd"},
      {false, {"Left", "Left", "Enter"}, "exit"},
      {false, {"Tab", "Tab", "Tab", "Enter"}, "GDI cd"},
      {false, {"b", "Enter"}, "GDI cd"},
      {false, {"b"}, "waiting"},
  };
  for (const Case& c : cases) {
    std::string keys;
    for (const std::string& key : c.keys) keys += key + " ";
    SCOPED_TRACE(keys + (c.hardDiskVersion ? "" : "without a hard-disk version"));
    MovieRun run(c.hardDiskVersion);
    EXPECT_EQ(run.Outcome(Keys(c.keys)), c.outcome);
  }
}

TEST(MovieOffer, ClicksHitTheLabelsCells) {
  struct Case {
    int x, y;
    std::string outcome;
  };
  const Case cases[] = {
      {60, 118, "HHM cd"},   {167, 126, "HHM cd"},  {59, 122, "waiting"},  {168, 122, "waiting"}, {192, 122, "GDI cd"},
      {287, 122, "GDI cd"},  {312, 122, "GDI hd"},  {431, 126, "GDI hd"},  {456, 118, "exit"},    {575, 126, "exit"},
      {576, 122, "waiting"}, {240, 117, "waiting"}, {240, 127, "waiting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("click at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    MovieRun run;
    EXPECT_EQ(run.Outcome({"click left " + std::to_string(c.x) + " " + std::to_string(c.y)}), c.outcome);
  }
  MovieRun hidden(false);
  EXPECT_EQ(hidden.Outcome({"click left 372 122"}), "waiting");
}

TEST(MovieOffer, IsShownOnlyForTheCdRomVersionWithTheMoviesArchive) {
  {
    SCOPED_TRACE("hard-disk version");
    MovieRun run;
    EXPECT_EQ(RunOutcome(run.tree, RunLauncher(run.tree, {.script = {"key h", "wait 30", "key g"}})), "GDI hd");
  }
  {
    SCOPED_TRACE("no HHMOVIES.ZIP");
    LauncherTree tree;
    SetIniValue(tree.ini, "#autouse_game.dat", "1");
    tree.WriteIni();
    EXPECT_EQ(RunOutcome(tree, RunLauncher(tree, {.script = {"key c", "wait 30", "key g"}})), "GDI cd");
  }
  {
    // After no, back from the side screen goes through the version screen; the offer, shown again,
    // makes one pass and goes on as no.
    MovieRun run;
    RunResult result = RunLauncher(run.tree, {.script = {"key c", "wait 30", "key n", "wait 30", "key b", "wait 30",
                                                         "key c", "wait 30", "key g"}});
    EXPECT_EQ(RunOutcome(run.tree, result), "GDI cd");
  }
}

// Yes: the savegames of the CD-ROM version are parked as zantolix.* before the movies (every member
// but the *.txt ones) are unpacked, and the launch is the movie run's.
TEST(MovieOffer, YesParksTheSavegamesUnpacksTheMoviesAndLaunches) {
  MovieRun run;
  SetIniValue(run.tree.ini, "#seperate_savegames", "off");  // savegames may lie in the version directory
  run.tree.WriteIni();
  WriteFile(run.tree.Game("HHCD/SAVEGAME.SAV"), "saved");
  WriteFile(run.tree.Game("HHCD/SAVEGAME.001"), "saved too");
  EXPECT_EQ(run.Outcome({"key y"}), "HHM cd");
  std::vector<std::string> bat = CrLfLines(ReadFile(run.tree.program / "ZANTOLIX.BAT"));
  ASSERT_GT(bat.size(), 6u);
  EXPECT_EQ(bat[5], "h&h.exe ");
  EXPECT_EQ(ReadFile(run.tree.Game("HHCD/ZANTOLIX.SAV")), "saved");
  EXPECT_EQ(ReadFile(run.tree.Game("HHCD/ZANTOLIX.001")), "saved too");
  EXPECT_FALSE(fs::exists(run.tree.Game("HHCD/SAVEGAME.SAV")));
  EXPECT_EQ(ReadFile(run.tree.Game("HHCD/MOVIE1.VQA")), "movie one");
  EXPECT_FALSE(fs::exists(run.tree.Game("HHCD/README.TXT")));
}

// The movie run's after-game run deletes savegame.* and renames zantolix.* back: with a ZANTOLIX.*
// file already there, parking would lose a savegame (its rename fails) and turn that file into one.
// Yes then ends on the error screen with nothing changed.
TEST(MovieOffer, YesRefusesToParkWhileAZantolixFileIsInTheWay) {
  MovieRun run;
  SetIniValue(run.tree.ini, "#seperate_savegames", "off");
  run.tree.WriteIni();
  WriteFile(run.tree.Game("HHCD/SAVEGAME.SAV"), "saved");
  WriteFile(run.tree.Game("HHCD/SAVEGAME.001"), "saved too");
  WriteFile(run.tree.Game("HHCD/ZANTOLIX.SAV"), "someone else's");
  std::string batBefore = ReadFile(run.tree.program / "ZANTOLIX.BAT");
  RunResult result = RunLauncher(run.tree, {.script = {"key c", "wait 30", "key y", "wait 30"}});
  EXPECT_EQ(result.status, 100);
  EXPECT_TRUE(HasLinesInOrder(
      result.out, {"ERROR:", "", " ■ The movies cannot be installed while a file ZANTOLIX.* is in your CD-ROM",
                   "   version directory: the savegames are parked under that name for the movie",
                   "   run. Rename or move that file first. Nothing has been changed."}))
      << result.out;
  EXPECT_EQ(ReadFile(run.tree.Game("HHCD/SAVEGAME.SAV")), "saved");
  EXPECT_EQ(ReadFile(run.tree.Game("HHCD/SAVEGAME.001")), "saved too");
  EXPECT_EQ(ReadFile(run.tree.Game("HHCD/ZANTOLIX.SAV")), "someone else's");
  EXPECT_FALSE(fs::exists(run.tree.Game("HHCD/ZANTOLIX.001")));
  EXPECT_FALSE(fs::exists(run.tree.Game("HHCD/MOVIE1.VQA")));
  EXPECT_FALSE(fs::exists(run.tree.program / "HHCRASH.HHX"));
  EXPECT_EQ(ReadFile(run.tree.program / "ZANTOLIX.BAT"), batBefore);
}

TEST(MovieOffer, FourteenWholeMegabytesMustBeFree) {
  EXPECT_FALSE(RoomForMovies(14680063));
  EXPECT_TRUE(RoomForMovies(14680064));
  EXPECT_FALSE(RoomForMovies(0));
  EXPECT_FALSE(RoomForMovies(-1));  // the drive could not be asked
  EXPECT_TRUE(RoomForMovies(INT32_MAX));
}

TEST(MovieOffer, GoldenFrames) {
  struct Case {
    bool hardDiskVersion;
    Names script;
    Names frames;
  };
  const Case cases[] = {
      {true,
       {"shot movie-no-focused", "key Left", "wait 2", "shot movie-yes-focused", "key Right", "key Right", "wait 3",
        "shot movie-back-focused", "key Tab", "wait 2", "shot movie-exit-focused", "mouse 372 122", "press left",
        "wait 5", "shot movie-back-pressed", "release left"},
       {"movie-no-focused", "movie-yes-focused", "movie-back-focused", "movie-exit-focused", "movie-back-pressed"}},
      {false, {"shot movie-without-back"}, {"movie-without-back"}},
  };
  for (const Case& c : cases) {
    MovieRun run(c.hardDiskVersion);
    TempDir shots;
    run.Outcome(c.script, {"--screenshots", shots.path().string()});
    for (const std::string& frame : c.frames) ExpectGoldenFrame(shots / (frame + ".png"), frame);
  }
}

}  // namespace
