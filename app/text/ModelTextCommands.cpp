/*
 * Turns the pane's command ids into model operations and moves the model's text to and from the
 * text window. OnCommand looks the id up in one table and calls the member function found there.
 * The window holds a copy of the model as text, and what is typed reaches the model only through
 * ParseText. The variable and function commands share the helpers at the end, which prompt, run a
 * model operation passed in as a function and report its result.
 */
#include "app/text/ModelTextCommands.h"

#include <memory>
#include <optional>
#include <string>

#include "app/Commands.h"
#include "app/diagram/DiagramMenus.h"
#include "app/text/ModelTextFormat.h"
#include "app/text/ModelTextPane.h"
#include "app/text/TextWindow.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"
#include "core/util/InputPrompt.h"
#include "core/util/RawFields.h"
#include "platform/Services.h"
#include "protocols/SaveReplacing.h"

namespace {

struct PaneCommand {
  int id;
  void (ModelTextCommands::*operation)();
};

// An id without an entry makes OnCommand return false. Parsing, closing, writing the equations and
// the reports have no entry and are called directly.
constexpr PaneCommand paneCommands[] = {
    {DiagramCommand::AddVariable, &ModelTextCommands::AddVariable},
    {DiagramCommand::EditVariable, &ModelTextCommands::EditVariable},
    {Cmd::RemoveAnyVariable, &ModelTextCommands::RemoveVariable},
    {DiagramCommand::InsertVariable, &ModelTextCommands::InsertVariable},
    {Cmd::ShowValue, &ModelTextCommands::ShowValue},
    {DiagramCommand::RemoveLastVariable, &ModelTextCommands::RemoveLastVariable},
    {DiagramCommand::RemoveLastFunction, &ModelTextCommands::RemoveLastFunction},
    {DiagramCommand::EditCurrentFunction, &ModelTextCommands::EditCurrentFunction},
    {DiagramCommand::AddFunction, &ModelTextCommands::AddFunction},
    {DiagramCommand::EditFunction, &ModelTextCommands::EditFunction},
    {DiagramCommand::OpenTextWindow, &ModelTextCommands::OpenTextWindow},
};

const PaneCommand* FindPaneCommand(int id) {
  for (const PaneCommand& command : paneCommands)
    if (command.id == id) return &command;
  return nullptr;
}

constexpr int promptOk = 1;

void ParseResult(const std::string& text) {
  GetServices().MessageBox({text, "Parse result", MessageButtons::Ok, MessageIcon::None, true});
}

}  // namespace

ModelTextCommands::ModelTextCommands(ModelTextPane& pane, Model& model) : pModel(&model), pane_(pane) {}

bool ModelTextCommands::ServesCommand(int id) const { return FindPaneCommand(id) != nullptr; }

// True means that the id was served, not that anything changed: a cancelled prompt also ends here
// with true.
bool ModelTextCommands::OnCommand(int id) {
  const PaneCommand* command = FindPaneCommand(id);
  if (command == nullptr) return false;
  (this->*command->operation)();
  return true;
}

void ModelTextCommands::OpenTextWindow() {
  TextWindow* window = pane_.TextEdit();
  // A window already shown is left alone, since filling it again would overwrite what the user has
  // typed.
  if (window == nullptr || window->IsVisible()) return;
  // Emptied first, so that no text of an earlier opening remains when the model returns no lines.
  window->SetText("");
  int count = 0;
  if (const std::unique_ptr<std::string[]> lines = pModel->MakeStringList(&count))
    window->SetText(JoinModelText(lines.get(), count));
  pane_.ShowCurrentBoxes(false);
  window->ShowOverPane();
}

