// The side's files over whole cycles on a copy of the demo installation: the menus with the user's
// choices, the launch, the stand-in game and the after-game run. What lies in the mix-files
// directory, the version directory (markers and their hidden attribute) and the side directories.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "demo_copy.h"
#include "kill_sweep.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::vector<std::string>;

// The keys of a launch: the CD-ROM version, no to the movies, then the side screen's `side`.
Names ChooseOnCdRom(const std::string& side) { return {"key c", "wait 30", "key n", "wait 30", "key " + side}; }
Names ChooseOnHardDisk(const std::string& side) { return {"key h", "wait 30", "key " + side}; }

// Every file below a folder, by its upper-cased relative path: content and DOS attribute text.
using Snapshot = std::map<std::string, std::string>;

std::string AttributeText(const fs::path& file) {
  char value[16] = {};
  ssize_t length = getxattr(file.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  return length > 0 ? std::string(value, static_cast<size_t>(length)) : "";
}

bool Hidden(const fs::path& file) { return (std::strtol(AttributeText(file).c_str(), nullptr, 16) & 2) != 0; }

Snapshot Take(const fs::path& folder) {
  Snapshot files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), folder).string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    files[name] = ReadFile(entry.path()) + "|" + AttributeText(entry.path());
  }
  return files;
}

Snapshot Savegames(Snapshot files) {
  std::erase_if(files, [](const auto& file) { return file.first.rfind("SAVEGAME.", 0) != 0; });
  return files;
}

void Launch(const DemoCopy& demo, const Names& keys) {
  RunResult run = demo.Run("zantolix.bat", {}, keys);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ASSERT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX"))) << run.out;
}

std::string Mix(const DemoCopy& demo) { return ReadFile(demo.D("HH\\MIX\\GENERAL.MIX")); }

// The side markers in a version directory, each with " hidden" when it is.
Names Markers(const DemoCopy& demo, const std::string& versionDir) {
  Names markers;
  for (const std::string& name : FilesIn(demo.D(versionDir))) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".SID") continue;
    markers.push_back(name + (Hidden(demo.D(versionDir + "\\" + name)) ? " hidden" : ""));
  }
  return markers;
}

// The demo with its game data and collections fixed, so that no picker comes between or after the
// screens.
struct FixedGameDataDemo : DemoCopy {
  FixedGameDataDemo() {
    SetIni("autouse_game.dat", "1");
    SetIni("autouse_singleplayermission_collection", "normal");
  }
};

class SideFiles : public ::testing::Test {
 protected:
  void Launch(const Names& keys) { cycle::Launch(demo, keys); }
  std::string Mix() const { return cycle::Mix(demo); }
  Names Markers(const std::string& versionDir) const { return cycle::Markers(demo, versionDir); }

  FixedGameDataDemo demo;
};

