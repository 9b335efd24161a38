// The multiplayer setup through the real program: the socket field's rules, the switches, the
// defaults file and the game line that the launch writes from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "game_tree_fixture.h"
#include "picker_fixture.h"

namespace {

using namespace test_support;

// The multiplayer game on the CD-ROM version with the normal maps, so the setup follows the side
// screen at once; the defaults: socket 15, messages on, stealth and compatability off.
struct SetupTree : PickerTree {
  SetupTree() {
    SetIniValue(ini, "#autouse_game.dat", "1");
    SetIniValue(ini, "#autouse_multiplayermap_collection", "normal");
    WriteIni();
  }
  // The game line after `keys` on the setup, or how the run ended.
  std::string GameLine(const std::vector<std::string>& keys, const std::vector<std::string>& options = {}) const {
    RunResult result = RunLauncher(*this, {.script = Join({"wait 60", "key m", "wait 30"}, keys), .options = options});
    if (result.status == ExitCodeAbort) return "exit";
    if (result.status != 0) return "status " + std::to_string(result.status);
    // The game line is the sixth of the batch file. The size test keeps a shorter file from being
    // read past its end and reports it as "no launch".
    std::vector<std::string> lines = CrLfLines(ReadFile(program / "ZANTOLIX.BAT"));
    return lines.size() > 5 ? lines[5] : "no launch";
  }
};

std::vector<std::string> Keys(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (const std::string& name : names) lines.push_back("key " + name);
  return lines;
}

// A press of a few retraces: an idle pass of the setup takes two, so a one-retrace click may fall
// between its looks at the buttons.
std::vector<std::string> Press(const std::string& button, int x, int y) {
  // The hold must be short too, as the expected sockets allow for one step per press: the right
  // button on the down arrow takes 5 to 16379, ten back, and no further.
  return {"mouse " + std::to_string(x) + " " + std::to_string(y), "press " + button, "wait 2", "release " + button,
          "wait 10"};
}

std::vector<std::string> Then(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  return Join(first, second);
}

// The socket runs from 0 to 16383 and the arrows wrap round at both ends: ten down from 5 is -5 +
// 16384 = 16379, ten up from 16380 is 16390 - 16384 = 6. Typing does not wrap: a digit that would
// pass the limit is dropped, so typing 16384 leaves 1638.
TEST(MultiplayerSetup, TheSocketFieldAndTheSwitchesMakeTheGameLine) {
  struct Case {
    const char* name;
    std::string socket;
    std::vector<std::string> script;
    // Blanks count in the comparison: -MESSAGES and -STEALTH are followed by one and -o is not, so
    // a line without -o ends in a blank.
    std::string line;
  };
  // The keys o, e and x only move the focus, so Enter has to follow them. The first digit typed
  // replaces the whole number: 7 and 0 turn 15 into 70, not 1570.
  const Case cases[] = {
      {"ok takes the defaults", "15", Keys({"Enter"}), "h&h.exe -SOCKET 15 -MESSAGES "},
      {"a digit outside the field replaces the text", "15", Keys({"7", "0", "Enter"}), "h&h.exe -SOCKET 70 -MESSAGES "},
      {"the fifth digit may not pass 16383", "1638", Keys({"1", "6", "3", "8", "4", "Enter"}),
       "h&h.exe -SOCKET 1638 -MESSAGES "},
      {"16383 is the largest", "1638", Keys({"1", "6", "3", "8", "3", "Enter"}), "h&h.exe -SOCKET 16383 -MESSAGES "},
      {"a sixth digit is ignored", "1", Keys({"1", "2", "3", "4", "5", "6", "Enter"}),
       "h&h.exe -SOCKET 12345 -MESSAGES "},
      {"zero stays zero, then a digit replaces it", "1", Keys({"0", "0", "5", "Enter"}),
       "h&h.exe -SOCKET 5 -MESSAGES "},
      {"Backspace empties, leaving the field makes it 0", "1", Keys({"1", "Backspace", "o", "Enter"}),
       "h&h.exe -SOCKET 0 -MESSAGES "},
      {"left up arrow wraps to 0", "16383", Then(Press("left", 226, 88), Keys({"o", "Enter"})),
       "h&h.exe -SOCKET 0 -MESSAGES "},
      {"left down arrow wraps to 16383", "0", Then(Press("left", 244, 88), Keys({"o", "Enter"})),
       "h&h.exe -SOCKET 16383 -MESSAGES "},
      {"right down arrow steps ten round", "5", Then(Press("right", 244, 88), Keys({"o", "Enter"})),
       "h&h.exe -SOCKET 16379 -MESSAGES "},
      {"right up arrow steps ten round", "16380", Then(Press("right", 226, 88), Keys({"o", "Enter"})),
       "h&h.exe -SOCKET 6 -MESSAGES "},
      {"letters flip the switches", "15", Keys({"m", "s", "c", "o", "Enter"}), "h&h.exe -SOCKET 15 -STEALTH -o"},
      {"clicks flip the switches", "15",
       Then(Then(Press("left", 400, 104), Press("left", 400, 88)), Keys({"o", "Enter"})),
       "h&h.exe -SOCKET 15 -MESSAGES -STEALTH -o"},
      {"Enter in the field is ok", "15", Keys({"4", "Enter"}), "h&h.exe -SOCKET 4 -MESSAGES "},
      {"Up from the field goes to mark as default", "15", Keys({"4", "Up", "Enter", "o", "Enter"}),
       "h&h.exe -SOCKET 4 -MESSAGES "},
      {"Down from exit goes to compatability", "15", Keys({"x", "Down", "Enter", "o", "Enter"}),
       "h&h.exe -SOCKET 15 -MESSAGES -o"},
      {"o only moves the focus", "15", Keys({"o", "c", "o", "Enter"}), "h&h.exe -SOCKET 15 -MESSAGES -o"},
      {"exit", "15", Keys({"e", "Enter"}), "exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupTree tree;
    tree.Defaults("1", "2", "0", c.socket);
    EXPECT_EQ(tree.GameLine(Join(c.script, {"wait 30"})), c.line);
  }
}

// What counts as a change is the kind of input, not the number: an arrow step from 15 to 16 leaves
// the file alone, while a sixth digit that alters nothing still lets the mark write it.
TEST(MultiplayerSetup, MarkAsDefaultWritesOnlyAfterARealChange) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    std::string written;  // the socket of the rewritten file, empty: not rewritten
    bool messages = true;
  };
  const Case cases[] = {
      {"the arrows alone change nothing to save", Then(Press("left", 226, 88), Keys({"d", "Enter", "o", "Enter"})), ""},
      {"a switch is saved", Keys({"m", "d", "Enter", "o", "Enter"}), "15", false},
      {"a digit typed into the field is saved", Keys({"4", "2", "d", "Enter", "o", "Enter"}), "42"},
      // Up twice from ok reaches the field without typing; the sixth digit changes nothing but counts.
      {"a sixth digit counts as a change", Keys({"Up", "Up", "6", "d", "o", "Enter"}), "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupTree tree;
    // The sixth-digit case needs a full field of five digits to begin with, so its start value is
    // picked by its expected one. The others start at 15.
    tree.Defaults("1", "2", "0", c.written == "12345" ? "12345" : "15");
    std::string before = tree.DefaultsFile();
    tree.GameLine(Join(c.script, {"wait 30"}));
    EXPECT_EQ(
        tree.DefaultsFile(),
        c.written.empty() ? before : PickerTree::WrittenDefaults("1", "2", "0", c.written, c.messages, false, false));
  }
}

// One run takes all three shots, so the later frames build on the earlier keys: the switched frame
// has stealth and compatability on and 4 in the field, and the held one adds the pressed arrow.
TEST(MultiplayerSetup, Frames) {
  SetupTree tree;
  // The constructor has already written the settings with the maps fixed. They are changed and
  // written again so that the picker opens and a chosen collection's long description reaches the
  // setup's label.
  SetIniValue(tree.ini, "#autouse_multiplayermap_collection", "pick");
  tree.WriteIni();
  tree.Describe("MULTICOL.DES", {1, 2}, "a map collection with a description too long for the label");
  // Empty directories are enough, since the run ends on exit and launches nothing.
  for (int n : {1, 2}) fs::create_directories(tree.Game("HH/MULTI/COLL" + std::to_string(n)));
  TempDir shots;
  // The held shot has to lie between press and release to catch the arrow pressed.
  RunResult result = RunLauncher(
      tree,
      {.script = {"wait 60", "key m",     "wait 30",      "key Down", "key Enter",     "wait 30",      "shot setup",
                  "key s",   "key c",     "key 4",        "wait 30",  "shot switched", "mouse 226 88", "press left",
                  "wait 3",  "shot held", "release left", "wait 10",  "key x",         "wait 2",       "key Enter"},
       .options = {"--screenshots", shots.path().string()}});
  EXPECT_EQ(result.status, ExitCodeAbort) << result.out << result.err;
  ExpectGoldenFrame(shots / "setup.png", "multiplayer_setup");
  ExpectGoldenFrame(shots / "switched.png", "multiplayer_setup_switched");
  ExpectGoldenFrame(shots / "held.png", "multiplayer_setup_arrow_held");
}

}  // namespace
