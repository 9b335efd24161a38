#include "console/console.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace console = hostdos::console;

TEST(Console, LinesGoToTheTextScreenAndTheMirrorAsUtf8) {
  test_support::InProcessSession session;
  session.state().flags.ansi = 0;
  testing::internal::CaptureStdout();
  console::SetAttribute(0x17);
  console::Write(" \xfe ZANTOLIX.EXE missing.\r\n");
  console::Write("partial");
  std::string mirrored = testing::internal::GetCapturedStdout();
  EXPECT_EQ(mirrored, " \xe2\x96\xa0 ZANTOLIX.EXE missing.\n") << "a line is mirrored when it ends";
  auto lines = session.ScreenLines();
  EXPECT_EQ(lines[0], " \xfe ZANTOLIX.EXE missing.");
  EXPECT_EQ(lines[1], "partial");
  EXPECT_EQ(session.state().display.text.cells[1], 0x17);
  testing::internal::CaptureStdout();
  console::Write(" line\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "partial line\n");
}

TEST(Console, TheAnsiDriverInterpretsColoursAndKeepsThemOffTheMirror) {
  test_support::InProcessSession session;
  testing::internal::CaptureStdout();
  console::Write("\x1b[0;30;40mhidden\r\n\x1b[0;37;40mgrey\x1b[1;33;44m!\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hidden\ngrey!\n");
  const uint8_t* cells = session.state().display.text.cells;
  EXPECT_EQ(cells[1], 0x00) << "black on black";
  EXPECT_EQ(cells[160 + 1], 0x07) << "light grey on black";
  EXPECT_EQ(cells[160 + 8 + 1], 0x1E) << "bright yellow on blue";

  session.state().flags.ansi = 0;
  testing::internal::CaptureStdout();
  console::Write("\x1b[0m\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xe2\x86\x90[0m\n") << "without the driver ESC is a character";
}

TEST(Console, ScrollsAtTheBottom) {
  test_support::InProcessSession session;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 30; ++i) console::Write("line " + std::to_string(i) + "\r\n");
  testing::internal::GetCapturedStdout();
  auto lines = session.ScreenLines();
  EXPECT_EQ(lines[0], "line 6");
  EXPECT_EQ(lines[23], "line 29");
  EXPECT_EQ(lines[24], "");
}
