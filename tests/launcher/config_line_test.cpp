// The shared line reader, lower-casing and key/value split, on real files of a session drive.
#include <string>
#include <vector>

#include "config/config_line.h"
#include "config_test_fixture.h"
#include "text/ascii.h"

namespace {

using ::testing::ElementsAreArray;

class ConfigLineTest : public ConfigTest {
 protected:
  std::vector<std::string> ReadLines(const std::string& bytes) {
    test_support::WriteFile(programDir / "LINES.TXT", bytes);
    ConfigFile file;
    ConfigLine line;
    std::vector<std::string> lines;
    OpenConfigFile(file, "LINES.TXT");
    while (ReadConfigLine(file, line)) lines.emplace_back(line.View());
    EXPECT_FALSE(ReadConfigLine(file, line)) << "a finished file stays finished";
    CloseConfigFile(file);
    return lines;
  }
};

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(ConfigLineTest, SplitsFilesIntoLines) {
  const std::string a81(81, 'a');
  std::string manyLines;
  std::vector<std::string> manyExpected;
  for (int i = 0; i < 40; ++i) {  // crosses the read buffer several times
    manyExpected.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 7), '.'));
    manyLines += manyExpected.back() + "\r\n";
  }
  const LineCase cases[] = {
      {"CR LF lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"empty file", "", {}},
      {"only blanks and line ends", " \t\r\n\r\n  ", {}},
      {"empty lines and indentation are skipped", "\r\n\r\n \t one\r\n\r\n\t\ttwo\r\n", {"one", "two"}},
      {"blanks inside and at the end stay", "a b  \r\n", {"a b  "}},
      {"last line without line end", "one\r\ntwo", {"one", "two"}},
      {"LF alone ends a line", "one\ntwo\n\nthree", {"one", "two", "three"}},
      {"CR alone ends a line", "one\rtwo", {"one", "two"}},
      {"Ctrl-Z ends the file", "one\r\n\x1Atwo\r\n", {"one"}},
      {"Ctrl-Z inside a line ends line and file", "one\x1Atwo\r\nthree", {"one"}},
      {"control characters before a line are skipped", "\x01\x02one", {"one"}},
      {"tab inside a line stays", "a\tb", {"a\tb"}},
      {"bytes above 127 start and fill a line", "\xFE box \xC4\r\n", {"\xFE box \xC4"}},
      {"a long line keeps 81 characters, the rest is dropped", std::string(150, 'a') + "\r\nnext\r\n", {a81, "next"}},
      {"a long LF line too", a81 + "#rest\nnext", {a81, "next"}},
      {"lines across the read buffer", manyLines, manyExpected},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ReadLines(c.bytes), ElementsAreArray(c.lines));
  }
}

TEST(CaseFolding, MapsOnlyAsciiLetters) {
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    char lower = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : c;
    char upper = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : c;
    EXPECT_EQ(ascii::Lower(c), lower) << "byte " << byte;
    EXPECT_EQ(ascii::Upper(c), upper) << "byte " << byte;
  }
  EXPECT_EQ(LowerCase("#AutoStart=HD \x8E\x99[@]").View(), "#autostart=hd \x8E\x99[@]");
  EXPECT_EQ(LowerCase(std::string(300, 'Q')).View(), std::string(255, 'q'));
}

TEST(SettingsLineSplit, KeyBeforeFirstEqualsValueAfter) {
  struct Case {
    std::string line, key, value;
  };
  const Case cases[] = {
      {"#AutoStart=HD", "#autostart", "hd"},
      {"#autostart =cd", "#autostart ", "cd"},
      {"#autostart=cd ", "#autostart", "cd "},
      {"#a=b=c", "#a", "b=c"},
      {"#=", "#", ""},
      {"#NoEquals", "", "#noequals"},
      {"#" + std::string(50, 'K') + "=v", "#" + std::string(41, 'k'), "v"},
      {"=" + std::string(80, 'V'), "", std::string(80, 'v')},
  };
  for (const Case& c : cases) {
    ConfigLine line(c.line);
    Text<42> key("stale");
    Text<80> value("stale");
    SplitSettingsLine(line, key, value);
    EXPECT_EQ(key.View(), c.key) << c.line;
    EXPECT_EQ(value.View(), c.value) << c.line;
  }
}

}  // namespace
