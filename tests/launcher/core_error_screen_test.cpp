// The numbered error screen and the exit to DOS, run in a child on an in-process session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/error_screen.h"
#include "config/settings.h"
#include "core_child_run.h"
#include "support/session_fixture.h"

namespace {

using test_support::InProcessSession;
using test_support::kReturnedFromBody;
using test_support::RunInChild;
using test_support::TempDir;

const std::string kBannerLine = " ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02";

struct ErrorCase {
  int code;
  std::string detail;
  std::vector<std::string> messageLines;  // as the text screen shows them, trailing blanks removed
};

// The message table, byte for byte ("\xFE" is the code-page-437 bullet).
const std::vector<ErrorCase> kMessageTable = {
    {1, "", {" \xFE Mouse or Mouse-driver not installed."}},
    {2, "#Autostart=xx", {" \xFE Error in ZANTOLIX.INI. The line", "   #Autostart=xx", "   is probably the problem."}},
    {3, "ZANTOLIX.SYS", {" \xFE Error in ZANTOLIX directory.", "   The ZANTOLIX.SYS file cannot be found."}},
    {4,
     "CD-ROM",
     {" \xFE Error in ZANTOLIX.INI.", "   The H&H.EXE file cannot be found in your CD-ROM version directory."}},
    {5,
     "GDI",
     {" \xFE Error in ZANTOLIX.INI.",
      "   The GDI General.(Mix/Zip) file could not be found at the specified location."}},
    {6, "07:x", {" \xFE Error in GAMEDATS.DES. The line", "   07:x", "   is probably the problem."}},
    {7, "7", {" \xFE GAME7.DAT was not found at the specified location."}},
    {9, "3:y", {" \xFE Error in MULTICOL.DES. The line", "   3:y", "   is probably the problem."}},
    {10, "12", {" \xFE MultiPlayerMap-Collection 12 was not found."}},
    {12, "", {" \xFE CDROM-driver is not loaded."}},
    {14,
     "",
     {" \xFE Not enough diskspace to install THE HHMOVIES.",
      "   You will need more than 14 Mb free on Harrow & Hold drive!"}},
    {16, "", {" \xFE Error in ZANTOLIX.INI.", "   Incorrect number of settings in ZANTOLIX.INI."}},
    {17, "", {" \xFE Error in ZANTOLIX.INI.", "   The specified autouse GAME.DAT could not be found."}},
    {18,
     "",
     {" \xFE ZANTOLIX.BAT could not be found in your ZANTOLIX Directory.", "", "   A new one has been created."}},
    {19, "4", {" \xFE SinglePlayerMission-Collection 4 was not found."}},
    {22, "5:z", {" \xFE Error in SINGLCOL.DES. The line", "   5:z", "   is probably the problem."}},
    // Codes without a message show the banner and "ERROR:" only.
    {0, "ignored", {}},
    {15, "ignored", {}},
    {21, "ignored", {}},
    {255, "ignored", {}},
};

std::vector<std::string> ScreenWithout(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> ExpectedScreen(const std::vector<std::string>& message,
                                        const std::vector<std::string>& after = {}) {
  std::vector<std::string> lines = {kBannerLine, "ERROR:", ""};
  lines.insert(lines.end(), message.begin(), message.end());
  lines.insert(lines.end(), after.begin(), after.end());
  return ScreenWithout(lines);
}

class ErrorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunchSettings();
    session.state().display.mode = 0x13;
  }
  InProcessSession session;
};

TEST_F(ErrorScreenTest, EveryCodeShowsItsMessageAndEndsWithExitCode100) {
  for (const ErrorCase& c : kMessageTable) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    auto outcome = RunInChild([&] { ReportError(static_cast<uint8_t>(c.code), c.detail); });
    EXPECT_EQ(outcome.exitCode, 100);
    EXPECT_EQ(session.state().display.mode, 3);
    EXPECT_EQ(ScreenWithout(session.ScreenLines()), ExpectedScreen(c.messageLines));
  }
}

