// The ANSI driver's colours around a game: the launch echoes black on black, the after-game run grey
// on black, and the session console interprets the sequences as the driver does. Run in a session of
// this test process, so that the text screen can be read afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "demo_copy.h"
#include "dos/dos_exec.h"
#include "session/session_environment.h"

namespace cycle {
namespace {

struct AnsiCase {
  const char* name;
  const char* command;
  bool ansi;
  uint8_t attribute;  // that the next program's output to the console gets
  bool banner;        // the text screen shows the banner in its first line (else it is blank)
};

void PrintTo(const AnsiCase& c, std::ostream* out) { *out << c.name; }

class AnsiEcho : public testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiEcho, ConsoleColoursAfterTheProgram) {
  const AnsiCase& c = GetParam();
  DemoCopy demo;
  // No version screen, no movie offer, no game-data picker; the side screen finds its choice, gdi,
  // waiting.
  demo.SetIni("autostart", "cd");
  demo.SetIni("autouse_game.dat", "normal");
  fs::remove(demo.D("HH\\HHCD\\HHMOVIES.ZIP"));
  test_support::InProcessSession session;
  session.Mount('C', demo.root() / "c", true);
  session.Mount('D', demo.root() / "d");
  std::strcpy(session.state().drives['C' - 'A'].currentDir, "ZANTOLIX");
  session.state().flags.ansi = c.ansi ? 1 : 0;
  session.QueueKeys("g");
  session.Trust("D:\\HH\\HHCD\\H&H.EXE");
  // The program's standard output is the console, as under the front end.
  int console = open("/dev/null", O_WRONLY);
  session.state().consoleFd = console;
  hostdos::SetDosVariable("PATH", "Z:\\;C:\\ZANTOLIX");

  uint8_t exitCode = 255;
  hostdos::dos::ExecRedirect toConsole;
  toConsole.stdoutFd = console;
  ASSERT_EQ(hostdos::dos::Execute("C:\\ZANTOLIX\\ZANTOLIX.EXE", c.command, exitCode, toConsole), 0);
  close(console);

  EXPECT_EQ(exitCode, 0);
  std::vector<std::string> screen = session.ScreenLines();
  const hostdos::TextScreen& text = session.state().display.text;
  int cell = (text.cursorRow * hostdos::kTextColumns + text.cursorColumn) * 2;
  hostdos::console::Write("next");
  EXPECT_EQ(text.cells[cell], 'n');
  EXPECT_EQ(text.cells[cell + 1], c.attribute);
  EXPECT_EQ(screen[0] + " ", c.banner ? BannerLine() : " ");
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsiEcho,
                         testing::Values(
                             // The launch leaves the text screen blank; the echo makes what follows black on black.
                             AnsiCase{"LaunchWithAnsi", "", true, 0x00, false},
                             // The after-game run leaves its banner on blue; the echo sets grey on black for what
                             // follows, and without the driver the blue belongs to the banner's cells alone, as on DOS.
                             AnsiCase{"AfterGameWithAnsi", " printbar C:\\ZANTOLIX GDI cd D:\\", true, 0x07, true},
                             AnsiCase{"AfterGameWithoutAnsi", " printbar C:\\ZANTOLIX GDI cd D:\\", false, 0x07, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cycle
