#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/data/MeasuredDataFixture.h"
#include "tests/fit/KDTauMeasurements.h"
#include "tests/runs/RunTestHelpers.h"

// The plot view over a document holding the block model, with the KD and
// tau settings of its tests and the tau-fit dialog scripted.
struct KDTauRun : MeasuredDataFixture, ::testing::Test {
  // FlushKeys(100) before the fit loop pumps this often; then each
  // evaluation is preceded by one key poll.
  static constexpr int kFlushPumps = 100;
  BlockModel block;
  ScriptedRunDialogs dialogs;

  KDTauRun() {
    document.model = block.MakeModel();
    document.path = folder.Path("model.mod");
    SetBlockKDTauSettings(Settings());
    view.Dialogs = &dialogs;
  }

  Model& DocModel() { return *document.model; }
  KDTauData& Data() { return program.KDTau; }
  // KD rows at the voltages and tau rows (c, V), measured on the block model.
  void Measure(const std::vector<double>& voltages, const std::vector<std::pair<double, double>>& taus) {
    MeasureOnBlock(block, Data(), voltages, taus);
  }
  // Fit KD and Tau, stopped by F12 after n evaluations.
  void FitFor(int n) {
    services->pressAtPump.emplace(services->pumpCount + kFlushPumps + n + 1, Keys::F12);
    view.FitKDAndTau();
  }
};
