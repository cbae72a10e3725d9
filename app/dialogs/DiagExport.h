#pragma once

#include "platform/qt/CDialog.h"

// The export dialog: which kind of result File > Export writes, and whether
// to a file or to the clipboard.
class DiagExport : public CDialog {
  Q_OBJECT

 public:
  // The radio button of the k-th export kind (0..11, in the order of
  // kExportKinds).
  static constexpr int KindRadio(int k) { return 1001 + k; }
  static constexpr int ToFileBox = 1013;

  explicit DiagExport(QWidget* parent);

  // An export kind's bit value; set by the opener, read after OK (9999 when
  // no kind was selected).
  int Kind = 0;
  // Nonzero: export to a file, else to the clipboard.
  int ToFile = 0;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
};