// A full cycle for each choice: the chosen side's savegames come back packed with the game's new
// one, its general.mix is in place with its marker alone and hidden, and the other sides' files are
// byte for byte (and attribute for attribute) as they were.
TEST(SideFilesCycle, EachSideLeavesEveryOtherSideUntouched) {
  struct Case {
    std::string key, side;
  };
  for (const Case& c : {Case{"g", "GDI"}, Case{"n", "NOD"}, Case{"c", "COV"}, Case{"u", "COV"}}) {
    SCOPED_TRACE("key " + c.key);
    FixedGameDataDemo demo;
    std::map<std::string, Snapshot> before;
    for (const char* side : {"GDI", "NOD", "COV"}) before[side] = Take(demo.D("HH\\SIDES\\" + std::string(side)));

    Launch(demo, ChooseOnCdRom(c.key));

    for (const char* side : {"GDI", "NOD", "COV"}) {
      if (side == c.side) continue;
      EXPECT_EQ(Take(demo.D("HH\\SIDES\\" + std::string(side))), before[side]) << side;
    }
    fs::path sideDir = demo.D("HH\\SIDES\\" + c.side);
    EXPECT_EQ(FilesIn(sideDir, "SAVEGAME"), Names{"SAVEGAME.ZIP"});
    EXPECT_EQ(FilesIn(sideDir, "ZANTOLIX"), Names{});
    EXPECT_EQ(ZipMembers(demo.D("HH\\SIDES\\" + c.side + "\\SAVEGAME.ZIP")),
              (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
    EXPECT_EQ(Mix(demo), "general.mix of " + c.side + "\r\n");
    EXPECT_EQ(Markers(demo, "HH\\HHCD"), Names{c.side + ".SID hidden"});
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  }
}

TEST_F(SideFiles, NodTwiceCopiesGeneralMixOnceAndGdiAfterItSwitchesAndReMarks) {
  Launch(ChooseOnCdRom("n"));
  ASSERT_EQ(Markers("HH\\HHCD"), Names{"NOD.SID hidden"});
  // Changed by hand: a second nod finds its marker and copies nothing.
  WriteFile(demo.D("HH\\MIX\\GENERAL.MIX"), "changed by hand");
  Launch(ChooseOnCdRom("n"));
  EXPECT_EQ(Mix(), "changed by hand");
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"NOD.SID hidden"});

  Launch(ChooseOnCdRom("g"));
  EXPECT_EQ(Mix(), "general.mix of GDI\r\n");
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"GDI.SID hidden"});

  // Both versions play the one general.mix: the hard-disk version has no marker yet and switches,
  // which takes the CD-ROM version's marker away, so that gdi on the CD-ROM switches back.
  Launch(ChooseOnHardDisk("n"));
  EXPECT_EQ(Mix(), "general.mix of NOD\r\n");
  EXPECT_EQ(Markers("HH\\HHHD"), Names{"NOD.SID hidden"});
  EXPECT_EQ(Markers("HH\\HHCD"), Names{});
  Launch(ChooseOnCdRom("g"));
  EXPECT_EQ(Mix(), "general.mix of GDI\r\n");
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"GDI.SID hidden"});
  EXPECT_EQ(Markers("HH\\HHHD"), Names{});
}

// The old marker goes before the switch, and the new one comes only once the side's general.mix is in
// place: a switch that fails on the way (here the file in place is read-only, for the copy as for the
// unpacking) leaves no marker and no copy of its own behind, so that the next choice of any side copies
// again rather than trust the old file.
TEST(SideFilesSwitch, ASwitchThatFailsLeavesNoMarkerAndNoPartialCopy) {
  for (const char* zipped : {"no", "yes"}) {
    SCOPED_TRACE(std::string("general.mix zipped: ") + zipped);
    FixedGameDataDemo demo;
    demo.SetIni("compress_general.mix_files", zipped);
    Launch(demo, ChooseOnCdRom("n"));
    fs::path mix = demo.D("HH\\MIX\\GENERAL.MIX");
    fs::permissions(mix, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The run ends before the game: with the old side's general.mix it would play the wrong side.
    size_t runs = GameRuns(demo);
    RunResult failed = demo.Run("zantolix.bat", {}, ChooseOnCdRom("g"));
    EXPECT_NE(failed.status, 0) << failed.out;
    if (std::string(zipped) == "yes") {
      EXPECT_NE(failed.out.find("The general.mix of your side could not be unpacked from"), std::string::npos)
          << failed.out;
    }
    EXPECT_EQ(GameRuns(demo), runs);
    EXPECT_EQ(Markers(demo, "HH\\HHCD"), Names{});
    EXPECT_EQ(Mix(demo), "general.mix of NOD\r\n");
    EXPECT_EQ(FilesIn(demo.D("HH\\MIX")), (Names{"CONQUER.MIX", "GENERAL.MIX"}));
    fs::permissions(mix, fs::perms::owner_write, fs::perm_options::add);
    Launch(demo, ChooseOnCdRom("g"));
    EXPECT_EQ(Mix(demo), "general.mix of GDI\r\n");
    EXPECT_EQ(Markers(demo, "HH\\HHCD"), Names{"GDI.SID hidden"});
  }
}

// Sets or clears the immutable flag, which stops even root from deleting or changing the file;
// false where the file system has no such flag or the caller may not set it.
bool SetImmutable(const fs::path& file, bool on) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// A marker that cannot be deleted ends the run before any general.mix is copied: left beside the
// new marker, it would name the side whose file was replaced.
TEST_F(SideFiles, AMarkerThatCannotGoStopsTheSwitch) {
  Launch(ChooseOnCdRom("n"));
  fs::path marker = demo.D("HH\\HHCD\\NOD.SID");
  if (!SetImmutable(marker, true)) GTEST_SKIP() << "no immutable files here";
  RunResult failed = demo.Run("zantolix.bat", {}, ChooseOnCdRom("g"));
  SetImmutable(marker, false);
  EXPECT_NE(failed.status, 0) << failed.out;
  EXPECT_EQ(Mix(), "general.mix of NOD\r\n");
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"NOD.SID hidden"});
}

