/*
 * Checks the box that Alert shows and how a living AlertsShownOnce holds back repeated texts, by
 * reading the boxes recorded by the scripted services.
 */
#include "core/util/Alert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ScriptedServices.h"

namespace {
std::vector<std::string> Texts(const ScriptedServices& host) {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : host.boxes) texts.push_back(box.text);
  return texts;
}
}  // namespace

TEST(AlertTest, IsAnOkBoxCaptionedAlert) {
  ScopedScriptedServices host;
  Alert("too much");
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].caption, "Alert");
  EXPECT_EQ(host->boxes[0].buttons, MessageButtons::Ok);
}

TEST(AlertTest, AScopeShowsEachTextOnceAndNestedScopesShareNothingAfterwards) {
  ScopedScriptedServices host;
  {
    AlertsShownOnce once;
    Alert("a");
    Alert("a");
    Alert("b");
    {
      AlertsShownOnce inner;
      Alert("a");
      Alert("a");
    }
    // Held back: the outer scope still remembers b, although the inner one began with an empty
    // memory and showed a again.
    Alert("b");
  }
  Alert("a");
  Alert("a");
  // The outer scope gives a and b, the inner one a, and the two calls without a scope one a each.
  EXPECT_EQ(Texts(*host), (std::vector<std::string>{"a", "b", "a", "a", "a"}));
}
