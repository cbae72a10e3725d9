#pragma once

#include <string>

class CDialog;
class QLineEdit;

// The id of the dialogs' texts that nothing refers to.
constexpr int IDC_STATIC = -1;
// Height of a one-line edit, in dialog units.
constexpr int EDITHEIGHT = 12;

// A text of labelWidth units at (x, y), followed by an edit of editWidth
// units with the id, all in dialog units.
QLineEdit* AddLabelledEdit(CDialog& dialog, int id, const std::string& label, int x, int y, int labelWidth,
                           int editWidth);
// The text "A[            ]" of labelWidth units at (x, y), with the edit of
// a parameter index over its blanks.
QLineEdit* AddParameterIndexEdit(CDialog& dialog, int id, int x, int y, int labelWidth);
