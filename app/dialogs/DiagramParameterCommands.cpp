/*
 * Runs the diagram pane's parameter dialogs and carries their data to and from the document's
 * model. The array dialogs get copies of the model's arrays, and those are copied back only after
 * OK, so Cancel leaves the model as it was. Where a command calls UpdateAfterChange, it does so
 * after the new values are in place.
 */
#include "app/dialogs/DiagramParameterCommands.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "app/dialogs/ADiag.h"
#include "app/dialogs/AltADiag.h"
#include "app/dialogs/DiagInitProb.h"
#include "app/dialogs/DiagReservoirs.h"
#include "app/dialogs/ParameterCopies.h"
#include "core/model/Model.h"
#include "runs/PlotDocument.h"

namespace {
template <typename From, typename To>
void CopyArray(const From& from, To& to) {
  // Stops a copy between arrays of different length at compile time. Use it with built-in arrays:
  // std::extent_v is 0 for a std::array, so the lengths would not be compared.
  static_assert(std::extent_v<From> == std::extent_v<To>);
  std::copy(std::begin(from), std::end(from), std::begin(to));
}
}  // namespace

bool DiagramParameterCommands::EditParameterArray() {
  Model& model = doc_.DocModel();
  ADiag dialog(view_);
  CopyArray(model.A, dialog.A);
  CopyArray(model.dofit, dialog.Fit);
  if (dialog.DoModal() != IDOK) return false;
  CopyArray(dialog.A, model.A);
  CopyArray(dialog.Fit, model.dofit);
  model.UpdateAfterChange();
  doc_.SetModifiedFlag();
  return true;
}

void DiagramParameterCommands::EditParams() {
  if (EditParameterArray()) doc_.SetModifiedFlag();
}

bool DiagramParameterCommands::EditAltParameterArray() {
  Model& model = doc_.DocModel();
  AltADiag dialog(view_);
  CopyArray(model.A, dialog.A);
  CopyArray(model.dofit, dialog.Fit);
  CopyArray(model.UseAltParam, dialog.UseAlt);
  if (dialog.DoModal() != IDOK) return false;
  CopyArray(dialog.A, model.A);
  CopyArray(dialog.Fit, model.dofit);
  CopyArray(dialog.UseAlt, model.UseAltParam);
  model.UpdateAfterChange();
  return true;
}

// The leading :: selects the free function. Without it, lookup would stop at this method of the
// same name, which takes no argument, and the call would not compile.
void DiagramParameterCommands::CopyUsedAltParams() {
  ::CopyUsedAltParams(doc_.DocModel());
  doc_.DocModel().UpdateAfterChange();
  doc_.SetModifiedFlag();
}

void DiagramParameterCommands::CopyArrayToAltArray() {
  ::CopyArrayToAltArray(doc_.DocModel());
  doc_.DocModel().UpdateAfterChange();
  doc_.SetModifiedFlag();
}

void DiagramParameterCommands::EditInitialProbs() {
  Model& model = doc_.DocModel();
  DiagInitProb dialog(nullptr);
  CopyArray(model.StateAuxValue, dialog.Values);
  CopyArray(model.StateAuxFlag, dialog.Fit);
  if (dialog.DoModal() != IDOK) return;
  CopyArray(dialog.Values, model.StateAuxValue);
  CopyArray(dialog.Fit, model.StateAuxFlag);
}

void DiagramParameterCommands::EditReservoirs() {
  DiagReservoirs dialog(nullptr);
  dialog.Settings = settings_;
  // Needed before DoModal, because the dialog reads the model as it starts. Its OK handler writes
  // the reservoirs into the model, so only the settings are left to copy back here.
  dialog.pModel = &doc_.DocModel();
  if (dialog.DoModal() != IDOK) return;
  // Replaces the whole record, so a change made to settings_ elsewhere while the dialog was open
  // would be overwritten.
  settings_ = dialog.Settings;
  doc_.DocModel().UpdateAfterChange();
  doc_.SetModifiedFlag();
}

void DiagramParameterCommands::UseCurrentFunctionClicked(bool checked) {
  doc_.DocModel().SetUseCurrentFunction(checked ? 1 : 0);
}

void DiagramParameterCommands::UseChannelCurrentClicked(bool checked) {
  doc_.DocModel().UseChannelCurrent = checked ? 1 : 0;
}
