/*
 * Shows the alternative parameters in a grid of four to a row, each with a fit box and a use box.
 * All three controls of a cell are exchanged together, but they do not share one array index.
 */
#include "app/dialogs/AltADiag.h"

#include <string>

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

namespace {
constexpr int kColumns = 4;
constexpr int kRows = AltADiag::NSHOWN / kColumns;
constexpr int kCellWidth = 148;
constexpr int kRowPitch = 16;
constexpr int kButtonsX = 7 + kColumns * kCellWidth + 4;
}  // namespace

AltADiag::AltADiag(QWidget* parent) : CDialog(parent, "Dialog", kButtonsX + 57, 14 + kRows * kRowPitch) {
  for (int k = 0; k < NSHOWN; ++k) {
    const int x = 7 + (k % kColumns) * kCellWidth;
    const int y = 7 + (k / kColumns) * kRowPitch;
    AddLabelledEdit(*this, ValueField(k), "A[" + std::to_string(k) + "]", x, y, 22, 60);
    AddCheckBox(FitBox(k), "Fit?", x + 86, y + 1, 26, 10);
    AddCheckBox(UseBox(k), "Use", x + 112, y + 1, 24, 10);
  }
  AddButton(IDOK, "OK", kButtonsX, 7, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", kButtonsX, 25, 50, 14);
}

void AltADiag::DoDataExchange(DataExchange& dx) {
  for (int k = 0; k < NSHOWN; ++k) {
    // The offset belongs to the value and its fit flag only. With NALTPARAMETERS = 64, cell 3
    // edits A[67] and Fit[67], while its use flag is UseAlt[3], the index of the parameter being
    // replaced.
    Exchange(dx, ValueField(k), A[NALTPARAMETERS + k]);
    ExchangeCheck(dx, FitBox(k), Fit[NALTPARAMETERS + k]);
    ExchangeCheck(dx, UseBox(k), UseAlt[k]);
  }
}
