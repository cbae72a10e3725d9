/*
 * Builds the settings form from tables of control ids and labels, and moves the values between its
 * controls and the Settings member. The constructor walks each table with a running y, so a
 * control's place in a column follows from the rows above it. DoDataExchange carries the edits and
 * check boxes, except for the wait box and the two reference-state radio buttons, which
 * OnInitDialog sets and OnOK reads. Both routes end in Settings, so it has to be filled before the
 * dialog runs. A new setting needs its id in the layout and in one of the two routes.
 */
#include "app/dialogs/DiagParams.h"

#include <QCheckBox>

#include "app/dialogs/LabelledEdit.h"
#include "app/dialogs/SettingsRules.h"
#include "platform/qt/DataExchange.h"

namespace {
// One row of a column: the id by which the value is later exchanged, and the text beside or on the
// control. Rows appear from top to bottom in table order.
struct Field {
  int id;
  const char* label;
};

// Vertical step between rows, shared by the columns. Group box heights and the lower rows are
// fixed numbers, so a change here means checking those as well.
constexpr int kPitch = 14;

// Fourteen rows from y = 7 put the last one at 7 + 13 * 14 = 189, above the full-width check box
// at 222. The PCode rows must cover k = 0 to Params::NPCODES - 1, because DoDataExchange addresses
// a control for each of them.
constexpr Field kFirstColumn[] = {
    {DiagParams::NPulsesField, "NPulses"},   {DiagParams::PCodeField(0), "PCode 1"},
    {DiagParams::PCodeField(1), "PCode 2"},  {DiagParams::PCodeField(2), "PCode 3"},
    {DiagParams::PCodeField(3), "PCode 4"},  {DiagParams::VHoldField, "VHold"},
    {DiagParams::T0Field, "t0"},             {DiagParams::DtField, "dt"},
    {DiagParams::DisplayGainField, "Display gain"}, {DiagParams::VLeftField, "VLeft"},
    {DiagParams::VrightField, "Vright"},     {DiagParams::DVField, "dV"},
    {DiagParams::ScalepField, "Scalep"},     {DiagParams::NChannelsField, "NChannels"},
};

constexpr Field kPulseProtocol[] = {
    {DiagParams::V1Field, "V1"},   {DiagParams::DV1Field, "DV1"}, {DiagParams::V2Field, "V2"},
    {DiagParams::DV2Field, "DV2"}, {DiagParams::T1Field, "t1"},   {DiagParams::Dt1Field, "dt1"},
    {DiagParams::T2Field, "t2"},   {DiagParams::Dt2Field, "dt2"},
};

// The wait box is laid out here like the others, but its value travels through OnInitDialog and
// OnOK instead of DoDataExchange.
constexpr Field kOptions[] = {
    {DiagParams::AskFileForSimulationBox, "Ask for file to write simulation"},
    {DiagParams::UseAltArrayBox, "Use Alt Array"},
    {DiagParams::UseSparseForLoopsBox, "Use Sparse Matrix for Loops"},
    {DiagParams::AskAddSimulationAsTraceBox, "Ask for add simulation as trace"},
    {DiagParams::WaitAfterEachTraceBox, "Wait After Each Trace"},
};

constexpr Field kFitAndFilter[] = {
    {DiagParams::WeightTauField, "weight tau"},
    {DiagParams::TauToFitField, "tau to fit (0=fastest)"},
    {DiagParams::FilterFreqField, "Filter/Admittance freq. "},
    {DiagParams::MaxFilterCoeffsField, "Max coeffs in filter"},
};

constexpr Field kSpectrum[] = {
    {DiagParams::F1Field, "f1 (Hz)"}, {DiagParams::F2Field, "f2 (Hz)"}, {DiagParams::NFreqField, "NFreq"}};

constexpr Field kScale[] = {{DiagParams::YminField, "Ymin"}, {DiagParams::YmaxField, "Ymax"}};
}  // namespace

DiagParams::DiagParams(QWidget* parent) : CDialog(parent, "Settings", 417, 287) {
  // The run parameters.
  int y = 7;
  for (const Field& field : kFirstColumn) {
    AddLabelledEdit(*this, field.id, field.label, 7, y, 50, 60);
    y += kPitch;
  }

  // The pulse protocol and the options of the runs.
  AddGroupBox(IDC_STATIC, "Pulse Protocol", 126, 3, 130, 130);
  // Eight rows from 18 end with one at 116, inside the group box, which spans 3 to 133. The
  // options restart at 138 to clear its lower edge.
  y = 18;
  for (const Field& field : kPulseProtocol) {
    AddLabelledEdit(*this, field.id, field.label, 134, y, 44, 70);
    y += kPitch;
  }
  y = 138;
  for (const Field& field : kOptions) {
    AddCheckBox(field.id, field.label, 126, y, 130, 10);
    y += kPitch;
  }

  // Fits, filter, spectrum, the plot's scale and the reference states.
  y = 7;
  for (const Field& field : kFitAndFilter) {
    AddLabelledEdit(*this, field.id, field.label, 264, y, 106, 40);
    y += kPitch;
  }
  // After the four rows above, y is 7 + 4 * 14 = 63. The box is placed before y moves on, so its
  // rows fall at 77, 91 and 105, within its end at 120.
  AddGroupBox(IDC_STATIC, "Transporter spectrum", 264, y, 146, 57);
  y += 14;
  for (const Field& field : kSpectrum) {
    AddLabelledEdit(*this, field.id, field.label, 272, y, 98, 40);
    y += kPitch;
  }
  y += 6;
  AddCheckBox(UseFixedScaleBox, "Use fixed scale (else: autoscale)", 264, y, 146, 10);
  y += kPitch;
  for (const Field& field : kScale) {
    AddLabelledEdit(*this, field.id, field.label, 264, y, 106, 40);
    y += kPitch;
  }
  AddLabelledEdit(*this, NLog10UnitsField, "Num. log10 units for cycle ratio", 264, y, 106, 40);
  // y goes from 167 to 183, so the box ends at 219, just above the check box at 222. One more row
  // in this column would move that end to 233 and overlap it.
  y += kPitch + 2;
  AddGroupBox(IDC_STATIC, "Reference states", 264, y, 146, 36);
  AddRadioButton(AllStatesRadio, "all states", 272, y + 13, 100, 10, true);
  AddRadioButton(EffectiveStatesRadio, "effective states", 272, y + 24, 100, 10);

  // Initial occupation and the switch to the alternative parameters.
  AddCheckBox(UseVHoldBox,
              "Use VHold (else: use fixed inital occupation probability as defined in Edit->Initial Probs)", 7, 222,
              393, 10);
  AddCheckBox(SwitchParamsBox, "Switch params at switch time (only in time course)", 7, 236, 250, 10);
  AddLabelledEdit(*this, TSwitchToAltField, "t switch to alt array (count from beginning of t1!)", 7, 250, 170,
                  60);
  AddLabelledEdit(*this, TSwitchBackField, "t switch back", 7, 265, 170, 60);
  AddButton(IDOK, "OK", 306, 266, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 360, 266, 50, 14);
}

