// The reconciliation of the stores at start-up, run in-process on a game drive D: with the real
// interpreter and archivers. The interpreter is reached through a wrapper that logs each command
// tail before it hands over, and every status line costs one retrace of the self-clocked session,
// so a test sees the commands, the number of status lines and (on screen) the last one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core_child_run.h"
#include "core_launcher_run.h"
#include "files/reconcile_stores.h"
#include "game_tree_fixture.h"
#include "machine/machine.h"
#include "screen_fixture.h"
#include "session/session_environment.h"
#include "support/session_fixture.h"
#include "ui/menu_screen.h"

namespace {

using namespace test_support;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The host's search path for its own tools (the tests set PATH to the session's Z:\).
const std::string kHostPath = "PATH=/usr/local/bin:/usr/bin:/bin; ";

// Output of a host command.
std::string Capture(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen((kHostPath + command).c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// The upper-cased names of the files in a host folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(Upper(entry.path().filename().string()));
  std::sort(names.begin(), names.end());
  return names;
}

// The host path of a file named without regard to case, as DOS finds it.
fs::path Find(const fs::path& folder, const std::string& name) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (Upper(entry.path().filename().string()) == Upper(name)) return entry.path();
  return folder / name;
}

// "NAME:content" of every member of an archive, sorted (read with the host's unzip).
std::vector<std::string> Members(const fs::path& folder, const std::string& archive) {
  fs::path zip = Find(folder, archive);
  std::vector<std::string> members;
  std::string names = Capture("unzip -Z1 '" + zip.string() + "' 2>/dev/null");
  size_t start = 0;
  while (start < names.size()) {
    size_t end = names.find('\n', start);
    std::string name = names.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    members.push_back(Upper(name) + ":" + Capture("unzip -p '" + zip.string() + "' '" + name + "'"));
  }
  std::sort(members.begin(), members.end());
  return members;
}

// Makes an archive of the named files (content = name in lower case) in `folder` with the host's zip.
void MakeZip(const fs::path& folder, const std::string& archive, const std::vector<std::string>& members) {
  TempDir scratch;
  std::string names;
  for (const std::string& member : members) {
    WriteFile(scratch / member, "packed " + member);
    names += " '" + member + "'";
  }
  std::string command = "cd '" + scratch.path().string() + "' && zip -q '" + (folder / archive).string() + "'" + names;
  ASSERT_EQ(std::system((kHostPath + command).c_str()), 0);
}

using Files = std::vector<std::string>;

class ReconcileTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseSheet(screen_test::SyntheticPictureData());  // so that each status text has its own picture
    session.Mount('C', c.path());
    session.Mount('D', d.path());
    fs::create_directories(c / "ZANTOLIX");
    savedPath_ = hostdos::DosVariable("PATH").value_or("");
    hostdos::SetDosVariable("PATH", "Z:\\");
    fs::path wrapper = c / "LOGCMD.COM";
    WriteFile(wrapper, "#!/bin/sh\nprintf '%s\\n' \"$HOSTDOS_TAIL\" >> '" + (c / "tails.log").string() + "'\nexec '" +
                           (ZDriveDir() / "COMMAND.COM").string() + "' \"$@\"\n");
    fs::permissions(wrapper, fs::perms::owner_all, fs::perm_options::add);
    session.Trust("C:\\LOGCMD.COM");
    hostdos::SetDosVariable("COMSPEC", "C:\\LOGCMD.COM");

    LaunchSettings.gameDrive = 'd';
    LaunchSettings.gameDatDir = "\\hh\\gamedats";
    LaunchSettings.gdiDir = "\\hh\\gdi";
    LaunchSettings.nodDir = "\\hh\\nod";
    LaunchSettings.covDir = "\\hh\\cov";
    LaunchSettings.gdiMixName = "general";
    LaunchSettings.nodMixName = "general";
    LaunchSettings.covMixName = "general";
    LaunchSettings.singleCollectionDir = "\\hh\\single";
    LaunchSettings.multiCollectionDir = "\\hh\\multi";
    LaunchSettings.startDir = "C:\\ZANTOLIX";
    for (const char* dir : {"HH/GAMEDATS", "HH/GDI", "HH/NOD", "HH/COV", "HH/SINGLE", "HH/MULTI"})
      fs::create_directories(d / dir);
    // Everything kept unpacked unless a test says otherwise.
    LaunchSettings.compressGameDats = LaunchSettings.compressGeneralMix = LaunchSettings.compressSavegames = Off;
    LaunchSettings.compressSingleMissions = LaunchSettings.compressMultiMaps = Off;
  }
  void TearDown() override { hostdos::SetDosVariable("PATH", savedPath_); }

  fs::path D(const std::string& relative) const { return d / relative; }
  void Loose(const std::string& folder, const Files& names) {
    for (const std::string& name : names) WriteFile(D(folder) / name, "loose " + name);
  }

  // Runs ReconcileStores and keeps what it showed: the number of status lines and the menu area.
  void Reconcile() {
    uint32_t frames = session.state().retrace.frames.load();
    ReconcileStores();
    statusLines = session.state().retrace.frames.load() - frames;
    menuArea = MenuAreaNow();
  }
  std::string MenuAreaNow() { return std::string(reinterpret_cast<char*>(video()) + 320 * 54, 320 * 81); }
  // Whether the menu area shows this status line now.
  bool Shows(std::string_view text) {
    std::string shown = menuArea;
    ShowStatus(text);
    return MenuAreaNow() == shown;
  }
  std::vector<std::string> Tails() const {
    std::vector<std::string> tails;
    if (!fs::exists(c / "tails.log")) return tails;
    std::string text = ReadFile(c / "tails.log");
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      tails.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return tails;
  }
  // Back where it started: startDir's drive and directory current.
  void ExpectStartDirCurrent() {
    EXPECT_EQ(machine::CurrentDrive(), 'C' - 'A');
    char dir[80] = {};
    machine::GetCurrentDirectory(0, dir);
    EXPECT_STREQ(dir, "ZANTOLIX");
  }

  TempDir c, d;
  uint32_t statusLines = 0;
  std::string menuArea;

 private:
  std::string savedPath_;
};

TEST_F(ReconcileTest, StoresAlreadyInTheirFormCostNoCommandAndNoStatus) {
  for (Toggle form : {On, Off}) {
    SCOPED_TRACE(form == On ? "packed" : "unpacked");
    fs::remove(c / "tails.log");
    LaunchSettings.compressGameDats = LaunchSettings.compressGeneralMix = LaunchSettings.compressSavegames = form;
    LaunchSettings.compressSingleMissions = LaunchSettings.compressMultiMaps = form;
    for (const char* dir : {"HH/GAMEDATS", "HH/GDI", "HH/NOD", "HH/COV", "HH/SINGLE/COLL1", "HH/MULTI/COLL1"}) {
      fs::remove_all(D(dir));
      fs::create_directories(D(dir));
    }
    if (form == On) {
      Loose("HH/GAMEDATS", {"GAME.ZIP", "GAME1.ZIP", "GAME2.ZIP"});
      for (const char* side : {"HH/GDI", "HH/NOD", "HH/COV"}) Loose(side, {"GENERAL.ZIP", "SAVEGAME.ZIP"});
      Loose("HH/SINGLE/COLL1", {"MISSIONS.ZIP"});
      Loose("HH/MULTI/COLL1", {"HHMAPS.ZIP"});
    } else {
      Loose("HH/GAMEDATS", {"GAME.DAT", "GAME1.DAT", "GAME2.DAT"});
      for (const char* side : {"HH/GDI", "HH/NOD", "HH/COV"}) Loose(side, {"GENERAL.MIX", "SAVEGAME.000"});
      Loose("HH/SINGLE/COLL1", {"SCG01EA.INI"});
      Loose("HH/MULTI/COLL1", {"SCM01EA.INI"});
    }
    Reconcile();
    EXPECT_EQ(Tails(), Files{});
    EXPECT_EQ(statusLines, 0u);
    ExpectStartDirCurrent();
  }
}

