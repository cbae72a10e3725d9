#pragma once

#include <memory>
#include <string>

#include "core/model/Model.h"
#include "protocols/RecordingRoot.h"

// What the runs need of the document whose model they work on.
class PlotDocument {
 public:
  virtual ~PlotDocument() = default;
  virtual Model& DocModel() = 0;
  virtual std::string PathName() const = 0;   // empty while untitled
  virtual void SetModifiedFlag(bool modified = true) = 0;
  virtual void UpdateAllViews() = 0;

  // The simulated recording of the protocol runs; none until the first
  // recorded sweep, replaced by each protocol run outside a vary run.
  std::unique_ptr<RecordingRoot> pRecording;
};