// Serves both directions: it fills the controls from Settings and reads them back. Each id must
// belong to a control that the constructor made, and the member's type selects the Exchange
// overload.
void DiagParams::DoDataExchange(DataExchange& dx) {
  Exchange(dx, NPulsesField, Settings.NPulses);
  for (int k = 0; k < Params::NPCODES; ++k) Exchange(dx, PCodeField(k), Settings.PCode[k]);
  Exchange(dx, VHoldField, Settings.VHold);
  Exchange(dx, T0Field, Settings.t0);
  Exchange(dx, DtField, Settings.dt);
  Exchange(dx, DisplayGainField, Settings.DisplayGain);
  Exchange(dx, VLeftField, Settings.VLeft);
  Exchange(dx, VrightField, Settings.Vright);
  Exchange(dx, DVField, Settings.dV);
  Exchange(dx, ScalepField, Settings.Scalep);
  Exchange(dx, NChannelsField, Settings.NChannels);
  Exchange(dx, V1Field, Settings.V1);
  Exchange(dx, DV1Field, Settings.DV1);
  Exchange(dx, V2Field, Settings.V2);
  Exchange(dx, DV2Field, Settings.DV2);
  Exchange(dx, T1Field, Settings.t1);
  Exchange(dx, Dt1Field, Settings.dt1);
  Exchange(dx, T2Field, Settings.t2);
  Exchange(dx, Dt2Field, Settings.dt2);
  ExchangeCheck(dx, AskFileForSimulationBox, Settings.AskFileForSimulation);
  ExchangeCheck(dx, UseAltArrayBox, Settings.UseAltArray);
  ExchangeCheck(dx, UseSparseForLoopsBox, Settings.UseSparseForLoops);
  ExchangeCheck(dx, AskAddSimulationAsTraceBox, Settings.AskAddSimulationAsTrace);
  Exchange(dx, WeightTauField, Settings.WeightTau);
  Exchange(dx, TauToFitField, Settings.TauToFit);
  Exchange(dx, FilterFreqField, Settings.FilterFreq);
  Exchange(dx, MaxFilterCoeffsField, Settings.MaxFilterCoeffs);
  // Checks the member, not the control, so it has to follow the Exchange that reads the typed
  // number into it.
  CheckIntRange(dx, Settings.MaxFilterCoeffs, MINFILTERCOEFFS, MAXFILTERCOEFFS);
  Exchange(dx, F1Field, Settings.f1);
  Exchange(dx, F2Field, Settings.f2);
  Exchange(dx, NFreqField, Settings.NFreq);
  ExchangeCheck(dx, UseFixedScaleBox, Settings.UseFixedScale);
  Exchange(dx, YminField, Settings.Ymin);
  Exchange(dx, YmaxField, Settings.Ymax);
  Exchange(dx, NLog10UnitsField, Settings.NLog10Units);
  ExchangeCheck(dx, UseVHoldBox, Settings.UseVHold);
  ExchangeCheck(dx, SwitchParamsBox, Settings.SwitchParams);
  Exchange(dx, TSwitchToAltField, Settings.TSwitchToAlt);
  Exchange(dx, TSwitchBackField, Settings.TSwitchBack);
}

bool DiagParams::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only the value 1 selects all states. Any other value shows as effective states, and OnOK then
  // stores it as 0.
  CheckRadioButton(AllStatesRadio, EffectiveStatesRadio,
                   Settings.AllStates == 1 ? AllStatesRadio : EffectiveStatesRadio);
  static_cast<QCheckBox*>(GetDlgItem(WaitAfterEachTraceBox))->setChecked(Settings.WaitAfterEachTrace != 0);
  return true;
}

void DiagParams::OnOK() {
  // Both values are taken before the base call, which may end the dialog, so the opener finds them
  // in Settings afterwards.
  Settings.AllStates = GetCheckedRadioButton(AllStatesRadio, EffectiveStatesRadio) == AllStatesRadio ? 1 : 0;
  Settings.WaitAfterEachTrace = static_cast<QCheckBox*>(GetDlgItem(WaitAfterEachTraceBox))->isChecked() ? 1 : 0;
  CDialog::OnOK();
}
