#pragma once

#include <QMdiSubWindow>

class CMainFrame;
class CTrellisoriaDoc;
class CTrellisoriaView;
class DocumentManager;
class EditStates;
class QSplitter;

// The window of a document: a splitter with the plot view above and the
// diagram pane below, each first given half the height. Its commands find
// their views through the document, so a second window of a document acts
// on the views of the document's first window.
class Splitt : public QMdiSubWindow {
  Q_OBJECT

 public:
  Splitt(CMainFrame& frame, DocumentManager& documents, CTrellisoriaDoc& doc);
  ~Splitt() override;

  CTrellisoriaDoc& Document() const { return doc_; }
  // The plot view of the document's first window.
  CTrellisoriaView* GetPlotView() const;
  // This window's own plot view and diagram pane.
  CTrellisoriaView* OwnPlotView() const { return view_; }
  QWidget* DiagramPane() const;
  EditStates* OwnStatesView() const { return diagram_; }
  // The diagram pane of the document's first window; null, after a
  // message, when there is none.
  EditStates* GetStatesView() const;
  // Set once the window has agreed to close or is being destroyed.
  bool IsGoing() const { return going_; }
  // The size Window > Cascade gives the window: its first size, widened to
  // two thirds of the area's room and kept within that room.
  QSize sizeHint() const override;

  // Rebuilds the trace items of the View menu and redraws the plot view.
  void UpdateTraceMenu();
  // When the window becomes the active one.
  void OnActivated();

  void OnClear();
  // Go > Steady State and Go > Time Course on the plot view, in two passes.
  void OnSteadyState();
  void OnTimeCourse();
  // Go > Execute Currently selected pgf in two passes; Go > Execute pgf
  // with Rs and Cm after its dialog; the recording's data file.
  void OnExecutePgf();
  void OnExecutePgfWithRsCm();
  void OnWriteLastVantrelStimulation();
  // The Show menu's measured-data commands on the plot view.
  void OnShowData();
  void OnCalcFit();
  void OnFit();
  void OnShowAllData();
  void OnShowKDAndTau();
  void OnFitKDAndTau();
  void OnCopyArray();
  void OnPasteArray();
  void OnGeneral();
  // Trace k of the application's traces, 1-based.
  void OnTrace(int k);
  void OnNextPane();
  void OnPreviousPane();

  // The splitter of the two panes, owned by the window.
  QSplitter* Splitter;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FocusPane(int step);

  CMainFrame& frame_;
  DocumentManager& documents_;
  CTrellisoriaDoc& doc_;
  CTrellisoriaView* view_;
  EditStates* diagram_;
  bool going_ = false;
};
