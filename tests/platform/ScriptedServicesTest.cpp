#include "platform/testing/ScriptedServices.h"

#include <gtest/gtest.h>

#include "platform/Keys.h"

TEST(ScriptedServicesTest, AnswersComeBackInTheOrderQueued) {
  ScopedScriptedServices host;
  host->boxAnswers = {MessageResult::No, MessageResult::Cancel};
  host->promptAnswers = {std::string("first"), std::nullopt};
  host->openAnswers = {std::string("/tmp/a.mod")};

  EXPECT_EQ(GetServices().MessageBox({"q1", "Please confirm", MessageButtons::YesNo}), MessageResult::No);
  EXPECT_EQ(GetServices().MessageBox({"q2", "Sorry", MessageButtons::OkCancel}), MessageResult::Cancel);
  EXPECT_EQ(GetServices().Prompt("t", "p", "init"), std::optional<std::string>("first"));
  EXPECT_EQ(GetServices().Prompt("t", "p", "init"), std::nullopt);
  EXPECT_EQ(GetServices().OpenFileDialog({"Open", "", ""}), std::optional<std::string>("/tmp/a.mod"));
  // The only queued path is used up, so this dialog counts as cancelled.
  EXPECT_EQ(GetServices().OpenFileDialog({"Open", "", ""}), std::nullopt);
}

TEST(ScriptedServicesTest, UnqueuedQuestionsGetTheDefaultAndAreLogged) {
  ScopedScriptedServices host;
  struct Case {
    MessageButtons buttons;
    MessageResult expected;
  };
  // Without a queued answer a box gets its affirmative one: Yes where it is offered, otherwise Ok.
  for (Case c : {Case{MessageButtons::Ok, MessageResult::Ok}, Case{MessageButtons::OkCancel, MessageResult::Ok},
                 Case{MessageButtons::YesNo, MessageResult::Yes}, Case{MessageButtons::YesNoCancel, MessageResult::Yes}}) {
    EXPECT_EQ(GetServices().MessageBox({"text", "caption", c.buttons}), c.expected);
  }
  ASSERT_EQ(host->boxes.size(), 4u);
  // Index 2 is the third case of the loop, the YesNo box.
  EXPECT_EQ(host->boxes[2].text, "text");
  EXPECT_EQ(host->boxes[2].caption, "caption");
  EXPECT_EQ(host->boxes[2].buttons, MessageButtons::YesNo);

  // An unqueued prompt returns its initial text, as if the user had accepted it unchanged.
  EXPECT_EQ(GetServices().Prompt("title", "prompt", "12"), std::optional<std::string>("12"));
  ASSERT_EQ(host->prompts.size(), 1u);
  EXPECT_EQ(host->prompts[0].prompt, "prompt");
}

TEST(ScriptedServicesTest, KeyLatchesClearOnQueryHeldKeysStay) {
  ScopedScriptedServices host;
  // PressKey sets a latch that the first query consumes, while a key in heldKeys answers true
  // until it is taken out. Letter('s') gives the same code as 'S'.
  host->PressKey(Keys::Escape);
  host->heldKeys.insert(Keys::Letter('s'));

  EXPECT_TRUE(GetServices().KeyState(Keys::Escape));
  EXPECT_FALSE(GetServices().KeyState(Keys::Escape));
  EXPECT_TRUE(GetServices().KeyState('S'));
  EXPECT_TRUE(GetServices().KeyState('S'));
  EXPECT_FALSE(GetServices().KeyState(Keys::F12));
}

TEST(ScriptedServicesTest, TheScopeRestoresThePreviousServices) {
  Services* outer = &GetServices();
  {
    ScopedScriptedServices host;
    EXPECT_EQ(&GetServices(), &*host);
  }
  EXPECT_EQ(&GetServices(), outer);
}
