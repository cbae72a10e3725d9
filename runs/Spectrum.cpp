/*
 * Evaluates the spectrum of the model's transporter and channel currents at logarithmically spaced
 * frequencies, draws its logarithm against log frequency, and then offers the result to the
 * clipboard as numbers or as a formula. The settings and the model are checked first, then the
 * spectra are prepared at the holding voltage, and only then does the sweep fill the frequency and
 * value arrays. The sweep also sets the logarithmic ranges that both pixel mappings read, so these
 * must be called after it.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Alert.h"
#include "core/util/Clipboard.h"
#include "core/util/DrawPolyline.h"
#include "core/util/NumberText.h"
#include "core/util/Sorry.h"
#include "platform/Services.h"
#include "protocols/RunFrame.h"
#include "runs/PixelMapping.h"
#include "runs/PlotView.h"
#include "runs/ProgramState.h"
#include "runs/SweepSteps.h"
#include "runs/WindowDC.h"

namespace {
// The choices of the export dialog.
constexpr int kExportValues = 0;
constexpr int kExportFormula = 1;

// What the model's current functions let the spectrum cover; false after
// the refusal.
bool CheckSpectrumModel(const Model& model, bool* transporter, bool* channel) {
  *transporter = model.UseCurrentFunction != 0;
  *channel = model.UseChannelCurrent != 0;
  if (!*transporter && !*channel) {
    Sorry("No current function defined");
    return false;
  }
  // A current function that is not automatic refuses the whole run, even when the channel part
  // could be computed on its own.
  if (*transporter && !model.AutomaticCurrentFunction) {
    Sorry("the transporter / gating spectrum  works only for automatic transporter / gating current function");
    return false;
  }
  return true;
}

// The frequency range of the settings in rising order; false after the refusal.
bool FrequencyRange(const Params& settings, double* lo, double* hi) {
  // The sweep divides by NFreq - 1, so one point is not enough.
  if (settings.NFreq < 2) {
    Sorry("NFreq < 2");
    return false;
  }
  if (settings.NFreq > kMaxSweepValues) {
    Sorry("NFreq > " + std::to_string(kMaxSweepValues));
    return false;
  }
  *lo = std::fabs(settings.f1);
  *hi = std::fabs(settings.f2);
  // The magnitudes are compared, so -10 and 10 also count as equal ends.
  if (*lo == *hi) {
    Alert("Freq1 == Freq2");
    return false;
  }
  if (*hi < *lo) std::swap(*lo, *hi);
  // A frequency of 0 has no finite logarithm; the negated comparison also refuses a NaN in lo.
  if (!(*lo >= 1e-100)) {
    Alert("f1<1e-100");
    return false;
  }
  return true;
}

// Writes the values without logarithm, so a sum of 0 or less appears here as it is.
std::string ValuesText(const PlotView& view) {
  std::string text;
  for (int i = 0; i < view.SpectrumFreq.Count; ++i)
    text += NumberText(view.SpectrumFreq.Data[i], 8) + "\t" + NumberText(view.SpectrumValue.Data[i], 8) + "\r\n";
  return text;
}

std::string FormulaText(Model& model, bool transporter, bool channel) {
  std::string transporterFormula, channelFormula;
  if (transporter) model.GetTransporterSpectrumFormula(transporterFormula);
  if (channel) model.GetChannelSpectrumFormula(channelFormula);
  if (transporter && channel) return transporterFormula + " + " + channelFormula;
  return transporter ? transporterFormula : channelFormula;
}
}  // namespace

// Takes the frequency itself, unlike LogValueToPixel. In a client area from 0 to 430 with the
// range unchanged by UsableRange, LogFMin falls on pixel 30 and LogFMax on 430.
int PlotView::LogFreqToPixel(double f) const {
  const RECT client = window_.ClientRect();
  const AxisRange range = UsableRange(LogFMin, LogFMax);
  const int x = TruncToPixel((std::log(f) - range.low) / (range.high - range.low) * (client.right - 30));
  return TruncToPixel(static_cast<double>(x) + client.left + 30);
}

// Takes a value that is already a logarithm. Pixels grow downward, hence the subtraction from the
// bottom: in a client area from 0 to 330, LogSMin falls on 305 and LogSMax on 5.
int PlotView::LogValueToPixel(double lnS) const {
  const RECT client = window_.ClientRect();
  const AxisRange range = UsableRange(LogSMin, LogSMax);
  const int y = TruncToPixel((lnS - range.low) / (range.high - range.low) * (client.bottom - client.top - 30));
  return TruncToPixel(static_cast<double>(client.bottom) - y - 25);
}

void PlotView::Spectrum() {
  if (!TakeReadyModel()) return;
  const Params& settings = Frame().Settings;
  bool transporter = false, channel = false;
  double lo = 0.0, hi = 0.0;
  if (!CheckSpectrumModel(*pModel, &transporter, &channel) || !FrequencyRange(settings, &lo, &hi)) return;
  // The voltage must be set before the preparations, so that both parts describe the model at
  // VHold.
  pModel->SetVoltage(settings.VHold, true);
  if (transporter && !pModel->PrepareTransporterSpectrum()) {
    Alert("Could not prepare transporter spectrum");
    return;
  }
  if (channel && !pModel->PrepareChannelSpectrum()) {
    Alert("Could not prepare channel spectrum");
    return;
  }
  WarnComplexEigenvalues(pModel->ComplexEigenvalues != 0);

  const int n = settings.NFreq;
  SpectrumFreq.SetSize(n, false);
  SpectrumLogValue.SetSize(n, false);
  SpectrumValue.SetSize(n, false);
  LogFMin = std::log(lo);
  LogFMax = std::log(hi);
  // The ends start out reversed so that the first stored value replaces both.
  LogSMin = 1e300;
  LogSMax = -1e300;
  for (int i = 0; i < n; ++i) {
    // Equal steps of the logarithm give equal frequency ratios: 1 to 1000 with n = 4 gives 1, 10,
    // 100 and 1000, up to rounding.
    const double f = std::exp(LogFMin + i * (LogFMax - LogFMin) / (n - 1));
    const double S =
        (transporter ? pModel->GetTransporterSpectrum(f) : 0.0) + (channel ? pModel->GetChannelSpectrum(f) : 0.0);
    // A sum that is not positive has no logarithm and is stored as 0, the height of S = 1; it
    // counts toward the range too.
    const double stored = S > 0.0 ? std::log(S) : 0.0;
    SpectrumFreq.Data[i] = f;
    SpectrumValue.Data[i] = S;
    SpectrumLogValue.Data[i] = stored;
    LogSMin = std::min(LogSMin, stored);
    LogSMax = std::max(LogSMax, stored);
  }

  WindowDC dc(window_);
  const int xLo = LogFreqToPixel(lo), xHi = LogFreqToPixel(hi);
  const int yMin = LogValueToPixel(LogSMin), yMax = LogValueToPixel(LogSMax);
  dc->MoveTo(xLo, yMin);
  dc->LineTo(xLo, yMax);
  dc->LineTo(xHi, yMax);
  dc->LineTo(xHi, yMin);
  dc->LineTo(xLo, yMin);
  std::vector<POINT> curve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    curve[i] = {LogFreqToPixel(SpectrumFreq.Data[i]), LogValueToPixel(SpectrumLogValue.Data[i])};
  DrawPolyline(curve.data(), n, dc.get());
  dc->TextOut(xLo - 5, yMin + 7, NumberText(lo, 7));
  dc->TextOut(xHi - 60, yMin + 7, NumberText(hi, 7));
  dc->TextOut(xLo - 10, yMin - 10, NumberText(std::exp(LogSMin), 7));
  dc->TextOut(xLo - 10, yMax - 10, NumberText(std::exp(LogSMax), 7));

  assert(Dialogs != nullptr);
  ProgramState& state = Program();
  // The dialog works on a copy, so cancelling keeps the remembered choice, and the drawn curve
  // stays.
  int choice = state.SpectrumExportChoice;
  if (!Dialogs->ChooseSpectrumExport(&choice)) return;
  state.SpectrumExportChoice = choice;
  if (choice == kExportValues) {
    WaitCursor wait;
    CopyToClipboard(ValuesText(*this));
  } else if (choice == kExportFormula) {
    WaitCursor wait;
    CopyToClipboard(FormulaText(*pModel, transporter, channel));
  }
}
