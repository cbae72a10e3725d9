/*
 * Shows the first rows of the vary table as a grid, one line per entry, with a single box below
 * for scaling each round. The constructor and DoDataExchange run over the same row count and the
 * same id functions, which is what keeps a control and its table entry together. Everything passes
 * through DoDataExchange into the Settings copy.
 */
#include "app/dialogs/DiagVaryParams.h"

#include "app/dialogs/LabelledEdit.h"
#include "platform/qt/DataExchange.h"

DiagVaryParams::DiagVaryParams(QWidget* parent) : CDialog(parent, "Select which params to vary", 436, 186) {
  AddStatic(IDC_STATIC, "range low        high", 118, 7, 100, 8);
  AddStatic(IDC_STATIC, "How many steps", 214, 7, 56, 8);
  for (int k = 0; k < NSHOWN; ++k) {
    // Rows run from 20 to 20 + 16 * 7 = 132, clear of the box at 152. Each column owns a block of
    // ten ids, so with more than ten rows UseBox(10) would collide with IndexField(0).
    const int y = 20 + 16 * k;
    AddCheckBox(UseBox(k), "USE THIS", 7, y + 1, 46, 10);
    AddParameterIndexEdit(*this, IndexField(k), 56, y, 58);
    AddEdit(LowField(k), 118, y, 45, EDITHEIGHT);
    AddEdit(HighField(k), 166, y, 45, EDITHEIGHT);
    AddEdit(StepsField(k), 214, y, 30, EDITHEIGHT);
    AddCheckBox(LogarithmicBox(k), "logarithmic", 250, y + 1, 50, 10);
    AddStatic(IDC_STATIC, "(else linear)", 300, y + 2, 44, 8);
    AddCheckBox(VaryAltBox(k), "vary alt", 344, y + 1, 38, 10);
    AddStatic(IDC_STATIC, "(else normal)", 382, y + 2, 48, 8);
  }
  AddCheckBox(ScaleEachRoundBox, "Scale each round", 7, 152, 80, 10);
  AddButton(IDOK, "OK", 326, 166, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 380, 166, 50, 14);
}

void DiagVaryParams::DoDataExchange(DataExchange& dx) {
  for (int k = 0; k < NSHOWN; ++k) {
    // A reference, so values read from the controls land in the table itself. Settings.Vary needs
    // at least NSHOWN entries.
    VaryEntry& entry = Settings.Vary[k];
    ExchangeCheck(dx, UseBox(k), entry.Use);
    Exchange(dx, IndexField(k), entry.Index);
    Exchange(dx, LowField(k), entry.Low);
    Exchange(dx, HighField(k), entry.High);
    Exchange(dx, StepsField(k), entry.Steps);
    ExchangeCheck(dx, LogarithmicBox(k), entry.Logarithmic);
    ExchangeCheck(dx, VaryAltBox(k), entry.VaryAlt);
  }
  ExchangeCheck(dx, ScaleEachRoundBox, Settings.ScaleEachRound);
}
