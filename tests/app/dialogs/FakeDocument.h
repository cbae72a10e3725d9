#pragma once

#include <memory>
#include <string>

#include "core/model/Model.h"
#include "runs/PlotDocument.h"

// A document of its own model that remembers its modified mark.
class FakeDocument : public PlotDocument {
 public:
  FakeDocument() : model_(std::make_unique<Model>()) {}
  Model& DocModel() override { return *model_; }
  std::string PathName() const override { return ""; }
  void SetModifiedFlag(bool modified = true) override { Modified = modified; }
  void UpdateAllViews() override {}

  bool Modified = false;

 private:
  std::unique_ptr<Model> model_;
};
