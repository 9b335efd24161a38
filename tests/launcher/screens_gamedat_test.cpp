// The game-data picker through the real program in a headless session: what each way through the list
// installs, the defaults file after each way of leaving, the fixed game data, and golden frames.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "config/settings.h"
#include "game_tree_fixture.h"
#include "picker_fixture.h"

namespace {

using namespace test_support;

const std::vector<int> kOneToNine = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// The file of `dir` named `name` in any case, or an empty path.
fs::path FileNamed(const fs::path& dir, const std::string& name) {
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  for (const auto& file : fs::directory_iterator(dir))
    if (lower(file.path().filename().string()) == lower(name)) return file.path();
  return {};
}

// The game data in the CD-ROM version directory as "game N" with its markers, or the exit.
std::string Installed(const PickerTree& tree, const RunResult& result) {
  if (result.status == ExitCodeAbort) return "exit";
  if (result.status != 0) return "status " + std::to_string(result.status) + ": " + result.out;
  std::string markers;
  // A marker left behind by an earlier choice would lengthen the result, as in "game 3 gdat.3
  // gdat.1", and fail the comparison. That is why all gdat.* files are gathered and not just the
  // expected one.
  for (const auto& file : fs::directory_iterator(tree.Game("HHCD")))
    if (file.path().filename().string().rfind("gdat.", 0) == 0) markers += " " + file.path().filename().string();
  // The content tells which game data was copied, the marker which one the launcher takes to be
  // there. Returning both lets a test see them part, as when "left by the game" stands beside
  // gdat.3.
  fs::path datFile = FileNamed(tree.Game("HHCD"), "game.dat");
  std::string dat = datFile.empty() ? "none" : ReadFile(datFile);
  return dat + markers;
}

// The picker opens on the default entry and the script moves from there, so the expected number
// follows from the start: wheel 3 from entry 2 gives 5, and End then PgUp gives 9 - 5 = 4. The
// wheel stops at the built-in entry 0: -5 from 2 ends there, and the Down after it gives 1.
TEST(GameDatPicker, KeysAndClicksChooseAndMarkEntries) {
  struct Case {
    const char* name;
    // A missing number makes a gap. With {1, 2, 4} Up from 4 lands on 2, but End and the wheel
    // stop at 2 and do not cross over to 4.
    std::vector<int> entries;
    std::string defaultEntry;
    std::vector<std::string> script;
    std::string installed;
    std::string defaultWritten;  // empty: the defaults file is left as it was
    uint8_t noHarddiskVersion = 0;
  };
  // The clicks on the list aim at rows six screen lines apart: y 103 is entry 4 and y 97 is the
  // vacant entry 3 above it. Both cases start at 0 or 1, where these rows are in view.
  const Case cases[] = {
      {"Enter takes the default", kOneToNine, "7", {"key Enter"}, "game 7 gdat.7", ""},
      {"Down moves one entry", kOneToNine, "7", {"key Down", "key Enter"}, "game 8 gdat.8", ""},
      {"O chooses in the next pass", kOneToNine, "3", {"key Up", "key o"}, "game 2 gdat.2", ""},
      {"PgDn walks five entries", kOneToNine, "0", {"key PgDn", "key Enter"}, "game 5 gdat.5", ""},
      {"End stops at the last", kOneToNine, "2", {"key End", "key PgUp", "key Enter"}, "game 4 gdat.4", ""},
      {"End stops before a gap", {1, 2, 4}, "1", {"key End", "key Enter"}, "game 2 gdat.2", ""},
      {"Up passes over a gap", {1, 2, 4}, "4", {"key Up", "key Enter"}, "game 2 gdat.2", ""},
      // Start-up puts a default without a description back to 0 and writes that at once.
      {"a vacant default opens on the built-in entry", {1, 2, 4}, "3", {"key Down", "key Enter"}, "game 1 gdat.1", "0"},
      {"the cursor keys do nothing while a button has the focus",
       kOneToNine,
       "7",
       {"key Tab", "key Down", "key End", "key Enter"},
       "game 7 gdat.7",
       ""},
      {"a click on a line puts the cursor there",
       {1, 2, 4},
       "0",
       {"click left 100 103", "key Enter"},
       "game 4 gdat.4",
       ""},
      {"a click on a gap's line does nothing", {1, 2, 4}, "1", {"click left 100 97", "key Enter"}, "game 1 gdat.1", ""},
      {"a click on ok chooses", kOneToNine, "7", {"key Down", "wait 2", "click left 70 122"}, "game 8 gdat.8", ""},
      {"the down arrow steps", kOneToNine, "7", {"click left 610 105", "wait 8", "key Enter"}, "game 8 gdat.8", ""},
      {"the wheel steps down", kOneToNine, "2", {"wheel 3", "wait 2", "key Enter"}, "game 5 gdat.5", ""},
      {"the wheel steps up to the built-in entry",
       kOneToNine,
       "2",
       {"wheel -5", "wait 2", "key Down", "key Enter"},
       "game 1 gdat.1",
       ""},
      {"the wheel stops before a gap", {1, 2, 4}, "1", {"wheel 9", "wait 2", "key Enter"}, "game 2 gdat.2", ""},
      {"a marked default is written after the choice",
       kOneToNine,
       "7",
       {"key Down", "key m", "wait 2", "key o"},
       "game 8 gdat.8",
       "8"},
      {"a marked default is written on exit",
       kOneToNine,
       "7",
       {"key Up", "key Up", "key m", "wait 2", "key Alt+X"},
       "exit",
       "5"},
      {"E moves to exit and leaves in the next pass", kOneToNine, "7", {"key e"}, "exit", ""},
      // Back leads to the version level and so to this picker again, which takes the changed default as
      // its own: the exit there writes nothing.
      {"back does not write the marked default",
       kOneToNine,
       "7",
       {"key Down", "key m", "wait 2", "key b", "wait 30", "key x"},
       "exit",
       ""},
      {"back is hidden without a hard-disk version",
       kOneToNine,
       "7",
       {"key b", "wait 2", "key Tab", "key Tab", "key Tab", "key Enter"},
       "exit",
       "",
       1},
      {"without a hard-disk version Left passes over back",
       kOneToNine,
       "7",
       {"key Left", "key Left", "key Left", "key Enter"},
       "game 7 gdat.7",
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickerTree tree;
    // An empty path means there is no hard-disk version, which takes back out of the focus order
    // as well as off the screen: three Tabs then reach exit.
    if (c.noHarddiskVersion == 1) {
      SetIniValue(tree.ini, "#harddisk-version_path", "");
      tree.WriteIni();
    }
    tree.GameDats(c.entries);
    tree.Defaults(c.defaultEntry);
    std::string before = tree.DefaultsFile();
    // kThenGdi answers the side screen that follows a choice. In the exit cases the program has
    // ended before those keys are due.
    RunResult result = RunLauncher(tree, {.script = Join(Join({"wait 60"}, c.script), kThenGdi)});
    EXPECT_EQ(Installed(tree, result), c.installed) << result.out << result.err;
    if (c.defaultWritten.empty()) {
      EXPECT_EQ(tree.DefaultsFile(), before);
    } else {
      // Only the first value varies between the cases. The fixed rest makes the test fail if the
      // picker spoils another setting while saving its own.
      EXPECT_EQ(tree.DefaultsFile(), PickerTree::WrittenDefaults(c.defaultWritten, "2", "0", "15", true, false, false));
    }
  }
}

// Starting at entry 0 makes the entry number equal to the steps taken: the right button held for
// 20 frames gives 20 / 2 = 10, the left one held for 36 gives 36 / 6 = 6. Forty entries leave room
// below both, so the end of the list cannot hide a wrong rate.
TEST(GameDatPicker, TheArrowsRepeatEveryTwoFramesWithTheRightButtonAndEverySixWithTheLeft) {
  std::vector<int> entries;
  for (int n = 1; n <= 40; ++n) entries.push_back(n);
  struct Case {
    const char* button;
    int frames;
    std::string installed;
  };
  for (const Case& c : {Case{"right", 20, "game 10 gdat.10"}, Case{"left", 36, "game 6 gdat.6"}}) {
    SCOPED_TRACE(c.button);
    PickerTree tree;
    tree.GameDats(entries);
    tree.Defaults("0");
    RunResult result = RunLauncher(tree, {.script = Join({"wait 60", "mouse 610 105", std::string("press ") + c.button,
                                                          "wait " + std::to_string(c.frames),
                                                          std::string("release ") + c.button, "wait 10", "key Enter"},
                                                         kThenGdi)});
    EXPECT_EQ(Installed(tree, result), c.installed) << result.out << result.err;
  }
}

// The three runs share one tree, so the second and third start from the files and the marker left
// before them. The default stays 3, which is why a bare Enter chooses the same entry twice.
TEST(GameDatPicker, TheChoiceIsInstalledOnceAndReplacesTheOldMarker) {
  PickerTree tree;
  tree.GameDats({1, 2, 3});
  WriteFile(tree.Game("HH/GAMEDATS/GAME.DAT"), "own game data");
  tree.Defaults("3");
  ASSERT_EQ(Installed(tree, RunLauncher(tree, {.script = Join({"wait 60", "key Enter"}, kThenGdi)})), "game 3 gdat.3");
  // The marker says game data 3 is in place: choosing it again copies nothing.
  WriteFile(FileNamed(tree.Game("HHCD"), "game.dat"), "left by the game");
  // The altered text shows whether a copy took place: a second copy would have brought back "game
  // 3".
  ASSERT_EQ(Installed(tree, RunLauncher(tree, {.script = Join({"wait 60", "key Enter"}, kThenGdi)})),
            "left by the game gdat.3");
  // The built-in entry brings the game's own game data back.
  EXPECT_EQ(Installed(tree, RunLauncher(tree, {.script = Join({"wait 60", "key Home", "key Enter"}, kThenGdi)})),
            "own game data gdat.0");
}

// The store is given no GAME.DAT, so entry 0 has nothing to install. The first Enter brings up the
// message, the second leaves it, and Down then steps from 0 to 1, which shows that the list came
// back with the cursor where it had been.
TEST(GameDatPicker, WithoutTheGamesOwnGameDatTheBuiltInEntryLeadsBackToTheList) {
  PickerTree tree;
  tree.GameDats({1, 2});
  tree.Defaults("0");
  TempDir shots;
  RunResult result = RunLauncher(tree, {.script = Join({"wait 60", "key Enter", "wait 10", "shot missing", "key Enter",
                                                        "wait 10", "key Down", "key Enter"},
                                                       kThenGdi),
                                        .options = {"--screenshots", shots.path().string()}});
  EXPECT_EQ(Installed(tree, result), "game 1 gdat.1") << result.out << result.err;
  ExpectGoldenFrame(shots / "missing.png", "gamedat_own_missing");
}

TEST(GameDatPicker, Frames) {
  struct Case {
    const char* frame;
    std::vector<int> entries;
    std::string defaultEntry;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"gamedat_top", kOneToNine, "0", {}},
      {"gamedat_default_7", kOneToNine, "7", {}},
      {"gamedat_scrolled", kOneToNine, "7", {"key Down", "key Tab"}},
      {"gamedat_gap", {1, 2, 4}, "0", {"key Tab", "key Tab"}},
      // Held on the down arrow, which shows pressed while the cursor walks down.
      {"gamedat_arrow_held", kOneToNine, "0", {"mouse 610 105", "press left", "wait 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    PickerTree tree;
    tree.GameDats(c.entries);
    tree.Defaults(c.defaultEntry);
    TempDir shots;
    // The keys of the case bring the picker into the wanted state and the short wait lets it be
    // drawn before the shot. The x afterwards leaves without a choice, so the abort code is the
    // normal end here.
    RunResult result = RunLauncher(tree, {.script = Join(Join({"wait 60"}, c.keys), {"wait 5", "shot frame", "key x"}),
                                          .options = {"--screenshots", shots.path().string()}});
    EXPECT_EQ(result.status, ExitCodeAbort) << result.out << result.err;
    ExpectGoldenFrame(shots / "frame.png", c.frame);
  }
}

// A value in the settings takes the place of the picker: "normal" stands for GAME.DAT and marker
// gdat.0, a number for the file with that number. The digits are used as written, so 05 looks for
// GAME05.DAT and does not take gdat.5 for its own marker: the file is copied and gdat.05 replaces
// gdat.5.
TEST(GameDatPicker, FixedGameData) {
  struct Case {
    const char* name;
    std::string value, compress, version;
    std::vector<std::string> storeFiles;  // plain files in the store, packed by start-up when compressed
    std::vector<std::string> markers;     // e.g. "HHCD/gdat.5"
    std::string expected;                 // game.dat of the version directory and its markers, or an error
  };
  // The two hard-disk cases differ in their markers. A gdat.5 in the CD-ROM directory counts as in
  // place, so HH stays without a game.dat. A gdat.3 in HH names other game data, so GAME5.DAT is
  // copied and gdat.5 takes the marker's place.
  const Case cases[] = {
      {"normal, zipped", "normal", "yes", "cd", {"GAME.DAT"}, {}, "HHCD: GAME.DAT gdat.0"},
      {"a number as written", "05", "no", "cd", {"GAME05.DAT"}, {"HHCD/gdat.5"}, "HHCD: GAME05.DAT gdat.05"},
      {"missing in the store", "5", "no", "cd", {"GAME6.DAT"}, {}, "error"},
      {"in place in the CD-ROM directory for the hard-disk version",
       "5",
       "no",
       "hd",
       {"GAME5.DAT"},
       {"HHCD/gdat.5"},
       "HH: none"},
      {"installed into the hard-disk directory", "5", "no", "hd", {"GAME5.DAT"}, {"HH/gdat.3"}, "HH: GAME5.DAT gdat.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickerTree tree;
    SetIniValue(tree.ini, "#autouse_game.dat", c.value);
    SetIniValue(tree.ini, "#compress_game.dats", c.compress);
    SetIniValue(tree.ini, "#autostart", c.version);
    tree.WriteIni();
    tree.GameDats({});
    // The files hold their own names, so the text read back from game.dat tells which store file
    // it came from, also after packing.
    for (const std::string& file : c.storeFiles) WriteFile(tree.Game("HH/GAMEDATS/" + file), file);
    for (const std::string& marker : c.markers) WriteFile(tree.Game(marker), "");
    // With the version and the game data both set beforehand, the side screen is the first to ask,
    // and its answer is all the script needs.
    RunResult result = RunLauncher(tree, {.script = kThenGdi});
    if (c.expected == "error") {
      EXPECT_EQ(result.status, ExitCodeAbort);
      EXPECT_TRUE(HasLinesInOrder(
          result.out, {" ■ Error in ZANTOLIX.INI.", "   The specified autouse GAME.DAT could not be found."}))
          << result.out;
      continue;
    }
    // ASSERT leaves the whole test, not just this case, so a failed launch also ends the cases
    // after it.
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::string dir = c.version == "cd" ? "HHCD" : "HH";
    std::string found = dir + ":";
    fs::path datFile = FileNamed(tree.Game(dir), "game.dat");
    found += datFile.empty() ? " none" : " " + ReadFile(datFile);
    for (const auto& file : fs::directory_iterator(tree.Game(dir)))
      if (file.path().filename().string().rfind("gdat.", 0) == 0) found += " " + file.path().filename().string();
    EXPECT_EQ(found, c.expected);
  }
}

}  // namespace
