/*
 * Keeps the example files in step with the builders that define them. Each builder's model and
 * settings are written to a scratch file, whose bytes are compared with the file in the examples
 * folder; in writing mode the same helpers write straight to that folder. After a deliberate
 * change to a builder or a file format, the files have to be written again before the comparison
 * can pass.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/model/Model.h"
#include "platform/CFile.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/ExampleModels.h"

namespace {
// A file that cannot be opened gives an empty string, so a missing example shows up as a mismatch.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WrittenBytes(const Model& model, const std::string& path) {
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeCreate));
  EXPECT_TRUE(model.WriteOnFile(&file));
  file.Close();
  return Bytes(path);
}

std::string WrittenBytes(const Params& settings, const std::string& path) {
  CFile file;
  EXPECT_TRUE(file.Open(path, CFile::modeCreate));
  EXPECT_EQ(settings.WriteOnFile(&file), 1);
  file.Close();
  return Bytes(path);
}
}  // namespace

// With TRELLISORIA_WRITE_EXAMPLES set this test writes the example files
// afresh; otherwise it checks that they are what the builders give.
TEST(ExampleModels, FilesAreWhatTheWritersMakeOfTheirBuilders) {
  ScopedScriptedServices host;
  const bool writing = std::getenv("TRELLISORIA_WRITE_EXAMPLES") != nullptr;
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "trellisoria-example.mod";
  for (const ExampleModel& example : ExampleModels()) {
    std::unique_ptr<Model> model = example.build();
    EXPECT_TRUE(model->IsReady()) << example.fileName;
    const std::string path = ExamplesFolder() + "/" + example.fileName;
    const std::string settingsPath = ExamplesFolder() + "/" + example.settingsFileName;
    if (writing) {
      // Called for the file it writes; the returned bytes are not needed.
      WrittenBytes(*model, path);
      WrittenBytes(example.settings(), settingsPath);
      continue;
    }
    // One scratch file serves both comparisons in turn, since its bytes are already in memory when
    // the next write begins.
    EXPECT_TRUE(Bytes(path) == WrittenBytes(*model, scratch.string())) << example.fileName;
    EXPECT_TRUE(Bytes(settingsPath) == WrittenBytes(example.settings(), scratch.string())) << example.settingsFileName;
  }
  std::filesystem::remove(scratch);
  EXPECT_TRUE(host->boxes.empty());
}

TEST(ExampleModels, TransporterCurrentIsTheAutomaticOne) {
  ScopedScriptedServices host;
  std::unique_ptr<Model> model = BuildThreeStateTransporter();
  EXPECT_EQ(model->AutomaticCurrentFunction, 1);
  EXPECT_EQ(model->UseCurrentFunction, 1);
  EXPECT_EQ(model->UseChannelCurrent, 0);
}
