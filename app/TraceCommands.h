#pragma once

class CMainFrame;

// The command-table handlers of the single-channel traces, on the plot view
// of the active document. Those that can add or change a trace rebuild the
// View menu's trace items afterwards, which redraws the view.

// File > Load Trace; Edit > Filter current trace, Add white noise, Edit trace.
void OnLoadTraceCommand(CMainFrame& frame, int id);
void OnFilterCurrentTraceCommand(CMainFrame& frame, int id);
void OnAddWhiteNoiseCommand(CMainFrame& frame, int id);
void OnEditTraceCommand(CMainFrame& frame, int id);
// HM > Fit, Idealize, WriteEvlFile; HM > Test on the active window's own plot view.
void OnHMFitCommand(CMainFrame& frame, int id);
void OnIdealizeCommand(CMainFrame& frame, int id);
void OnWriteEvlFileCommand(CMainFrame& frame, int id);
void OnHMTestCommand(CMainFrame& frame, int id);
