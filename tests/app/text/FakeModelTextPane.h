#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/text/ModelTextPane.h"

// A diagram pane that records what the model text commands ask of it and
// answers "Variable to show" as the test says.
class FakeModelTextPane : public ModelTextPane {
 public:
  int invalidations = 0;
  bool modified = false;
  std::string path;
  TextWindow* textWindow = nullptr;
  bool boxesShown = true;
  // The next answers of "Variable to show": index and voltage, or Cancel.
  std::vector<std::optional<std::pair<int, double>>> showAnswers;
  // The fields each "Variable to show" opened with.
  std::vector<std::pair<int, double>> showAsked;

  void Invalidate() override { ++invalidations; }
  void SetModifiedFlag() override { modified = true; }
  std::string DocumentPath() override { return path; }
  TextWindow* TextEdit() override { return textWindow; }
  void ShowCurrentBoxes(bool show) override { boxesShown = show; }
  bool AskVariableToShow(int& index, double& voltage) override {
    showAsked.emplace_back(index, voltage);
    if (showAnswers.empty()) return true;
    const std::optional<std::pair<int, double>> answer = showAnswers.front();
    showAnswers.erase(showAnswers.begin());
    if (!answer) return false;
    index = answer->first;
    voltage = answer->second;
    return true;
  }
};