TEST_F(ReconcileTest, PackingGameDatsGivesEveryArchiveTheSingleMemberGameDat) {
  LaunchSettings.compressGameDats = On;
  Loose("HH/GAMEDATS", {"GAME.DAT", "GAME1.DAT", "GAME2.DAT"});
  Reconcile();
  fs::path store = D("HH/GAMEDATS");
  EXPECT_EQ(Listing(store), (Files{"GAME.ZIP", "GAME1.ZIP", "GAME2.ZIP"}));
  EXPECT_EQ(Members(store, "GAME.ZIP"), Files{"GAME.DAT:loose GAME.DAT"});
  EXPECT_EQ(Members(store, "GAME1.ZIP"), Files{"GAME.DAT:loose GAME1.DAT"});
  EXPECT_EQ(Members(store, "GAME2.ZIP"), Files{"GAME.DAT:loose GAME2.DAT"});
  EXPECT_EQ(statusLines, 1u);  // once for the whole store
  EXPECT_TRUE(Shows("packing game.dat files..."));
  EXPECT_EQ(Tails(), (Files{"/c pkzip.exe -ex -m game game.dat | sort > nul", "/c ren game1.dat game.dat | sort > nul",
                            "/c pkzip.exe -ex -m game1 game.dat | sort > nul", "/c ren game2.dat game.dat | sort > nul",
                            "/c pkzip.exe -ex -m game2 game.dat | sort > nul"}));
  ExpectStartDirCurrent();
}

TEST_F(ReconcileTest, UnpackingGameDatsShowsTheStatusForTheNumbersAndAgainForGameZip) {
  fs::path store = D("HH/GAMEDATS");
  MakeZip(store, "GAME.ZIP", {"GAME.DAT"});
  TempDir scratch;
  for (const char* n : {"1", "2"}) {
    WriteFile(scratch / "GAME.DAT", std::string("number ") + n);
    std::string command =
        "cd '" + scratch.path().string() + "' && zip -q '" + (store / "GAME").string() + n + ".ZIP' GAME.DAT";
    ASSERT_EQ(std::system((kHostPath + command).c_str()), 0);
  }
  Reconcile();
  EXPECT_EQ(Listing(store), (Files{"GAME.DAT", "GAME1.DAT", "GAME2.DAT"}));
  EXPECT_EQ(ReadFile(Find(store, "GAME.DAT")), "packed GAME.DAT");
  EXPECT_EQ(ReadFile(Find(store, "GAME1.DAT")), "number 1");
  EXPECT_EQ(ReadFile(Find(store, "GAME2.DAT")), "number 2");
  EXPECT_EQ(statusLines, 2u);
  EXPECT_TRUE(Shows("unpacking game.dat files..."));
  ExpectStartDirCurrent();
}

// A numbered walk stops at the first number without work; numbers beyond a gap stay as they are.
TEST_F(ReconcileTest, TheNumberedWalkStopsAtTheFirstNumberWithoutWork) {
  struct Case {
    Toggle compress;
    Files before, after;
  };
  for (const Case& walk : {
           Case{On, {"GAME1.DAT", "GAME3.DAT"}, {"GAME1.ZIP", "GAME3.DAT"}},
           Case{On, {"GAME1.ZIP", "GAME2.DAT"}, {"GAME1.ZIP", "GAME2.DAT"}},
           Case{Off, {"GAME1.ZIP", "GAME3.ZIP"}, {"GAME1.DAT", "GAME3.ZIP"}},
           Case{Off, {"GAME1.DAT", "GAME2.ZIP"}, {"GAME1.DAT", "GAME2.ZIP"}},
       }) {
    SCOPED_TRACE(walk.before[0] + " " + walk.before[1]);
    fs::path store = D("HH/GAMEDATS");
    fs::remove_all(store);
    fs::create_directories(store);
    LaunchSettings.compressGameDats = walk.compress;
    for (const std::string& name : walk.before) {
      if (name.ends_with(".ZIP")) MakeZip(store, name, {"GAME.DAT"});
      else Loose("HH/GAMEDATS", {name});
    }
    Reconcile();
    EXPECT_EQ(Listing(store), walk.after);
  }
}

