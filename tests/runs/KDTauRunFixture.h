#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fit/TauFitSettings.h"
#include "tests/data/MeasuredDataFixture.h"
#include "tests/fit/KDTauMeasurements.h"

// The plot view over a document holding the block model, with the KD and
// tau settings of its tests and the tau-fit dialog scripted.
struct KDTauRun : MeasuredDataFixture, ::testing::Test {
  // FlushKeys(100) before the fit loop pumps this often; then each
  // evaluation is preceded by one key poll.
  static constexpr int kFlushPumps = 100;
  BlockModel block;
  TauFitDialog previousDialog;
  // What the installed tau-fit dialog answers, and how often it was shown.
  bool dialogAnswer = true;
  int dialogShown = 0;

  KDTauRun() {
    document.model = block.MakeModel();
    document.path = folder.Path("model.mod");
    SetBlockKDTauSettings(Settings());
    previousDialog = InstallTauFitDialog([this](Params&) {
      ++dialogShown;
      return dialogAnswer;
    });
  }
  ~KDTauRun() override { InstallTauFitDialog(std::move(previousDialog)); }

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
