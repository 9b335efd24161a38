// With a window, its keys wait in the session's queue until the program takes them at a retrace, and
// only whole: a program between the two polls of one pass never sees half of an extended key.
#include "frontend/input/key_queue.h"

#include <gtest/gtest.h>

#include "display_test_util.h"
#include "input/keyboard.h"

namespace hostdos::frontend {
namespace {

TEST(KeyQueue, KeysReachTheBufferOnlyWhenTheProgramTakesThem) {
  auto session = display_test::NewSession(false);
  EXPECT_TRUE(QueueWindowKey(*session, KeyCode::Extended(scan::kUp)));
  EXPECT_TRUE(QueueWindowKey(*session, KeyCode::Character('c')));
  EXPECT_EQ(display_test::TakeKeys(*session), std::vector<int>{}) << "in the middle of a pass";
  input::TakeWindowKeys(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), (std::vector<int>{0, 72, 'c'}));
  input::TakeWindowKeys(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), std::vector<int>{}) << "each key once";
}

TEST(KeyQueue, AKeyThatDoesNotFitWholeWaitsForRoom) {
  auto session = display_test::NewSession(false);
  session->keyboard.tail.store(kKeyBufferSize - 1);  // one byte of room left
  QueueWindowKey(*session, KeyCode::Extended(scan::kDown));
  QueueWindowKey(*session, KeyCode::Character('x'));
  input::TakeWindowKeys(*session);
  EXPECT_EQ(session->keyboard.tail.load(), static_cast<uint32_t>(kKeyBufferSize - 1)) << "and the keys after it";
  session->keyboard.head.store(kKeyBufferSize - 1);  // the program read what was there
  input::TakeWindowKeys(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), (std::vector<int>{0, 80, 'x'}));
}

TEST(KeyQueue, AFullQueueDropsKeysWholeAndALoneZeroStaysAKey) {
  auto session = display_test::NewSession(false);
  for (int i = 0; i < kKeyBufferSize - 1; ++i) ASSERT_TRUE(QueueWindowKey(*session, KeyCode::Character('a')));
  EXPECT_FALSE(QueueWindowKey(*session, KeyCode::Extended(scan::kUp))) << "both halves or nothing";
  session->keyboard.windowHead.store(kKeyBufferSize - 1);  // as if taken
  session->keyboard.head.store(kKeyBufferSize - 1);
  session->keyboard.tail.store(kKeyBufferSize - 1);
  EXPECT_TRUE(QueueWindowKey(*session, KeyCode::Character(0)));
  EXPECT_TRUE(QueueWindowKey(*session, KeyCode::Character('b')));
  input::TakeWindowKeys(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), (std::vector<int>{0, 3, 'b'}));
}

}  // namespace
}  // namespace hostdos::frontend
