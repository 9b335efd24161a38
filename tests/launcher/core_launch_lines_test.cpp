// LaunchGame on an in-process session, for the game lines that the default screens never reach
// (untamed land, the multiplayer game, the movie run) and for the state it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/launch_game.h"
#include "core_child_run.h"
#include "core_launcher_run.h"
#include "core_recorder.h"
#include "machine/machine.h"
#include "session/session_environment.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

class LaunchLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunchSettings();
    session.Mount('C', c.path(), true);
    session.Mount('D', d.path());
    fs::create_directories(c / "ZANTOLIX");
    fs::create_directories(d / "HH");
    fs::create_directories(d / "HHCD");
    std::strcpy(session.state().drives[2].currentDir, "ZANTOLIX");
    session.state().display.mode = 0x13;
    InstallRecordingInterpreter(session, c.path());
  }
  void TearDown() override { hostdos::SetDosVariable("COMSPEC", ""); }

  // Launches with the settings as `configure` leaves them and the program parameters given.
  ChildOutcome Launch(const std::vector<std::string>& parameters, void (*configure)()) {
    // Every launch starts from the program's directory, as ZANTOLIX.BAT starts the program there.
    session.state().currentDrive = 2;
    std::strcpy(session.state().drives[2].currentDir, "ZANTOLIX");
    return RunInChild([&] {
      unsetenv("HOSTDOS_TAIL");
      std::vector<char*> argv = {const_cast<char*>("ZANTOLIX.EXE")};
      for (const std::string& p : parameters) argv.push_back(const_cast<char*>(p.c_str()));
      machine::Start(static_cast<int>(argv.size()), argv.data());
      LaunchSettingsRecord& s = LaunchSettings;
      s.version = CdRom;
      s.gameDrive = 'd';
      s.cdromDir = "\\hhcd";
      s.harddiskDir = "\\hh";
      s.mixFilesDir = "\\hh";
      s.socket = "15";
      s.messages = Off;
      s.stealth = Off;
      s.compatability = Off;
      s.startDir = "C:\\ZANTOLIX";
      s.gameDriveDir = "D:\\";
      configure();
      LaunchGame();
    });
  }

  std::vector<std::string> BatchLines() { return CrLfLines(ReadFile(c / "ZANTOLIX/ZANTOLIX.BAT")); }

  InProcessSession session;
  TempDir c, d;
};

struct LineCase {
  std::string name;
  std::vector<std::string> parameters;
  void (*configure)();
  std::string gameLine;
};

TEST_F(LaunchLinesTest, GameLines) {
  const std::vector<LineCase> cases = {
      {"untamed land", {}, [] { LaunchSettings.gameType = "UNT"; }, "h&h.exe FUNPARK "},
      {"untamed land, hard disk, parameters",
       {"-x"},
       [] {
         LaunchSettings.gameType = "UNT";
         LaunchSettings.version = HardDisk;
       },
       "h&h.exe -cd\\hh FUNPARK -x "},
      {"multiplayer, all switches off", {}, [] { LaunchSettings.gameType = "MUL"; }, "h&h.exe -SOCKET 15 "},
      {"multiplayer, all switches on",
       {},
       [] {
         LaunchSettings.gameType = "MUL";
         LaunchSettings.messages = On;
         LaunchSettings.stealth = On;
         LaunchSettings.compatability = On;
       },
       "h&h.exe -SOCKET 15 -MESSAGES -STEALTH -o"},
      {"multiplayer on the hard disk, messages and compatibility",
       {},
       [] {
         LaunchSettings.gameType = "MUL";
         LaunchSettings.version = HardDisk;
         LaunchSettings.messages = On;
         LaunchSettings.compatability = On;
       },
       "h&h.exe -cd\\hh -SOCKET 15 -MESSAGES -o"},
      {"multiplayer with parameters: no options",
       {"abc", "printbar"},
       [] { LaunchSettings.gameType = "MUL"; },
       "h&h.exe abc "},
      {"only printbar as parameter: still no options",
       {"printbar"},
       [] { LaunchSettings.gameType = "MUL"; },
       "h&h.exe "},
      {"movie run", {}, [] { LaunchSettings.gameType = "HHM"; }, "h&h.exe "},
  };
  for (const LineCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    ChildOutcome outcome = Launch(lc.parameters, lc.configure);
    ASSERT_EQ(outcome.exitCode, 0);
    std::vector<std::string> lines = BatchLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[5], lc.gameLine);
  }
}

