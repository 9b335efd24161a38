// The shared menu pattern (hit boxes, focus moves, shortcut letters, the redraw and click steps) and
// the status line, on an in-process session with a synthetic sheet.
#include <string>
#include <vector>

#include "config/settings.h"
#include "core_child_run.h"
#include "screen_fixture.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/keyboard.h"
#include "ui/menu_screen.h"
#include "ui/mouse.h"

namespace {

using namespace screen_test;

// Three buttons of a test screen, the middle one with a box of its own.
constexpr MenuItem kItems[] = {
    LabelItem("[ one ]", 5, 70),
    {"[ two ]", 5, 90, {100, 90, 150, 98}},
    LabelItem("[ three ]", 20, 70),
};
// Items are numbered from 1 in table order, and a set holds one bit per item. This leaves the
// number 0 free to mean no item.
constexpr ItemSet kAll = ItemBit(1) | ItemBit(2) | ItemBit(3);
constexpr ItemSet kWithoutOne = ItemBit(2) | ItemBit(3);

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseSheet(SyntheticPictureData());
    // The reset leaves the pointer hidden, and the limits open the full range of driver positions
    // that the click tests use.
    ASSERT_TRUE(MouseReset());
    MouseSetLimits(0, 0, 638, 199);
  }
  hostdos::Mouse& mouse() { return session.state().mouse; }

  // The screen as it is now, and as the primitives draw `draw` on an untouched one.
  std::vector<uint8_t> Screen() { return std::vector<uint8_t>(video(), video() + 64000); }
  // Draws the expected picture on the real screen and then puts the actual bytes back. The restore
  // matters because EXPECT_EQ may evaluate Screen() and Expected() in either order; both orders
  // must see the same actual screen.
  template <typename Draw>
  std::vector<uint8_t> Expected(Draw draw) {
    std::vector<uint8_t> actual = Screen();
    std::memset(video(), kUntouched, 64000);
    draw();
    std::vector<uint8_t> expected = Screen();
    std::memcpy(video(), actual.data(), 64000);
    return expected;
  }
};

TEST(HitBoxTest, LabelBoxesAndTheStandardButtonRow) {
  struct Case {
    MenuItem item;
    uint16_t left, right;
  };
  // A text cell is 6 pixels wide, which makes 12 driver units, and columns count from 1. Column 3
  // therefore starts at (3 - 1) * 12 = 24, and a label of 8 cells ends at 24 + 96 - 1 = 119. The
  // box covers 9 rows, 118 to 126, bounds included.
  for (const Case& c : {Case{kOkButton, 24, 119}, Case{kMarkAsDefaultButton, 132, 359}, Case{kBackButton, 372, 491},
                        Case{kExitButton, 504, 623}}) {
    SCOPED_TRACE(std::string(c.item.label));
    EXPECT_EQ(c.item.row, 118);
    EXPECT_EQ(c.item.box.left, c.left);
    EXPECT_EQ(c.item.box.right, c.right);
    EXPECT_EQ(c.item.box.top, 118);
    EXPECT_EQ(c.item.box.bottom, 126);
  }
  EXPECT_EQ(kOkButton.column, 3);
  EXPECT_EQ(kMarkAsDefaultButton.column, 12);
  EXPECT_EQ(kBackButton.column, 32);
  EXPECT_EQ(kExitButton.column, 43);
}

TEST_F(MenuTest, FocusMovesWrapAndSkipHiddenItems) {
  struct Case {
    ItemSet shown;
    uint8_t from, next, previous;
  };
  // With item 1 hidden, going back from 2 skips 1 and wraps round to 3. If only one item is shown,
  // both moves return that same item, so the search must end even without another candidate.
  for (const Case& c :
       {Case{kAll, 1, 2, 3}, Case{kAll, 3, 1, 2}, Case{kWithoutOne, 2, 3, 3}, Case{kWithoutOne, 3, 2, 2},
        Case{ItemBit(1) | ItemBit(3), 1, 3, 3}, Case{ItemBit(2), 2, 2, 2}}) {
    SCOPED_TRACE(::testing::Message() << "shown " << c.shown << " from " << int(c.from));
    EXPECT_EQ(NextItem(kItems, c.shown, c.from), c.next);
    EXPECT_EQ(PreviousItem(kItems, c.shown, c.from), c.previous);
  }
}

