// Savegame archives that cannot be read whole, on a copy of the demo installation: the side screen,
// the after-game run and the start-up never delete one; the player is told which archive was kept.
#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::vector<std::string>;

const char* const kNodArchive = "HH\\SIDES\\NOD\\SAVEGAME.ZIP";

// The forms of a damaged archive, made from the side's good one.
struct Damage {
  const char* name;
  std::string (*make)(const std::string& good);
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

// The offsets of the headers with this signature ("PK\1\2" central, "PK\3\4" local), in order.
std::vector<size_t> Headers(const std::string& zip, const char* signature) {
  std::vector<size_t> found;
  for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) found.push_back(at);
  return found;
}

// Sets a two-byte field of a member's local and central headers (offsets within each).
std::string WithMemberField(std::string zip, size_t member, size_t localAt, size_t centralAt, uint16_t value) {
  for (size_t at : {Headers(zip, "PK\3\4")[member] + localAt, Headers(zip, "PK\1\2")[member] + centralAt}) {
    zip[at] = static_cast<char>(value & 0xFF);
    zip[at + 1] = static_cast<char>(value >> 8);
  }
  return zip;
}

// The second member takes the first one's name, in both its headers.
std::string WithDuplicateName(const std::string& good) {
  std::string zip = good;
  for (const char* signature : {"PK\3\4", "PK\1\2"}) {
    std::vector<size_t> headers = Headers(zip, signature);
    size_t nameAt = std::string(signature) == "PK\3\4" ? 30 : 46;
    zip.replace(headers[1] + nameAt, 12, zip.substr(headers[0] + nameAt, 12));
  }
  return zip;
}

const Damage kDamages[] = {
    {"NotAZip", [](const std::string&) { return std::string("these are not the savegames you are looking for"); }},
    {"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    // A byte of the first member's data changed: its CRC-32 no longer matches.
    {"DamagedMember",
     [](const std::string& good) {
       std::string bad = good;
       bad[44] = static_cast<char>(bad[44] ^ 0x5A);
       return bad;
     }},
    {"Empty", [](const std::string&) { return std::string(); }},
    // An end record and nothing else: an archive without members.
    {"NoMembers", [](const std::string&) { return std::string("PK\5\6", 4) + std::string(18, '\0'); }},
    {"EncryptedMember", [](const std::string& good) { return WithMemberField(good, 0, 6, 8, 1); }},
    {"LzmaMember", [](const std::string& good) { return WithMemberField(good, 0, 8, 10, 14); }},
    {"DuplicateMember", WithDuplicateName},
};

class KeptArchive : public testing::TestWithParam<Damage> {
 protected:
  KeptArchive() {
    demo.SetIni("autouse_game.dat", "1");
    demo.SetIni("autouse_singleplayermission_collection", "normal");
    damaged = GetParam().make(ReadFile(demo.D(kNodArchive)));
    WriteFile(demo.D(kNodArchive), damaged);
  }
  bool Told(const RunResult& run) const {
    return run.out.find("The archive D:\\HH\\SIDES\\NOD\\SAVEGAME.ZIP could not be read or unpacked whole.") !=
               std::string::npos &&
           run.out.find("It has been kept as it is.") != std::string::npos;
  }

  DemoCopy demo;
  std::string damaged;
};

// Nod on the CD-ROM version: the archive does not come out whole, so it is not parked; the player is
// told and goes on, and after the game the side's archive is as it was, the game's savegame beside it.
TEST_P(KeptArchive, TheSideScreenNeverParksIt) {
  RunResult run = demo.Run("zantolix.bat", {}, {"key c", "wait 30", "key n", "wait 30", "key n", "wait 60", "key y"});

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(Told(run)) << run.out;
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))).size(), 1u);
  EXPECT_EQ(ReadFile(demo.D(kNodArchive)), damaged);
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\NOD"), "ZANTOLIX"), Names{});
  Names saved;
  for (const std::string& name : FilesIn(demo.D("HH\\SIDES\\NOD"), "SAVEGAME.0"))
    if (ReadFile(demo.D("HH\\SIDES\\NOD") / name) == "Harrow & Hold savegame, played in D:\\HH\\HHCD\r\n")
      saved.push_back(name);
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

// Loose stores asked for: the start-up cannot unpack the archive whole, keeps it and says so; a no
// ends the run there.
TEST_P(KeptArchive, TheStartUpKeepsItAndSaysSo) {
  demo.SetIni("compress_savegames", "no");
  RunResult run = demo.Run("zantolix.bat", {}, {"wait 60", "key n"});

  EXPECT_EQ(run.status, 100) << run.out << run.err;
  EXPECT_TRUE(Told(run)) << run.out;
  EXPECT_EQ(ReadFile(demo.D(kNodArchive)), damaged);
}

