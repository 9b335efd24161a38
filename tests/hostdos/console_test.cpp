#include "console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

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

// A signal that interrupts the mirror's write while the terminal takes nothing (a full pipe) costs
// no part of the line: the write goes on once the reader drains the pipe.
TEST(Console, ASignalDuringAMirrorWriteLosesNothing) {
  test_support::InProcessSession session;
  session.state().flags.ansi = 0;
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  std::string filler(4096, 'f');
  while (write(ends[1], filler.data(), filler.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);  // the pipe is full; the console's write blocks
  session.state().consoleFd = ends[1];
  struct sigaction interrupting = {}, before = {};
  interrupting.sa_handler = [](int) {};
  sigaction(SIGUSR1, &interrupting, &before);  // no SA_RESTART: a blocked write ends with EINTR

  std::atomic<bool> written = false;
  std::thread writer([&] {
    console::Write("the whole line\r\n");
    written = true;
  });
  for (int i = 0; i < 20 && !written; ++i) {
    pthread_kill(writer.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(written) << "the write waited for room";
  std::string drained;
  char buffer[65536];
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  for (bool done = false; !done;) {
    done = written;  // what the writer wrote before it ended is in the pipe for the reads below
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) drained.append(buffer, static_cast<size_t>(got));
    if (!done) {
      pthread_kill(writer.native_handle(), SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  writer.join();
  sigaction(SIGUSR1, &before, nullptr);
  session.state().consoleFd = -1;
  close(ends[0]);
  close(ends[1]);
  EXPECT_TRUE(drained.ends_with("the whole line\n"))
      << drained.substr(drained.size() - std::min<size_t>(drained.size(), 20));
}