TEST_F(MenuTest, FocusKeys) {
  struct Case {
    uint16_t key;
    uint8_t focus;  // from item 1 of three; 0: not a focus key
  };
  // An extended key and a plain one with the same low byte are different keys: plain 0x4B is the
  // letter K and must not move the focus. Escape and Enter are left to the caller as well.
  for (const Case& c :
       {Case{Extended(KeyLeft), 3}, Case{Extended(KeyUp), 3}, Case{Extended(KeyShiftTab), 3},
        Case{Extended(KeyRight), 2}, Case{Extended(KeyDown), 2}, Case{KeyTab, 2}, Case{27, 0}, Case{KeyEnter, 0},
        Case{'a', 0}, Case{Extended(0x3B), 0}, Case{Extended(KeyHome), 0}, Case{0x4B, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.key);
    // Starting from item 1 tells the directions apart: backward wraps to 3 and forward gives 2. A
    // key that is refused must leave the item at 1.
    LaunchSettings.currentItem = 1;
    EXPECT_EQ(MoveFocus(kItems, kAll, c.key), c.focus != 0);
    EXPECT_EQ(LaunchSettings.currentItem, c.focus != 0 ? c.focus : 1);
  }
}

TEST_F(MenuTest, ShortcutLettersInEitherCaseForShownItemsOnly) {
  // One item may have several letters, as item 3 has here. A letter whose item is hidden gives 0,
  // just like a letter that is not in the table.
  constexpr ShortcutKey letters[] = {{'o', 1}, {'t', 2}, {'h', 3}, {'e', 3}};
  EXPECT_EQ(ShortcutItem(letters, kAll, 'o'), 1);
  EXPECT_EQ(ShortcutItem(letters, kAll, 'O'), 1);
  EXPECT_EQ(ShortcutItem(letters, kAll, 'E'), 3);
  EXPECT_EQ(ShortcutItem(letters, kWithoutOne, 'o'), 0);
  EXPECT_EQ(ShortcutItem(letters, kAll, 'q'), 0);
  EXPECT_EQ(ShortcutItem(letters, kAll, 0), 0);
  EXPECT_EQ(ShortcutItem(letters, kAll, Extended('t')), 0) << "an extended key is no letter";

  LaunchSettings.drawnItem = 2;
  FocusItem(3);
  EXPECT_EQ(LaunchSettings.currentItem, 3);
  // No item has the number 0, so clearing drawnItem makes it differ from currentItem and forces
  // the next RedrawItems to draw.
  EXPECT_EQ(LaunchSettings.drawnItem, 0);
}

TEST_F(MenuTest, ReadMenuKeyJoinsExtendedKeysAndKeepsTheLastKey) {
  session.QueueKeys(std::string("\0H", 2) + "a" + std::string("\0\x2D", 2));
  // The preset 'z' proves that lastKey is overwritten. An extended key and an empty queue both
  // store 0 there, so only the return value tells them apart.
  LaunchSettings.lastKey = 'z';
  EXPECT_EQ(ReadMenuKey(), Extended(KeyUp));
  EXPECT_EQ(LaunchSettings.lastKey, 0);
  EXPECT_EQ(ReadMenuKey(), 'a');
  EXPECT_EQ(LaunchSettings.lastKey, 'a');
  EXPECT_EQ(ReadMenuKey(), Extended(KeyAltX));
  EXPECT_EQ(ReadMenuKey(), 0);
  EXPECT_EQ(LaunchSettings.lastKey, 0);
}

TEST_F(MenuTest, RedrawDrawsShownItemsOnlyWhenTheFocusMoved) {
  LaunchSettings.currentItem = 3;
  // drawnItem 0 against currentItem 3 counts as a moved focus. The first call draws and stores 3;
  // the second finds the two equal and must not touch the wiped screen.
  LaunchSettings.drawnItem = 0;
  MouseShow();
  RedrawItems(kItems, kWithoutOne);
  EXPECT_EQ(LaunchSettings.drawnItem, 3);
  EXPECT_EQ(mouse().level, 0) << "the pointer is shown again after the drawing";
  EXPECT_EQ(Screen(), Expected([] {
              DrawText(ButtonNormal, 5, 90, "[ two ]");
              DrawText(ButtonFocused, 20, 70, "[ three ]");
            }));

  std::memset(video(), kUntouched, 64000);
  RedrawItems(kItems, kWithoutOne);
  // The rectangle is empty because its right and bottom lie before its left and top, so every
  // pixel of the screen has to be untouched.
  ExpectUntouchedOutside(0, 0, -1, -1);
}

TEST_F(MenuTest, ClickedItemTestsTheLeftButtonAgainstShownBoxes) {
  struct Case {
    uint8_t buttons;
    int x, y;
    ItemSet shown;
    uint8_t item;
  };
  // "[ one ]" at column 5, row 70: driver x 48..131, y 70..78; item 2's own box x 100..150, y 90..98.
  for (const Case& c :
       {Case{1, 48, 70, kAll, 1}, Case{1, 131, 78, kAll, 1}, Case{1, 47, 70, kAll, 0}, Case{1, 132, 74, kAll, 0},
        Case{1, 60, 79, kAll, 0}, Case{1, 60, 69, kAll, 0}, Case{1, 60, 74, kWithoutOne, 0}, Case{2, 60, 74, kAll, 0},
        Case{3, 60, 74, kAll, 0}, Case{4, 60, 74, kAll, 0}, Case{0, 60, 74, kAll, 0}, Case{1, 100, 90, kAll, 2},
        Case{1, 150, 98, kAll, 2}, Case{1, 99, 94, kAll, 0}, Case{1, 151, 94, kAll, 0}, Case{1, 228, 70, kAll, 3}}) {
    SCOPED_TRACE(::testing::Message() << "buttons " << int(c.buttons) << " at " << c.x << ", " << c.y);
    // Only the exact value 1 counts as a click: right, middle, or left and right together give 0.
    // The box edges belong to the item, so x 131 hits item 1 and x 132 misses it.
    mouse().buttons = c.buttons;
    MouseSetPos(static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
    EXPECT_EQ(ClickedItem(kItems, c.shown), c.item);
  }
}

TEST_F(MenuTest, AClickDrawsTheItemPressedAndTheOthersNormalWithThePointerHidden) {
  MouseShow();
  DrawClicked(kItems, kWithoutOne, 3);
  // DrawClicked leaves the pointer hidden, and FinishClick shows it again. The two calls belong
  // together, with the item's action between them.
  EXPECT_LT(mouse().level, 0);
  EXPECT_EQ(Screen(), Expected([] {
              DrawText(ButtonNormal, 5, 90, "[ two ]");
              DrawText(ButtonPressed, 20, 70, "[ three ]");
            }));
  mouse().buttons = 0;
  FinishClick();
  EXPECT_EQ(mouse().level, 0);
}

TEST_F(MenuTest, FinishClickEndsTheProgramWhenTheActionWasExit) {
  mouse().buttons = 0;
  LaunchSettings.exitRequested = 1;
  // FinishClick ends the process here, so it runs in a child. The exit flag has to be set before
  // the child starts.
  test_support::ChildOutcome outcome = test_support::RunInChild([] { FinishClick(); });
  EXPECT_EQ(outcome.exitCode, ExitCodeAbort);
}

TEST_F(MenuTest, StatusLineIsCentredBetweenTheSmallOrnaments) {
  struct Case {
    std::string message;
    uint16_t column;
  };
  // The column is (54 - length) / 2 + 1, rounded down, and at least 1. The 25 characters of the
  // first message give 29 / 2 = 14, hence column 15; an empty message gives 28. From 54 characters
  // on the text starts at column 1.
  for (const Case& c : {Case{"packing game.dat files...", 15}, Case{"unpacking nod general.mix file...", 11},
                        Case{"", 28}, Case{std::string(54, 'a'), 1}, Case{std::string(60, 'b'), 1},
                        Case{std::string(80, 'c') + std::string(20, 'd'), 1}}) {
    SCOPED_TRACE(c.message);
    std::memset(video(), kUntouched, 64000);
    MouseShow();
    // The frame count is taken just before the call, so the check sees only the retraces that
    // ShowStatus itself waits for.
    uint32_t frames = session.state().retrace.frames.load();
    ShowStatus(c.message);
    EXPECT_EQ(session.state().retrace.frames.load(), frames + 1) << "drawn at the start of a retrace";
    EXPECT_LT(mouse().level, 0) << "the pointer stays hidden for the file work";
    EXPECT_EQ(Screen(), Expected([&] {
                FillBox(0, 1, 54, 318, 134);
                DrawPicture(2, 55, SmallOrnamentLeft);
                DrawPicture(298, 55, SmallOrnamentRight);
                DrawText(PlainText, c.column, 90, c.message.substr(0, 80));  // a longer one is cut
              }));
  }
}

TEST_F(MenuTest, PackingGameDatFilesCoversItsCells) {
  ShowStatus("packing game.dat files...");
  // Column 15: x 84..233 on rows 90..98, from the 'p' (cell 18 of the plain set) to the '.' (cell 43).
  for (int y = 90; y <= 98; ++y) {
    for (int i = 0; i < 6; ++i) {
      // Column 15 starts at pixel (15 - 1) * 6 = 84, and the last of the 25 cells at 84 + 24 * 6 =
      // 228. In the sheet a cell is found at 6 times its number, and the plain set starts at row
      // 17 + 18 * 3 = 71.
      ASSERT_EQ(Pixel(84 + i, y), Sheet(6 * 18 + i, 17 + 18 * 3 + y - 90));
      ASSERT_EQ(Pixel(228 + i, y), Sheet(6 * 43 + i, 17 + 18 * 3 + y - 90));
    }
    // The pixels just beside the text hold 0 from the cleared box, so the text is exactly 150
    // pixels wide.
    EXPECT_EQ(Pixel(83, y), 0);
    EXPECT_EQ(Pixel(234, y), 0);
  }
  ExpectUntouchedOutside(1, 54, 318, 134);
}

}  // namespace
