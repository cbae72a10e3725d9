#pragma once

class CMainFrame;

// The command-table handlers of the parameter and settings dialogs, on the
// active document window.

// Edit > Edit Params: "Settings"; a shown trace is drawn again afterwards.
void OnEditParamsCommand(CMainFrame& frame, int id);
void OnEditShowRatesCommand(CMainFrame& frame, int id);
void OnVaryWhichParamsCommand(CMainFrame& frame, int id);
void OnDoseResponseParamsCommand(CMainFrame& frame, int id);

// The diagram's commands; those that change the model mark the document modified.
void OnEditArrayCommand(CMainFrame& frame, int id);
void OnEditAltArrayCommand(CMainFrame& frame, int id);
void OnInitialProbsCommand(CMainFrame& frame, int id);
void OnCopyUsedAltParamsCommand(CMainFrame& frame, int id);
void OnCopyArrayToAltArrayCommand(CMainFrame& frame, int id);
void OnEditReservoirsCommand(CMainFrame& frame, int id);
// Ctrl+V: the parameter array, while the diagram pane is the active one.
void OnToggleViewCommand(CMainFrame& frame, int id);
bool DiagramPaneActive(CMainFrame& frame, int id);
