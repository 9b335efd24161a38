/*
 * Checks the path and text helpers of dospath and ascii on literal strings alone, so no drive,
 * file or session has to exist. The path tests split a DOS path, join one and list its components;
 * the last test covers trimming and case-blind comparison.
 */
#include <gtest/gtest.h>

#include "text/ascii.h"
#include "text/dos_path.h"

TEST(DosPathText, TakesAPathApartAtItsLastBackslashOrTheDriveColon) {
  struct Case {
    std::string_view path, directory, name, extension;
  };
  // In each row directory plus name gives the path back unchanged. The extension comes from the
  // name alone, so the dot in DIR.EXT\NAME yields none, and of two dots the last counts.
  const Case cases[] = {
      {"C:\\DIR\\NAME.TXT", "C:\\DIR\\", "NAME.TXT", "TXT"},
      {"c:name.a.b", "c:", "name.a.b", "b"},
      {"d:\\x\\*.txt", "d:\\x\\", "*.txt", "txt"},
      {"C:\\", "C:\\", "", ""},
      {"NAME", "", "NAME", ""},
      {"DIR.EXT\\NAME", "DIR.EXT\\", "NAME", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dospath::DirectoryPart(c.path), c.directory);
    EXPECT_EQ(dospath::NamePart(c.path), c.name);
    EXPECT_EQ(dospath::ExtensionOf(c.path), c.extension);
  }
}

TEST(DosPathText, JoinsWithOneBackslash) {
  // Drives count from 0 for A:, so 2 is C: and 3 is D:. The directory comes without its leading
  // backslash, and an empty one means the root.
  EXPECT_EQ(dospath::JoinDosPath(2, "", ""), "C:\\");
  EXPECT_EQ(dospath::JoinDosPath(2, "", "A.TXT"), "C:\\A.TXT");
  EXPECT_EQ(dospath::JoinDosPath(3, "HH\\SIDES", ""), "D:\\HH\\SIDES");
  EXPECT_EQ(dospath::JoinDosPath(3, "HH\\SIDES", "GDI"), "D:\\HH\\SIDES\\GDI");
  EXPECT_EQ(dospath::JoinDos("D:\\", "GAME.DAT"), "D:\\GAME.DAT");
  // A bare drive gets no backslash: D:GAME.DAT is relative to the current directory of D:, while
  // D:\GAME.DAT would name the root.
  EXPECT_EQ(dospath::JoinDos("D:", "GAME.DAT"), "D:GAME.DAT");
  EXPECT_EQ(dospath::JoinDos("D:\\HH", "GAME.DAT"), "D:\\HH\\GAME.DAT");
}

TEST(DosPathText, ComponentsAreWhatLiesBetweenEitherSeparator) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(dospath::Components("\\HH\\\\SIDES/GDI\\"), (Parts{"HH", "SIDES", "GDI"}));
  EXPECT_EQ(dospath::Components("SIDES"), (Parts{"SIDES"}));
  EXPECT_EQ(dospath::Components("..\\.\\A"), (Parts{"..", ".", "A"})) << "dots are the resolver's to read";
  EXPECT_EQ(dospath::Components("\\"), Parts{});
  EXPECT_EQ(dospath::Components(""), Parts{});
}

TEST(AsciiText, TrimsOnlyTheBlanksItIsGiven) {
  EXPECT_EQ(ascii::Trim(" \tkey = value \t"), "key = value");
  EXPECT_EQ(ascii::Trim("value\r"), "value\r") << "a CR is no blank unless named";
  EXPECT_EQ(ascii::Trim(" value\r", " \t\r"), "value");
  EXPECT_EQ(ascii::Trim(" \t "), "");
  std::string_view line = "word   ";
  EXPECT_EQ(ascii::TrimLeft(line.substr(4)).data(), line.data() + line.size()) << "an empty rest stays in place";
  EXPECT_TRUE(ascii::EqualsNoCase("Ctrl+PgUp", "CTRL+pgup"));
  EXPECT_FALSE(ascii::EqualsNoCase("\x8E", "\x84")) << "no folding beyond ASCII";
}
