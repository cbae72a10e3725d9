/*
 * Serves the function commands: each gathers an index or text and passes a model operation to
 * EditText or RemoveAfterConfirm, which report the result and redraw.
 */
#include <string>

#include "app/text/ModelTextCommands.h"
#include "core/model/Model.h"

void ModelTextCommands::AddFunction() {
  // The count serves as the new index in the prompt: with 3 functions it reads func[3].
  EditText("", "new function func[" + std::to_string(pModel->GetNFunctions()) + "]",
           [this](const std::string& text) { return pModel->AddFunction(text); });
}

void ModelTextCommands::EditFunction() {
  const int count = pModel->GetNFunctions();
  if (count <= 0) return;
  int k = 0;
  if (!AskIndex("function to edit", LastFunction, count, &k)) return;
  // Kept before the text is edited, so a cancelled or refused edit still changes the index offered
  // next.
  LastFunction = k;
  std::string text;
  pModel->GetFunctionString(k, text);
  EditText(text, "function f[" + std::to_string(k) + "]",
           [this, k](const std::string& edited) { return pModel->ChangeFunction(k, edited); });
}

void ModelTextCommands::RemoveLastFunction() {
  if (pModel->GetNFunctions() <= 0) return;
  // The model names the expression that still calls the function before "Failed".
  RemoveAfterConfirm(
      "Are you sure to remove last function?", [this] { return pModel->RemoveLastFunction(); }, "Failed");
}

void ModelTextCommands::EditCurrentFunction() {
  std::string text;
  pModel->GetCurrentFunctionString(text);
  EditText(text, "transporter/gating current function ",
           [this](const std::string& edited) { return pModel->Changecurrent(edited); });
}
