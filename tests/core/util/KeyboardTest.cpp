/*
 * Exercises key polling, flushing, waiting for a key and a timed wait on scripted keys and a
 * scripted clock. A pressed key is used up by the call that reports it, while a held key is
 * reported for as long as it is held. When several keys are down, a fixed order of tests decides
 * which is reported, not the order of the presses.
 */
#include "core/util/Keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Keys.h"
#include "platform/testing/ScriptedServices.h"

namespace {
TEST(PollKey, AnswersTheFirstPressedKeyOfTheTable) {
  struct Case {
    std::vector<int> pressed;
    int code;
  };
  // Letters answer with their lower-case character code. F10 and y both give 121, so a caller
  // cannot tell them apart. The rows with several keys pin the precedence: c comes before F11 and
  // g, and Escape comes after i and F12. Keys outside the table give 0.
  const Case cases[] = {
      {{}, 0},
      {{Keys::Letter('i')}, 105},
      {{Keys::Letter('c')}, 99},
      {{Keys::Letter('s')}, 115},
      {{Keys::F12}, 123},
      {{Keys::F11}, 122},
      {{Keys::F10}, 121},
      {{Keys::Letter('y')}, 121},
      {{Keys::Letter('n')}, 110},
      {{Keys::Letter('q')}, 113},
      {{Keys::Letter('a')}, 97},
      {{Keys::Letter('r')}, 114},
      {{Keys::Letter('b')}, 98},
      {{Keys::Letter('g')}, 103},
      {{Keys::Space}, 32},
      {{Keys::Escape}, 27},
      {{Keys::Escape, Keys::Letter('i')}, 105},
      {{Keys::Escape, Keys::F12}, 123},
      {{Keys::Letter('g'), Keys::F11, Keys::Letter('c')}, 99},
      {{Keys::Letter('z'), Keys::Letter('e')}, 0},
  };
  for (const Case& c : cases) {
    ScopedScriptedServices s;
    for (int key : c.pressed) s->PressKey(key);
    EXPECT_EQ(PollKey(), c.code) << c.code;
  }
}

TEST(PollKey, APressCountsOnceAHeldKeyAlways) {
  ScopedScriptedServices s;
  s->PressKey(Keys::Escape);
  s->heldKeys.insert(Keys::F12);
  // The held F12 hides the Escape press without using it up, so Escape is still there once F12 is
  // released.
  EXPECT_EQ(PollKey(), 123);
  EXPECT_EQ(PollKey(), 123);
  s->heldKeys.clear();
  EXPECT_EQ(PollKey(), 27);
  EXPECT_EQ(PollKey(), 0);
  EXPECT_GT(s->pumpCount, 0);
}

TEST(FlushKeys, PollsOnlyForPositiveCounts) {
  for (int n : {0, -5}) {
    ScopedScriptedServices s;
    s->PressKey(Keys::Escape);
    FlushKeys(n);
    EXPECT_EQ(s->pressedKeys.size(), 1u) << n;
  }
  ScopedScriptedServices s;
  for (int key : {Keys::Escape, Keys::Letter('i'), Keys::Letter('s')}) s->PressKey(key);
  // Each poll takes one press, so three polls are just enough to empty the queue.
  FlushKeys(3);
  EXPECT_TRUE(s->pressedKeys.empty());
}

TEST(WaitForKey, ReturnsAWatchedKeyAfterAFurtherFifthOfASecond) {
  ScopedScriptedServices s;
  // The wait is measured on the scripted clock, which has to advance for the call to return.
  s->clockStep = 0.01;
  s->heldKeys.insert(Keys::Letter('s'));
  EXPECT_EQ(WaitForKey(), 115);
  EXPECT_GE(s->clockNow, 0.2);
}

TEST(WaitForKey, IgnoresTheKeysItDoesNotWatch) {
  ScopedScriptedServices s;
  s->clockStep = 0.01;
  for (int key : {Keys::F12, Keys::Escape, Keys::Letter('i'), Keys::Letter('c'), Keys::Space}) s->PressKey(key);
  EXPECT_EQ(WaitForKey(), 32);
  // Presses the wait does not watch stay queued for a later poll.
  EXPECT_EQ(s->pressedKeys, (std::multiset<int>{Keys::F12, Keys::Escape, Keys::Letter('i'), Keys::Letter('c')}));
}

TEST(WaitForKey, TestsInItsOwnOrder) {
  ScopedScriptedServices s;
  s->clockStep = 0.01;
  for (int key : {Keys::Letter('g'), Keys::Letter('n'), Keys::Space}) s->PressKey(key);
  // The answers come as n, g, Space, although g was pressed first.
  EXPECT_EQ(WaitForKey(), 110);
  EXPECT_EQ(WaitForKey(), 103);
  EXPECT_EQ(WaitForKey(), 32);
}

TEST(BusyWait, LastsAtLeastTheRequestedTime) {
  ScopedScriptedServices s;
  s->clockStep = 0.03;
  // The wait starts 0.05 s before 86400, the number of seconds in a day, and has to end correctly
  // beyond it.
  s->clockNow = 86399.95;
  BusyWait(0.2);
  EXPECT_GE(s->clockNow - 86399.95, 0.2);
  // The wait may overshoot by up to two clock steps, 0.06 s here. The last term allows for
  // rounding.
  EXPECT_LT(s->clockNow - 86399.95, 0.2 + 2 * 0.03 + 1e-9);
}
}  // namespace
