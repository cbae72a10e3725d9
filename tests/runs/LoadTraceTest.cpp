/*
 * Drives the plot view's Load Trace command with scripted answers: a path for the open dialog and
 * texts for the three prompts. Temporary files hold hand-written bytes, so the expected 16-bit
 * samples can be read off the string literals. The tests then compare the trace list, the current
 * index, the prompts and the message boxes. A successful load appends a trace and makes it
 * current, while a refused or cancelled one leaves count and index at 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/data/DataFileBytes.h"
#include "tests/runs/TraceFixture.h"

namespace {
struct LoadTraceFixture : TraceFixture {
  TempFolder folder;
  // Load Trace of the file with the answers to the three prompts.
  void Load(const std::string& path, std::vector<std::optional<std::string>> answers = {"1e-4", "2e-13", "-60"}) {
    // The answers are queued before the command runs, because it asks for them during the call.
    services->openAnswers.push_back(path);
    for (auto& a : answers) services->promptAnswers.push_back(a);
    view.LoadTrace();
  }
};
}  // namespace

TEST(LoadTraceTest, ReadsLittleEndianSamplesAndAsksForTheScale) {
  LoadTraceFixture f;
  // Low byte first, 34 12 gives 0x1234; the explicit length 3 leaves ff without a partner.
  f.Load(f.folder.Write("three.bin", std::string("\x34\x12\xff", 3)));
  ASSERT_EQ(f.services->fileDialogs.size(), 1u);
  EXPECT_EQ(f.services->fileDialogs[0].initialName, "*.bin");
  ASSERT_EQ(f.traces.Count, 1);
  EXPECT_EQ(f.view.CurrentTrace, 1);
  const Trace& t = f.traces[1];
  // The odd last byte is ignored.
  EXPECT_EQ(f.SamplesOf(t), std::vector<std::int16_t>{0x1234});
  EXPECT_EQ(t.Levels.Count, 1);
  EXPECT_EQ(t.SampleTime, 1e-4);
  EXPECT_EQ(t.Gain, 2e-13);
  EXPECT_EQ(t.VHold, -60);
  EXPECT_FALSE(t.Idealised);
  EXPECT_FALSE(t.Filtered);
  ASSERT_EQ(f.services->prompts.size(), 3u);
  EXPECT_EQ(f.services->prompts[0].prompt, "SampleTime");
  EXPECT_EQ(f.services->prompts[0].initialText, "1.e-002");
  EXPECT_EQ(f.services->prompts[1].prompt, "Gain");
  EXPECT_EQ(f.services->prompts[1].initialText, "1.25e-016");
  EXPECT_EQ(f.services->prompts[2].prompt, "VHold in mV");
  EXPECT_EQ(f.services->prompts[2].initialText, "0.");

  // The next load offers the last trace's sample time and gain, and 0 mV.
  f.Load(f.folder.Write("two.bin", std::string("\x01\x00\xfe\xff", 4)), {"2e-4", "3e-13", "5"});
  ASSERT_EQ(f.traces.Count, 2);
  EXPECT_EQ(f.view.CurrentTrace, 2);
  // 01 00 is 1 and fe ff is 0xfffe, which is -2 as a signed 16-bit value.
  EXPECT_EQ(f.SamplesOf(f.traces[2]), (std::vector<std::int16_t>{1, -2}));
  // Prompts accumulate over both loads, so the second load's three start at index 3.
  EXPECT_EQ(f.services->prompts[3].initialText, "1.e-004");
  EXPECT_EQ(f.services->prompts[4].initialText, "2.e-013");
  EXPECT_EQ(f.services->prompts[5].initialText, "0.");
  EXPECT_EQ(f.traces[2].VHold, 5);
  EXPECT_TRUE(f.services->boxes.empty());
}

TEST(LoadTraceTest, RefusalsAndCancelAppendNothing) {
  LoadTraceFixture f;
  // No prompt answers are needed here: one byte is less than one 16-bit sample.
  f.Load(f.folder.Write("one.bin", "x"), {});
  f.Load(f.folder.Path("missing.bin"), {});
  // Four bytes make two whole samples, so only the scale can be refused.
  f.Load(f.folder.Write("zero-gain.bin", "abcd"), {"1e-4", "0", "0"});
  f.Load(f.folder.Write("zero-time.bin", "abcd"), {"0", "1e-12", "0"});
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{"File contains no data", "Error opening file",
                                                    "The gain of a trace must not be 0",
                                                    "The sample time of a trace must be above 0"}));
  EXPECT_EQ(f.services->boxes[0].caption, "Sorry");
  EXPECT_EQ(f.services->boxes[1].caption, "Sorry");
  // Emptied so that the last check covers the cancelled loads alone.
  f.services->boxes.clear();
  // Cancel in the file dialog or at any prompt.
  f.services->openAnswers.push_back(std::nullopt);
  f.view.LoadTrace();
  const std::string path = f.folder.Write("ok.bin", "abcd");
  f.Load(path, {std::nullopt});
  f.Load(path, {"1e-4", std::nullopt});
  f.Load(path, {"1e-4", "1e-12", std::nullopt});
  EXPECT_EQ(f.traces.Count, 0);
  EXPECT_EQ(f.view.CurrentTrace, 0);
  EXPECT_TRUE(f.services->boxes.empty());
}
