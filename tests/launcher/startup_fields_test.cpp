// What StartUp leaves in the settings record and on the display, run in a child on an in-process
// session over the split game tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "config/start_up.h"
#include "core_child_run.h"
#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

// Each test shapes the game tree, the INI or the driver flags first and calls RunStartUp last.
// StartUp's record comes back in the ChildOutcome, while the display and drive state are read from
// the session itself after the child has ended.
class StartUpFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunchSettings();
    session.Mount('C', tree.c.path(), true);
    session.Mount('D', tree.d.path());
    // D gets a current directory of its own, so that the first test can tell gameDriveDir apart
    // from the directory of the game files.
    fs::create_directories(tree.Game("OTHER"));
    // The drive table counts from A as 0, so slot 2 is C and slot 3 is D. These two names come
    // back as C:\ZANTOLIX and D:\OTHER in the record.
    std::strcpy(session.state().drives[2].currentDir, "ZANTOLIX");
    std::strcpy(session.state().drives[3].currentDir, "OTHER");
  }

  // The keys must be queued before the child starts, because StartUp reads its answers during the
  // run. An empty string queues nothing, which suits runs that ask no question.
  ChildOutcome RunStartUp(const std::string& keys = "") {
    if (!keys.empty()) session.QueueKeys(keys);
    return RunInChild([] { StartUp(); });
  }

  LauncherTree tree;
  InProcessSession session;
};

TEST_F(StartUpFieldsTest, FillsTheRecordAndShowsTheStartScreen) {
  ChildOutcome outcome = RunStartUp();
  // The exit code separates a StartUp that returned from one that ended the process. The record is
  // only worth checking in the first case, hence an ASSERT.
  ASSERT_EQ(outcome.exitCode, kReturnedFromBody);
  const LaunchSettingsRecord& s = outcome.settings;
  EXPECT_EQ(s.startDir.View(), "C:\\ZANTOLIX");
  EXPECT_EQ(s.gameDriveDir.View(), "D:\\OTHER");
  EXPECT_EQ(s.version, Pick);
  EXPECT_EQ(s.startVersion, Pick);
  // Both flags count absence: 1 means the file was not found. The plain tree has neither file; the
  // next test adds them and expects 0.
  EXPECT_EQ(s.moviesZipAbsent, 1);
  EXPECT_EQ(s.covertAbsent, 1);
  EXPECT_TRUE(s.gameType.Empty());
  EXPECT_EQ(s.movieAnswer, 0);
  EXPECT_EQ(s.exitRequested, 0);
  // The game-data descriptions were read after the INI: slot 1 is described, slot 3 vacant.
  EXPECT_NE(s.gameDatDescriptions.slots[1].View(), "!N/A!");
  EXPECT_EQ(s.gameDatDescriptions.slots[3].View(), "!N/A!");
  EXPECT_EQ(session.state().display.mode, 0x13);
  EXPECT_EQ(session.state().display.pixelMask, 0xFF);
  EXPECT_EQ(session.state().currentDrive, 2);
}

TEST_F(StartUpFieldsTest, MovieArchiveAndCovertOperationsAreFound) {
  WriteFile(tree.Game("HHCD/HHMOVIES.ZIP"), "z");
  WriteFile(tree.Game("HHCD/SC-01.MIX"), "m");
  ChildOutcome outcome = RunStartUp();
  ASSERT_EQ(outcome.exitCode, kReturnedFromBody);
  EXPECT_EQ(outcome.settings.moviesZipAbsent, 0);
  EXPECT_EQ(outcome.settings.covertAbsent, 0);
}

TEST_F(StartUpFieldsTest, AYesToTheCdRomQuestionForcesTheHardDiskVersionAndReturnsToMode13h) {
  SetIniValue(tree.ini, "#autostart", "cd");
  tree.WriteIni();
  // The INI asks for a start from CD while the session reports no CD-ROM driver. The two together
  // raise the question; the "y" then replaces the version with HardDisk in both version fields.
  session.state().flags.cdrom = 0;
  ChildOutcome outcome = RunStartUp("y");
  ASSERT_EQ(outcome.exitCode, kReturnedFromBody);
  EXPECT_EQ(outcome.settings.version, HardDisk);
  EXPECT_EQ(outcome.settings.startVersion, HardDisk);
  EXPECT_EQ(session.state().display.mode, 0x13);
  EXPECT_EQ(session.state().display.pixelMask, 0xFF);
}

