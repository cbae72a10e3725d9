#pragma once

#include <string>

#include "core/model/Model.h"

// What the runs need of the document whose model they work on.
class PlotDocument {
 public:
  virtual ~PlotDocument() = default;
  virtual Model& DocModel() = 0;
  virtual std::string PathName() const = 0;   // empty while untitled
  virtual void SetModifiedFlag(bool modified = true) = 0;
  virtual void UpdateAllViews() = 0;
};