TEST_F(SideFiles, AZippedGeneralMixIsUnpackedOverTheOneInPlace) {
  demo.SetIni("compress_general.mix_files", "yes");
  Launch(ChooseOnCdRom("n"));
  EXPECT_EQ(Mix(), "general.mix of NOD\r\n");
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\NOD"), "GENERAL"), Names{"GENERAL.ZIP"});
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"NOD.SID hidden"});
}

// Normal mode: covert operations is not offered (c does nothing); untamed land switches no
// general.mix and leaves the markers as they were (a cov.sid would name a general.mix that is not in
// place), and no savegame moves. Once the sides are kept apart, covert operations switch.
TEST_F(SideFiles, NormalModeUntamedLandSwitchesAndMarksNothing) {
  demo.SetIni("seperate_savegames", "off");
  WriteFile(demo.D("HH\\HHCD\\GDI.SID"), "");
  std::string mix = Mix();
  Snapshot sides = Take(demo.D("HH\\SIDES"));
  Launch({"key c", "wait 30", "key n", "wait 30", "key c", "wait 10", "key u"});
  std::vector<std::string> log = Lines(ReadFile(demo.D("HHGAME.LOG")));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "cwd=D:\\HH\\HHCD args= FUNPARK ");
  EXPECT_EQ(Mix(), mix);
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"GDI.SID"});
  EXPECT_EQ(Take(demo.D("HH\\SIDES")), sides);

  demo.SetIni("seperate_savegames", "on");
  for (const std::string& name : FilesIn(demo.D("HH\\HHCD"), "SAVEGAME")) fs::remove(demo.D("HH\\HHCD\\" + name));
  Launch(ChooseOnCdRom("c"));
  EXPECT_EQ(Mix(), "general.mix of COV\r\n");
  EXPECT_EQ(Markers("HH\\HHCD"), Names{"COV.SID hidden"});
}

// Normal mode: the CD-ROM version's archive is unpacked beside itself and stays. A loose savegame of a
// member's name is the player's own later one: the unpack keeps it, and nothing is reported.
TEST_F(SideFiles, NormalModeUnpacksTheArchiveAndKeepsTheLaterSavegames) {
  demo.SetIni("seperate_savegames", "off");
  fs::path cdrom = demo.D("HH\\HHCD");
  fs::copy_file(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), cdrom / "SAVEGAME.ZIP");
  WriteFile(cdrom / "SAVEGAME.001", "a later savegame");
  std::string archive = ReadFile(cdrom / "SAVEGAME.ZIP");
  RunResult run = demo.Run("zantolix.bat", {}, ChooseOnCdRom("n"));

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("could not be read"), std::string::npos) << run.out;
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))).size(), 1u);
  EXPECT_EQ(ReadFile(cdrom / "SAVEGAME.ZIP"), archive);
  EXPECT_EQ(ReadFile(cdrom / "SAVEGAME.001"), "a later savegame");
  EXPECT_EQ(ReadFile(cdrom / "SAVEGAME.000"), ZipMemberText(cdrom / "SAVEGAME.ZIP", "SAVEGAME.000"));
}

