#pragma once

class CMainFrame;

// Go > Simulate on the plot view of the active document, in two passes;
// the trace items of the View menu are rebuilt when the drawing pass added
// a trace.
void OnSimulateCommand(CMainFrame& frame, int id);