// A full disk while a numbered file is packed: here the interpreter refuses the packing and the
// rename back (no call of ours can make those two fail for real). game.dat then still holds number
// 1, so its marker stays, nothing takes it for the plain game.dat, and the next start gives the file
// its number back and packs it.
TEST_F(ReconcileTest, ANumberThatCannotGoBackKeepsItsMarker) {
  LaunchSettings.compressGameDats = On;
  fs::path store = D("HH/GAMEDATS");
  MakeZip(store, "GAME.ZIP", {"GAME.DAT"});
  WriteFile(store / "GAME1.DAT", "number 1");
  std::string wrapper = ReadFile(c / "LOGCMD.COM");
  WriteFile(c / "LOGCMD.COM",
            "#!/bin/sh\ncase \"$HOSTDOS_TAIL\" in *-m\\ game1*|*ren\\ game.dat\\ game1.dat*) exit 0;; esac\n" +
                wrapper.substr(wrapper.find('\n') + 1));
  Reconcile();
  EXPECT_EQ(Listing(store), (Files{"GAME.DAT", "GAME.ZIP", "GDMOVE.1"}));
  EXPECT_EQ(ReadFile(Find(store, "GAME.DAT")), "number 1");

  WriteFile(c / "LOGCMD.COM", wrapper);
  ResumeGameDatTransit();
  Reconcile();
  EXPECT_EQ(Listing(store), (Files{"GAME.ZIP", "GAME1.ZIP"}));
  EXPECT_EQ(Members(store, "GAME.ZIP"), Files{"GAME.DAT:packed GAME.DAT"});
  EXPECT_EQ(Members(store, "GAME1.ZIP"), Files{"GAME.DAT:number 1"});
}

// With game.zip present the plain game.dat stays loose; it must never end up in a numbered archive.
TEST_F(ReconcileTest, ThePlainGameDatNeverGoesIntoANumberedArchive) {
  LaunchSettings.compressGameDats = On;
  fs::path store = D("HH/GAMEDATS");
  MakeZip(store, "GAME.ZIP", {"GAME.DAT"});
  Loose("HH/GAMEDATS", {"GAME.DAT", "GAME1.DAT", "GAME2.DAT"});
  Reconcile();
  EXPECT_EQ(Listing(store), (Files{"GAME.DAT", "GAME.ZIP", "GAME1.ZIP", "GAME2.ZIP"}));
  EXPECT_EQ(ReadFile(Find(store, "GAME.DAT")), "loose GAME.DAT");
  EXPECT_EQ(Members(store, "GAME.ZIP"), Files{"GAME.DAT:packed GAME.DAT"});
  EXPECT_EQ(Members(store, "GAME1.ZIP"), Files{"GAME.DAT:loose GAME1.DAT"});
  EXPECT_EQ(Members(store, "GAME2.ZIP"), Files{"GAME.DAT:loose GAME2.DAT"});
}

// Unpacking into a loose plain game.dat: the numbered file passes through the name without touching it.
TEST_F(ReconcileTest, UnpackingANumberBesideALooseGameDatKeepsBoth) {
  fs::path store = D("HH/GAMEDATS");
  Loose("HH/GAMEDATS", {"GAME.DAT"});
  MakeZip(store, "GAME1.ZIP", {"GAME.DAT"});
  Reconcile();
  EXPECT_EQ(Listing(store), (Files{"GAME.DAT", "GAME1.DAT"}));
  EXPECT_EQ(ReadFile(Find(store, "GAME.DAT")), "loose GAME.DAT");
  EXPECT_EQ(ReadFile(Find(store, "GAME1.DAT")), "packed GAME.DAT");
}

