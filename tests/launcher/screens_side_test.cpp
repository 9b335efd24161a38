// The side screen through the real program in headless sessions: which choice keys and clicks make,
// the items shown in each mode, and its golden frames. The files the choices switch are the cycle
// tests' subject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "screen_run_outcome.h"

namespace {

using namespace test_support;

// The three looks of the screen: every item (hard-disk version, covert operations installed, an IPX
// driver); the hidden items (neither covert operations nor IPX); normal mode (savegames not kept
// apart, CD-ROM version), which hides nod and covert operations.
enum class Mode { Full, Bare, Normal };

struct SideRun {
  LauncherTree tree;
  std::vector<std::string> options;
  std::string version;       // the version screen's key that leads to the mode
  std::string otherVersion;  // the key that tells "back" apart: the version screen takes it

  explicit SideRun(Mode mode) {
    if (mode != Mode::Bare) WriteFile(tree.Game("HHCD/SC-01.MIX"), "covert operations");
    if (mode == Mode::Bare) options = {"--ipx", "no"};
    if (mode == Mode::Normal) SetIniValue(tree.ini, "#seperate_savegames", "off");
    SetIniValue(tree.ini, "#autouse_game.dat", "1");  // no game-data picker between the screens
    // and no collection pickers after them
    SetIniValue(tree.ini, "#autouse_singleplayermission_collection", "normal");
    SetIniValue(tree.ini, "#autouse_multiplayermap_collection", "normal");
    tree.WriteIni();
    version = mode == Mode::Normal ? "c" : "h";
    otherVersion = mode == Mode::Normal ? "h" : "c";
  }

  // The version, then `lines` on the side screen. When they end in nothing, or in "back", the keys
  // that follow decide: back has brought the version screen, which takes the other version, and
  // untamed land follows there; otherwise the side screen takes them.
  std::string Outcome(const std::vector<std::string>& lines) {
    std::vector<std::string> script = {"key " + version, "wait 30"};
    script.insert(script.end(), lines.begin(), lines.end());
    for (const std::string& line :
         {std::string("wait 10"), "key " + otherVersion, std::string("wait 30"), std::string("key u")})
      script.push_back(line);
    // The multiplayer game goes on to its setup, where O and Enter take the options as they are.
    for (const char* line : {"wait 30", "key o", "wait 5", "key Enter"}) script.push_back(line);
    std::vector<std::string> runOptions = options;
    runOptions.insert(runOptions.end(), extraOptions.begin(), extraOptions.end());
    return RunOutcome(tree, RunLauncher(tree, {.script = script, .options = runOptions}));
  }

