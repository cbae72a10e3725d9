#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/diagram/DiagramMenus.h"
#include "app/diagram/DiagramWindow.h"
#include "core/model/Model.h"
#include "platform/RecordingDC.h"

// A pane of 400 by 300 pixels that records what the diagram asks of it and
// answers a popup menu with a command the test chooses.
class FakeDiagramWindow : public DiagramWindow {
 public:
  struct MenuShown {
    int menu;
    POINT point;
    // Every item's command with its enabling.
    std::vector<std::pair<int, bool>> items;
  };

  RECT client{0, 0, 400, 300};
  // The context GetDC hands out; drawing on it is recorded.
  RecordingDC dc;
  int contextsOut = 0;
  int invalidations = 0;
  int arrangements = 0;
  bool modified = false;
  std::vector<MenuShown> menus;
  // The command the next menu returns.
  int menuChoice = 0;
  double fieldValue = 0.0;
  // What GetVoltageFieldValue reads back, as if typed.
  double typedValue = 0.0;
  int sliderPosition = -1;
  int voltageRepaints = 0;

  RECT ClientRect() override { return client; }
  CDC* GetDC() override {
    ++contextsOut;
    return &dc;
  }
  void ReleaseDC(CDC*) override { --contextsOut; }
  void Invalidate() override { ++invalidations; }
  void ArrangeControls() override { ++arrangements; }
  void SetModifiedFlag() override { modified = true; }
  int TrackPopupMenu(int menu, POINT point, const std::function<bool(int)>& enabled) override {
    MenuShown shown{menu, point, {}};
    for (const DiagramMenuItem& item : DiagramMenuItems(menu))
      if (item.command != 0) shown.items.emplace_back(item.command, enabled(item.command));
    menus.push_back(shown);
    return std::exchange(menuChoice, 0);
  }
  void SetVoltageFieldValue(double V) override { fieldValue = V; }
  double GetVoltageFieldValue() override { return typedValue; }
  void SetSliderPosition(int position) override { sliderPosition = position; }
  void RepaintVoltageControls() override { ++voltageRepaints; }
};

// A model of states at the given model positions, each labelled "S" and its
// index, with the given transitions (rate expressions).
struct TransitionSpec {
  int from;
  int to;
  std::string expression;
  int fast = 0;
  int active = 1;
};

inline std::unique_ptr<Model> MakeDiagramModel(const std::vector<std::pair<double, double>>& positions,
                                               const std::vector<TransitionSpec>& transitions) {
  auto model = std::make_unique<Model>();
  for (std::size_t k = 0; k < positions.size(); ++k) {
    State s;
    s.Label = "S" + std::to_string(k);
    s.X = positions[k].first;
    s.Y = positions[k].second;
    model->AddState(s);
  }
  for (const TransitionSpec& t : transitions) model->SetRate(t.from, t.to, t.expression, t.fast, t.active);
  return model;
}
