#include "dos/dos_names.h"

#include <gtest/gtest.h>

namespace dos = hostdos::dos;

TEST(DosNames, ElevenCharacterForm) {
  EXPECT_EQ(dos::ElevenCharForm("game.dat"), "GAME    DAT");
  EXPECT_EQ(dos::ElevenCharForm("*.*"), "???????????");
  EXPECT_EQ(dos::ElevenCharForm("*"), "????????   ");
  EXPECT_EQ(dos::ElevenCharForm("*."), "????????   ");
  EXPECT_EQ(dos::ElevenCharForm("coll*"), "COLL????   ");
  EXPECT_EQ(dos::ElevenCharForm("sc*.*"), "SC?????????");
  EXPECT_EQ(dos::FromElevenCharForm("GAME    DAT"), "GAME.DAT");
  EXPECT_EQ(dos::FromElevenCharForm("COLL1      "), "COLL1");
}

TEST(DosNames, WildcardMatchingFollowsTheElevenCharacterForm) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "COLL1", true},
      {"*", "GAME.DAT", false},
      {"*.", "README", true},
      {"*.", "GAME.DAT", false},
      {"coll*", "COLL12", true},
      {"coll*", "COLL1.TXT", false},
      {"savegame.*", "SAVEGAME", true},
      {"savegame.*", "SAVEGAME.001", true},
      {"sc*.*", "SC-01.MIX", true},
      {"sc*.*", "SCM01EA.INI", true},
      {"scm*.*", "SCB01EA.INI", false},
      {"game?.dat", "GAME.DAT", true},
      {"game?.dat", "GAME12.DAT", false},
      {"*.swp", "X.SWP", true},
      {"HHCRASH.HHX", "hhcrash.hhx", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dos::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(DosNames, ShortNameRules) {
  EXPECT_TRUE(dos::IsShortName("H&H.EXE"));
  EXPECT_TRUE(dos::IsShortName("SC-01.MIX"));
  EXPECT_TRUE(dos::IsShortName("README"));
  EXPECT_FALSE(dos::IsShortName("verylongname.txt"));
  EXPECT_FALSE(dos::IsShortName("a.b.c"));
  EXPECT_FALSE(dos::IsShortName("with space"));
  EXPECT_FALSE(dos::IsShortName(".."));
  EXPECT_FALSE(dos::IsShortName("game.dats"));
  EXPECT_FALSE(dos::IsShortName("*.dat"));
  EXPECT_TRUE(dos::IsShortName("*.dat", true));
}

TEST(DosNames, RenameTemplateTakesOverTheWildcardPlaces) {
  EXPECT_EQ(dos::ApplyRenameTemplate("zantolix.*", "SAVEGAME.SAV"), "ZANTOLIX.SAV");
  EXPECT_EQ(dos::ApplyRenameTemplate("savegame.*", "ZANTOLIX.001"), "SAVEGAME.001");
  EXPECT_EQ(dos::ApplyRenameTemplate("savegame.*", "ZANTOLIX"), "SAVEGAME");
  EXPECT_EQ(dos::ApplyRenameTemplate("game.dat", "GAME3.DAT"), "GAME.DAT");
  EXPECT_EQ(dos::ApplyRenameTemplate("??x*.*", "ABCDEF.GH"), "ABXDEF.GH");
}

TEST(DosNames, UtfEightNamesInCodePage437AndBack) {
  bool unmapped = false;
  EXPECT_EQ(dos::DosCharacters("caf\xc3\xa9.txt", &unmapped), "caf\x82.txt");
  EXPECT_FALSE(unmapped);
  EXPECT_EQ(dos::DosCharacters("\xc3\x89t\xc3\xa9.\xe2\x96\x91", &unmapped), "\x90t\x82.\xb0");
  EXPECT_FALSE(unmapped);
  EXPECT_EQ(dos::DosCharacters("caf\x82 \xc3", &unmapped), "caf\x82 \xc3") << "bytes that are no UTF-8 stay";
  EXPECT_FALSE(unmapped);
  EXPECT_EQ(dos::DosCharacters("\xe6\x97\xa5\xe6\x9c\xac.txt", &unmapped), "__.txt");
  EXPECT_TRUE(unmapped);
  unmapped = false;
  EXPECT_EQ(dos::DosCharacters("\xc0\xae\xed\xa0\x80", &unmapped), "\xc0\xae\xed\xa0\x80")
      << "overlong forms and surrogates are no UTF-8";
  for (unsigned byte = 128; byte < 256; ++byte) {
    std::string name(1, static_cast<char>(byte));
    EXPECT_EQ(dos::DosCharacters(dos::HostCharacters(name)), name) << byte;
  }
}

TEST(DosNames, AliasesAsDosToolsMadeThem) {
  const struct {
    const char* host;
    unsigned number;
    const char* alias;
  } cases[] = {
      {"longfilename.tex", 1, "LONGFI~1.TEX"},
      {"savegame.001", 1, "SAVEGA~1.001"},
      {"save.txt", 2, "SAVE~2.TXT"},
      {"my file.txt", 1, "MYFILE~1.TXT"},
      {"a.b.cd", 1, "A~1.CD"},
      {"readme.txt.bak", 1, "README~1.BAK"},
      {"c++.txt", 1, "C__~1.TXT"},
      {".profile", 1, "PROFIL~1"},
      {"savegame file 10.sav", 10, "SAVEG~10.SAV"},
      {"caf\x82-au-lait.html", 1, "CAF\x82-A~1.HTM"},
      {"...", 1, "_~1"},
      {"name.", 3, "NAME~3"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::AliasName(dos::AliasStemOf(c.host), c.number), c.alias) << c.host;
}
