#pragma once

#include "platform/qt/CDialog.h"

// "Export Spectrum": what of the spectrum just drawn goes to the clipboard.
class DiagExportSpectrum : public CDialog {
  Q_OBJECT

 public:
  static constexpr int ValuesRadio = 1087;
  static constexpr int FormulaRadio = 1088;
  static constexpr int NothingRadio = 1089;
  static constexpr int FirstUnusedRadio = 1090;
  static constexpr int SecondUnusedRadio = 1091;

  explicit DiagExportSpectrum(QWidget* parent);

  // 0 "Spectrum values", 1 "Formula", 2 "nothing"; set by the opener before
  // the dialog runs, read after OK.
  int Choice = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};
