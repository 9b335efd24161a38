// The version screen: in a child on an in-process session for its drawing and keys (pixel for pixel
// against the drawing primitives), and through the real program in a headless session for the mouse.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core_child_run.h"
#include "core_launcher_run.h"
#include "screen_fixture.h"
#include "screen_shot_file.h"
#include "screens/version_screen.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/mouse.h"

namespace {

using namespace screen_test;
using test_support::ChildOutcome;
using test_support::kReturnedFromBody;
using test_support::RunInChild;

constexpr int kHidden = -1;

// The style each button is drawn in when the screen returns or ends the program.
struct Look {
  int cdRom, hardDisk, exit;
};

// The screen as the primitives draw it in that state.
void DrawVersionScreen(Look look) {
  FillBox(0, 1, 54, 318, 134);
  DrawPicture(2, 55, WideOrnamentLeft);
  DrawPicture(262, 55, WideOrnamentRight);
  DrawText(Heading, 20, 60, "[please choose:]");
  if (look.cdRom != kHidden) DrawText(static_cast<uint8_t>(look.cdRom), 18, 80, "[  cd-rom version  ]");
  DrawText(static_cast<uint8_t>(look.hardDisk), 18, 100, "[ harddisk version ]");
  DrawText(static_cast<uint8_t>(look.exit), 24, 120, "[ exit ]");
}

std::string DescribeLook(Look look) {
  return "cd-rom " + std::to_string(look.cdRom) + ", harddisk " + std::to_string(look.hardDisk) + ", exit " +
         std::to_string(look.exit);
}

// Key codes as the keyboard buffer holds them.
const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2), kShiftTab("\0\x0F", 2),
    kAltX("\0\x2D", 2), kF1("\0;", 2), kHome("\0\x47", 2);

class VersionScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseSheet(SyntheticPictureData());
    ASSERT_TRUE(MouseReset());
    MouseSetLimits(0, 0, 638, 199);
    MouseSetPos(10, 10);
  }

  void CdRomDriver(bool present) { session.state().flags.cdrom = present ? 1 : 0; }

  // The screen in a child, which an alarm ends should it wait for ever.
  ChildOutcome Run(const std::string& keys = "") {
    session.QueueKeys(keys);
    return RunInChild([] {
      alarm(10);
      ChooseVersion();
    });
  }

  void ExpectScreen(Look look) {
    std::vector<uint8_t> actual(video(), video() + 64000);
    std::memset(video(), kUntouched, 64000);
    DrawVersionScreen(look);
    int wrong = 0;
    for (int i = 0; i < 64000; ++i) {
      if (actual[i] != video()[i] && wrong++ < 3)
        ADD_FAILURE() << "pixel (" << i % 320 << ", " << i / 320 << ") differs from the screen with "
                      << DescribeLook(look);
    }
  }

  hostdos::Mouse& mouse() { return session.state().mouse; }
};

TEST_F(VersionScreenTest, SettledVersionsReturnAtOnceWithoutDrawing) {
  struct Case {
    GameVersion version;
    uint8_t noHarddiskVersion;
    bool cdRom;
    GameVersion result;
  };
  for (const Case& c : {Case{HardDisk, 0, true, HardDisk}, Case{HardDisk, 0, false, HardDisk},
                        Case{CdRom, 0, true, CdRom}, Case{Pick, 1, true, CdRom}, Case{HardDisk, 1, true, CdRom}}) {
    SCOPED_TRACE(::testing::Message() << "version " << int(c.version) << ", no hard-disk version "
                                      << int(c.noHarddiskVersion));
    CdRomDriver(c.cdRom);
    LaunchSettings.version = c.version;
    LaunchSettings.noHarddiskVersion = c.noHarddiskVersion;
    ChildOutcome outcome = Run();
    EXPECT_EQ(outcome.exitCode, kReturnedFromBody);
    EXPECT_EQ(outcome.settings.version, c.result);
    ExpectUntouchedOutside(0, 0, -1, -1);
    EXPECT_EQ(mouse().x, 10);
    EXPECT_LT(mouse().level, 0);
  }
}

TEST_F(VersionScreenTest, EntryPutsThePointerOnTheFocusedButtonAndForgetsTheLastKey) {
  for (bool cdRom : {true, false}) {
    SCOPED_TRACE(cdRom ? "with a CD-ROM driver" : "without a CD-ROM driver");
    CdRomDriver(cdRom);
    LaunchSettings.lastKey = cdRom ? 'h' : 'e';  // acted on in the first pass unless cleared
    ChildOutcome outcome = Run("q\r");
    ASSERT_EQ(outcome.exitCode, kReturnedFromBody);
    EXPECT_EQ(outcome.settings.version, cdRom ? CdRom : HardDisk);
    EXPECT_EQ(mouse().x, 320);
    EXPECT_EQ(mouse().y, cdRom ? 84 : 104);
    // Hidden since the reset and once more on entry, the pointer shows from the second pass on.
    EXPECT_EQ(mouse().level, 0);
    ExpectScreen(cdRom ? Look{ButtonPressed, ButtonNormal, ButtonNormal} : Look{kHidden, ButtonPressed, ButtonNormal});
  }
}

