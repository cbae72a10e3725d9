#pragma once

#include "core/util/ModelLimits.h"
#include "platform/qt/CDialog.h"

// "Initial probabilities": the fixed initial probability of each state and
// its "Fit?" flag, on arrays that the opener fills from the model and takes
// back on OK.
class DiagInitProb : public CDialog {
  Q_OBJECT

 public:
  // The states shown; the entries after them keep their values.
  static constexpr int NSHOWN = 24;
  static constexpr int ValueField(int k) { return 1000 + k; }
  static constexpr int FitBox(int k) { return 1100 + k; }

  explicit DiagInitProb(QWidget* parent);

  double Values[MAXSTATESMODEL] = {};
  int Fit[MAXSTATESMODEL] = {};

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
