// ReadDescriptionFile for the three description files, on real files and game trees.
#include <map>
#include <string>
#include <vector>

#include "config/description_files.h"
#include "config_test_fixture.h"

namespace {

namespace fs = test_support::fs;
using Lines = std::vector<std::string>;

const char* FileName(DescriptionKind kind) {
  return kind == GameDatFile ? "GAMEDATS.DES" : kind == SingleCollectionFile ? "SINGLCOL.DES" : "MULTICOL.DES";
}

class DescriptionTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    LaunchSettings.gameDrive = 'c';
    LaunchSettings.gameDatDir = "\\hh\\gamedats";
    LaunchSettings.singleCollectionDir = "\\hh\\single";
    LaunchSettings.multiCollectionDir = "\\hh\\multi";
  }
  void WriteDes(DescriptionKind kind, const std::string& bytes) {
    test_support::WriteFile(programDir / FileName(kind), bytes);
  }
  // A target for entry `number` of the kind: a collection directory, or a game-data file.
  void MakeTarget(DescriptionKind kind, const std::string& number, const char* gameDatExtension = ".DAT") {
    if (kind == GameDatFile) {
      test_support::WriteFile(drive / ("HH/GAMEDATS/GAME" + number + gameDatExtension), "x");
      return;
    }
    std::string parent = kind == SingleCollectionFile ? "HH/SINGLE/" : "HH/MULTI/";
    fs::create_directories(drive / (parent + "COLL" + number));
  }
  // Slot number -> description of the filled slots; the rest must be vacant.
  std::map<int, std::string> Filled(const DescriptionList& list) {
    std::map<int, std::string> filled;
    for (int n = 1; n <= kDescriptionSlots; ++n)
      if (list.slots[n] != kVacantSlot) filled[n] = std::string(list.slots[n].View());
    return filled;
  }
  DescriptionList list;
};

using Slots = std::map<int, std::string>;

TEST_F(DescriptionTest, ReadsTheDemoFiles) {
  ReadDescriptionFile(GameDatFile, LaunchSettings.gameDatDescriptions);
  EXPECT_EQ(Filled(LaunchSettings.gameDatDescriptions), (Slots{{1, "harder units"}, {2, "cheap buildings"}}));
  ReadDescriptionFile(SingleCollectionFile, list);
  EXPECT_EQ(Filled(list), (Slots{{1, "first campaign"}}));
  ReadDescriptionFile(MultiCollectionFile, list);  // the earlier entries of the list are gone
  EXPECT_EQ(Filled(list), (Slots{{1, "islands"}, {2, "deserts"}}));
  EXPECT_EQ(list.slots[3].View(), "!N/A!");
}

struct EntryCase {
  const char* name;
  std::string bytes;
  Slots slots;
};

// The same rules for all three kinds; each case's targets 0, 3, 4, 5 and 7 exist.
TEST_F(DescriptionTest, EntryLineRules) {
  const std::string sixty = "0123456789ABCDEFGHIJ0123456789abcdefghij0123456789ABCDEFGHIJ";
  const EntryCase cases[] = {
      {"only comments", "Heading\r\n\r\nNo entries here\r\n", {}},
      {"number without leading zero names the target", "07:My Maps\r\n", {{7, "my maps"}}},
      {"description cut to 49", "03:" + sixty + "\r\n", {{3, "0123456789abcdefghij0123456789abcdefghij012345678"}}},
      {"the vacancy mark as description counts as present", "04:!N/A!\r\n", {{4, "!n/a!"}}},
      {"empty description counts as present", "05:\r\n", {{5, ""}}},
      {"blanks and other bytes kept", "04:  Two  Words \xFE \r\n", {{4, "  two  words \xFE "}}},
      {"short lines and lines without a colon third are ignored",
       "ab\r\n7:abc\r\nComment: colon later\r\n05:kept\r\n",
       {{5, "kept"}}},
      {"indented entry lines count", "   \t03:indented\r\n", {{3, "indented"}}},
      {"entry 00 is checked and stores nothing", "00:normal\r\n", {}},
      {"a repeated number: the second wins", "03:first\r\n03:second\r\n", {{3, "second"}}},
      {"nothing after a Ctrl-Z is read",
       "03:three\r\n\x1A"
       "09:never checked\r\n",
       {{3, "three"}}},
      {"LF line ends", "03:three\n04:four\n", {{3, "three"}, {4, "four"}}},
  };
  for (DescriptionKind kind : {GameDatFile, SingleCollectionFile, MultiCollectionFile}) {
    for (const char* number : {"0", "3", "4", "5", "7"}) MakeTarget(kind, number);
    for (const EntryCase& c : cases) {
      SCOPED_TRACE(std::string(FileName(kind)) + ": " + c.name);
      WriteDes(kind, c.bytes);
      list.slots[3] = "stale";
      ReadDescriptionFile(kind, list);
      EXPECT_EQ(Filled(list), c.slots);
    }
  }
}