TEST_F(LaunchLinesTest, AfterGameLineHasFiveParametersAndTheRepairLineFour) {
  ChildOutcome outcome = Launch({}, [] {
    LaunchSettings.gameType = "MUL";
    LaunchSettings.version = HardDisk;
    LaunchSettings.gameDriveDir = "D:\\GAMES";
  });
  ASSERT_EQ(outcome.exitCode, 0);
  std::vector<std::string> lines = BatchLines();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[6], "zantolix.exe printbar C:\\ZANTOLIX MUL hd D:\\GAMES");
  EXPECT_EQ(lines[9], "zantolix.exe fix C:\\ZANTOLIX MUL hd");
}

TEST_F(LaunchLinesTest, LeavesTheGameDriveAndVersionDirectoryCurrentInTextModeWithoutCursor) {
  for (GameVersion version : {CdRom, HardDisk}) {
    static GameVersion chosen;
    chosen = version;
    ChildOutcome outcome = Launch({}, [] {
      LaunchSettings.gameType = "GDI";
      LaunchSettings.version = chosen;
    });
    ASSERT_EQ(outcome.exitCode, 0);
    const hostdos::SessionState& state = session.state();
    EXPECT_EQ(state.currentDrive, 3);
    EXPECT_STREQ(state.drives[3].currentDir, version == CdRom ? "HHCD" : "HH");
    EXPECT_STREQ(state.drives[2].currentDir, "ZANTOLIX");
    EXPECT_EQ(state.display.mode, 3);
    EXPECT_NE(state.display.text.cursorStart & 0x20, 0);
    EXPECT_TRUE(fs::exists(c / "ZANTOLIX/HHCRASH.HHX"));
  }
}

TEST_F(LaunchLinesTest, AnsiColoursAreSetToBlackOnBlackOnlyWithAnAnsiDriver) {
  session.state().flags.ansi = 1;
  ASSERT_EQ(Launch({}, [] { LaunchSettings.gameType = "GDI"; }).exitCode, 0);
  EXPECT_EQ(RecordedTails(c.path()), std::vector<std::string>{"/c echo \x1b[0;30;40m"});

  fs::remove(c / "tails.log");
  session.state().flags.ansi = 0;
  ASSERT_EQ(Launch({}, [] { LaunchSettings.gameType = "GDI"; }).exitCode, 0);
  EXPECT_TRUE(RecordedTails(c.path()).empty());
}

TEST_F(LaunchLinesTest, HallOfFameGoesAlongOnlyToADifferentHardDiskDirectory) {
  session.state().flags.ansi = 0;
  WriteFile(d / "HHCD/HALLFAME.DAT", "fame");
  struct FameCase {
    std::string name;
    void (*configure)();
    bool moved;
  };
  const std::vector<FameCase> cases = {
      {"hard disk",
       [] {
         LaunchSettings.gameType = "GDI";
         LaunchSettings.version = HardDisk;
       },
       true},
      {"CD-ROM", [] { LaunchSettings.gameType = "GDI"; }, false},
      {"movie run on the hard disk",
       [] {
         LaunchSettings.gameType = "HHM";
         LaunchSettings.version = HardDisk;
       },
       false},
      {"one directory for both versions",
       [] {
         LaunchSettings.gameType = "NOD";
         LaunchSettings.version = HardDisk;
         LaunchSettings.harddiskDir = "\\hhcd";
       },
       false},
  };
  for (const FameCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    fs::remove(c / "tails.log");
    ASSERT_EQ(Launch({}, fc.configure).exitCode, 0);
    std::vector<std::string> expected;
    if (fc.moved) expected.push_back("/c move d:\\hhcd\\hallfame.dat d:\\hh\\ | sort > nul");
    EXPECT_EQ(RecordedTails(c.path()), expected);
  }
}

}  // namespace
