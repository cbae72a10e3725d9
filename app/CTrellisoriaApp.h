#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/TraceArray.h"

class CMainFrame;
class QPrinter;

// The application: start-up, the commands New, Open, Print Setup and About,
// and the plain keys that reach the diagram's variable commands and Fit KD
// and Tau before their window sees them. One exists while the program runs.
class CTrellisoriaApp : public QObject {
  Q_OBJECT

 public:
  // Seeds the random numbers; the trace list starts empty.
  CTrellisoriaApp();
  ~CTrellisoriaApp() override;

  // The one application, or null before it is built.
  static CTrellisoriaApp* Instance();

  // Creates and shows the main frame, then opens the model file the command
  // line names (its first argument that is not an option) or a new
  // document. False when the program cannot go on.
  bool InitInstance(const std::vector<std::string>& arguments);

  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  // The printer of Print, Print Preview and Print Setup.
  QPrinter& Printer();

  void OnAppAbout();
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();

  // The single-channel traces shared by all documents; 100 records reserved at start.
  TraceArray Traces;
  int NTraces() const { return Traces.Count; }
  // Told of the main frame as soon as it exists, before anything is shown or opened.
  std::function<void(CMainFrame&)> MainFrameCreated;

 protected:
  // The shortcut keys.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool PreTranslateCharacter(int character);

  // Owned; the frame lives from InitInstance to the application's end.
  std::unique_ptr<CMainFrame> mainFrame_;
  // Made when first asked for, so that only printing needs a printer.
  std::unique_ptr<QPrinter> printer_;
};