TEST_F(DescriptionTest, GameDataMayBeStoredAsZip) {
  MakeTarget(GameDatFile, "8", ".ZIP");
  WriteDes(GameDatFile, "02:dat and zip\r\n08:zip only\r\n");
  ReadDescriptionFile(GameDatFile, list);
  EXPECT_EQ(Filled(list), (Slots{{2, "dat and zip"}, {8, "zip only"}}));
}

// ---- faults end the program on the error screen

struct FaultCase {
  const char* name;
  DescriptionKind kind;
  std::string bytes;
  std::string message;  // after the bullet
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class DescriptionFault : public DescriptionTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DescriptionFault, EndsOnTheErrorScreen) {
  WriteDes(GetParam().kind, GetParam().bytes);
  EXPECT_ERROR_SCREEN(ReadDescriptionFile(GetParam().kind, list), GetParam().message);
}

std::string BadLine(const char* file, const char* line) {
  return std::string("Error in ") + file + ". The line\n   " + line + "\n   is probably the problem.";
}

const FaultCase kFaults[] = {
    {"GameDatBadLine", GameDatFile, "01:ok\r\nx1: not a number\r\n", BadLine("GAMEDATS.DES", "x1: not a number")},
    {"MultiColCommentWithColonThird", MultiCollectionFile, "No: a comment with a colon third\r\n",
     BadLine("MULTICOL.DES", "No: a comment with a colon third")},
    {"SinglColBadLine", SingleCollectionFile, "1a:Bad\r\n", BadLine("SINGLCOL.DES", "1a:Bad")},
    {"GameDatMissing", GameDatFile, "01:ok\r\n09:missing\r\n", "GAME9.DAT was not found at the specified location."},
    {"GameDatTwoDigits", GameDatFile, "12:missing\r\n", "GAME12.DAT was not found at the specified location."},
    {"SingleCollectionMissing", SingleCollectionFile, "04:missing\r\n",
     "SinglePlayerMission-Collection 4 was not found."},
    {"MultiCollectionMissing", MultiCollectionFile, "01:ok\r\n03:missing\r\n",
     "MultiPlayerMap-Collection 3 was not found."},
    {"EntryZeroIsChecked", MultiCollectionFile, "00:no coll0\r\n", "MultiPlayerMap-Collection 0 was not found."},
};

INSTANTIATE_TEST_SUITE_P(Faults, DescriptionFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(DescriptionTest, FileRemovedSinceStartUpIsARunTimeIoError) {
  fs::remove(programDir / "SINGLCOL.DES");
  machine::SetVideoMode(3);
  EXPECT_EXIT(ReadDescriptionFile(SingleCollectionFile, list), ::testing::ExitedWithCode(102), "");
  EXPECT_THAT(Screen(), ::testing::Not(::testing::HasSubstr("ERROR:")));
}

}  // namespace
