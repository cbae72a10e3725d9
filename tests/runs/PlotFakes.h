#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/model/Model.h"
#include "platform/RecordingDC.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/RunFrame.h"
#include "runs/PlotDocument.h"
#include "runs/PlotView.h"
#include "runs/PlotWindow.h"
#include "runs/ProgramState.h"

// A window whose device contexts record their drawing; each GetDC hands out
// a fresh one, kept after its release for the test to read.
class FakePlotWindow : public PlotWindow {
 public:
  RECT client{0, 0, 1000, 400};
  std::vector<std::unique_ptr<RecordingDC>> contexts;
  int released = 0;
  int invalidated = 0;

  RECT ClientRect() override { return client; }
  CDC* GetDC() override {
    contexts.push_back(std::make_unique<RecordingDC>());
    return contexts.back().get();
  }
  void ReleaseDC(CDC*) override { ++released; }
  void Invalidate() override { ++invalidated; }

  int Outstanding() const { return static_cast<int>(contexts.size()) - released; }
  RecordingDC& Last() { return *contexts.back(); }
};

class FakePlotDocument : public PlotDocument {
 public:
  std::unique_ptr<Model> model = std::make_unique<Model>();
  std::string path;
  bool modified = false;
  int updates = 0;

  Model& DocModel() override { return *model; }
  std::string PathName() const override { return path; }
  void SetModifiedFlag(bool value) override { modified = value; }
  void UpdateAllViews() override { ++updates; }
};

// A plot view over a fake window and document with scripted services.
struct PlotViewFixture {
  ScopedScriptedServices services;
  RunFrame frame;
  ProgramState program;
  FakePlotWindow window;
  FakePlotDocument document;
  PlotView view{window, document, frame, program};

  Params& Settings() { return frame.Settings; }
};

// The drawing calls of a device context as short texts: "M x y" for a
// move, "L x1 y1 x2 y2" for a line, "P n" for a polyline of n points.
inline std::vector<std::string> Strokes(const RecordingDC& dc) {
  std::vector<std::string> out;
  for (const RecordingDC::Call& call : dc.calls) {
    auto p = [&call](std::size_t i) {
      return std::to_string(call.points[i].x) + " " + std::to_string(call.points[i].y);
    };
    switch (call.kind) {
      case RecordingDC::Kind::MoveTo: out.push_back("M " + p(0)); break;
      case RecordingDC::Kind::LineTo: out.push_back("L " + p(0) + " " + p(1)); break;
      case RecordingDC::Kind::Polyline: out.push_back("P " + std::to_string(call.points.size())); break;
      default: out.push_back("other"); break;
    }
  }
  return out;
}
