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
      {"*", "COLL1", true},          {"*", "GAME.DAT", false},     {"*.", "README", true},
      {"*.", "GAME.DAT", false},     {"coll*", "COLL12", true},    {"coll*", "COLL1.TXT", false},
      {"savegame.*", "SAVEGAME", true}, {"savegame.*", "SAVEGAME.001", true}, {"sc*.*", "SC-01.MIX", true},
      {"sc*.*", "SCM01EA.INI", true}, {"scm*.*", "SCB01EA.INI", false}, {"game?.dat", "GAME.DAT", true},
      {"game?.dat", "GAME12.DAT", false}, {"*.swp", "X.SWP", true},   {"HHCRASH.HHX", "hhcrash.hhx", true},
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
