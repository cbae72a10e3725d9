#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/model/Model.h"
#include "core/util/DoubleArray.h"
#include "data/TraceArray.h"
#include "fit/EigenvalueWarning.h"
#include "fit/HiddenMarkov.h"
#include "platform/CDC.h"
#include "platform/CFile.h"
#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"
#include "protocols/VeSeries.h"
#include "protocols/VeStimulation.h"
#include "runs/PlotDocument.h"
#include "runs/PlotWindow.h"
#include "runs/ReservoirPlot.h"
#include "runs/RunDialogs.h"

class DataFit;
class ProgramState;
class RunFrame;

// The run state of the plot view that all its runs share, and the run
// operations of the view's shell: the plot primitives, the export channel,
// the result text, the run helpers, the General view and the parameter
// clipboard. The window, the document, the run frame and the program state
// outlive the view.
class PlotView {
 public:
  PlotView(PlotWindow& window, PlotDocument& document, RunFrame& frame, ProgramState& program);
  PlotView(const PlotView&) = delete;
  PlotView& operator=(const PlotView&) = delete;

  PlotWindow& Window() { return window_; }
  PlotDocument& Document() { return document_; }
  // The main frame's settings, result text and sweep buffers, and its
  // program-wide state, which every view of the program shares.
  RunFrame& Frame() const { return frame_; }
  ProgramState& Program() const { return program_; }

  // Takes what a run works with at its start: pDoc, pModel, ClientRect and a
  // device context of the window in pDC, which EndRun releases. A run
  // begun inside another one (a vary step) shares its device context.
  void BeginRun();
  void EndRun();
  // What every command on the model takes first: the document into pDoc,
  // its model into pModel (returned).
  Model& TakeModel();
  // TakeModel for a command that needs a ready model: false, after a
  // "Sorry" box "Model not ready", when it is not.
  bool TakeReadyModel();

  // Plot primitives.
  void CreatePlotFont();
  int YToPixel(double y, double ymin, double ymax) const;
  int VoltageToPixel(double v) const;
  int VoltageToPixelThird1(double v) const;
  int VoltageToPixelThird2(double v) const;
  int VoltageToPixelThird3(double v) const;
  int VoltageToPixelRightHalf(double v) const;
  int ConcentrationToPixel(double c) const;
  void ClearWindow();
  void WarnComplexEigenvalues(bool found);

  // Export channel: one BeginExport, lines of ExportValue each closed by
  // ExportEndOfLine, one EndExport.
  bool ChooseExportFile(CFile* file);
  bool BeginExport();
  void ExportValue(double v);
  void ExportEndOfLine();
  void EndExport();
  void ResultTextEndOfLine();

  // Run helpers.
  // Normalises the first n fixed initial probabilities of the settings to
  // sum 1 (each 1/n when their sum is not positive) and copies them into p.
  void GetInitialProbs(int n, double* p);
  // *I = the steady-state current at V with the dose parameter set to c,
  // which gets its value back afterwards; false with *I = 0 when the model
  // is not ready or not solved, or the dose parameter lies outside A.
  bool CurrentAtConcentration(double V, double c, double* I);
  void DrawHistogramSegment(double x1, double x2, double xmin, double xmax, double y1, double y2);
  void ResetScanRange();

  // What the view paints by itself: the General view's data summary.
  void OnDraw(CDC* dc);

  // Go > Execute Currently selected pgf: the selected stimulation of the
  // pulse generator, sweep by sweep, on the model at the command voltage;
  // the currents go to the sweep buffers and, when drawing, into a new
  // series of the document's recording.
  void ExecutePgf();
  // Go > Execute pgf with Rs and Cm: the same behind the settings' series
  // resistance, membrane capacitance and leak. The command passes false;
  // with leak pulses the run repeats itself as the leak run (true), and the
  // leak currents scaled back are subtracted from the recorded currents.
  void ExecutePgfWithRsCm(bool leakRun);
  // Adds sweep sweepIndex (from 0) of stim to the series being recorded,
  // which the first call after NewSeries starts; with leak it has leak
  // samples and the series keeps the stimulation's leak pulses.
  void CopyStimulationToSeries(int sweepIndex, VeStimulation* stim, bool leak);
  // WriteTix / Vantrel > Write Last Vantrel stimulation to file.
  void WriteLastVantrelStimulation();

  // The internal parameter clipboard: Copy Array copies the document's 500
  // parameters into it; Paste Array copies them back into the document's
  // model and marks it modified, and does nothing (false) before the first
  // Copy Array.
  void CopyArrayToClipboard();
  bool PasteArrayFromClipboard();

