/*
 * Connects the program's commands to the dialogs of the active split window. Handlers for settings
 * pass the shared record of frame.Runs() to an edit function, while those for the model go through
 * OnDiagram, which finds the diagram pane and hands its command object to a lambda. A command does
 * nothing when no split window is active.
 */
#include "app/dialogs/DialogCommands.h"

#include "app/CMainFrame.h"
#include "app/CTrellisoriaDoc.h"
#include "app/CTrellisoriaView.h"
#include "app/Splitt.h"
#include "app/diagram/EditStates.h"
#include "app/dialogs/DiagramParameterCommands.h"
#include "app/dialogs/SettingsDialogs.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

namespace {
// The commands of the diagram pane of the active document's first window.
template <typename Command>
void OnDiagram(CMainFrame& frame, Command command) {
  // Either lookup may give null, and then the command is silently dropped. The lambda also
  // receives the document, for the commands whose modified mark is set by the caller.
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return;
  if (EditStates* pane = splitt->GetStatesView()) {
    DiagramParameterCommands commands = pane->ParameterCommands();
    command(commands, splitt->Document());
  }
}
}  // namespace

void OnEditParamsCommand(CMainFrame& frame, int) {
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return;
  CTrellisoriaView* view = splitt->GetPlotView();
  EditSettings(view, frame.Runs().Settings);
  // Runs after Cancel as well as OK, since no result of the edit is examined. A CurrentTrace below
  // 1 skips the redraw.
  if (view->Plot().CurrentTrace >= 1) view->Invalidate();
}

void OnEditShowRatesCommand(CMainFrame& frame, int) {
  if (Splitt* splitt = frame.ActiveSplitt()) EditShowRates(splitt->GetPlotView(), frame.Runs().Settings);
}

void OnVaryWhichParamsCommand(CMainFrame& frame, int) {
  // The edit function takes no window, so the split window is only tested for presence.
  if (frame.ActiveSplitt() != nullptr) EditVaryWhichParams(frame.Runs().Settings);
}

void OnDoseResponseParamsCommand(CMainFrame& frame, int) {
  if (Splitt* splitt = frame.ActiveSplitt()) EditDoseResponseParams(splitt, frame.Runs().Settings);
}

void OnEditArrayCommand(CMainFrame& frame, int) {
  OnDiagram(frame, [](DiagramParameterCommands& commands, CTrellisoriaDoc& doc) {
    if (commands.EditParameterArray()) doc.SetModifiedFlag();
  });
}

void OnEditAltArrayCommand(CMainFrame& frame, int) {
  OnDiagram(frame, [](DiagramParameterCommands& commands, CTrellisoriaDoc& doc) {
    // EditAltParameterArray reports OK but leaves the document unmarked, so the mark is set here.
    if (commands.EditAltParameterArray()) doc.SetModifiedFlag();
  });
}

void OnInitialProbsCommand(CMainFrame& frame, int) {
  OnDiagram(frame, [](DiagramParameterCommands& commands, CTrellisoriaDoc&) { commands.EditInitialProbs(); });
}

void OnCopyUsedAltParamsCommand(CMainFrame& frame, int) {
  OnDiagram(frame, [](DiagramParameterCommands& commands, CTrellisoriaDoc&) { commands.CopyUsedAltParams(); });
}

void OnCopyArrayToAltArrayCommand(CMainFrame& frame, int) {
  OnDiagram(frame, [](DiagramParameterCommands& commands, CTrellisoriaDoc&) { commands.CopyArrayToAltArray(); });
}

void OnEditReservoirsCommand(CMainFrame& frame, int) {
  OnDiagram(frame, [](DiagramParameterCommands& commands, CTrellisoriaDoc&) { commands.EditReservoirs(); });
}

void OnToggleViewCommand(CMainFrame& frame, int id) {
  // DiagramPaneActive returns true only with an active split window, so testing it first is what
  // allows the direct use of ActiveSplitt here.
  if (DiagramPaneActive(frame, id)) frame.ActiveSplitt()->OwnStatesView()->ParameterCommands().EditParams();
}

bool DiagramPaneActive(CMainFrame& frame, int) {
  Splitt* splitt = frame.ActiveSplitt();
  if (splitt == nullptr) return false;
  const QWidget* pane = splitt->DiagramPane();
  // Qt's focusWidget gives the child that last received focus within the split window, even while
  // a menu holds the keyboard, so choosing a menu command does not make the pane count as
  // inactive.
  const QWidget* focus = splitt->focusWidget();
  // isAncestorOf is false for the widget itself, hence the separate comparison for focus on the
  // pane rather than on something inside it.
  return focus != nullptr && (focus == pane || pane->isAncestorOf(focus));
}
