/*
 * Builds the state that the dialog tests share: a run frame with a list of sequences, a presenter
 * over it and a scratch folder. A test fills the frame first, then calls Open, and from then on
 * drives the presenter. Names and BoxTexts flatten the sequence list and the scripted message
 * boxes into plain strings that a test can compare in one step.
 */
#include "tests/protocols/PgfFixture.h"

#include <filesystem>
#include <fstream>

PgfTest::PgfTest() {
  // The session state outlives a single test, so it is reset here; otherwise one test's dialog
  // state would leak into the next.
  PgfPresenter::Session() = PgfPresenter::SessionState{};
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path path = std::filesystem::temp_directory_path() / "pgf_tests" /
                               (std::string(info->test_suite_name()) + "." + info->name());
  // Suite and test name make the folder unique, and removing it first clears what an earlier run
  // left behind.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  folder = path.string();
}

VeStimulation* PgfTest::MakeStim(const std::string& name, int segments) {
  auto* stim = new VeStimulation;
  stim->Name = name;
  for (int i = 0; i < segments; ++i) {
    auto* segment = new VeStimSegment;
    segment->Duration = i + 1.0;
    segment->Voltage = 10.0 * i;
    stim->AddSegment(segment);
  }
  return stim;
}

void PgfTest::MakeList(const std::vector<std::string>& names, int segments) {
  // Appends to whatever the frame already holds, so a second call extends the list instead of
  // replacing it.
  for (const std::string& name : names)
    frame.pStimList = static_cast<VeStimulation*>(ListObject::Append(frame.pStimList, MakeStim(name, segments)));
}

void PgfTest::Open() {
  dialog = std::make_unique<PgfPresenter>(frame);
  // The remembered positions must be in place before OnInitDialog, which starts from them.
  dialog->FirstSequence = frame.PgfFirstSeq;
  dialog->CurrentSequence = frame.PgfCurrentSeq;
  dialog->OnInitDialog();
  dialog->OnFirstPaint();
}

std::vector<std::string> PgfTest::Names() {
  std::vector<std::string> names;
  for (VeStimulation* s = frame.pStimList; s != nullptr; s = s->Next()) names.push_back(s->Name);
  return names;
}

std::vector<std::string> PgfTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : host->boxes) texts.push_back(box.text);
  return texts;
}

std::string PgfTest::Scratch(const std::string& name) const { return folder + "/" + name; }

void PgfTest::WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}