// Normal mode unpacks the CD-ROM version's own archive, which stays: one that does not come out whole
// is named before the game (which could write its savegame under a name the archive still holds), and
// a no ends the run with no game played and the archive as it was.
TEST_P(KeptArchive, NormalModeTellsBeforeTheGame) {
  demo.SetIni("seperate_savegames", "off");
  fs::path archive = demo.D("HH\\HHCD\\SAVEGAME.ZIP");
  WriteFile(archive, damaged);
  RunResult run = demo.Run("zantolix.bat", {}, {"key c", "wait 30", "key n", "wait 30", "key n", "wait 60", "key n"});

  EXPECT_EQ(run.status, 100) << run.out << run.err;
  EXPECT_NE(run.out.find("The archive D:\\HH\\HHCD\\SAVEGAME.ZIP could not be read or unpacked whole."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))).size(), 0u);
  EXPECT_EQ(ReadFile(archive), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, KeptArchive, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// An archive the menus put in place that cannot be read: the player is told which, the launch goes
// on without it (game data 3 then gets no marker that names it in place), and the archive stays as
// it was.
struct PlacedArchive {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  const char* archive;  // its DOS path on D:
  Names keys;
};

void PrintTo(const PlacedArchive& c, std::ostream* out) { *out << c.name; }

class KeptPlacedArchive : public testing::TestWithParam<PlacedArchive> {};

TEST_P(KeptPlacedArchive, ThePlayerIsToldAndTheArchiveStays) {
  const PlacedArchive& c = GetParam();
  DemoCopy demo;
  for (const auto& [key, value] : c.settings) demo.SetIni(key, value);
  fs::path archive = demo.D(c.archive);
  std::string damaged = ReadFile(archive).substr(0, 40);
  WriteFile(archive, damaged);
  RunResult run = demo.Run("zantolix.bat", {}, c.keys);

  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("The archive D:\\" + std::string(c.archive) + " could not be read or unpacked whole."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))).size(), 1u);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "GDAT.3"), Names{});
  EXPECT_EQ(ReadFile(archive), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptPlacedArchive,
    testing::Values(
        PlacedArchive{"GameData",
                      {{"autouse_game.dat", "3"},
                       {"compress_game.dats", "yes"},
                       {"autouse_singleplayermission_collection", "normal"}},
                      "HH\\GAMEDATS\\GAME3.ZIP",
                      {"key c", "wait 30", "key n", "wait 60", "key y", "wait 60", "key g"}},
        PlacedArchive{
            "MapCollection",
            {{"autouse_game.dat", "1"}, {"compress_multimaps", "yes"}, {"autouse_multiplayermap_collection", "2"}},
            "HH\\MPCOLL\\COLL2\\HHMAPS.ZIP",
            {"key c", "wait 30", "key n", "wait 30", "key m", "wait 60", "key y", "wait 60", "key Enter"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A parked archive whose savegames are not all in play (one did not come out on the way): the new
// archive lacks it, so the parked one stays, the player is told, and the crash marker stays.
TEST(KeptArchiveAfterGame, AParkedArchiveGoesOnlyWhenTheNewOneHoldsAllItHeld) {
  DemoCopy demo;
  WriteFile(demo.D("HH\\SIDES\\NOD") / "SAVEGAME.005", "an old savegame");
  AfterGameCycle cycle;
  cycle.gameType = "NOD";
  cycle.prepare = {"pkzip.exe -a -m d:\\hh\\sides\\nod\\savegame.zip d:\\hh\\sides\\nod\\savegame.005 | sort > nul",
                   "pkunzip.exe d:\\hh\\sides\\nod\\savegame.zip d:\\hh\\hhcd\\ | sort > nul",
                   "del d:\\hh\\hhcd\\savegame.005", "ren d:\\hh\\sides\\nod\\savegame.zip zantolix.tmp"};
  RunResult run = RunAfterGameCycle(demo, cycle);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ZipMemberText(demo.D("HH\\SIDES\\NOD\\ZANTOLIX.TMP"), "SAVEGAME.005"), "an old savegame");
  EXPECT_EQ(ZipMembers(demo.D(kNodArchive)), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_NE(run.out.find("The archive D:\\HH\\SIDES\\NOD\\ZANTOLIX.TMP could not be read or unpacked whole."),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

}  // namespace
}  // namespace cycle
