// The prompt's line editing: what a row of keys leaves as the line, and that what the editor echoes
// shows exactly that line with the cursor in its place.
#include "line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::LineEditor;
using shell::LineHistory;

// A key as the script names it: a printable character, or one of the names below.
struct Key {
  uint8_t character;
  uint8_t scan;
};

std::vector<Key> Keys(const std::string& text) {
  // Braces name a key: {bs} {esc} {left} {right} {home} {end} {del} {ins} {f1} {f3} {up} {down} {^c}.
  static const std::pair<const char*, Key> kNames[] = {
      {"bs", {8, 0}},   {"esc", {27, 0}},  {"left", {0, 75}}, {"right", {0, 77}}, {"home", {0, 71}},
      {"end", {0, 79}}, {"del", {0, 83}},  {"ins", {0, 82}},  {"f1", {0, 59}},    {"f3", {0, 61}},
      {"up", {0, 72}},  {"down", {0, 80}}, {"^c", {3, 0}},
  };
  std::vector<Key> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      keys.push_back({static_cast<uint8_t>(text[i]), 0});
      continue;
    }
    size_t end = text.find('}', i);
    std::string name = text.substr(i + 1, end - i - 1);
    for (const auto& [known, key] : kNames)
      if (name == known) keys.push_back(key);
    i = end;
  }
  return keys;
}

// The console line as the echo leaves it: characters overwrite, BS steps left.
struct ShownLine {
  std::string cells;
  size_t cursor = 0;
  void Apply(const std::string& echo) {
    for (char c : echo) {
      if (c == '\b') {
        if (cursor > 0) --cursor;
      } else if (c != '\r' && c != '\n') {
        if (cursor == cells.size()) cells += c;
        else cells[cursor] = c;
        ++cursor;
      }
    }
  }
  // True when the cells show `line`, blanks after it.
  bool Shows(const std::string& line) const {
    return cells.compare(0, line.size(), line) == 0 && cells.find_first_not_of(' ', line.size()) == std::string::npos;
  }
};

struct EditCase {
  const char* keys;
  const char* line;
};

// Each case starts with "echo hallo" as the line entered before: the template and the history.
const EditCase kCases[] = {
    {"dir", "dir"},
    {"dirr{bs}", "dir"},
    {"dxr{left}{left}{del}{ins}i", "dir"},
    {"dr{left}{ins}i", "dir"},
    {"dor{left}{left}i", "dir"},  // overwrite is the start mode
    {"abc{home}{del}{end}d", "bcd"},
    {"abc{esc}ver", "ver"},
    {"{f3}", "echo hallo"},
    {"{f1}{f1}{f1}{f1}", "echo"},
    {"{right}{right}{right}{right}", "echo"},  // Right at the line's end takes from the template
    {"type{f3}", "type hallo"},                // F3 from the cursor's column of the template
    {"{up}", "echo hallo"},
    {"{up}{bs}{bs}{bs}{bs}{bs}world", "echo world"},
    {"{up}{up}{up}", "cls"},   // the oldest line stays
    {"abc{up}{down}", "abc"},  // the line being typed comes back
    {"{up}{home}{del}{del}{del}{del}{del}", "hallo"},
};

TEST(LineEditor, KeysEditTheLineAndTheEchoShowsIt) {
  LineHistory history;
  history.Add("cls");
  history.Add("echo hallo");
  for (const EditCase& test : kCases) {
    LineEditor editor(&history, 127);
    ShownLine shown;
    LineEditor::Result result = LineEditor::Result::Editing;
    for (Key key : Keys(test.keys)) {
      std::string echo;
      result = editor.Key(key.character, key.scan, echo);
      shown.Apply(echo);
      ASSERT_TRUE(shown.Shows(editor.line())) << test.keys << ": shown \"" << shown.cells << "\"";
      ASSERT_EQ(shown.cursor, editor.cursor()) << test.keys;
    }
    EXPECT_EQ(result, LineEditor::Result::Editing) << test.keys;
    std::string echo;
    EXPECT_EQ(editor.Key('\r', 0, echo), LineEditor::Result::Entered);
    EXPECT_EQ(editor.line(), test.line) << test.keys;
  }
}

TEST(LineEditor, CtrlCAbandonsTheLineAndTheLengthIsKept) {
  LineEditor editor(nullptr, 5);
  std::string echo;
  for (Key key : Keys("abcdefg{left}{ins}x")) editor.Key(key.character, key.scan, echo);
  EXPECT_EQ(editor.line(), "abcde") << "DOS keeps no more than the buffer holds";
  echo.clear();
  EXPECT_EQ(editor.Key(3, 0, echo), LineEditor::Result::Cancelled);
  EXPECT_EQ(echo, "^C\r\n");
}

TEST(LineHistory, KeepsDistinctNonEmptyLinesUpToItsSize) {
  LineHistory history;
  history.Add("");
  history.Add("dir");
  history.Add("dir");
  EXPECT_EQ(history.lines(), std::vector<std::string>{"dir"});
  for (size_t i = 0; i < LineHistory::kLines + 3; ++i) history.Add("line " + std::to_string(i));
  EXPECT_EQ(history.lines().size(), LineHistory::kLines);
  EXPECT_EQ(history.lines().front(), "line 3");
  EXPECT_EQ(history.Template(), "line " + std::to_string(LineHistory::kLines + 2));
}

}  // namespace