TEST_F(StartUpFieldsTest, TheMapCollectionQuestionDecidesBetweenPickerAndNormalMaps) {
  SetIniValue(tree.ini, "#autouse_multiplayermap_collection", "07");
  tree.WriteIni();
  ChildOutcome yes = RunStartUp("y");
  ASSERT_EQ(yes.exitCode, kReturnedFromBody);
  // A yes clears the automatic use but keeps the collection number from the INI, "07".
  EXPECT_EQ(yes.settings.autouseMultiCollection, 0);
  EXPECT_EQ(yes.settings.multiCollection.View(), "07");

  // Escape (0x1B) counts as no: automatic use stays 1, and the collection falls back to "0"
  // instead of "07".
  ChildOutcome no = RunStartUp("\x1b");
  ASSERT_EQ(no.exitCode, kReturnedFromBody);
  EXPECT_EQ(no.settings.autouseMultiCollection, 1);
  EXPECT_EQ(no.settings.multiCollection.View(), "0");
  EXPECT_EQ(session.state().display.mode, 0x13);
}

TEST_F(StartUpFieldsTest, AfterTheSavegameQuestionTheStartScreenIsShownInMode13h) {
  WriteFile(tree.Game("HHCD/SAVEGAME.001"), "s");
  ChildOutcome outcome = RunStartUp("y");
  ASSERT_EQ(outcome.exitCode, kReturnedFromBody);
  // The yes deletes the savegame from the tree on disk, so the parent can see the effect directly.
  EXPECT_FALSE(fs::exists(tree.Game("HHCD/SAVEGAME.001")));
  EXPECT_EQ(session.state().display.mode, 0x13);
  EXPECT_EQ(session.state().display.pixelMask, 0xFF);
}

}  // namespace

// After each question start-up writes back the black copy of the upper screen, which wipes out the
// character and attribute bytes that the text-mode error screen left in video memory. A bad
// GAMEDATS.DES stops the run right after the questions, and text mode leaves video memory alone.
TEST_F(StartUpFieldsTest, AfterEachQuestionTheUpperScreenIsWrittenBackBlack) {
  struct Case {
    const char* name;
    // Each arrange function creates the one condition that makes start-up ask its question; the
    // loop below restores the INI and the CD-ROM flag before calling it.
    void (*arrange)(LauncherTree& tree, hostdos::SessionState& state);
  };
  const Case cases[] = {
      {"leftover missions",
       [](LauncherTree& t, hostdos::SessionState&) { WriteFile(t.Game("HHCD/SCG01EA.INI"), "m"); }},
      {"missing fixed map collection",
       [](LauncherTree& t, hostdos::SessionState&) {
         SetIniValue(t.ini, "#autouse_multiplayermap_collection", "7");
         t.WriteIni();
       }},
      {"no CD-ROM driver",
       [](LauncherTree& t, hostdos::SessionState& state) {
         SetIniValue(t.ini, "#autostart", "cd");
         t.WriteIni();
         state.flags.cdrom = 0;
       }},
      {"stray savegames", [](LauncherTree& t, hostdos::SessionState&) { WriteFile(t.Game("HH/SAVEGAME.001"), "s"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The INI and the driver flag are put back for every case. Otherwise the collection number set
    // by the second case would raise its question again in the third.
    tree.ini = LauncherTree::DemoIniLinesForD();
    tree.WriteIni();
    session.state().flags.cdrom = 1;
    c.arrange(tree, session.state());
    WriteFile(tree.program / "GAMEDATS.DES", "x1:stops start-up\r\n");
    ChildOutcome outcome = RunStartUp("y");
    // Exit code 100 shows that the run stopped at GAMEDATS.DES. Had StartUp returned, the start
    // screen would have been drawn over the bytes checked here.
    ASSERT_EQ(outcome.exitCode, 100);
    const uint8_t* video = session.state().display.video;
    size_t dirty = 0;
    // The range is 103 rows of 320 bytes plus 4 more (103 * 320 + 4 = 32964). Counting the bytes
    // that are not 0 gives one figure for a failure instead of thousands of messages.
    for (size_t i = 0; i < 32964; ++i) dirty += video[i] != 0;
    EXPECT_EQ(dirty, 0u);
  }
}
