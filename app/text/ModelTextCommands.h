#pragma once

#include <functional>
#include <string>

class Model;
class ModelTextPane;

// The diagram pane's commands on its model as text and on the model's
// variables, functions and current function, with the reports on loops and
// compiled functions. Every change goes through one model operation; the
// commands hold no model data, only the indices and the voltage chosen last.
class ModelTextCommands {
 public:
  ModelTextCommands(ModelTextPane& pane, Model& model);

  // The commands of the pane's own menus and keys.
  bool ServesCommand(int id) const;
  // Runs the command; false when it is not one of them.
  bool OnCommand(int id);

  // The text window
  // Fills the hidden window with the model text and shows it over the pane.
  void OpenTextWindow();
  // Parses the window's text into the model; a failing line is marked.
  void ParseText();
  // Hides the window; what was typed is dropped.
  void CloseTextWindow();
  // Writes the model text to a file the user chooses.
  void WriteEquations();

  // Variables
  void AddVariable();
  void EditVariable();
  void RemoveVariable();
  void InsertVariable();
  void RemoveLastVariable();
  // The value of one variable at a voltage.
  void ShowValue();

  // Functions
  void AddFunction();
  void EditFunction();
  void RemoveLastFunction();
  void EditCurrentFunction();

  // Reports
  void ShowNumberOfLoops();
  void ShowCurrentFunctionTree();
  void ShowFunctionTree();

  // The document's model; not owned.
  Model* pModel;
  // The variable index chosen last: the default of the next variable prompt
  // and of Show Value.
  int LastVariable = 0;
  // The voltage (mV) Show Value used last.
  double ShowValueVoltage = 0.0;
  // The function index chosen last.
  int LastFunction = 0;

 private:
  // Asks for an index, offering last clamped into 0..count-1; false on
  // Cancel or an answer outside 0..count-1.
  bool AskIndex(const std::string& prompt, int last, int count, int* k);
  // Asks for a text (empty by default) and hands it to the model operation;
  // the pane is drawn again whatever the operation did.
  void EditText(std::string text, const std::string& prompt, const std::function<bool(const std::string&)>& operation);
  // A removal after the question; the pane is drawn again only after a removal.
  void RemoveAfterConfirm(const std::string& question, const std::function<bool()>& operation,
                          const std::string& refusal);
  // A model operation's result: the document is modified, or "Failed".
  void Report(bool done);
  void Sorry(const std::string& text);
  bool Confirm(const std::string& question);

  ModelTextPane& pane_;
};