void ModelTextCommands::ParseText() {
  TextWindow* window = pane_.TextEdit();
  if (window == nullptr || !window->IsVisible()) return;
  const WaitCursor wait;
  const int count = window->GetLineCount();
  if (count < 1) {
    Alert("empty");
    return;
  }
  auto lines = std::make_unique<std::string[]>(count);
  for (int k = 0; k < count; ++k) lines[k] = window->GetLine(k);
  // Stays -1 unless the parser names a line; the error is then shown without marking or selecting
  // anything.
  int errorLine = -1;
  std::string error;
  if (pModel->ParseStringList(count, lines.get(), &errorLine, &error)) {
    pane_.Invalidate();
    ParseResult("Successfully parsed and copied into model");
    return;
  }
  ParseResult(error);
  if (errorLine < 0 || errorLine >= count) return;
  // The marker becomes part of the window's text, so it has to be deleted before the next parse.
  window->ReplaceLine(errorLine, MarkedErrorLine(lines[errorLine]));
  window->Hide();
  pane_.ShowCurrentBoxes(false);
  window->ShowOverPane();
  // Comes after the replacement, because the marker must be in the line to be selected. Typing or
  // Delete then removes just the marker.
  window->SelectInLine(errorLine, static_cast<int>(ErrorLineMarker.size()));
}

void ModelTextCommands::CloseTextWindow() {
  TextWindow* window = pane_.TextEdit();
  if (window == nullptr || !window->IsVisible()) return;
  window->Hide();
  pane_.ShowCurrentBoxes(true);
}

void ModelTextCommands::WriteEquations() {
  FileDialogRequest request;
  request.title = "Save As";
  request.initialName = EquationsFileName(pane_.DocumentPath());
  const std::optional<std::string> path = GetServices().SaveFileDialog(request);
  if (!path) return;
  int count = 0;
  // The lines are made before SaveFileReplacing is called, so a model that yields none does not
  // get as far as writing.
  const std::unique_ptr<std::string[]> lines = pModel->MakeStringList(&count);
  if (!lines) {
    Alert("FATAL ERROR IN  pModel->MakeStringList(lengthlist)");
    return;
  }
  const bool written = SaveFileReplacing(*path, [&](CFile* file) {
    for (int k = 0; k < count; ++k) {
      WriteTextOnFile(lines[k], file);
      WriteCRLFOnFile(file);
    }
    return true;
  });
  if (!written) Alert("Could not write the equations file " + *path + ".");
}

// Callers must not use k after false, as it may hold the offer or a refused answer. With last 7
// and count 5 the prompt offers 4, and an answer of 5 is refused. With count 0 it offers 0 and
// refuses any answer.
bool ModelTextCommands::AskIndex(const std::string& prompt, int last, int count, int* k) {
  *k = OfferedIndex(last, count);
  if (InputPrompt().AskInt(*k, prompt) != promptOk) return false;
  return *k >= 0 && *k < count;
}

// The text is taken by value because the prompt edits it in place. On Cancel the operation does
// not run and the pane is not redrawn.
void ModelTextCommands::EditText(std::string text, const std::string& prompt,
                                 const std::function<bool(const std::string&)>& operation) {
  if (InputPrompt().AskString(text, prompt) != promptOk) return;
  Report(operation(text));
  pane_.Invalidate();
}

void ModelTextCommands::RemoveAfterConfirm(const std::string& question, const std::function<bool()>& operation,
                                           const std::string& refusal) {
  if (!Confirm(question)) return;
  if (!operation()) {
    Sorry(refusal);
    return;
  }
  pane_.SetModifiedFlag();
  pane_.Invalidate();
}

void ModelTextCommands::Report(bool done) {
  if (done)
    pane_.SetModifiedFlag();
  else
    Sorry("Failed");
}

void ModelTextCommands::Sorry(const std::string& text) {
  GetServices().MessageBox({text, "Sorry", MessageButtons::Ok, MessageIcon::None, true});
}

bool ModelTextCommands::Confirm(const std::string& question) {
  return GetServices().MessageBox({question, "Please confirm", MessageButtons::YesNo, MessageIcon::Question, true}) ==
         MessageResult::Yes;
}
