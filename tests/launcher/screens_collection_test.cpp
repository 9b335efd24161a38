// The two collection pickers through the real program: what each choice puts into the version
// directory, what the after-game run takes out again, and the defaults file after back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings.h"
#include "game_tree_fixture.h"
#include "picker_fixture.h"

namespace {

using namespace test_support;

// A tree on which the side screen offers covert operations, with the game data fixed.
struct CollectionTree : PickerTree {
  CollectionTree() {
    SetIniValue(ini, "#autouse_game.dat", "1");
    WriteIni();
    WriteFile(Game("HHCD/SC-01.MIX"), "covert operations");
  }
  void Collection(const std::string& store, int number, const std::vector<std::string>& files) const {
    fs::path dir = Game("HH/" + store + "/COLL" + std::to_string(number));
    fs::create_directories(dir);
    for (const std::string& file : files) WriteFile(dir / file, file);
  }
  std::vector<std::string> VersionFiles() const {
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(Game("HHCD"))) names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Names = std::vector<std::string>;
const Names kGameFiles = {"H&H.EXE", "SC-01.MIX", "game.dat", "gdat.1"};

Names With(Names names, const Names& more) {
  names.insert(names.end(), more.begin(), more.end());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CollectionPickers, TheChosenCollectionIsPutInPlaceAndTheAfterGameRunTakesItOut) {
  struct Case {
    const char* name;
    std::string side, type, store, compressKey, compress;
    std::vector<std::string> keys;  // on the picker
    Names installed;                // beside the game's own files
  };
  const Case cases[] = {
      {"missions copied",
       "c",
       "COV",
       "SINGLE",
       "#compress_singleplayermissions",
       "no",
       {"click left 100 103", "key Enter"},
       {"SCB04EA.BIN", "SCG04EA.INI"}},
      {"missions unpacked",
       "c",
       "COV",
       "SINGLE",
       "#compress_singleplayermissions",
       "yes",
       {"click left 100 103", "key Enter"},
       {"SCB04EA.BIN", "SCG04EA.INI"}},
      {"the normal missions install nothing",
       "c",
       "COV",
       "SINGLE",
       "#compress_singleplayermissions",
       "no",
       {"key Home", "key o"},
       {}},
      {"maps copied",
       "m",
       "MUL",
       "MULTI",
       "#compress_multimaps",
       "no",
       {"click left 100 103", "key Enter"},
       {"SCM04EA.INI"}},
      {"maps unpacked",
       "m",
       "MUL",
       "MULTI",
       "#compress_multimaps",
       "yes",
       {"click left 100 103", "key Enter"},
       {"SCM04EA.INI"}},
      {"the normal maps install nothing",
       "m",
       "MUL",
       "MULTI",
       "#compress_multimaps",
       "no",
       {"key Home", "key Enter"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectionTree tree;
    SetIniValue(tree.ini, c.compressKey, c.compress);
    tree.WriteIni();
    std::string des = c.store == "SINGLE" ? "SINGLCOL.DES" : "MULTICOL.DES";
    tree.Describe(des, {1, 2, 4}, "collection");
    for (int n : {1, 2})
      tree.Collection(
          c.store, n,
          {c.store == "SINGLE" ? "SCG0" + std::to_string(n) + "EA.INI" : "SCM0" + std::to_string(n) + "EA.INI"});
    if (c.store == "SINGLE") {
      tree.Collection(c.store, 4, {"SCG04EA.INI", "SCB04EA.BIN", "README.TXT"});
    } else {
      tree.Collection(c.store, 4, {"SCM04EA.INI", "README.TXT"});
    }
    RunResult launch = RunLauncher(
        tree, {.script = Join(Join({"wait 60", "key " + c.side, "wait 30"}, c.keys), {"wait 30", "key Enter"})});
    ASSERT_EQ(RunOutcome(tree, launch), c.type + " cd") << launch.out << launch.err;
    // Covert operations leave their side marker behind; entry 4 lies behind a gap and is pointed at.
    Names gameFiles = c.type == "COV" ? With(kGameFiles, {"cov.sid"}) : kGameFiles;
    // While the savegames are lent out, the marker inplay.cov (or .mul) says whose they are.
    Names inPlay = With(gameFiles, {c.type == "COV" ? "inplay.cov" : "inplay.mul"});
    EXPECT_EQ(tree.VersionFiles(), With(inPlay, c.installed));

    RunResult after = RunLauncher(tree, {.parameters = {"printbar", "C:\\ZANTOLIX", c.type, "cd", "D:\\"}});
    ASSERT_EQ(after.status, 0) << after.out << after.err;
    EXPECT_EQ(tree.VersionFiles(), gameFiles);
  }
}

TEST(CollectionPickers, BackWritesAChangedDefaultOnlyInTheMultiplayerPicker) {
  for (const std::string side : {"c", "m"}) {
    SCOPED_TRACE(side == "c" ? "single-player" : "multiplayer");
    CollectionTree tree;
    tree.Describe("SINGLCOL.DES", {1, 2}, "missions");
    tree.Describe("MULTICOL.DES", {1, 2}, "maps");
    for (const char* store : {"SINGLE", "MULTI"})
      for (int n : {1, 2}) tree.Collection(store, n, {});
    tree.Defaults("1", "0", "0");
    std::string before = tree.DefaultsFile();
    // Back leads to the side screen, whose exit writes nothing.
    TempDir shots;
    RunResult result = RunLauncher(tree, {.script = {"wait 60", "key " + side, "wait 30", "shot picker", "key Down",
                                                     "key m", "wait 2", "key b", "wait 30", "key x"},
                                          .options = {"--screenshots", shots.path().string()}});
    EXPECT_EQ(result.status, ExitCodeAbort) << result.out << result.err;
    ExpectGoldenFrame(shots / "picker.png", side == "c" ? "single_collection_picker" : "multi_collection_picker");
    if (side == "c") {
      EXPECT_EQ(tree.DefaultsFile(), before);
    } else {
      EXPECT_EQ(tree.DefaultsFile(), PickerTree::WrittenDefaults("1", "1", "0", "15", true, false, false));
    }
  }
}

// The mission picker reads SINGLCOL.DES only when it is reached: a bad line stops the program there,
// and a game that never reaches the picker is launched as ever.
TEST(CollectionPickers, ABadMissionListStopsTheProgramOnlyWhenThePickerIsReached) {
  for (const std::string side : {"g", "c"}) {
    SCOPED_TRACE(side);
    CollectionTree tree;
    WriteLines(tree.program / "SINGLCOL.DES", {"Missions", "01:First campaign", "1x:a bad line"});
    RunResult result = RunLauncher(tree, {.script = {"wait 60", "key " + side, "wait 30", "key Enter"}});
    if (side == "g") {
      EXPECT_EQ(RunOutcome(tree, result), "GDI cd");
    } else {
      EXPECT_EQ(result.status, ExitCodeAbort);
      EXPECT_TRUE(HasLinesInOrder(result.out, {" ■ Error in SINGLCOL.DES. The line", "   1x:a bad line"}))
          << result.out;
    }
  }
}

}  // namespace