  // Go > Steady State: the steady-state current and probability sums over
  // the settings' voltage range in the left panel, the relaxation time
  // constants on a logarithmic scale in the right panel.
  void SteadyState();
  // One step of the left panel from V1 to V2 (mV) with the currents and the
  // probabilities (either may be null) at both ends; records the row of V1.
  void DrawSteadyStateStep(double V1, double V2, double I1, double I2, const double* p1, const double* p2);
  // Go > Time Course: the current and probability sums of the settings'
  // two-pulse protocol, once per pulse of the family.
  void TimeCourse();
  // One step of a curve against time from t1 to t2 on an axis that ends at
  // tmax, with the plotted values and the probabilities (either may be
  // null) at both ends; records the row of t1.
  void DrawTimeCourseStep(double t1, double t2, double tmax, double y1, double y2, const double* p1,
                          const double* p2);
  // The time constants and amplitudes of the tail pulse of each pulse of
  // the family, to the open export channel.
  void TailTimeConstants();
  // Inside pulse 1 or 2 of pulse k: at the settings' switch times, switches
  // the model to its alternative parameters or back and prepares the
  // relaxation again from p, setting *tSinceJump to 0. The caller holds the
  // two flags, both 0 at the start of each pulse k.
  void SwitchAltParams(int k, int pulse, int* switchedToAlt, int* switchedBack, double* t, double* tSinceJump,
                       double* p);
  // Sets the model's parameters of the next combination of the settings'
  // vary table and describes them in *text; the call with *first set
  // rebuilds the table and clears *first. False when no combination is left
  // or the table is refused.
  bool SetUpVaryStep(bool* first, std::string* text);

  // WriteTix / Vantrel > Write Timecourse to TixFile: the time course of the
  // current through every pulse of the settings' two-pulse protocol, written
  // as a TixFile of the chosen name.
  void WriteTimecourseToTixFile();
  // Go > Limited Reservoirs. Calculate integrates the model with its used
  // reservoirs at the settings' holding voltage, stores every step in
  // ReservoirStore and draws it; Replot draws the store again; Export puts
  // it on the clipboard.
  void CalculateReservoirs();
  void ReplotReservoirs();
  void ExportReservoirsToClipboard();

  // Single-channel traces: the program-wide list (the shell's, not owned;
  // null until the shell sets it), the hidden-Markov engine of the view, and
  // the drawing of trace CurrentTrace in up to 5 rows.
  TraceArray* Traces = nullptr;
  HiddenMarkov HMM;
  void DrawTrace(CDC* dc);

  // Measured data and the fit to them.
  // The warning of complex eigenvalues in this view's window, for the fits.
  EigenvalueWarning ComplexEigenvalueWarning();
  // The fit to the program's measured data under the settings, warning in
  // this view's window.
  DataFit MeasuredDataFit();
  // Show > CalcFit, Show > Fit.
  void CalcFit();
  void Fit();
  // Writes the document's model to its backup file; false when it cannot.
  bool WriteParameterBackup();
  // The backup file: the document's path, ".sav" and BackupSuffix.
  std::string ParameterBackupPath() const;
  // Show > ShowData, Show > Show All Data, and the drawing of the current file.
  void DrawDataFile();
  void ShowData();
  void ShowAllData();

  // KD and tau data and the fit to them.
  // Show > Fit KD and Tau: fits the flagged parameters to the KD and tau
  // data until F12.
  void FitKDAndTau();
  // The simplex search of the fits over the n flagged parameters from start
  // with SimplexStep, restarted from the best point after every limit steps,
  // until the stop key (named stopText on the screen). Each improvement is
  // backed up and shown; points that change a parameter's sign are rejected.
  // best gets the best point; false when a backup failed (with its message),
  // in which case the point just evaluated is the best one.
  bool SearchParameters(const double* start, int n, int limit, int stopKey, const std::string& stopText,
                        const std::function<double(const double* x)>& objective, std::vector<double>& best);
  // Show > Show KD and Tau: the KD values (left) and the time constants
  // (right) with the model's values after a fit.
  void ShowKDAndTau();

