// Alt+X on the side screen, in a child on an in-process session: the exit button is drawn pressed and
// the program ends with 100 in the same pass, the focus still drawn where it was.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core_child_run.h"
#include "screen_fixture.h"
#include "screens/side_screen.h"
#include "ui/bitmap_text.h"
#include "ui/drawing.h"
#include "ui/mouse.h"

namespace {

using namespace screen_test;

class SideScreenExit : public ScreenTest {};

TEST_F(SideScreenExit, AltXDrawsExitPressedAndEndsInTheSamePass) {
  UseSheet(SyntheticPictureData());
  ASSERT_TRUE(MouseReset());
  LaunchSettings.version = HardDisk;
  LaunchSettings.separateSavegames = On;
  LaunchSettings.ipxPresent = 1;
  session.QueueKeys(std::string("\0\x2D", 2));
  test_support::ChildOutcome outcome = test_support::RunInChild([] {
    alarm(10);
    SelectSide();
  });
  EXPECT_EQ(outcome.exitCode, ExitCodeAbort);

  std::vector<uint8_t> actual(video(), video() + 64000);
  std::memset(video(), kUntouched, 64000);
  FillBox(0, 1, 54, 318, 134);
  DrawPicture(2, 55, SmallOrnamentLeft);
  DrawPicture(298, 55, SmallOrnamentRight);
  DrawText(Heading, 8, 55, "[select a side or type of game to play:]");
  const char* labels[] = {"[       gdi        ]", "[       nod        ]", "[covert operations ]",
                          "[ multiplayer game ]", "[   untamed land   ]"};
  for (int i = 0; i < 5; ++i)
    DrawText(i == 2 ? ButtonFocused : ButtonNormal, 18, static_cast<uint16_t>(67 + 11 * i), labels[i]);
  DrawText(ButtonNormal, 17, 122, "[  back  ]");
  DrawText(ButtonPressed, 29, 122, "[  exit  ]");
  int wrong = 0;
  for (int i = 0; i < 64000; ++i)
    if (actual[i] != video()[i] && wrong++ < 3) ADD_FAILURE() << "pixel (" << i % 320 << ", " << i / 320 << ")";
}

}  // namespace