struct KeyCase {
  const char* name;
  bool cdRom;
  std::string keys;
  int outcome;  // the version chosen, or ExitCodeAbort
  Look look;
};

const KeyCase kKeyCases[] = {
    {"TabMovesToTheNextButton", true, "\t\r", HardDisk, {ButtonNormal, ButtonPressed, ButtonNormal}},
    {"TabCyclesOneTwoThreeOne", true, "\t\t\t\r", CdRom, {ButtonPressed, ButtonNormal, ButtonNormal}},
    {"TabTwiceReachesExit", true, "\t\t\r", ExitCodeAbort, {ButtonNormal, ButtonNormal, ButtonPressed}},
    {"RightMovesToTheNextButton", true, kRight + "\r", HardDisk, {ButtonNormal, ButtonPressed, ButtonNormal}},
    {"DownFromExitGoesToTheCdRomButton",
     true,
     kDown + kDown + kDown + "\r",
     CdRom,
     {ButtonPressed, ButtonNormal, ButtonNormal}},
    {"LeftFromTheFirstGoesToExit", true, kLeft + "\r", ExitCodeAbort, {ButtonNormal, ButtonNormal, ButtonPressed}},
    {"ShiftTabMovesBack", true, kShiftTab + kShiftTab + "\r", HardDisk, {ButtonNormal, ButtonPressed, ButtonNormal}},
    {"UpMovesBack", true, kUp + kUp + kUp + "\r", CdRom, {ButtonPressed, ButtonNormal, ButtonNormal}},
    // A letter moves the focus; its action comes in the next pass, with the button drawn focused.
    {"LetterHChoosesTheHardDiskVersion", true, "h", HardDisk, {ButtonNormal, ButtonFocused, ButtonNormal}},
    {"CapitalHWorksAlike", true, "H", HardDisk, {ButtonNormal, ButtonFocused, ButtonNormal}},
    {"LetterCChoosesTheCdRomVersion", true, "\tC", CdRom, {ButtonFocused, ButtonNormal, ButtonNormal}},
    {"LetterEExits", true, "e", ExitCodeAbort, {ButtonNormal, ButtonNormal, ButtonFocused}},
    {"CapitalXExits", true, "X", ExitCodeAbort, {ButtonNormal, ButtonNormal, ButtonFocused}},
    // Alt+X draws exit pressed and ends the program in the same pass: the focus stays drawn.
    {"AltXExits", true, kAltX, ExitCodeAbort, {ButtonFocused, ButtonNormal, ButtonPressed}},
    {"KeysWithoutMeaningChangeNothing",
     true,
     "\x1b" + kF1 + "q1 \b" + kHome + "\r",
     CdRom,
     {ButtonPressed, ButtonNormal, ButtonNormal}},
    // Without a CD-ROM driver the CD-ROM button is neither drawn nor reached.
    {"WithoutDriverEnterChoosesTheHardDiskVersion", false, "\r", HardDisk, {kHidden, ButtonPressed, ButtonNormal}},
    {"WithoutDriverLetterCDoesNothing", false, "c\r", HardDisk, {kHidden, ButtonPressed, ButtonNormal}},
    {"WithoutDriverUpGoesToExit", false, kUp + "\r", ExitCodeAbort, {kHidden, ButtonNormal, ButtonPressed}},
    {"WithoutDriverDownFromExitSkipsTheHiddenButton",
     false,
     kUp + kDown + "\r",
     HardDisk,
     {kHidden, ButtonPressed, ButtonNormal}},
    {"WithoutDriverTabCyclesOverTwo", false, "\t\t\r", HardDisk, {kHidden, ButtonPressed, ButtonNormal}},
};

