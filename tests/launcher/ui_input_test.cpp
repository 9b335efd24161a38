// The mouse operations over the session's mouse driver, and the keyboard poll.
#include "screen_fixture.h"
#include "ui/keyboard.h"
#include "ui/mouse.h"

namespace {

using namespace screen_test;

class MouseKeyboardTest : public ScreenTest {
 protected:
  hostdos::Mouse& mouse() { return session.state().mouse; }
};

TEST_F(MouseKeyboardTest, ResetAnswersWhetherADriverIsInstalled) {
  EXPECT_TRUE(MouseReset());
  session.state().flags.mouse = 0;
  EXPECT_FALSE(MouseReset());
}

TEST_F(MouseKeyboardTest, StartUpSetsShapeAndLimits) {
  ASSERT_TRUE(MouseReset());
  MouseSetShape(0, 0, PointerShape);
  MouseSetLimits(0, 0, 638, 199);
  EXPECT_EQ(0, std::memcmp(mouse().screenMask, PointerShape, 32));
  // PointerShape holds the two masks one after the other, 16 words each, so the cursor mask starts
  // at element 16 and each comparison covers 32 bytes.
  EXPECT_EQ(0, std::memcmp(mouse().cursorMask, PointerShape + 16, 32));
  EXPECT_EQ(mouse().screenMask[10], 0xE0FF);
  EXPECT_EQ(mouse().cursorMask[9], 0x1C00);
  EXPECT_EQ(mouse().minX, 0);
  EXPECT_EQ(mouse().maxX, 638);
  EXPECT_EQ(mouse().minY, 0);
  EXPECT_EQ(mouse().maxY, 199);

  MouseSetPos(700, 300);  // beyond the limits: the right and bottom edges
  EXPECT_EQ(MouseX(), 638);
  // The driver counts x in steps of half a pixel. The limit 638 halves to 319, the last screen
  // column, while y is used as it is.
  EXPECT_EQ(MouseX() / 2, 319);
  EXPECT_EQ(MouseY(), 199);
  MouseSetPos(24, 118);
  EXPECT_EQ(MouseX(), 24);
  EXPECT_EQ(MouseY(), 118);
}

TEST_F(MouseKeyboardTest, ButtonStates) {
  struct Case {
    uint8_t driver;  // bits the driver holds: 1 left, 2 right, 4 middle
    uint8_t buttons;
    bool left, right, any;
  };
  // The middle button reads as 3, the same as left and right together, while 5 passes unchanged.
  // Left and right are matched by the exact value, so with 3 or 5 held neither of them answers
  // true, but the question for any button does.
  for (Case c : {Case{0, 0, false, false, false}, Case{1, 1, true, false, true}, Case{2, 2, false, true, true},
                 Case{3, 3, false, false, true}, Case{4, 3, false, false, true}, Case{5, 5, false, false, true}}) {
    SCOPED_TRACE(int(c.driver));
    ASSERT_TRUE(MouseReset());
    mouse().buttons = c.driver;
    EXPECT_EQ(MouseButtons(), c.buttons);
    EXPECT_EQ(MouseButtonIs(1), c.left);
    EXPECT_EQ(MouseButtonIs(2), c.right);
    EXPECT_EQ(MouseButtonIs(0), c.driver == 0);
    EXPECT_EQ(MouseButtonIs(4), c.any);
    EXPECT_EQ(MouseButtonIsNot(1), !c.left);
  }
}

TEST_F(MouseKeyboardTest, AnyButtonTakesTheStateOfASecondReadAndComparesAThird) {
  // Every query of the driver counts as one input poll of the session.
  struct Case {
    uint8_t driver, b;
    bool is;
    uint32_t reads;
  };
  // With button 2 held, asking for 4 costs three reads and answers true. With nothing held it
  // costs two and answers false, and a plain button number costs one. The counts matter because
  // the state can change between two reads.
  for (Case c : {Case{2, 4, true, 3}, Case{0, 4, false, 2}, Case{2, 2, true, 1}, Case{2, 1, false, 1}}) {
    SCOPED_TRACE(::testing::Message() << "buttons " << int(c.driver) << ", b " << int(c.b));
    ASSERT_TRUE(MouseReset());
    mouse().buttons = c.driver;
    // The counter is cleared after the reset, so that it holds only the polls of the query under
    // test.
    session.state().retrace.idlePolls.store(0);
    EXPECT_EQ(MouseButtonIs(c.b), c.is);
    EXPECT_EQ(session.state().retrace.idlePolls.load(), c.reads);
  }
  session.state().retrace.idlePolls.store(0);
  MouseX(), MouseY(), MouseButtons();
  EXPECT_EQ(session.state().retrace.idlePolls.load(), 3u) << "each asks the driver anew";
}

TEST_F(MouseKeyboardTest, ShowAndHideLevels) {
  // Level 0 means shown and a negative level hidden. A show never lifts the level above 0, so
  // surplus shows do not pile up.
  ASSERT_TRUE(MouseReset());  // the reset hides the pointer
  EXPECT_LT(mouse().level, 0);
  MouseShow();
  MouseShow();
  MouseHide();
  EXPECT_LT(mouse().level, 0) << "showing a shown pointer does nothing, so one hide hides it";
  MouseShow();
  MouseHide();
  MouseShow();
  MouseShow();
  EXPECT_EQ(mouse().level, 0) << "a hide, then two shows: shown";
}

TEST_F(MouseKeyboardTest, PollKeyGivesExtendedKeysInTwoHalves) {
  EXPECT_EQ(PollKey(), 0);
  EXPECT_EQ(PollKey(), 0);
  // The explicit length of 2 keeps the zero byte, which would otherwise end the string before it
  // began.
  session.QueueKeys(std::string("\0H", 2) + "a\r");
  // The first half of an extended key is 0, the same answer as for an empty queue. A caller has to
  // poll once more to tell the two apart; here the second poll gives the up arrow.
  EXPECT_EQ(PollKey(), 0);
  EXPECT_EQ(PollKey(), KeyUp);
  EXPECT_EQ(PollKey(), 'a');
  EXPECT_EQ(PollKey(), KeyEnter);
  EXPECT_EQ(PollKey(), 0);
}

}  // namespace