TEST_F(ReconcileTest, SidesPackAndUnpackTheirMixAndSavegames) {
  LaunchSettings.compressGeneralMix = LaunchSettings.compressSavegames = On;
  for (const char* side : {"HH/GDI", "HH/NOD", "HH/COV"}) Loose(side, {"GENERAL.MIX", "SAVEGAME.000", "SAVEGAME.001"});
  Reconcile();
  for (const char* side : {"HH/GDI", "HH/NOD", "HH/COV"}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(Listing(D(side)), (Files{"GENERAL.ZIP", "SAVEGAME.ZIP"}));
    EXPECT_EQ(Members(D(side), "SAVEGAME.ZIP"),
              (Files{"SAVEGAME.000:loose SAVEGAME.000", "SAVEGAME.001:loose SAVEGAME.001"}));
  }
  EXPECT_EQ(statusLines, 6u);
  EXPECT_TRUE(Shows("packing covert savegames..."));

  fs::remove(c / "tails.log");
  LaunchSettings.compressGeneralMix = LaunchSettings.compressSavegames = Off;
  Reconcile();
  for (const char* side : {"HH/GDI", "HH/NOD", "HH/COV"}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(Listing(D(side)), (Files{"GENERAL.MIX", "SAVEGAME.000", "SAVEGAME.001"}));
    EXPECT_EQ(ReadFile(Find(D(side), "SAVEGAME.001")), "loose SAVEGAME.001");
  }
  EXPECT_EQ(statusLines, 6u);
  EXPECT_TRUE(Shows("unpacking covert savegames..."));
  EXPECT_EQ(Tails()[0], "/c pkunzip.exe general.zip  | sort > nul");
}

