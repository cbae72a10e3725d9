/*
 * Serves the variable commands. Those that change the model pass their operation to EditText or
 * RemoveAfterConfirm, while ShowValue only evaluates. They share LastVariable as the index offered
 * next; it may lie beyond the last variable after a removal, because AskIndex clamps it.
 */
#include <string>

#include "app/text/ModelTextCommands.h"
#include "app/text/ModelTextPane.h"
#include "core/model/Model.h"
#include "core/util/ValueBoxes.h"

namespace {
// Adds the closing bracket, so text must end with the opening one: "new variable w[" and 4 give
// "new variable w[4]".
std::string Indexed(const std::string& text, int k) { return text + std::to_string(k) + "]"; }
}  // namespace

void ModelTextCommands::AddVariable() {
  EditText("", Indexed("new variable w[", pModel->GetNVariables()),
           [this](const std::string& text) { return pModel->AddVariable(text); });
}

void ModelTextCommands::EditVariable() {
  const int count = pModel->GetNVariables();
  if (count <= 0) return;
  int k = 0;
  if (!AskIndex("variable to edit", LastVariable, count, &k)) return;
  LastVariable = k;
  std::string text;
  pModel->GetVariableString(k, text);
  EditText(text, Indexed("wariable w[", k),
           [this, k](const std::string& edited) { return pModel->ChangeVariable(k, edited); });
}

void ModelTextCommands::RemoveVariable() {
  const int count = pModel->GetNVariables();
  if (count <= 0) return;
  int k = 0;
  if (!AskIndex("variable to remove", LastVariable, count, &k)) return;
  RemoveAfterConfirm(
      "Are you sure to delete variable?",
      [this, k] {
        // Set only after the user has confirmed, so answering No keeps the earlier default; a
        // removal the model refuses still changes it.
        LastVariable = k;
        return pModel->RemoveVariable(k);
      },
      "Cannot remove. Variable is probably used!!");
}

void ModelTextCommands::InsertVariable() {
  int k = 0;
  // Without variables any answer is refused, so the first variable has to come from AddVariable.
  if (!AskIndex("insert variable before", LastVariable, pModel->GetNVariables(), &k)) return;
  LastVariable = k;
  EditText("", Indexed("new variable w[", k),
           [this, k](const std::string& text) { return pModel->InsertVariable(text, k); });
}

void ModelTextCommands::RemoveLastVariable() {
  if (pModel->GetNVariables() <= 0) return;
  RemoveAfterConfirm(
      "Are you sure to remove last variable?", [this] { return pModel->RemoveLastVariable(); }, "Failed");
}

void ModelTextCommands::ShowValue() {
  int index = LastVariable;
  double voltage = ShowValueVoltage;
  if (!pane_.AskVariableToShow(index, voltage)) return;
  // The voltage is kept even when the index is negative and nothing is evaluated. An index beyond
  // the last is not refused here but passed on to GetVariableValue.
  ShowValueVoltage = voltage;
  if (index < 0) return;
  LastVariable = index;
  if (!pModel->IsReady()) {
    Sorry("Model not ready");
    return;
  }
  // Has to precede the evaluation, which takes no voltage of its own. Nothing here sets the
  // earlier voltage back.
  pModel->SetVoltage(voltage, true);
  double value = 0.0;
  if (!pModel->GetVariableValue(index, value)) {
    Sorry("Error");
    return;
  }
  ShowDouble(value, "value");
}
