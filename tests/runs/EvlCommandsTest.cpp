/*
 * Writes an idealised trace to an evl file, reads it back through the test command, and checks the
 * message boxes, the proposed file names and the file sizes. The file dialogs take their answers
 * from queues, so each answer must be pushed before the command that uses it. The boxes pile up
 * across commands until a test clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "tests/data/DataFileBytes.h"
#include "tests/runs/TraceFixture.h"

namespace {
struct EvlFixture : TraceFixture {
  TempFolder folder;
  EvlFixture() {
    document.path = "/models/channel.mod";
    Trace& t = Add({0, 1, -498, -502, 3}, 1e-12, 1e-4);
    // Runs of equal levels make the events: two points at 0, two at -500 and one at 0.
    const std::int16_t levels[5] = {0, 0, -500, -500, 0};
    std::copy(levels, levels + 5, t.Levels.Data.get());
    t.Idealised = true;
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (const MessageBoxRequest& box : services->boxes) captions.push_back(box.caption);
    return captions;
  }
};

// The boxes of one header read: the texts, then the numbers under their names.
std::vector<std::string> HeaderBoxes() {
  // The fifth text is the sample interval, 1e-4 s, in microseconds. The last is the number of
  // distinct levels, 0 and -500.
  return {"EVNTLIST", "data1234.dat", "pA", "", "100.", "1.", "5000.", "5.", "0.", "0.", "5000.", "100.", "0.", "2."};
}
}  // namespace

TEST(EvlCommandsTest, WriteEvlFileThenTestShowsTheHeaderValuesBack) {
  EvlFixture f;
  const std::string path = f.folder.Path("channel.evl");
  f.services->saveAnswers.push_back(path);
  f.view.WriteEvlFile();
  ASSERT_EQ(f.services->fileDialogs.size(), 1u);
  EXPECT_EQ(f.services->fileDialogs[0].initialName, "/models/channel.evl");
  EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"2."});
  EXPECT_EQ(f.services->boxes[0].caption, "levels");
  // Three events: two at level index 0 with their baseline (26 bytes), one at index 1 (22 bytes).
  EXPECT_EQ(std::filesystem::file_size(path), 256u + 26 + 22 + 26);

  f.services->boxes.clear();
  f.services->openAnswers.push_back(path);
  f.view.OnHMTest();
  EXPECT_EQ(f.services->fileDialogs[1].initialName, "*.evl");
  // The test command shows the header twice, with the number of events, 3, between the two rounds.
  std::vector<std::string> expected = HeaderBoxes();
  expected.push_back("3.");
  for (const std::string& text : HeaderBoxes()) expected.push_back(text);
  EXPECT_EQ(f.BoxTexts(), expected);
  const std::vector<std::string> captions = f.Captions();
  EXPECT_EQ(captions[4], "TimePerPointInMicroSecs");
  EXPECT_EQ(captions[13], "NumLevels");
  EXPECT_EQ(captions[14], " events");
}

TEST(EvlCommandsTest, RefusalsAndFilesThatCannotBeUsed) {
  EvlFixture f;
  f.traces[1].Idealised = false;
  f.view.WriteEvlFile();
  EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"Not fitted"});
  // The refusal comes before the user is asked for a file name.
  EXPECT_TRUE(f.services->fileDialogs.empty());
  f.traces[1].Idealised = true;
  f.services->boxes.clear();

  // A file that cannot be created; an existing file is replaced; Cancel writes nothing.
  f.services->saveAnswers.push_back(f.folder.Path("no-such-folder/x.evl"));
  f.view.WriteEvlFile();
  EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{"Error opening file"});
  EXPECT_EQ(f.services->boxes[0].caption, "Sorry");
  const std::string old = f.folder.Write("old.evl", "old");
  f.services->saveAnswers.push_back(old);
  f.view.WriteEvlFile();
  // The size is exactly that of a new file, 330 bytes, so nothing of the old text remains.
  EXPECT_EQ(std::filesystem::file_size(old), 256u + 26 + 22 + 26);
  f.services->saveAnswers.push_back(std::nullopt);
  f.view.WriteEvlFile();
  // The folder holds old.evl alone: neither the failed creation nor the Cancel left a file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.folder.Path("")), {}), 1);

  f.services->boxes.clear();
  f.services->openAnswers.push_back(std::nullopt);
  f.view.OnHMTest();
  f.services->openAnswers.push_back(f.folder.Path("missing.evl"));
  f.view.OnHMTest();
  // One byte less than the 256 bytes that come before the events in a written file.
  f.services->openAnswers.push_back(f.folder.Write("short.evl", std::string(255, 'E')));
  f.view.OnHMTest();
  // Three attempts give two boxes, because Cancel in the open dialog passes silently.
  EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{"Error opening file", "Could not read evl file"}));
  EXPECT_EQ(f.Captions(), (std::vector<std::string>{"Sorry", "Sorry"}));
}
