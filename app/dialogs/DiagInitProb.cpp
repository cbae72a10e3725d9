/*
 * Lays out a probability field and a fit box for each shown state, in three columns headed "Fit?",
 * and exchanges them with Values and Fit. Entries from NSHOWN on are not touched.
 */
#include "app/dialogs/DiagInitProb.h"

#include <string>

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

namespace {
constexpr int kColumns = 3;
constexpr int kRows = DiagInitProb::NSHOWN / kColumns;
constexpr int kColumnWidth = 118;
}  // namespace

DiagInitProb::DiagInitProb(QWidget* parent) : CDialog(parent, "Initial probabilities", 14 + kColumns * kColumnWidth, 166) {
  for (int c = 0; c < kColumns; ++c) {
    const int x = 7 + c * kColumnWidth;
    AddStatic(IDC_STATIC, "Fit?", x + 94, 7, 20, 8);
    for (int r = 0; r < kRows; ++r) {
      // States are numbered down the columns: with 8 rows, column 1, row 2 is state 10.
      const int k = c * kRows + r;
      const int y = 18 + 15 * r;
      AddLabelledEdit(*this, ValueField(k), "state " + std::to_string(k), x, y, 32, 58);
      AddCheckBox(FitBox(k), "", x + 96, y + 1, 12, 10);
    }
  }
  AddButton(IDOK, "OK", 14 + kColumns * kColumnWidth - 111, 146, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 14 + kColumns * kColumnWidth - 57, 146, 50, 14);
}

void DiagInitProb::DoDataExchange(DataExchange& dx) {
  for (int k = 0; k < NSHOWN; ++k) {
    Exchange(dx, ValueField(k), Values[k]);
    // The check is given no field id, so it has to come right after the Exchange of the value it
    // tests. Each probability is tested by itself, with 0 and 1 as its limits.
    CheckDoubleRange(dx, Values[k], 0.0, 1.0);
    ExchangeCheck(dx, FitBox(k), Fit[k]);
  }
}
