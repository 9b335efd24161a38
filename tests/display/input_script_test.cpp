#include <gtest/gtest.h>

#include "frontend/input/input_script.h"
#include "frontend/input/key_codes.h"

namespace hostdos::frontend {
namespace {

using Kind = ScriptCommand::Kind;

InputScript Parse(const std::string& text) {
  InputScript script;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, script, error)) << error;
  return script;
}

TEST(InputScript, ParsesEveryCommandInOrder) {
  InputScript script = Parse(
      "# a menu session\n"
      "wait 5\n"
      "key Enter\n"
      "  key a   # a letter\n"
      "type 3 x\n"
      "mouse 638 199\n"
      "press left\n"
      "release Right\r\n"
      "click middle 10 20\n"
      "\n"
      "shot menu-1\n");
  ASSERT_EQ(script.size(), 14u);
  EXPECT_EQ(script[0].kind, Kind::Wait);
  EXPECT_EQ(script[0].frames, 5);
  EXPECT_EQ(script[1].key, KeyCode::Character(13));
  EXPECT_EQ(script[2].key, KeyCode::Character('a'));
  EXPECT_EQ(script[2].line, 4);
  // type: one key a character, the blank included
  EXPECT_EQ(script[3].key, KeyCode::Character('3'));
  EXPECT_EQ(script[4].key, KeyCode::Character(' '));
  EXPECT_EQ(script[5].key, KeyCode::Character('x'));
  EXPECT_EQ(script[6].kind, Kind::Mouse);
  EXPECT_EQ(script[6].x, 638);
  EXPECT_EQ(script[6].y, 199);
  EXPECT_EQ(script[7].kind, Kind::Press);
  EXPECT_EQ(script[7].button, Button::Left);
  EXPECT_EQ(script[8].kind, Kind::Release);
  EXPECT_EQ(script[8].button, Button::Right);
  // click: the position, the press, one retrace, the release
  EXPECT_EQ(script[9].kind, Kind::Mouse);
  EXPECT_EQ(script[9].x, 10);
  EXPECT_EQ(script[10].kind, Kind::Press);
  EXPECT_EQ(script[10].button, Button::Middle);
  EXPECT_EQ(script[11].kind, Kind::Wait);
  EXPECT_EQ(script[11].frames, 1);
  EXPECT_EQ(script[12].kind, Kind::Release);
  EXPECT_EQ(script[13].kind, Kind::Shot);
  EXPECT_EQ(script[13].name, "menu-1");
}

TEST(InputScript, TypeAndKeyTakeHashAsText) {
  InputScript script = Parse("key #\ntype a #b\n");
  ASSERT_EQ(script.size(), 5u);
  EXPECT_EQ(script[0].key, KeyCode::Character('#'));
  std::string typed;
  for (size_t i = 1; i < script.size(); ++i) typed += static_cast<char>(script[i].key.bytes[0]);
  EXPECT_EQ(typed, "a #b");
}

TEST(InputScript, KeyNames) {
  struct Case {
    const char* name;
    KeyCode code;
  };
  const Case cases[] = {
      {"Enter", KeyCode::Character(13)},     {"Tab", KeyCode::Character(9)},
      {"Backspace", KeyCode::Character(8)},  {"Esc", KeyCode::Character(27)},
      {"Up", KeyCode::Extended(72)},         {"Down", KeyCode::Extended(80)},
      {"Left", KeyCode::Extended(75)},       {"Right", KeyCode::Extended(77)},
      {"Home", KeyCode::Extended(71)},       {"End", KeyCode::Extended(79)},
      {"PgUp", KeyCode::Extended(73)},       {"PgDn", KeyCode::Extended(81)},
      {"Ctrl+PgUp", KeyCode::Extended(132)}, {"Ctrl+PgDn", KeyCode::Extended(118)},
      {"Shift+Tab", KeyCode::Extended(15)},  {"Alt+X", KeyCode::Extended(45)},
      {"alt+x", KeyCode::Extended(45)},      {"Z", KeyCode::Character('Z')},
      {"7", KeyCode::Character('7')},
  };
  for (const Case& c : cases) {
    std::optional<KeyCode> code = KeyFromName(c.name);
    ASSERT_TRUE(code.has_value()) << c.name;
    EXPECT_EQ(*code, c.code) << c.name;
  }
  EXPECT_FALSE(KeyFromName("F13").has_value());
  EXPECT_FALSE(KeyFromName("\x01").has_value());
}

TEST(InputScript, FaultsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", "line 2: unknown command 'jump'"},
      {"wait\n", "line 1: wait takes a number of retraces"},
      {"wait -1\n", "line 1: wait takes a number of retraces"},
      {"wait 2x\n", "line 1: wait takes a number of retraces"},
      {"key Alt+Q\n", "line 1: unknown key 'Alt+Q'"},
      {"key a b\n", "line 1: key takes one key"},
      {"key\n", "line 1: key needs a key"},
      {"type\n", "line 1: type needs a text"},
      {"type caf\xc3\xa9\n", "line 1: type takes printable ASCII characters only"},
      {"mouse 640 0\n", "line 1: mouse takes a position X Y (0..639, 0..199)"},
      {"mouse 10\n", "line 1: mouse takes a position X Y (0..639, 0..199)"},
      {"press up\n", "line 1: press takes a button: left, right or middle"},
      {"click left 10\n", "line 1: click takes a button and a position: click left X Y"},
      {"shot ../escape\n", "line 1: shot takes a file name of letters, digits, '-', '_' and '.'"},
      {"shot .hidden\n", "line 1: shot takes a file name of letters, digits, '-', '_' and '.'"},
      {"shot a b\n", "line 1: shot takes a file name of letters, digits, '-', '_' and '.'"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.script, script, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

TEST(InputScript, MissingFileIsReported) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(LoadInputScript("/nonexistent/script.txt", script, error));
  EXPECT_EQ(error, "cannot read the input script /nonexistent/script.txt");
}

}  // namespace
}  // namespace hostdos::frontend