// Both forms in one side directory: the archive is unpacked and parked, the loose files move too,
// and the after-game run packs all of them, with the game's new one, into the new archive.
TEST_F(SideFiles, ASideWithArchiveAndLooseSavegamesLosesNeither) {
  WriteFile(demo.D("HH\\SIDES\\GDI") / "SAVEGAME.005", "a loose savegame");
  Launch(ChooseOnCdRom("g"));
  fs::path archive = demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP");
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\GDI"), "SAVEGAME"), Names{"SAVEGAME.ZIP"});
  EXPECT_EQ(ZipMembers(archive), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002", "SAVEGAME.005"}));
  EXPECT_EQ(ZipMemberText(archive, "SAVEGAME.005"), "a loose savegame");
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
}

// A run cut off in the menus after the side lent its savegames (the marker inplay.nod says whose they
// are): the next start gives every one of them back, however many, before it asks about strays.
TEST_F(SideFiles, EveryLentSavegameGoesBackHoweverMany) {
  fs::path cdrom = demo.D("HH\\HHCD");
  WriteFile(cdrom / "INPLAY.NOD", "");
  ASSERT_EQ(setxattr((cdrom / "INPLAY.NOD").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
  Names lent;
  for (int n = 100; n < 400; ++n) {
    std::string name = "SAVEGAME." + std::to_string(n);
    WriteFile(cdrom / name, "lent " + name);
    lent.push_back(name);
  }
  RunResult run = demo.Run("zantolix.bat", {}, {"wait 60", "key Alt+X"});
  EXPECT_EQ(run.status, 100) << run.out;
  EXPECT_EQ(run.out.find("Savegames exist"), std::string::npos) << run.out;
  EXPECT_EQ(FilesIn(cdrom, "SAVEGAME"), Names{});
  EXPECT_EQ(FilesIn(cdrom, "INPLAY"), Names{});
  Names back = FilesIn(demo.D("HH\\SIDES\\NOD"), "SAVEGAME.");
  for (const std::string& name : lent) {
    ASSERT_TRUE(std::find(back.begin(), back.end(), name) != back.end()) << name;
    EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\NOD") / name), "lent " + name);
  }
}

// Loose stores: the savegames move into the version directory and back, no archive on the way.
TEST_F(SideFiles, LooseSavegamesMoveThereAndBack) {
  demo.SetIni("compress_savegames", "no");
  Launch(ChooseOnHardDisk("n"));
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\NOD"), "SAVEGAME"), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\NOD\\SAVEGAME.002")), "Harrow & Hold savegame, played in D:\\HH\\HHHD\r\n");
  EXPECT_EQ(FilesIn(demo.D("HH\\HHHD"), "SAVEGAME"), Names{});
}

// Covert operations lend their savegames, then back on the mission picker and another choice: covert's
// savegames go back to its store as it kept them (packed or loose) before the other choice lends its
// own, and the game plays with the chosen ones alone.
TEST(SideFilesBack, ABackAfterCovertReturnsItsSavegamesBeforeAnotherChoice) {
  struct Case {
    std::string then, store;  // the second choice, and where its savegames are kept
    std::string compress;
  };
  for (const Case& c : {Case{"g", "SIDES\\GDI", "yes"}, Case{"g", "SIDES\\GDI", "no"}, Case{"m", "MPCOLL", "yes"}}) {
    SCOPED_TRACE("then " + c.then + ", savegames zipped: " + c.compress);
    DemoCopy demo;
    demo.SetIni("autouse_game.dat", "1");
    demo.SetIni("autouse_multiplayermap_collection", "1");
    demo.SetIni("compress_savegames", c.compress);
    demo.Run("zantolix.bat", {}, {"key Alt+X"});  // start-up brings the stores into their form
    Snapshot covert = Savegames(Take(demo.D("HH\\SIDES\\COV")));

    Names keys = ChooseOnCdRom("c");
    keys.insert(keys.end(), {"wait 30", "key b", "wait 30", "key " + c.then, "wait 30", "key Enter"});
    Launch(demo, keys);

    EXPECT_EQ(Savegames(Take(demo.D("HH\\SIDES\\COV"))), covert);
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "INPLAY"), Names{});
    Names played;  // the chosen store's savegames after the game, whatever their form
    std::string store = "HH\\" + c.store;
    for (const std::string& name : FilesIn(demo.D(store), "SAVEGAME"))
      for (const std::string& member : name == "SAVEGAME.ZIP" ? ZipMembers(demo.D(store + "\\" + name)) : Names{name})
        played.push_back(member);
    Names expected = c.then == "m" ? Names{"SAVEGAME.000"} : Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"};
    EXPECT_EQ(played, expected);
  }
}