  // The stored results of the last limited-reservoir run.
  ReservoirPlot ReservoirStore;
  // Curve k is drawn in pen k modulo 5: red, green, blue and two dark hues.
  CPen CurvePens[5];
  // The spectrum run's frequencies and logarithmic values, overwritten by
  // each spectrum run, with the logarithmic ranges of its plot.
  DoubleArray SpectrumFreq;
  DoubleArray SpectrumLogValue;
  double LogFMin = 0.0;
  double LogFMax = 0.0;
  double LogSMin = 0.0;
  double LogSMax = 0.0;
  // 0 shows the General view, k >= 1 single-channel trace k.
  int CurrentTrace = 0;
  // The y range of the plot and the start of the time axis.
  double YMin = 0.0;
  double YMax = 1.0;
  double XMin = 0.0;
  // Relative start step of the fits' simplex.
  double SimplexStep = 0.01;
  // The y extremes a measuring pass found; ResetScanRange starts them anew.
  double ScanYMin = 1e200;
  double ScanYMax = -1e200;
  // Recording of protocol runs: the next recorded sweep starts a new
  // series; the series a run records until its end appends it to the
  // document's recording; pSeries is that series, then the one appended
  // (not owned; null once the recording is dropped).
  bool RecordSeries = false;
  bool NewSeries = false;
  std::unique_ptr<VeSeries> SeriesBeingRecorded;
  VeSeries* pSeries = nullptr;
  // 1 while a run only measures its y range and draws nothing.
  int MeasurePass = 0;
  // Taken by each run at its start, not valid between runs.
  RECT ClientRect;
  CDC* pDC = nullptr;
  PlotDocument* pDoc = nullptr;
  Model* pModel = nullptr;
  // Minute x 60 + second of the construction's local time, in decimal.
  std::string BackupSuffix;
  // The plot font, created on the first paint.
  bool FontPending = true;
  CFont Font;
  // The last simulated-recording file written.
  int DatWritten = 0;
  std::string DatFileName;
  // Compute without drawing; a vary-parameter run is in progress.
  int NoDrawing = 0;
  int VaryStepping = 0;
  // y ranges that runs scan for themselves: autocovariance values and the
  // natural logarithms of time constants and of shown rates.
  double AcRangeMax = 0.0;
  double AcRangeMin = 0.0;
  double LogRangeMax = 0.0;
  double LogRangeMin = 0.0;
  double RateLogMax = 0.0;
  double RateLogMin = 0.0;
  // The measured-data file shown.
  int CurrentOocyte = 0;
  int CurrentDataSet = 0;
  int CurrentFile = 0;
  // Pixels spanned by the dwell-time histogram's x range and its left pixel
  // column, set by the histogram run.
  double HistogramWidth = 0.0;
  int HistogramLeft = 0;
  // Export channel: the next exported value or result value starts a line;
  // the table collected for the clipboard (emptied by BeginExport); the file
  // open from BeginExport to EndExport; an export is under way.
  int ExportLineStart = 1;
  int ResultLineStart = 1;
  std::string ExportText;
  CFile ExportFile;
  int Exporting = 0;

  // The analyses against voltage and frequency, and the commands on the
  // whole model.
  // Go > Show Rates: the natural logarithms of the chosen rates against the
  // voltage in the right half.
  void ShowRates();
  // Go > Dose response: the relative currents at the concentrations with
  // their fitted curves in the left half, KD against the voltage on a
  // logarithmic scale in the right half.
  void DoseResponse();
  // One step of a dose-response curve from concentration cA to cB, with the
  // relative currents r and the fitted values f at both ends.
  void DrawDoseResponseStep(double cA, double cB, double rA, double rB, double fA, double fB);
  // Go > Dwell Time Histogram: the dwell-time distribution of each
  // conductance subset at the holding potential, one panel per subset.
  void DwellTimeHistogram();
  // Loops: the forward and backward fluxes of a loop and their decimal log
  // ratio against the voltage. ask lets it ask the user and report; byIndex
  // picks the loop by its number, else by its states. 1 when it swept.
  int CalculateLoop(int ask, int byIndex);
  // One voltage step of the three loop curves from vA to vB.
  void DrawLoopStep(double vA, double vB, const LoopFluxes& a, const LoopFluxes& b);
  // Go > Spectrum: the noise spectrum at the holding potential on log-log
  // axes, then its values or its formula to the clipboard.
  void Spectrum();
  int LogFreqToPixel(double f) const;
  int LogValueToPixel(double lnS) const;
  // Test > Admittance: the admittance table of the voltage range to the
  // clipboard, after its dialog.
  void Admittance();
  // The model commands.
  void ExplicitAuto();
  void CalcInitProbFromVHold();
  void CopyModel();
  void Aggregate();
  void ShowAggregates();
  void MakeNChannels();
  void CheckDefectiveMatrix();

  // The dialogs that the spectrum and admittance runs open; not owned, set
  // by the window that shows the view.
  RunDialogs* Dialogs = nullptr;
  // The spectrum values at SpectrumFreq as computed, for their export;
  // overwritten by each spectrum run with the other spectrum arrays.
  DoubleArray SpectrumValue;