TEST_F(ErrorScreenTest, BannerIsLightGreyOnBlueAndTheRestOnBlack) {
  auto outcome = RunInChild([] { ReportError(12, ""); });
  ASSERT_EQ(outcome.exitCode, 100);
  const uint8_t* cells = session.state().display.text.cells;
  auto attribute = [&](int row, int column) { return cells[(row * 80 + column) * 2 + 1]; };
  EXPECT_EQ(attribute(0, 0), 0x17);
  EXPECT_EQ(attribute(0, 69), 0x17);  // the blank after the version
  EXPECT_EQ(attribute(0, 70), 0x07);  // the line end does not colour the rest of the row
  EXPECT_EQ(attribute(1, 0), 0x07);   // "ERROR:"
  EXPECT_EQ(attribute(3, 1), 0x07);   // the bullet
  EXPECT_EQ(cells[(0 * 80 + 69) * 2], ' ');
  EXPECT_EQ(cells[(0 * 80 + 68) * 2], '2');
  EXPECT_EQ(static_cast<uint8_t>(cells[(3 * 80 + 1) * 2]), 0xFE);
}

TEST_F(ErrorScreenTest, AnErrorKeepsItsScreenForTheUserWhileAnExitDoesNot) {
  // A window that closes with the session keeps a held screen until a key.
  EXPECT_EQ(RunInChild([] { ReportError(12, ""); }).exitCode, 100);
  EXPECT_EQ(session.state().screenHeld.load(), 1u);
  session.state().screenHeld.store(0);
  EXPECT_EQ(RunInChild([] { AbortToDos(); }).exitCode, 100);
  EXPECT_EQ(session.state().screenHeld.load(), 0u);
  session.QueueKeys("y");
  EXPECT_EQ(RunInChild([] { ReportError(8, "CD-ROM"); }).exitCode, kReturnedFromBody);
  EXPECT_EQ(session.state().screenHeld.load(), 0u) << "an answered question that goes on holds nothing";
}

TEST_F(ErrorScreenTest, DetailIsCutTo80Characters) {
  std::string detail(90, 'a');
  for (int i = 0; i < 90; ++i) detail[i] = static_cast<char>('0' + i % 10);
  auto outcome = RunInChild([&] { ReportError(2, detail); });
  ASSERT_EQ(outcome.exitCode, 100);
  // "   " and 80 characters fill one screen row and wrap three characters into the next.
  std::vector<std::string> screen = session.ScreenLines();
  EXPECT_EQ(screen[4], "   " + detail.substr(0, 77));
  EXPECT_EQ(screen[5], detail.substr(77, 3));
  EXPECT_EQ(screen[6], "   is probably the problem.");
}

struct QuestionCase {
  int code;
  std::string detail;
  std::string keys;  // DOS codes queued before the question reads them
  bool goesOn;       // ReportError returns
  char lastKey;
};

// Esc, '-', N and n answer no, Y and y yes; every other character is ignored, and an extended key is
// read as 0 and its scan code, each tested like a character: Alt+X (0, 45) answers no with its '-'.
const std::vector<QuestionCase> kAnswers = {
    {8, "CD-ROM", "y", true, 'y'},
    {8, "CD-ROM", "Y", true, 'Y'},
    {8, "CD-ROM", "n", false, 'n'},
    {11, "", "N", false, 'N'},
    {20, "Harddisk", "-", false, '-'},
    {20, "Harddisk", "\x1b", false, '\x1b'},
    {11, "", std::string("\0\x2d", 2), false, '-'},              // Alt+X
    {8, "HardDisk", std::string("x\r q\0\x48y", 7), true, 'y'},  // ignored keys, then yes (Up is 0, 'H')
};

TEST_F(ErrorScreenTest, QuestionsFollowTheKeyRules) {
  for (const QuestionCase& c : kAnswers) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " keys " + c.keys);
    session.QueueKeys(c.keys);
    auto outcome = RunInChild([&] { ReportError(static_cast<uint8_t>(c.code), c.detail); });
    EXPECT_EQ(outcome.exitCode, c.goesOn ? kReturnedFromBody : 100);
    if (c.goesOn) {
      EXPECT_EQ(outcome.settings.lastKey, c.lastKey);
    }
  }
}

