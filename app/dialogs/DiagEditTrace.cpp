/*
 * Edits copies of a trace's scalar fields and can compute the filter coefficients from the typed
 * frequency and sample time. OnCalcCoeffs first reads the fields through UpdateData, which runs
 * the checks in DoDataExchange, and then writes back the coefficient fields alone.
 */
#include "app/dialogs/DiagEditTrace.h"

#include <QPushButton>
#include <string>

#include "app/dialogs/LabelledEdit.h"
#include "core/util/Sorry.h"
#include "data/GaussianFilter.h"
#include "data/Trace.h"
#include "data/TraceScaleProblem.h"
#include "platform/qt/DataExchange.h"

DiagEditTrace::DiagEditTrace(QWidget* parent) : CDialog(parent, "Edit Trace", 236, 142) {
  for (int k = 0; k < ShownCoeffs; ++k)
    AddLabelledEdit(*this, FirstCoeffField + k, "Coeff " + std::to_string(k), 7, 7 + 15 * k, 34, 70);
  AddLabelledEdit(*this, VHoldField, "VHold", 120, 7, 50, 60);
  AddLabelledEdit(*this, GainField, "Gain", 120, 22, 50, 60);
  AddLabelledEdit(*this, SampleTimeField, "Sample Time", 120, 37, 50, 60);
  AddLabelledEdit(*this, FreqField, "Filter Freq", 120, 52, 50, 60);
  AddLabelledEdit(*this, NCoeffsField, "NFilter Coeffs", 120, 67, 50, 60);
  AddCheckBox(FilteredBox, "Filtered", 120, 84, 50, 10);
  AddCheckBox(FittedBox, "Fitted", 175, 84, 50, 10);
  QPushButton* calc = AddButton(CalcCoeffsButton, "CalcCoeffs", 120, 100, 50, 14);
  connect(calc, &QPushButton::clicked, this, [this] { OnCalcCoeffs(); });
  AddButton(IDOK, "OK", 120, 121, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 179, 121, 50, 14);
}

void DiagEditTrace::DoDataExchange(DataExchange& dx) {
  for (int k = 0; k < ShownCoeffs; ++k) Exchange(dx, FirstCoeffField + k, Coeff[k]);
  Exchange(dx, FreqField, Freq);
  Exchange(dx, GainField, Gain);
  Exchange(dx, NCoeffsField, NCoeffs);
  // 0 describes no filter; the trace holds room for 1000 coefficients.
  CheckIntRange(dx, NCoeffs, 0, Trace::MaxCoeffs);
  Exchange(dx, SampleTimeField, SampleTime);
  Exchange(dx, VHoldField, VHold);
  ExchangeCheck(dx, FilteredBox, Filtered);
  ExchangeCheck(dx, FittedBox, Fitted);
  // Gain and SampleTime are judged together, so this waits until saving has read all fields
  // without a failure.
  if (dx.SaveAndValidate() && !dx.Failed()) {
    const std::string problem = TraceScaleProblem(Gain, SampleTime);
    if (!problem.empty()) {
      // PrepareControl names the field that the failure concerns and so comes before Fail. A gain
      // of 0 points to Gain, any other problem to Sample Time.
      dx.PrepareControl(Gain == 0.0 ? GainField : SampleTimeField);
      dx.Fail(problem);
    }
  }
}

void DiagEditTrace::OnCalcCoeffs() {
  if (!UpdateData(true)) return;
  const double fc = Freq * SampleTime;
  // Written as a negation so that a NaN product is refused as well as zero and negative ones.
  if (!(fc > 0.0)) {
    Sorry("The filter frequency and the sample time must be above 0 to compute coefficients");
    return;
  }
  double a[Trace::MaxCoeffs];
  int count = 0;
  // The null pointers and the length 0 mean that there is no data to filter; the call is made for
  // the coefficients and their count. CalcCoeffsLimit has to stay within Trace::MaxCoeffs, the
  // size of a.
  GaussianFilter(fc, nullptr, nullptr, 0, &count, CalcCoeffsLimit, a);
  // Entries of a from count on are not initialised, so their fields get 0: with count = 3, fields
  // 3 to 7 show 0.
  for (int k = 0; k < ShownCoeffs; ++k) Coeff[k] = k < count ? a[k] : 0.0;
  // Only the coefficient fields are written: "NFilter Coeffs" keeps its text.
  DataExchange dx(this, false);
  for (int k = 0; k < ShownCoeffs; ++k) Exchange(dx, FirstCoeffField + k, Coeff[k]);
}
