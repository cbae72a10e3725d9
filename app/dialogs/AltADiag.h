#pragma once

#include "core/util/ModelLimits.h"
#include "platform/qt/CDialog.h"

// The alternative parameters A[64] .. A[95], shown as "A[0]" .. "A[31]",
// each with a "Fit?" box for the alternative value and a "Use" box that puts
// the alternative value in place of the parameter. Works on its own copy of
// the arrays, which its opener fills and takes back on OK.
class AltADiag : public CDialog {
  Q_OBJECT

 public:
  // The alternatives shown.
  static constexpr int NSHOWN = 32;
  static constexpr int ValueField(int k) { return 1000 + k; }
  static constexpr int FitBox(int k) { return 1100 + k; }
  static constexpr int UseBox(int k) { return 1200 + k; }

  explicit AltADiag(QWidget* parent);

  // The parameters, their fit flags and their use-alternative flags.
  double A[MAXPARAMETERS] = {};
  int Fit[MAXPARAMETERS] = {};
  int UseAlt[MAXPARAMETERS] = {};

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