TEST_F(ErrorScreenTest, QuestionScreensShowTheirPrompts) {
  const std::vector<ErrorCase> questions = {
      {8,
       "CD-ROM",
       {" \xFE Savegames exist in your CD-ROM version directory.",
        "   Recommended: Exit and move savegames to their rightful directories.", "   Continuing will delete them.", "",
        "   Do you wish to continue?"}},
      {11,
       "",
       {" \xFE Error in ZANTOLIX.INI.", "   You have AutoStart set to CD but CDROM-driver is not loaded.",
        "   Continuing will force HardDisk game.", "", "   Do you wish to continue?"}},
      {13,
       "",
       {" \xFE Error in ZANTOLIX.INI.", "   The specified default multiplayer map collection could not be found.",
        "   Continuing without picking another will result in no collection.", "",
        "   Do you wish to pick another later?"}},
      {20,
       "Harddisk",
       {" \xFE SinglePlayer-missions exist in your Harddisk version directory.", "   Continuing will delete them.", "",
        "   Do you wish to continue?"}},
  };
  for (const ErrorCase& c : questions) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    session.QueueKeys("y");
    auto outcome = RunInChild([&] { ReportError(static_cast<uint8_t>(c.code), c.detail); });
    EXPECT_EQ(outcome.exitCode, kReturnedFromBody);
    EXPECT_EQ(ScreenWithout(session.ScreenLines()), ExpectedScreen(c.messageLines));
    // The prompt ends in a blank, then the line is ended after the answer: the cursor is two rows on.
    const auto& text = session.state().display.text;
    int promptRow = 3 + static_cast<int>(c.messageLines.size()) - 1;
    EXPECT_EQ(text.cells[(promptRow * 80 + static_cast<int>(c.messageLines.back().size())) * 2], ' ');
    EXPECT_EQ(text.cursorRow, promptRow + 2);
    EXPECT_EQ(text.cursorColumn, 0);
  }
}

TEST_F(ErrorScreenTest, MapCollectionQuestionGoesOnWithEitherAnswer) {
  auto ask = [&](const std::string& key) {
    session.QueueKeys(key);
    return RunInChild([] {
      LaunchSettings.autouseMultiCollection = 1;
      LaunchSettings.multiCollection = "7";
      ReportError(13, "");
    });
  };
  auto yes = ask("y");
  ASSERT_EQ(yes.exitCode, kReturnedFromBody);
  EXPECT_EQ(yes.settings.autouseMultiCollection, 0);  // the picker will be shown
  EXPECT_EQ(yes.settings.multiCollection.View(), "7");

  auto no = ask("n");
  ASSERT_EQ(no.exitCode, kReturnedFromBody);
  EXPECT_EQ(no.settings.autouseMultiCollection, 1);
  EXPECT_EQ(no.settings.multiCollection.View(), "0");  // the normal maps
}

TEST_F(ErrorScreenTest, AbortToDosShowsTheBannerAndReturnsToTheStartDirectory) {
  TempDir c, d;
  session.Mount('C', c.path());
  session.Mount('D', d.path(), true);
  std::filesystem::create_directories(c.path() / "ZANTOLIX");
  auto outcome = RunInChild([] {
    LaunchSettings.startDir = "C:\\ZANTOLIX";
    AbortToDos();
  });
  EXPECT_EQ(outcome.exitCode, 100);
  EXPECT_EQ(session.state().display.mode, 3);
  EXPECT_EQ(ScreenWithout(session.ScreenLines()), std::vector<std::string>{kBannerLine});
  EXPECT_EQ(session.state().currentDrive, 2);
  EXPECT_STREQ(session.state().drives[2].currentDir, "ZANTOLIX");
}

TEST_F(ErrorScreenTest, AbortToDosEndsWithTheIoErrorWhenTheStartDirectoryIsGone) {
  TempDir c;
  session.Mount('C', c.path(), true);
  auto outcome = RunInChild([] {
    LaunchSettings.startDir = "C:\\GONE";
    AbortToDos();
  });
  EXPECT_EQ(outcome.exitCode, 103);  // path not found
}

}  // namespace
