#pragma once

class Params;
class PlotDocument;
class QWidget;

// The state-diagram pane's commands on the document's parameter arrays,
// initial probabilities, reservoirs and model switches. The dialogs work on
// copies; a confirmed dialog writes them into the model.
class DiagramParameterCommands {
 public:
  // view: the pane that owns the dialogs; settings: the program's settings
  // record, which the reservoir dialog edits.
  DiagramParameterCommands(QWidget* view, PlotDocument& doc, Params& settings)
      : view_(view), doc_(doc), settings_(settings) {}

  // The parameter array with its fit flags; true, with the document marked
  // modified, when the dialog ended with OK.
  bool EditParameterArray();
  // The parameter array from the pane's menu: marks the document modified on OK.
  void EditParams();
  // The alternative parameters with their fit and use flags; true on OK,
  // leaving the modified mark to the caller.
  bool EditAltParameterArray();
  void CopyUsedAltParams();
  void CopyArrayToAltArray();
  // The per-state initial probabilities; the document's modified mark stays.
  void EditInitialProbs();
  // The reservoir dialog on the settings and the model's reservoirs.
  void EditReservoirs();
  // The pane's check boxes.
  void UseCurrentFunctionClicked(bool checked);
  void UseChannelCurrentClicked(bool checked);

 private:
  // Not owned.
  QWidget* view_;
  PlotDocument& doc_;
  Params& settings_;
};