class VersionScreenKeys : public VersionScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(VersionScreenKeys, ChoiceAndButtons) {
  const KeyCase& c = GetParam();
  CdRomDriver(c.cdRom);
  ChildOutcome outcome = Run(c.keys);
  if (c.outcome == ExitCodeAbort) {
    EXPECT_EQ(outcome.exitCode, ExitCodeAbort);
  } else {
    ASSERT_EQ(outcome.exitCode, kReturnedFromBody);
    EXPECT_EQ(outcome.settings.version, c.outcome);
    EXPECT_EQ(outcome.settings.exitRequested, 0);
  }
  ExpectScreen(c.look);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionScreenKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the real program: clicks from an input script ----------------------------------------------

using test_support::LauncherRun;
using test_support::LauncherTree;
using test_support::RunLauncher;
using test_support::RunResult;

// Retraces before the script acts: start-up has drawn the screen long before.
const std::string kScreenUp = "wait 60";

// What the run chose: "cd", "hd" (from the game line of the rewritten batch file) or "exit".
std::string Outcome(const LauncherTree& tree, const RunResult& result) {
  if (result.status == ExitCodeAbort) return "exit";
  if (result.status != 0) return "status " + std::to_string(result.status) + ": " + result.out + result.err;
  std::vector<std::string> lines = test_support::CrLfLines(test_support::ReadFile(tree.program / "ZANTOLIX.BAT"));
  if (lines.size() < 6) return "no launch";
  if (lines[5] == "h&h.exe ") return "cd";
  if (lines[5] == "h&h.exe -cd\\hh ") return "hd";
  return "game line " + lines[5];
}

TEST(VersionScreenMouse, ClicksHitTheScreensOwnBoxes) {
  struct Case {
    std::string click;     // script line
    std::string fallback;  // a key that decides when the click did not
    std::string outcome;
    std::vector<std::string> options = {};
  };
  const Case cases[] = {
      {"click left 204 84", "h", "cd"},
      {"click left 203 84", "h", "hd"},
      {"click left 442 88", "h", "cd"},
      {"click left 443 84", "h", "hd"},
      {"click left 320 80", "h", "cd"},
      {"click left 320 79", "h", "hd"},
      {"click left 320 89", "h", "hd"},
      {"click left 204 100", "c", "hd"},
      {"click left 442 108", "c", "hd"},
      {"click left 320 109", "c", "cd"},
      {"click left 276 120", "c", "exit"},
      {"click left 370 128", "c", "exit"},
      {"click left 275 124", "c", "cd"},
      {"click left 371 124", "c", "cd"},
      {"click right 320 84", "h", "hd"},
      {"click middle 320 104", "c", "cd"},
      // The hidden CD-ROM button's place does nothing.
      {"click left 320 84", "Alt+X", "exit", {"--cdrom", "no"}},
      // Tab decides nothing: a click that missed leaves the session waiting.
      {"click left 320 104", "Tab", "hd", {"--cdrom", "no"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click + (c.options.empty() ? "" : " without a CD-ROM driver"));
    LauncherTree tree;
    RunResult result = RunLauncher(
        tree,
        {.script = {kScreenUp, c.click, "wait 5", "key " + c.fallback, "wait 30", "key g"}, .options = c.options});
    EXPECT_EQ(Outcome(tree, result), c.outcome);
  }
}

class VersionScreenShots : public VersionScreenTest {
 protected:
  // The menu area of the shot is the screen with `look`, drawn from the program's own sheet.
  void ExpectShot(const test_support::fs::path& file, Look look) {
    std::vector<uint8_t> shot = test_support::ReadShot(file);
    ASSERT_EQ(shot.size(), 64000u) << file;
    UseSheet(GeneratedPictureData());
    DrawVersionScreen(look);
    int wrong = 0;
    for (int y = 54; y <= 134; ++y)
      for (int x = 1; x <= 318; ++x)
        if (shot[320 * y + x] != Pixel(x, y) && wrong++ < 3)
          ADD_FAILURE() << file.filename() << ": pixel (" << x << ", " << y << ") differs from the screen with "
                        << DescribeLook(look);
  }
};

TEST_F(VersionScreenShots, HoldingTheButtonOnExitEndsTheProgramAtTheRelease) {
  LauncherTree tree;
  test_support::TempDir shots;
  RunResult result = RunLauncher(tree, {.script = {kScreenUp, "shot start", "mouse 320 124", "press left", "wait 20",
                                                   "shot held", "release left", "wait 5"},
                                        .options = {"--screenshots", shots.path().string()}});
  EXPECT_EQ(result.status, ExitCodeAbort) << result.out << result.err;
  ExpectShot(shots / "start.png", {ButtonFocused, ButtonNormal, ButtonNormal});
  // Twenty retraces into the press the program still runs, exit drawn pressed at once.
  ExpectShot(shots / "held.png", {ButtonNormal, ButtonNormal, ButtonPressed});
}

TEST_F(VersionScreenShots, WithoutCdRomDriverOnlyTheHardDiskVersionIsOffered) {
  LauncherTree tree;
  test_support::TempDir shots;
  RunResult result = RunLauncher(tree, {.script = {kScreenUp, "shot start", "key Down", "wait 2", "shot exit",
                                                   "key Right", "wait 2", "key Enter", "wait 30", "key g"},
                                        .options = {"--cdrom", "no", "--screenshots", shots.path().string()}});
  EXPECT_EQ(Outcome(tree, result), "hd");
  ExpectShot(shots / "start.png", {kHidden, ButtonFocused, ButtonNormal});
  ExpectShot(shots / "exit.png", {kHidden, ButtonNormal, ButtonFocused});
}

}  // namespace
