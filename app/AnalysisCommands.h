#pragma once

class CMainFrame;

// The command-table handlers of the analyses against voltage and frequency
// and of the model commands, on the plot view of the active document.

// Go > Show Rates, Dose response and Dwell Time Histogram, in one pass.
void OnShowRatesCommand(CMainFrame& frame, int id);
void OnDoseResponseCommand(CMainFrame& frame, int id);
void OnDwellTimeHistogramCommand(CMainFrame& frame, int id);
// Go > Autocovariance, Variance and Variance-Mean, in one pass.
void OnAutocovarianceCommand(CMainFrame& frame, int id);
void OnVarianceCommand(CMainFrame& frame, int id);
void OnVarianceMeanCommand(CMainFrame& frame, int id);
// Loops > Calculate by loop index and by loop sequence, in two passes: the
// first asks which loop, and the drawing pass follows only when it swept.
void OnCalculateLoopByIndexCommand(CMainFrame& frame, int id);
void OnCalculateLoopBySequenceCommand(CMainFrame& frame, int id);
// Go > Spectrum; Test > Admittance, which redraws the window afterwards.
void OnSpectrumCommand(CMainFrame& frame, int id);
void OnAdmittanceCommand(CMainFrame& frame, int id);

// The model commands; Aggregate and Make N Channels redraw the window afterwards.
void OnExplicitAutoCommand(CMainFrame& frame, int id);
void OnCalcInitProbFromVHoldCommand(CMainFrame& frame, int id);
void OnCopyModelCommand(CMainFrame& frame, int id);
void OnAggregateCommand(CMainFrame& frame, int id);
void OnShowAggregatesCommand(CMainFrame& frame, int id);
void OnMakeNChannelsCommand(CMainFrame& frame, int id);
void OnCheckDefectiveMatrixCommand(CMainFrame& frame, int id);
