#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Keys.h"
#include "platform/testing/ScriptedServices.h"
#include "runs/LoadDataCommands.h"
#include "tests/data/DataFileBytes.h"
#include "tests/runs/PlotFakes.h"

// Scripted services that also press keys at set moments: a key of
// pressAtPump is pressed once when the pump has run that many times. A run
// that pumps far longer than any test needs fails the test and is stopped.
class KeyScriptedServices : public ScriptedServices {
 public:
  static constexpr int kRunawayPumps = 200000;
  std::multimap<int, int> pressAtPump;

  void Pump() override {
    ScriptedServices::Pump();
    auto [first, last] = pressAtPump.equal_range(pumpCount);
    for (auto it = first; it != last; ++it) PressKey(it->second);
    if (pumpCount == kRunawayPumps) {
      ADD_FAILURE() << "the run waited for keys that never came";
      heldKeys.insert(Keys::Escape);
      heldKeys.insert(Keys::Letter('s'));
    }
  }
};

class ScopedKeyScriptedServices {
 public:
  ScopedKeyScriptedServices() {
    auto services = std::make_unique<KeyScriptedServices>();
    services_ = services.get();
    // Key waits end at once instead of after 0.2 s of the clock.
    services_->clockStep = 1.0;
    previous_ = InstallServices(std::move(services));
  }
  ~ScopedKeyScriptedServices() { InstallServices(std::move(previous_)); }
  ScopedKeyScriptedServices(const ScopedKeyScriptedServices&) = delete;
  ScopedKeyScriptedServices& operator=(const ScopedKeyScriptedServices&) = delete;

  KeyScriptedServices* operator->() { return services_; }
  KeyScriptedServices& operator*() { return *services_; }

 private:
  KeyScriptedServices* services_;
  std::unique_ptr<Services> previous_;
};

// The program state with the scripted host and a folder for data files.
struct MeasuredDataFiles {
  ScopedKeyScriptedServices services;
  RunFrame frame;
  ProgramState program;
  TempFolder folder;

  MeasuredData& Data() { return program.DataSets; }
  Params& Settings() { return frame.Settings; }

  // Writes a collection of the given oocyte files (whose names are relative
  // to the folder) with the folder as its prefix.
  std::string WriteCollection(const std::string& oocyteNames) {
    return folder.Write("cells.all", folder.Path("") + "\n" + oocyteNames + "\n");
  }
  // File > LoadData or Load "new" data answered with the file at path.
  void Load(const std::string& path, bool newData, double factor = 1.0, PlotWindow* progress = nullptr) {
    services->openAnswers.push_back(path);
    if (newData)
      OnLoadNewData(program, factor, progress);
    else
      OnLoadData(program, factor, progress);
  }
  // The texts of the message boxes shown so far.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : services->boxes) texts.push_back(box.text);
    return texts;
  }
};

// The same with a plot view over a fake window and document.
struct MeasuredDataFixture : MeasuredDataFiles {
  FakePlotWindow window;
  FakePlotDocument document;
  PlotView view{window, document, frame, program};
};
