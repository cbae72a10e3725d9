#pragma once

#include <string>

#include "core/util/ModelLimits.h"

// The parameters that the parameter-array dialog shows, A[0] .. A[NSHOWNPARAMETERS - 1].
constexpr int NSHOWNPARAMETERS = 36;

// The clipboard text of the shown parameters: one line per parameter, the
// value with 6 significant digits and a blank, each line ended by CR LF.
std::string ParameterArrayText(const double (&A)[MAXPARAMETERS]);

// Line n of the text (from 0; ended by LF, CR or CR LF) gives A[n] its first
// token when the line helper takes it and it begins with a number. A line
// that does not read keeps its entry but takes its index; lines
// beyond the array's end are ignored. When no line that is taken reads, an
// "NData = 0" Alert and false, with A unchanged.
bool ReadParameterArrayText(const std::string& text, double (&A)[MAXPARAMETERS]);

// The dialog's "Copy to clipboard" and "Paste from clipboard".
void CopyParameterArrayToClipboard(const double (&A)[MAXPARAMETERS]);
bool PasteParameterArrayFromClipboard(double (&A)[MAXPARAMETERS]);
