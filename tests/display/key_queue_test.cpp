// The window's keys are handed to the keyboard buffer only while the program waits for the retrace,
// and only whole: a program between the two polls of one pass never sees half of an extended key.
#include "frontend/key_queue.h"

#include <gtest/gtest.h>

#include "display_test_util.h"

namespace hostdos::frontend {
namespace {

void ProgramWaits(SessionState& session, bool waits) {
  uint32_t frames = session.retrace.frames.load();
  session.retrace.requested.store(waits ? frames + 1 : frames);
}

TEST(KeyQueue, KeysWaitForAProgramThatWaitsForTheRetrace) {
  auto session = display_test::NewSession(false);
  KeyQueue keys;
  keys.Add(KeyCode::Extended(scan::kUp));
  keys.Add(KeyCode::Character('c'));
  ProgramWaits(*session, false);  // in the middle of a pass
  keys.Deliver(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), std::vector<int>{});
  ProgramWaits(*session, true);
  keys.Deliver(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), (std::vector<int>{0, 72, 'c'}));
  EXPECT_TRUE(keys.Empty());
}

TEST(KeyQueue, AProgramThatNeverWaitsGetsTheKeysAfterAWhile) {
  auto session = display_test::NewSession(false);
  KeyQueue keys;
  keys.Add(KeyCode::Character('a'));
  ProgramWaits(*session, false);
  int retraces = 0;
  while (display_test::TakeKeys(*session).empty() && retraces < 100) {
    keys.Deliver(*session);
    ++retraces;
  }
  EXPECT_GT(retraces, 10);
  EXPECT_LT(retraces, 100);
}

TEST(KeyQueue, AKeyThatDoesNotFitWholeWaitsForRoom) {
  auto session = display_test::NewSession(false);
  session->keyboard.tail.store(kKeyBufferSize - 1);  // one byte of room left
  KeyQueue keys;
  keys.Add(KeyCode::Extended(scan::kDown));
  ProgramWaits(*session, true);
  keys.Deliver(*session);
  EXPECT_EQ(session->keyboard.tail.load(), static_cast<uint32_t>(kKeyBufferSize - 1));
  EXPECT_FALSE(keys.Empty());
  session->keyboard.head.store(kKeyBufferSize - 1);  // the program read what was there
  keys.Deliver(*session);
  EXPECT_EQ(display_test::TakeKeys(*session), (std::vector<int>{0, 80}));
}

}  // namespace
}  // namespace hostdos::frontend
