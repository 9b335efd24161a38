// The fixture of the configuration readers' tests: a session whose drive C: holds the demo-like game
// tree, with \ZANTOLIX current and the settings record reset.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "config/settings.h"
#include "game_tree_fixture.h"
#include "machine/machine.h"
#include "support/session_fixture.h"

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programDir = test_support::LayOutGameTree(drive.path());
    session.Mount('C', drive.path(), true);
    ASSERT_EQ(machine::ChangeDirectory("\\ZANTOLIX"), 0);
    ResetLaunchSettings();
  }

  // The text screen as one text, lines joined by '\n' (the error screen's lines end there); a full
  // line of 80 characters wrapped into the next and joins it without one.
  std::string Screen() const {
    std::string text;
    for (const std::string& line : session.ScreenLines()) text += line.size() >= 80 ? line : line + "\n";
    return text;
  }

  test_support::TempDir drive;
  test_support::fs::path programDir;
  test_support::InProcessSession session;
};

// The statement ends the program with exit code 100 on the error screen, which shows `message` (the
// lines of the message after the bullet, joined by '\n'). The death test forks, and the child's screen
// is the session's shared screen, so the parent reads it afterwards.
#define EXPECT_ERROR_SCREEN(statement, message)                                        \
  do {                                                                                 \
    machine::SetVideoMode(3); /* no screen of an earlier case can pass for this one */ \
    EXPECT_EXIT(statement, ::testing::ExitedWithCode(100), "");                        \
    EXPECT_THAT(Screen(), ::testing::HasSubstr(message));                              \
  } while (0)
