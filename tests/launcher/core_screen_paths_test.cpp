// Every path through the menus, from the version screen to the launch, walked in the real program:
// each "back" leads to the screen the flow names, and each path ends in its game line and, for the
// multiplayer game, with the chosen maps (and only those) in the version directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game_tree_fixture.h"
#include "picker_fixture.h"

namespace {

using namespace test_support;

struct PathCase {
  const char* name;
  std::vector<std::string> keys;  // one for each screen shown, in order
  std::string outcome;            // game type and version of the after-game line
  std::string gameLine;
  std::string maps = "";  // the scm files in the CD-ROM version directory at the end
  std::vector<std::pair<std::string, std::string>> ini = {};
};

// The screens: version (c, h), movie offer for the CD-ROM version (n, b), game-data picker (Enter,
// b), side (g, c, m, u, n, b), mission picker (Enter, b), map picker (Enter, o, b), setup (Enter, b).
const PathCase kPaths[] = {
    {"straight to the launch", {"c", "n", "Enter", "g"}, "GDI cd", "h&h.exe "},
    {"the hard-disk version has no movie offer", {"h", "Enter", "g"}, "GDI hd", "h&h.exe -cd\\hh "},
    {"back on the movie offer", {"c", "b", "h", "Enter", "g"}, "GDI hd", "h&h.exe -cd\\hh "},
    {"back on the game-data picker", {"c", "n", "b", "h", "Enter", "g"}, "GDI hd", "h&h.exe -cd\\hh "},
    {"back on the side screen leads to the version screen",
     {"c", "n", "Enter", "b", "h", "Enter", "g"},
     "GDI hd",
     "h&h.exe -cd\\hh "},
    {"covert operations", {"c", "n", "Enter", "c", "Enter"}, "COV cd", "h&h.exe "},
    {"back on the mission picker", {"c", "n", "Enter", "c", "b", "u"}, "UNT cd", "h&h.exe FUNPARK "},
    {"the normal game", {"c", "n", "Enter", "n"}, "NOR cd", "h&h.exe ", "", {{"#seperate_savegames", "off"}}},
    {"multiplayer",
     {"c", "n", "Enter", "m", "Enter", "Enter"},
     "MUL cd",
     "h&h.exe -SOCKET 15 -MESSAGES ",
     "SCM02EA.INI"},
    {"back on the map picker", {"c", "n", "Enter", "m", "b", "g"}, "GDI cd", "h&h.exe "},
    // The picker comes back with the default it had when the level began, not the one marked since.
    {"back on the setup returns to the map picker",
     {"c", "n", "Enter", "m", "Up", "m", "o", "b", "Enter", "Enter"},
     "MUL cd",
     "h&h.exe -SOCKET 15 -MESSAGES ",
     "SCM02EA.INI"},
    {"fixed maps",
     {"c", "n", "Enter", "m", "Enter"},
     "MUL cd",
     "h&h.exe -SOCKET 15 -MESSAGES ",
     "SCM01EA.INI",
     {{"#autouse_multiplayermap_collection", "1"}}},
    {"back on the setup with fixed maps removes them and returns to the side screen",
     {"c", "n", "Enter", "m", "b", "g"},
     "GDI cd",
     "h&h.exe ",
     "",
     {{"#autouse_multiplayermap_collection", "1"}}},
    {"fixed normal maps",
     {"c", "n", "Enter", "m", "b", "m", "Enter"},
     "MUL cd",
     "h&h.exe -SOCKET 15 -MESSAGES ",
     "",
     {{"#autouse_multiplayermap_collection", "normal"}}},
};

TEST(ScreenPaths, EveryPathEndsInItsGameLine) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.name);
    PickerTree tree;
    SetIniValue(tree.ini, "#autostart", "pick");
    for (const auto& [key, value] : c.ini) SetIniValue(tree.ini, key, value);
    tree.WriteIni();
    WriteFile(tree.Game("HHCD/HHMOVIES.ZIP"), "the movies");
    WriteFile(tree.Game("HHCD/SC-01.MIX"), "covert operations");
    WriteFile(tree.Game("HH/MULTI/COLL1/SCM01EA.INI"), "maps 1");
    WriteFile(tree.Game("HH/MULTI/COLL2/SCM02EA.INI"), "maps 2");
    std::vector<std::string> script = {"wait 60"};
    for (const std::string& key : c.keys) script = Join(script, {"key " + key, "wait 30"});
    RunResult result = RunLauncher(tree, {.script = script});
    ASSERT_EQ(RunOutcome(tree, result), c.outcome);
    EXPECT_EQ(CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"))[5], c.gameLine);
    std::string maps;
    for (const auto& file : fs::directory_iterator(tree.Game("HHCD")))
      if (file.path().filename().string().rfind("SCM", 0) == 0) maps += file.path().filename().string();
    EXPECT_EQ(maps, c.maps);
  }
}

}  // namespace
