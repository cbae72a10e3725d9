/*
 * Checks the export of the last recording to a data file, from the proposed file name to the bytes
 * on disk. The fixture keeps the files in a temporary folder named after the process and removes
 * it afterwards. Tests queue answers for the save dialog, which are used up in order, one for each
 * dialog shown. The result is read back with VantrelReader, and refusals are read from the message
 * boxes that the services collect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "runs/PlotView.h"
#include "runs/ProposedDataFileName.h"
#include "tests/protocols/VantrelReader.h"
#include "tests/runs/ProtocolFixture.h"

namespace {
struct WriteVantrel : ::testing::Test, ProtocolSetup {
  WriteVantrel() {
    folder = std::filesystem::temp_directory_path() / ("vantrel_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~WriteVantrel() override { std::filesystem::remove_all(folder); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder;
};
}  // namespace

// A dot in a folder name, as in k.v2, does not start an extension, and with several dots in the
// file name the last one decides.
TEST(ProposedDataFileName, ReplacesOnlyTheExtensionOfTheFileName) {
  EXPECT_EQ(ProposedDataFileName("/data/cells/model.mod"), "/data/cells/model.dat");
  EXPECT_EQ(ProposedDataFileName("/data/k.v2/ab"), "/data/k.v2/ab.dat");
  EXPECT_EQ(ProposedDataFileName("/data/m.x.mod"), "/data/m.x.dat");
  EXPECT_EQ(ProposedDataFileName(""), "Untitled.dat");
}

TEST_F(WriteVantrel, RefusesWithoutARecordedSeries) {
  view.WriteLastVantrelStimulation();
  // An empty recording passes the first check and fails the second; both refusals come before the
  // dialog.
  document.pRecording = std::make_unique<RecordingRoot>();
  view.WriteLastVantrelStimulation();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"no stimulation present", "no series present"}));
  EXPECT_EQ(services->boxes[1].caption, "Sorry");
  EXPECT_TRUE(services->fileDialogs.empty());
}

TEST_F(WriteVantrel, WritesTheRecordingOfTheLastRun) {
  Select(Stimulation({Hold(10.0)}, 0.1, 5));
  view.ExecutePgf();
  document.path = Path("model.mod");
  // A cancelled dialog leaves DatWritten at 0 and the proposal at model.dat; once first.dat is
  // written, that name is proposed next.
  services->saveAnswers.push_back(std::nullopt);
  services->saveAnswers.push_back(Path("first.dat"));
  services->saveAnswers.push_back(Path("second.dat"));
  view.WriteLastVantrelStimulation();
  EXPECT_EQ(view.DatWritten, 0);
  view.WriteLastVantrelStimulation();
  view.WriteLastVantrelStimulation();
  EXPECT_TRUE(services->boxes.empty());
  ASSERT_EQ(services->fileDialogs.size(), 3u);
  EXPECT_EQ(services->fileDialogs[0].initialName, Path("model.dat"));
  EXPECT_EQ(services->fileDialogs[1].initialName, Path("model.dat"));
  EXPECT_EQ(services->fileDialogs[2].initialName, Path("first.dat"));
  EXPECT_EQ(view.DatFileName, Path("second.dat"));

  const std::string bytes = Contents(Path("second.dat"));
  // Writing the same recording twice must give identical bytes.
  EXPECT_EQ(bytes, Contents(Path("first.dat")));
  const VantrelFile file = VantrelReader(bytes).Read();
  EXPECT_EQ(file.leftOver, 0u);
  ASSERT_EQ(file.series.size(), 1u);
  ASSERT_EQ(file.series[0].sweeps.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(file.series[0].sweeps[k].number, k + 1);
    EXPECT_EQ(file.series[0].sweeps[k].size, 190u + 200u);
  }
  EXPECT_EQ(file.series[0].stimulationName, "test");
  EXPECT_EQ(file.series[0].comment, "Trellisoria generated");
}

TEST_F(WriteVantrel, AFailedWriteLeavesTheFileThatWasThere) {
  const std::string path = Path("kept.dat");
  // The unnamed stream closes at the end of this statement, so the old contents are on disk before
  // the view writes.
  std::ofstream(path, std::ios::binary) << "old";
  document.pRecording = std::make_unique<RecordingRoot>();
  auto* series = new VeSeries;
  auto* sweep = new Sweep;
  // Claims two points without giving the sweep any data, which makes the write fail after the file
  // has been chosen.
  sweep->Points = 2;
  series->AppendSweep(sweep);
  document.pRecording->AppendSeries(series);
  services->saveAnswers.push_back(path);
  view.WriteLastVantrelStimulation();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            " data pointer not valid",
                            "The file " + path + " could not be written; a file of that name is unchanged."}));
  EXPECT_EQ(Contents(path), "old");
  // One entry, kept.dat itself, means the failed write left no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}
