/*
 * Lays out a grid of parameter fields with their fit boxes and moves them to and from A and Fit. A
 * paste changes the array A, not the fields, so it has to be followed by UpdateData(false) to
 * become visible.
 */
#include "app/dialogs/ADiag.h"

#include <QPushButton>
#include <string>

#include "app/dialogs/LabelledEdit.h"
#include "app/dialogs/ParameterArrayText.h"
#include "platform/qt/DataExchange.h"

namespace {
constexpr int kColumns = 4;
// The shown count must be a multiple of kColumns, since the division would drop a partly filled
// last row from the window height.
constexpr int kRows = NSHOWNPARAMETERS / kColumns;
constexpr int kCellWidth = 118;
constexpr int kRowPitch = 16;
constexpr int kButtonsX = 7 + kColumns * kCellWidth + 4;
}  // namespace

ADiag::ADiag(QWidget* parent) : CDialog(parent, "", kButtonsX + 77, 14 + kRows * kRowPitch) {
  for (int n = 0; n < NSHOWNPARAMETERS; ++n) {
    // Numbering runs along the rows: n = 6 is column 2, row 1, at x = 243 and y = 23.
    const int x = 7 + (n % kColumns) * kCellWidth;
    const int y = 7 + (n / kColumns) * kRowPitch;
    AddLabelledEdit(*this, ValueField(n), "A[" + std::to_string(n) + "]", x, y, 22, 62);
    AddCheckBox(FitBox(n), "Fit?", x + 88, y + 1, 28, 10);
  }
  AddButton(IDOK, "OK", kButtonsX, 7, 70, 14, true);
  AddButton(IDCANCEL, "Cancel", kButtonsX, 25, 70, 14);
  QPushButton* copy = AddButton(CopyButton, "Copy to clipboard", kButtonsX, 55, 70, 14);
  QPushButton* paste = AddButton(PasteButton, "Paste from clipboard", kButtonsX, 73, 70, 14);
  connect(copy, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
  connect(paste, &QPushButton::clicked, this, [this] { PasteFromClipboard(); });
}

void ADiag::CopyToClipboard() { CopyParameterArrayToClipboard(A); }

void ADiag::PasteFromClipboard() {
  // After a failed paste the fields are left alone, so values typed but not yet read into A are
  // not overwritten.
  if (PasteParameterArrayFromClipboard(A)) UpdateData(false);
}

void ADiag::DoDataExchange(DataExchange& dx) {
  for (int n = 0; n < NSHOWNPARAMETERS; ++n) {
    Exchange(dx, ValueField(n), A[n]);
    ExchangeCheck(dx, FitBox(n), Fit[n]);
  }
}