// A half-packed store is never resolved by losing a file: the loose files win the extraction and the
// archive stays.
TEST_F(ReconcileTest, UnpackingIntoLooseFilesKeepsTheLooseFilesAndTheArchive) {
  MakeZip(D("HH/NOD"), "SAVEGAME.ZIP", {"SAVEGAME.000", "SAVEGAME.001"});
  Loose("HH/NOD", {"SAVEGAME.001"});
  MakeZip(D("HH/GDI"), "GENERAL.ZIP", {"GENERAL.MIX"});
  Loose("HH/GDI", {"GENERAL.MIX"});
  session.QueueKeys("yy");  // both archives kept: the player is asked twice and goes on
  Reconcile();
  EXPECT_EQ(Listing(D("HH/NOD")), (Files{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.ZIP"}));
  EXPECT_EQ(ReadFile(Find(D("HH/NOD"), "SAVEGAME.001")), "loose SAVEGAME.001");
  EXPECT_EQ(ReadFile(Find(D("HH/NOD"), "SAVEGAME.000")), "packed SAVEGAME.000");
  EXPECT_EQ(Listing(D("HH/GDI")), (Files{"GENERAL.MIX", "GENERAL.ZIP"}));
  EXPECT_EQ(ReadFile(Find(D("HH/GDI"), "GENERAL.MIX")), "loose GENERAL.MIX");
}

TEST_F(ReconcileTest, AParkedArchiveGetsItsNameBackAndIsThenUnpacked) {
  MakeZip(D("HH/NOD"), "ZANTOLIX.TMP", {"SAVEGAME.000"});
  Reconcile();
  EXPECT_EQ(Listing(D("HH/NOD")), Files{"SAVEGAME.000"});
  EXPECT_EQ(Tails(),
            (Files{"/c ren zantolix.tmp savegame.zip | sort > nul", "/c pkunzip.exe savegame.zip  | sort > nul",
                   "/c attrib -h -r savegame.zip", "/c del savegame.zip | sort > nul"}));
  EXPECT_EQ(statusLines, 1u);
  EXPECT_TRUE(Shows("unpacking nod savegames..."));
}

// Without the covert-operations files their savegames and (unpacking) their general.mix are left
// alone, but a parked archive gets its name back and (packing) the general.mix is packed.
TEST_F(ReconcileTest, CovertAbsentLeavesTheCovertSavegamesAlone) {
  LaunchSettings.covertAbsent = 1;
  LaunchSettings.compressGeneralMix = On;
  Loose("HH/COV", {"GENERAL.MIX", "SAVEGAME.000"});
  MakeZip(D("HH/COV"), "ZANTOLIX.TMP", {"SAVEGAME.001"});
  Reconcile();
  EXPECT_EQ(Listing(D("HH/COV")), (Files{"GENERAL.ZIP", "SAVEGAME.000", "SAVEGAME.ZIP"}));

  LaunchSettings.compressGeneralMix = Off;
  Reconcile();
  EXPECT_EQ(Listing(D("HH/COV")), (Files{"GENERAL.ZIP", "SAVEGAME.000", "SAVEGAME.ZIP"}));
  EXPECT_EQ(statusLines, 0u);
}

// A side without a directory setting is skipped, not worked on in whatever directory is current.
TEST_F(ReconcileTest, ASideWithoutADirectoryIsSkipped) {
  LaunchSettings.gdiDir = "";
  LaunchSettings.compressGeneralMix = LaunchSettings.compressSavegames = On;
  Loose("", {"GENERAL.MIX", "SAVEGAME.000"});  // in D:\, the game drive's current directory
  Reconcile();
  EXPECT_EQ(Listing(D("")), (Files{"GENERAL.MIX", "SAVEGAME.000"}));
  EXPECT_EQ(statusLines, 0u);
}

TEST_F(ReconcileTest, CollectionsUpToTheFirstGap) {
  LaunchSettings.compressSingleMissions = LaunchSettings.compressMultiMaps = On;
  Loose("HH/SINGLE/COLL1", {"SCG01EA.INI", "SCB01EA.INI", "README.TXT"});
  Loose("HH/SINGLE/COLL3", {"SCG03EA.INI"});
  fs::create_directories(D("HH/MULTI/COLL1"));
  MakeZip(D("HH/MULTI/COLL1"), "HHMAPS.ZIP", {"SCM01EA.INI"});
  Loose("HH/MULTI/COLL1", {"SCM01EB.INI"});
  Reconcile();
  EXPECT_EQ(Listing(D("HH/SINGLE/COLL1")), (Files{"MISSIONS.ZIP", "README.TXT"}));
  EXPECT_EQ(Members(D("HH/SINGLE/COLL1"), "MISSIONS.ZIP"),
            (Files{"SCB01EA.INI:loose SCB01EA.INI", "SCG01EA.INI:loose SCG01EA.INI"}));
  EXPECT_EQ(Listing(D("HH/SINGLE/COLL3")), Files{"SCG03EA.INI"});  // beyond the gap at coll2
  // The new loose map is added to the archive and removed.
  EXPECT_EQ(Listing(D("HH/MULTI/COLL1")), Files{"HHMAPS.ZIP"});
  EXPECT_EQ(Members(D("HH/MULTI/COLL1"), "HHMAPS.ZIP"),
            (Files{"SCM01EA.INI:packed SCM01EA.INI", "SCM01EB.INI:loose SCM01EB.INI"}));
  EXPECT_TRUE(Shows("packing multiplayer maps..."));

  LaunchSettings.compressSingleMissions = LaunchSettings.compressMultiMaps = Off;
  Reconcile();
  EXPECT_EQ(Listing(D("HH/SINGLE/COLL1")), (Files{"README.TXT", "SCB01EA.INI", "SCG01EA.INI"}));
  EXPECT_EQ(Listing(D("HH/MULTI/COLL1")), (Files{"SCM01EA.INI", "SCM01EB.INI"}));
  EXPECT_EQ(statusLines, 2u);
  ExpectStartDirCurrent();
}

// An archive of one member game.dat with the given content, under the given name.
void MakeGameDatZip(const fs::path& folder, const std::string& archive, const std::string& content) {
  TempDir scratch;
  WriteFile(scratch / "GAME.DAT", content);
  std::string command = "cd '" + scratch.path().string() + "' && zip -q '" + (folder / archive).string() + "' GAME.DAT";
  ASSERT_EQ(std::system((kHostPath + command).c_str()), 0);
}

// The states a run cut off part way through the game-data store leaves, and the form the next start
// brings them to: nothing lost, nothing taken for another number.
TEST_F(ReconcileTest, GameDataLeftPartWayIsBroughtToItsForm) {
  fs::path store = D("HH/GAMEDATS");
  {
    SCOPED_TRACE("packing: number 1 cut off while it was called game.dat");
    LaunchSettings.compressGameDats = On;
    MakeGameDatZip(store, "GAME.ZIP", "plain");
    WriteFile(store / "GAME.DAT", "number 1");
    WriteFile(store / "GDMOVE.1", "");
    WriteFile(store / "GAME2.DAT", "number 2");
    Reconcile();
    EXPECT_EQ(Listing(store), (Files{"GAME.ZIP", "GAME1.ZIP", "GAME2.ZIP"}));
    EXPECT_EQ(Members(store, "GAME.ZIP"), Files{"GAME.DAT:plain"});
    EXPECT_EQ(Members(store, "GAME1.ZIP"), Files{"GAME.DAT:number 1"});
    EXPECT_EQ(Members(store, "GAME2.ZIP"), Files{"GAME.DAT:number 2"});
  }
  {
    SCOPED_TRACE("unpacking: number 1 extracted as game.dat, the plain file set aside");
    fs::remove_all(store);
    fs::create_directories(store);
    LaunchSettings.compressGameDats = Off;
    WriteFile(store / "ZANTOLIX.GDT", "plain");
    MakeGameDatZip(store, "GAME1.ZIP", "number 1");
    WriteFile(store / "GAME.DAT", "number 1");
    WriteFile(store / "GDMOVE.1", "");
    Reconcile();
    EXPECT_EQ(Listing(store), (Files{"GAME.DAT", "GAME1.DAT"}));
    EXPECT_EQ(ReadFile(Find(store, "GAME.DAT")), "plain");
    EXPECT_EQ(ReadFile(Find(store, "GAME1.DAT")), "number 1");
  }
  {
    SCOPED_TRACE("packing: numbers both loose and packed");
    fs::remove_all(store);
    fs::create_directories(store);
    LaunchSettings.compressGameDats = On;
    MakeGameDatZip(store, "GAME1.ZIP", "number 1");
    WriteFile(store / "GAME1.DAT", "number 1");
    MakeGameDatZip(store, "GAME2.ZIP", "number 2");
    WriteFile(store / "GAME2.DAT", "number 2, changed by hand");
    Reconcile();
    // The same content goes once; another content under the same number stays beside its archive.
    EXPECT_EQ(Listing(store), (Files{"GAME1.ZIP", "GAME2.DAT", "GAME2.ZIP"}));
    EXPECT_EQ(ReadFile(Find(store, "GAME2.DAT")), "number 2, changed by hand");
    EXPECT_EQ(Members(store, "GAME2.ZIP"), Files{"GAME.DAT:number 2"});
  }
}

// An archive goes only when every member lies loose as it is stored; a half-unpacked store is
// completed, a member that cannot come out keeps the archive, and a cut-off -m pack loses its copies.
TEST_F(ReconcileTest, ArchivesGoOnlyWhenEveryMemberIsLoose) {
  MakeZip(D("HH/NOD"), "SAVEGAME.ZIP", {"SAVEGAME.000", "SAVEGAME.001"});
  WriteFile(D("HH/NOD") / "SAVEGAME.000", "packed SAVEGAME.000");  // unpacking cut off after one member
  MakeZip(D("HH/GDI"), "SAVEGAME.ZIP", {"SAVEGAME.000", "SAVEGAME.001"});
  fs::create_directories(D("HH/GDI") / "SAVEGAME.001");  // a member's name taken by a directory
  fs::create_directories(D("HH/SINGLE/COLL1"));
  MakeZip(D("HH/SINGLE/COLL1"), "MISSIONS.ZIP", {"SCG01EA.INI"});
  session.QueueKeys("y");  // gdi's archive kept: the player is asked and goes on
  Reconcile();
  EXPECT_EQ(Listing(D("HH/NOD")), (Files{"SAVEGAME.000", "SAVEGAME.001"}));
  EXPECT_EQ(ReadFile(Find(D("HH/NOD"), "SAVEGAME.001")), "packed SAVEGAME.001");
  EXPECT_EQ(Listing(D("HH/GDI")), (Files{"SAVEGAME.000", "SAVEGAME.ZIP"}));
  EXPECT_EQ(Listing(D("HH/SINGLE/COLL1")), Files{"SCG01EA.INI"});

  LaunchSettings.compressSavegames = On;
  fs::remove(D("HH/GDI") / "SAVEGAME.001");
  MakeZip(D("HH/COV"), "SAVEGAME.ZIP", {"SAVEGAME.000"});
  WriteFile(D("HH/COV") / "SAVEGAME.000", "packed SAVEGAME.000");  // a -m pack cut off before the deletion
  WriteFile(D("HH/COV") / "SAVEGAME.001", "saved since");
  Reconcile();
  EXPECT_EQ(Listing(D("HH/COV")), (Files{"SAVEGAME.001", "SAVEGAME.ZIP"}));
  EXPECT_EQ(Listing(D("HH/GDI")), Files{"SAVEGAME.ZIP"});
  EXPECT_EQ(Members(D("HH/GDI"), "SAVEGAME.ZIP"),
            (Files{"SAVEGAME.000:packed SAVEGAME.000", "SAVEGAME.001:packed SAVEGAME.001"}));
}

// A packing cut off before its deletions leaves every savegame both packed and loose, however many.
TEST_F(ReconcileTest, EveryLooseCopyOfAPackedSavegameGoes) {
  LaunchSettings.compressSavegames = On;
  Files names;
  for (int n = 100; n < 250; ++n) names.push_back("SAVEGAME." + std::to_string(n));
  MakeZip(D("HH/NOD"), "SAVEGAME.ZIP", names);
  for (const std::string& name : names) WriteFile(D("HH/NOD") / name, "packed " + name);
  Reconcile();
  EXPECT_EQ(Listing(D("HH/NOD")), Files{"SAVEGAME.ZIP"});
  EXPECT_EQ(Members(D("HH/NOD"), "SAVEGAME.ZIP").size(), names.size());
}

// An ordinary file named like a collection directory ends the walk like a gap does.
TEST_F(ReconcileTest, AFileNamedLikeACollectionEndsTheWalk) {
  Loose("HH/SINGLE/COLL1", {"SCG01EA.INI"});
  MakeZip(D("HH/SINGLE/COLL1"), "MISSIONS.ZIP", {"SCG01EB.INI"});
  WriteFile(D("HH/SINGLE") / "COLL2", "not a directory");
  ChildOutcome outcome = RunInChild([] {
    ReconcileStores();
    machine::Exit(0);
  });
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(Listing(D("HH/SINGLE/COLL1")), (Files{"SCG01EA.INI", "SCG01EB.INI"}));
}

TEST_F(ReconcileTest, AMissingSettingsDirectoryEndsTheProgram) {
  fs::remove_all(D("HH/NOD"));
  ChildOutcome outcome = RunInChild([] { ReconcileStores(); });
  EXPECT_EQ(outcome.exitCode, 103);  // path not found
}

// The normal run reconciles the stores before the first screen.
TEST(ReconcileInTheNormalRun, TheStoresAreInTheirFormWhenTheFirstScreenShows) {
  LauncherTree tree;
  SetIniValue(tree.ini, "#compress_game.dats", "yes");
  tree.WriteIni();
  RunResult result = RunLauncher(tree, {.script = {"wait 5", "key Alt+X"}});
  EXPECT_EQ(result.status, 100) << result.out << result.err;
  EXPECT_EQ(Listing(tree.Game("HH/GAMEDATS")), (Files{"GAME1.ZIP", "GAME2.ZIP"}));
}

}  // namespace
