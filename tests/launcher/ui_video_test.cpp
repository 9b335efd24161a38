// Video mode switches, the retrace wait, blanking and the text cursor, on an in-process session whose
// retrace runs by itself: every wait for a retrace start is one frame.
#include "machine/machine.h"
#include "screen_fixture.h"
#include "ui/video_mode.h"

namespace {

using namespace screen_test;

class VideoModeTest : public ScreenTest {
 protected:
  uint32_t Frames() { return session.state().retrace.frames.load(); }
  void SetPhase(uint32_t phase) { session.state().retrace.phase.store(phase); }
};

TEST_F(VideoModeTest, ClearingOrKeepingVideoMemory) {
  SetVideoMode(true, 0x13);
  EXPECT_EQ(session.state().display.mode, 0x13);
  EXPECT_EQ(Pixel(160, 100), 0) << "a clearing switch to 13h empties video memory";

  video()[320 * 100 + 160] = 42;
  SetVideoMode(false, 0x13);
  EXPECT_EQ(session.state().display.mode, 0x13) << "mode + 80h is still mode 13h";
  EXPECT_EQ(Pixel(160, 100), 42) << "a keeping switch leaves the pixels";

  session.state().display.text.cells[0] = 'X';
  SetVideoMode(true, 3);
  EXPECT_EQ(session.state().display.mode, 3);
  EXPECT_EQ(session.state().display.text.cells[0], ' ') << "text mode with clearing blanks the text screen";
}

TEST_F(VideoModeTest, WaitRetraceReturnsAtTheStartOfTheNextRetrace) {
  for (uint32_t phase : {0u, 1u}) {
    SCOPED_TRACE(phase ? "called during a retrace" : "called between retraces");
    SetPhase(phase);
    uint32_t before = Frames();
    WaitRetrace();
    EXPECT_EQ(Frames(), before + 1);
    EXPECT_EQ(session.state().retrace.phase.load(), 1u);
  }
}

TEST_F(VideoModeTest, BlankAndUnblank) {
  BlankScreen();
  EXPECT_EQ(session.state().display.pixelMask, 0x00);
  for (uint32_t phase : {0u, 1u}) {
    SCOPED_TRACE(phase ? "called during a retrace" : "called between retraces");
    BlankScreen();
    SetPhase(phase);
    uint32_t before = Frames();
    UnblankScreen();
    // The retrace under way (if any) ends, one more complete frame passes, and the screen shows at the
    // start of the second retrace.
    EXPECT_EQ(Frames(), before + 2);
    EXPECT_EQ(session.state().retrace.phase.load(), 1u);
    EXPECT_EQ(session.state().display.pixelMask, 0xFF);
  }
}

TEST_F(VideoModeTest, TextCursorSwitchesOnlyBitFiveOfCursorStart) {
  SetVideoMode(true, 3);
  session.state().display.text.cursorStart = 0x0E;
  TextCursorOff();
  EXPECT_EQ(session.state().display.text.cursorStart, 0x2E);
  TextCursorOff();
  EXPECT_EQ(session.state().display.text.cursorStart, 0x2E);
  TextCursorOn();
  EXPECT_EQ(session.state().display.text.cursorStart, 0x0E);
}

}  // namespace
