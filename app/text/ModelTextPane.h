#pragma once

#include <string>

class TextWindow;

// What the model text, variable and function commands need of the diagram
// pane that owns them.
class ModelTextPane {
 public:
  virtual ~ModelTextPane() = default;

  // Clears the pane and draws it afresh.
  virtual void Invalidate() = 0;
  // Marks the document modified.
  virtual void SetModifiedFlag() = 0;
  // The document's path; empty for a document that has none.
  virtual std::string DocumentPath() = 0;
  // The text window; null until the pane has drawn for the first time.
  virtual TextWindow* TextEdit() = 0;
  // Shows or hides the two check boxes of the model's currents.
  virtual void ShowCurrentBoxes(bool show) = 0;
  // The dialog "Variable to show" with the fields as given; false on
  // Cancel, else the fields hold what was typed.
  virtual bool AskVariableToShow(int& index, double& voltage) = 0;
};