  // The noise runs of the settings' two-pulse protocol.
  // Go > Autocovariance: the autocovariance of the current at V2 after
  // pulse 1, one curve per pulse starting evenly over t0, on the range
  // AcRangeMin..AcRangeMax that it scans (and, while VaryStepping is set,
  // widens), with the mean current after the step to V2.
  void Autocovariance();
  // Go > Variance: the single-channel variance through both pulses of each
  // pulse of the family.
  void Variance();
  // Go > Variance-Mean: the variance against the mean current in pulse 2,
  // with the parabola of the single-channel current i and the channel count
  // N fitted to it until F12 (i asks new start values, r restarts).
  void VarianceMean();

  // Vary Param: the run of command id (Go > Steady State 32806, Time Course
  // 32807, Autocovariance 32808, Show Rates 32816, Dose response 32862,
  // Execute Currently selected pgf 32940) once for every combination of the settings' vary table, all
  // on one plot, each step ended by the user's "Actual values" box. The
  // steady-state tables of the steps go side by side to the clipboard, or
  // to the open export of kind "value dependent on vary steady state".
  void VaryParams(int id);
  // The Vary Param menu: each resets the y range that its run keeps across
  // the steps, then calls VaryParams.
  void VarySteadyState();
  void VaryTimeCourse();
  void VaryAutocovariance();
  void VaryShowRates();
  void VaryDoseResponse();
  void VaryPgfExecution();
  // File > Export: the kind chosen in the export dialog, written as a table
  // to a file or to the clipboard; one operation per kind.
  void Export();
  void ExportTimeCourse();
  void ExportSteadyState();
  void ExportDataAndFit();
  void ExportTails();
  void ExportDoseResponse();
  void ExportRates();
  void ExportMeanAndVariance();
  void ExportVaryValue();
  void ExportLoops();
  void ExportSteadyStateOfParameter();
  // Writes text as it stands to the open export, file or clipboard text.
  void ExportRawText(const std::string& text);
  // The single-channel trace commands. Each acts on trace CurrentTrace and
  // does nothing when there is none, except Load Trace. Load Trace, Filter
  // current trace and Add white noise append a trace and make it current.
  void LoadTrace();
  void FilterCurrentTrace();
  void AddWhiteNoise();
  void EditTrace();
  // HM > Fit (until Esc), HM > Idealize, HM > WriteEvlFile and HM > Test.
  void HMFit();
  void Idealize();
  void WriteEvlFile();
  void OnHMTest();
  // The current trace, or null when CurrentTrace names none.
  Trace* CurrentTraceRecord() {
    return Traces && CurrentTrace >= 1 && CurrentTrace <= Traces->Count ? &(*Traces)[CurrentTrace] : nullptr;
  }
  // Appends the next never-used record with n samples; references to
  // records taken before may be invalid afterwards.
  Trace& AppendTrace(int n);
  // Appends a record of the samples' count of trace source (1-based) with
  // its gain, sample time, holding potential and idealisation, taken from
  // the source after the list has grown.
  Trace& AppendDerivedTrace(int source);
  // The current trace for a command that appends a changed copy of it; null
  // without one, and after "no points" or a refused gain or sample time in a
  // "Sorry" box.
  const Trace* CurrentTraceToCopy();
  // The refusals of the HM commands for the trace (after their message,
  // false), then HMM set up on the document's model at the trace's holding
  // potential. A set-up that fails is left for the engine to report.
  bool SetUpHiddenMarkov(Trace& trace);

  // Go > Simulate: the stochastic current of the settings' channels through
  // the pulse protocol, once per pulse, drawn over each other; in the
  // drawing pass, on request, written as a TixFile and appended to Traces
  // as the current trace, which sets *traceAdded (cleared at the start).
  // False when it refused to run.
  bool Simulate(bool* traceAdded);

 private:
  PlotWindow& window_;
  PlotDocument& document_;
  RunFrame& frame_;
  ProgramState& program_;
  // Runs begun and not yet ended; pDC is held while it is above 0.
  int runDepth_ = 0;
};

// Begins a run on the view for its lifetime: BeginRun, then EndRun.
class PlotRun {
 public:
  explicit PlotRun(PlotView& view) : view_(view) { view_.BeginRun(); }
  ~PlotRun() { view_.EndRun(); }
  PlotRun(const PlotRun&) = delete;
  PlotRun& operator=(const PlotRun&) = delete;

 private:
  PlotView& view_;
};
