/*
 * Checks that copying replaces the clipboard text while reading appends to the caller's string,
 * and that both return false and change nothing when the clipboard is unavailable.
 */
#include "core/util/Clipboard.h"

#include <gtest/gtest.h>

#include "platform/testing/ScriptedServices.h"

namespace {
using namespace std::string_literals;

TEST(Clipboard, CopyReplacesTheText) {
  ScopedScriptedServices s;
  s->clipboard = "old";
  EXPECT_TRUE(CopyToClipboard(""));
  EXPECT_EQ(s->clipboard, "");
  EXPECT_EQ(s->clipboardWrites, std::vector<std::string>{""});
  s->clipboardAvailable = false;
  EXPECT_FALSE(CopyToClipboard("new"));
  EXPECT_EQ(s->clipboard, "");
}

TEST(Clipboard, ReadAppendsUpToANul) {
  ScopedScriptedServices s;
  std::string text = "ab";
  s->clipboard = "cd";
  EXPECT_TRUE(ReadClipboardText(text));
  EXPECT_EQ(text, "abcd");
  // The s suffix keeps the NUL and the f behind it in the string; reading must stop before them.
  s->clipboard = "e\0f"s;
  EXPECT_TRUE(ReadClipboardText(text));
  EXPECT_EQ(text, "abcde");
  s->clipboardAvailable = false;
  EXPECT_FALSE(ReadClipboardText(text));
  EXPECT_EQ(text, "abcde");
}
}  // namespace
