#include "console/console.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace console = hostdos::console;

TEST(Console, LinesGoToTheTextScreenAndTheMirrorAsUtf8) {
  test_support::InProcessSession session;
  session.state().flags.ansi = 0;
  testing::internal::CaptureStdout();
  console::WriteInColour(" \xfe ZANTOLIX.EXE missing.\r\n", 0x17);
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

TEST(Console, TheColourBelongsToTheCellsAProgramWrites) {
  test_support::InProcessSession session;
  session.state().flags.ansi = 0;
  testing::internal::CaptureStdout();
  // A program's blue banner line, then DOS output after it: the teletype keeps each cell's attribute.
  console::WriteInColour("banner\r\n", 0x17);
  console::Write("grey\r\n");
  const uint8_t* cells = session.state().display.text.cells;
  EXPECT_EQ(cells[1], 0x17);
  EXPECT_EQ(cells[160 + 1], 0x07);
  // Over a blue cell the teletype's character stays blue.
  session.state().display.text.cursorRow = 0;
  console::Write("B");
  EXPECT_EQ(cells[0], 'B');
  EXPECT_EQ(cells[1], 0x17);
  // The ANSI driver writes in its own colour, whatever the program used.
  session.state().flags.ansi = 1;
  console::Write("\r\n\x1b[1;32mok\r\n");
  EXPECT_EQ(cells[160 + 1], 0x0A);
  EXPECT_EQ(console::Attribute(), 0x0A);
  // A program scrolling at the bottom brings in lines of its colour, the teletype the cursor cell's.
  session.state().flags.ansi = 0;
  for (int i = 0; i < 25; ++i) console::WriteInColour("x\r\n", 0x4F);
  EXPECT_EQ(cells[24 * 160 + 1], 0x4F);
  console::Write("\r\n");
  EXPECT_EQ(cells[24 * 160 + 1], 0x4F) << "the cell at the cursor was the program's";
  testing::internal::GetCapturedStdout();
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