// A parked archive left beside a savegame.zip (by hand, or by a run cut off long ago): the start merges
// them into one archive, savegame.zip's members kept and the parked one's others added, and no
// archive ever goes into play or inside another one, cycle after cycle.
TEST_F(SideFiles, AParkedArchiveBesideTheArchiveBecomesOneArchive) {
  fs::path gdi = demo.D("HH\\SIDES\\GDI");
  std::string newer = ZipMemberText(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), "SAVEGAME.000");
  fs::create_directories(demo.D("OLD"));
  WriteFile(demo.D("OLD") / "SAVEGAME.000", "an older savegame 0");
  WriteFile(demo.D("OLD") / "SAVEGAME.007", "only in the parked archive");
  ASSERT_EQ(demo.Run("pkzip -ex d:\\hh\\sides\\gdi\\zantolix.tmp d:\\old\\savegame.*").status, 0);
  fs::remove_all(demo.D("OLD"));
  ASSERT_EQ(ZipMembers(demo.D("HH\\SIDES\\GDI\\ZANTOLIX.TMP")), (Names{"SAVEGAME.000", "SAVEGAME.007"}));

  Launch(ChooseOnCdRom("g"));
  Launch(ChooseOnCdRom("g"));

  EXPECT_EQ(FilesIn(gdi, "SAVEGAME"), Names{"SAVEGAME.ZIP"});
  EXPECT_EQ(FilesIn(gdi, "ZANTOLIX"), Names{});
  EXPECT_EQ(ZipMembers(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP")),
            (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002", "SAVEGAME.003", "SAVEGAME.007"}));
  EXPECT_EQ(ZipMemberText(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), "SAVEGAME.000"), newer);
  EXPECT_EQ(ZipMemberText(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), "SAVEGAME.007"), "only in the parked archive");
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
}

// Two savegames whose names differ only in case go there and back as two files, loose or packed:
// one under the name, the other under its alias.
TEST(SideFilesTwins, CaseTwinsInAStoreAreBothKept) {
  for (const char* zipped : {"no", "yes"}) {
    SCOPED_TRACE(std::string("savegames zipped: ") + zipped);
    FixedGameDataDemo demo;
    demo.SetIni("compress_savegames", zipped);
    fs::path store = demo.D("HH\\SIDES\\NOD");
    WriteFile(store / "SAVEGAME.005", "upper");
    WriteFile(store / "savegame.005", "lower");
    Launch(demo, ChooseOnHardDisk("n"));
    Launch(demo, ChooseOnHardDisk("g"));
    std::multiset<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(store))
      if (entry.path().extension() == ".005") kept.insert(ReadFile(entry.path()));
    if (std::string(zipped) == "yes") {
      fs::path archive = demo.D("HH\\SIDES\\NOD\\SAVEGAME.ZIP");
      for (const std::string& member : ZipMembers(archive))
        if (member.ends_with(".005")) kept.insert(ZipMemberText(archive, member));
    }
    EXPECT_EQ(kept, (std::multiset<std::string>{"lower", "upper"}));
    EXPECT_EQ(FilesIn(demo.D("HH\\HHHD"), "SAVEGA"), Names{});
  }
}

}  // namespace
}  // namespace cycle
