#pragma once

#include "core/util/ModelLimits.h"
#include "platform/qt/CDialog.h"

// The parameter array: A[0] .. A[35] with their "Fit?" boxes, and the whole
// array copied to and from the clipboard as text. Works on its own copy of
// the arrays, which its opener fills and takes back on OK.
class ADiag : public CDialog {
  Q_OBJECT

 public:
  static constexpr int CopyButton = 1200;
  static constexpr int PasteButton = 1201;
  static constexpr int ValueField(int n) { return 1000 + n; }
  static constexpr int FitBox(int n) { return 1100 + n; }

  explicit ADiag(QWidget* parent);

  void CopyToClipboard();
  void PasteFromClipboard();

  // The parameters and their fit flags; the fields show the first ones.
  double A[MAXPARAMETERS] = {};
  int Fit[MAXPARAMETERS] = {};

 protected:
  void DoDataExchange(DataExchange& dx) override;
};