  std::vector<std::string> extraOptions;
};

std::vector<std::string> Keys(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (const std::string& name : names) lines.push_back("key " + name);
  return lines;
}

struct KeyCase {
  Mode mode;
  std::vector<std::string> keys;
  std::string outcome;
};

// Back is seen as the other version and untamed land; a key that does nothing leaves untamed land
// to the side screen in the same version.
TEST(SideScreen, FocusOrderAndEnter) {
  const KeyCase cases[] = {
      // Every item: the focus starts on covert operations.
      {Mode::Full, {"Enter"}, "COV hd"},
      {Mode::Full, {"Down", "Enter"}, "MUL hd"},
      {Mode::Full, {"Right", "Right", "Enter"}, "UNT hd"},
      {Mode::Full, {"Tab", "Tab", "Tab", "Enter"}, "UNT cd"},
      {Mode::Full, {"Down", "Down", "Down", "Down", "Enter"}, "exit"},
      {Mode::Full, {"Down", "Down", "Down", "Down", "Down", "Enter"}, "GDI hd"},
      {Mode::Full, {"Up", "Enter"}, "NOD hd"},
      {Mode::Full, {"Left", "Left", "Left", "Enter"}, "exit"},
      {Mode::Full, {"Shift+Tab", "Shift+Tab", "Enter"}, "GDI hd"},
      // Without covert operations and IPX the focus starts on gdi and skips the hidden items.
      {Mode::Bare, {"Enter"}, "GDI hd"},
      {Mode::Bare, {"Down", "Down", "Enter"}, "UNT hd"},
      {Mode::Bare, {"Down", "Down", "Up", "Enter"}, "NOD hd"},
      {Mode::Bare, {"Up", "Up", "Enter"}, "UNT cd"},
      // Normal mode: normal, multiplayer game, untamed land, back, exit.
      {Mode::Normal, {"Enter"}, "NOR cd"},
      {Mode::Normal, {"Down", "Enter"}, "MUL cd"},
      {Mode::Normal, {"Up", "Up", "Enter"}, "UNT hd"},
      {Mode::Normal, {"Up", "Enter"}, "exit"},
  };
  for (const KeyCase& c : cases) {
    std::string keys;
    for (const std::string& key : c.keys) keys += key + " ";
    SCOPED_TRACE(keys + "in mode " + std::to_string(static_cast<int>(c.mode)));
    SideRun run(c.mode);
    EXPECT_EQ(run.Outcome(Keys(c.keys)), c.outcome);
  }
}

TEST(SideScreen, LettersInBothCasesAndKeysWithoutMeaning) {
  const KeyCase cases[] = {
      {Mode::Full, {"g"}, "GDI hd"},
      {Mode::Full, {"G"}, "GDI hd"},
      {Mode::Full, {"n"}, "NOD hd"},
      {Mode::Full, {"N"}, "NOD hd"},
      {Mode::Full, {"c"}, "COV hd"},
      {Mode::Full, {"C"}, "COV hd"},
      {Mode::Full, {"m"}, "MUL hd"},
      {Mode::Full, {"M"}, "MUL hd"},
      {Mode::Full, {"u"}, "UNT hd"},
      {Mode::Full, {"b"}, "UNT cd"},
      {Mode::Full, {"B"}, "UNT cd"},
      {Mode::Full, {"e"}, "exit"},
      {Mode::Full, {"X"}, "exit"},
      {Mode::Full, {"Alt+X"}, "exit"},
      {Mode::Full, {"Esc", "PgDn", "q", "Home", "Enter"}, "COV hd"},
      // A letter whose item is hidden does nothing; m without IPX is kept but acts on nothing.
      {Mode::Bare, {"c"}, "UNT hd"},
      {Mode::Bare, {"m"}, "UNT hd"},
      // In normal mode n (and Enter, above) choose normal at once; g and c mean nothing.
      {Mode::Normal, {"n"}, "NOR cd"},
      {Mode::Normal, {"N"}, "NOR cd"},
      {Mode::Normal, {"g"}, "UNT cd"},
      {Mode::Normal, {"c"}, "UNT cd"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keys.back() + " in mode " + std::to_string(static_cast<int>(c.mode)));
    SideRun run(c.mode);
    EXPECT_EQ(run.Outcome(Keys(c.keys)), c.outcome);
  }
}

TEST(SideScreen, ClicksActOnThePressInsideTheLabelsCells) {
  struct Case {
    Mode mode;
    int x, y;
    std::string outcome;  // after a click that hits nothing, c chooses covert operations where shown
  };
  const Case cases[] = {
      {Mode::Full, 204, 67, "GDI hd"},
      {Mode::Full, 443, 75, "GDI hd"},
      {Mode::Full, 203, 71, "COV hd"},
      {Mode::Full, 444, 71, "COV hd"},
      {Mode::Full, 320, 66, "COV hd"},
      {Mode::Full, 320, 76, "COV hd"},
      {Mode::Full, 320, 78, "NOD hd"},
      {Mode::Full, 320, 97, "COV hd"},
      {Mode::Full, 320, 100, "MUL hd"},
      {Mode::Full, 320, 119, "UNT hd"},
      {Mode::Full, 320, 120, "COV hd"},
      {Mode::Full, 192, 122, "UNT cd"},
      {Mode::Full, 311, 130, "UNT cd"},
      {Mode::Full, 191, 126, "COV hd"},
      {Mode::Full, 312, 126, "COV hd"},
      {Mode::Full, 336, 122, "exit"},
      {Mode::Full, 455, 130, "exit"},
      {Mode::Full, 456, 126, "COV hd"},
      {Mode::Full, 400, 131, "COV hd"},
      // The places of hidden items do nothing; c then does nothing either.
      {Mode::Bare, 320, 93, "UNT hd"},
      {Mode::Bare, 320, 104, "UNT hd"},
      {Mode::Normal, 320, 71, "NOR cd"},
      {Mode::Normal, 320, 82, "UNT cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("click at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    SideRun run(c.mode);
    EXPECT_EQ(run.Outcome({"click left " + std::to_string(c.x) + " " + std::to_string(c.y)}), c.outcome);
  }
  SideRun right(Mode::Full);
  EXPECT_EQ(right.Outcome({"click right 320 71"}), "COV hd");
}

// Holding the button on back: the choice is made at the press, and the screen, drawn with back
// pressed, waits for the release before the version screen comes back.
TEST(SideScreen, GoldenFrames) {
  struct Case {
    Mode mode;
    std::vector<std::string> script;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {Mode::Full,
       {"shot side-covert-focused",
        "key Down",
        "wait 2",
        "shot side-multiplayer-focused",
        "key Down",
        "wait 2",
        "shot side-untamed-focused",
        "key Down",
        "wait 2",
        "shot side-back-focused",
        "key Down",
        "wait 2",
        "shot side-exit-focused",
        "key Down",
        "wait 2",
        "shot side-gdi-focused",
        "key Down",
        "wait 2",
        "shot side-nod-focused",
        "mouse 240 126",
        "press left",
        "wait 5",
        "shot side-back-pressed",
        "release left"},
       {"side-covert-focused", "side-multiplayer-focused", "side-untamed-focused", "side-back-focused",
        "side-exit-focused", "side-gdi-focused", "side-nod-focused", "side-back-pressed"}},
      {Mode::Bare, {"shot side-hidden-items"}, {"side-hidden-items"}},
      {Mode::Normal, {"shot side-normal-mode"}, {"side-normal-mode"}},
  };
  for (const Case& c : cases) {
    SideRun run(c.mode);
    TempDir shots;
    run.extraOptions = {"--screenshots", shots.path().string()};
    run.Outcome(c.script);
    for (const std::string& frame : c.frames) ExpectGoldenFrame(shots / (frame + ".png"), frame);
  }
}

}  // namespace
