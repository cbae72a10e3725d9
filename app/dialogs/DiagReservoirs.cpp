/*
 * Edits two things in one form: run settings in a Params copy and reservoir data that belongs to
 * the model. OnInitDialog first takes the model's data into edit_, then lets the base class start
 * the dialog, and DoDataExchange moves values between the controls and both copies. OnOK reads the
 * controls, settles the two scaling choices and only then stores edit_ into the model. The opener
 * must set pModel and Settings before running the dialog, and has to copy Settings back itself.
 */
#include "app/dialogs/DiagReservoirs.h"

#include <cassert>
#include <string>

#include "app/dialogs/LabelledEdit.h"
#include "core/model/Model.h"
#include "platform/qt/DataExchange.h"

namespace {
// Colour notes of the curves, as the reservoir plot draws them.
constexpr const char* kInsideColour[] = {"dark blue", "dark green"};
// Indexed by substrate like the inside colours, so each of these arrays needs an entry for every
// AddSubstrate call.
constexpr const char* kOutsideColour[] = {"light blue", "light green"};
constexpr const char* kFluxColour[] = {"blue", "green"};

// The scaling field of a pair of radio buttons: 0 autoscale, 1 manual, any
// other value while neither is chosen.
int ScalingChoice(int checked, int autoscale, int manual, int old) {
  // Compares control ids, not positions. Returning the old value keeps a setting that the two
  // buttons cannot express.
  if (checked == autoscale) return 0;
  if (checked == manual) return 1;
  return old;
}
}  // namespace

DiagReservoirs::DiagReservoirs(QWidget* parent) : CDialog(parent, "Reservoirs", 420, 280) {
  AddLabelledEdit(*this, VoltageField, "Voltage", 7, 7, 92, 60);
  AddLabelledEdit(*this, TimeField, "Time", 7, 21, 92, 60);
  AddLabelledEdit(*this, DtField, "dt", 7, 35, 92, 60);
  AddLabelledEdit(*this, InternalVolumeField, "internal reservoir volume", 7, 49, 92, 60);
  AddLabelledEdit(*this, ExternalVolumeField, "external reservoir volume", 7, 63, 92, 60);
  AddLabelledEdit(*this, NChannelsField, "number of transporters", 7, 77, 92, 60);
  AddCheckBox(ShowCurrentBox, "Show current trace", 7, 93, 80, 10);
  AddStatic(IDC_STATIC, "black", 90, 94, 40, 8);

  AddGroupBox(IDC_STATIC, "Scaling concentrations", 170, 3, 118, 84);
  AddRadioButton(ConcAutoscaleRadio, "Autoscale", 177, 16, 80, 10, true);
  AddRadioButton(ConcManualRadio, "Manual scale", 177, 28, 80, 10);
  AddLabelledEdit(*this, CMinField, "C Min", 177, 43, 36, 64);
  AddLabelledEdit(*this, CMaxField, "C Max", 177, 57, 36, 64);
  AddGroupBox(IDC_STATIC, "Scaling fluxes", 295, 3, 118, 84);
  AddRadioButton(FluxAutoscaleRadio, "Autoscale", 302, 16, 80, 10, true);
  AddRadioButton(FluxManualRadio, "Manual scale", 302, 28, 80, 10);
  AddLabelledEdit(*this, MinFluxField, "Min flux", 302, 43, 36, 64);
  AddLabelledEdit(*this, MaxFluxField, "Max flux", 302, 57, 36, 64);

  // Each block is 70 high, so the first spans 108 to 178 and the second 184 to 254, leaving room
  // for the buttons at 259.
  AddSubstrate(0, 108);
  AddSubstrate(1, 184);
  AddButton(IDOK, "OK", 309, 259, 50, 14, true);
  AddButton(IDCANCEL, "Cancel", 363, 259, 50, 14);
}

// Adds one substrate's block with its top at y. k counts from 0 while the title counts from 1. It
// must be 0 or 1: the ids run from 1010 + 10 * k, so k = 1 uses 1020 to 1028, and k = 2 would
// start at 1030, which ShowCurrentBox already has.
void DiagReservoirs::AddSubstrate(int k, int y) {
  AddGroupBox(IDC_STATIC, "Substrate " + std::to_string(k + 1), 7, y, 406, 70);
  // Shifts the content below the box title. The three text rows then start near y + 11, y + 25 and
  // y + 50, and plain labels sit two units lower than the edits beside them.
  y += 3;
  AddCheckBox(UseBox(k), "Use", 14, y + 12, 30, 10);
  AddStatic(IDC_STATIC, "inside", 50, y + 13, 26, 8);
  AddLabelledEdit(*this, InsideIndexField(k), "index in array", 78, y + 11, 50, 28);
  AddLabelledEdit(*this, InitialInsideField(k), "initial conc.", 162, y + 11, 44, 60);
  AddCheckBox(ShowInsideBox(k), "Show curve", 272, y + 12, 50, 10);
  AddStatic(IDC_STATIC, kInsideColour[k], 324, y + 13, 50, 8);
  AddStatic(IDC_STATIC, "outside", 50, y + 27, 26, 8);
  AddLabelledEdit(*this, OutsideIndexField(k), "index in array", 78, y + 25, 50, 28);
  AddLabelledEdit(*this, InitialOutsideField(k), "initial conc.", 162, y + 25, 44, 60);
  AddCheckBox(ShowOutsideBox(k), "Show curve", 272, y + 26, 50, 10);
  AddStatic(IDC_STATIC, kOutsideColour[k], 324, y + 27, 50, 8);
  AddStatic(IDC_STATIC, "equation describing flux from inside to outside", 14, y + 41, 180, 8);
  AddEdit(FluxStringField(k), 14, y + 50, 254, EDITHEIGHT);
  AddCheckBox(ShowFluxBox(k), "Show Flux", 272, y + 51, 50, 10);
  AddStatic(IDC_STATIC, kFluxColour[k], 324, y + 52, 50, 8);
}

void DiagReservoirs::DoDataExchange(DataExchange& dx) {
  // Voltage, time, dt and the transporter count are the same Params members that the general
  // settings dialog edits as VHold, t0, dt and NChannels, so a change here shows up there when
  // both work on the same record.
  Exchange(dx, VoltageField, Settings.VHold);
  Exchange(dx, TimeField, Settings.t0);
  Exchange(dx, DtField, Settings.dt);
  Exchange(dx, InternalVolumeField, edit_.InternalVolume);
  Exchange(dx, ExternalVolumeField, edit_.ExternalVolume);
  Exchange(dx, NChannelsField, Settings.NChannels);
  // The loop must not go past the substrates that the constructor laid out, since each pass
  // addresses that block's controls.
  for (int k = 0; k < ReservoirEdit::NEDITED; ++k) {
    ReservoirEdit::Substrate& substrate = edit_.Substrates[k];
    ExchangeCheck(dx, UseBox(k), substrate.Use);
    Exchange(dx, InsideIndexField(k), substrate.InsideIndex);
    // Tests the index just read, so it follows its Exchange. The highest accepted index is
    // MAXPARAMETERS - 1, and 0 is allowed.
    CheckIntRange(dx, substrate.InsideIndex, 0, MAXPARAMETERS - 1);
    Exchange(dx, InitialInsideField(k), substrate.InitialInside);
    Exchange(dx, OutsideIndexField(k), substrate.OutsideIndex);
    CheckIntRange(dx, substrate.OutsideIndex, 0, MAXPARAMETERS - 1);
    Exchange(dx, InitialOutsideField(k), substrate.InitialOutside);
    Exchange(dx, FluxStringField(k), substrate.FluxString);
  }
  Exchange(dx, CMinField, Settings.CMin);
  Exchange(dx, CMaxField, Settings.CMax);
  Exchange(dx, MinFluxField, Settings.MinFlux);
  Exchange(dx, MaxFluxField, Settings.MaxFlux);
}

bool DiagReservoirs::OnInitDialog() {
  // The opener has to set the model before DoModal. With NDEBUG defined the assert vanishes, and
  // the next line dereferences the pointer regardless.
  assert(pModel != nullptr);
  // Comes before the base call so that edit_ already holds the model's values when the controls
  // are filled from it.
  edit_.TakeFrom(*pModel);
  CDialog::OnInitDialog();
  // A value other than 0 or 1 passes id 0, which matches neither button. For example, ConcScaling
  // = 2 leaves both clear, and if the user picks neither, ScalingChoice returns 2 again on OK.
  CheckRadioButton(ConcAutoscaleRadio, ConcManualRadio,
                   Settings.ConcScaling == 0 ? ConcAutoscaleRadio : Settings.ConcScaling == 1 ? ConcManualRadio : 0);
  CheckRadioButton(FluxAutoscaleRadio, FluxManualRadio,
                   Settings.FluxScaling == 0 ? FluxAutoscaleRadio : Settings.FluxScaling == 1 ? FluxManualRadio : 0);
  return true;
}

void DiagReservoirs::OnOK() {
  // When a field cannot be read or fails its range check, the dialog stays open and the model is
  // not touched.
  if (!UpdateData(true)) return;
  Settings.ConcScaling = ScalingChoice(GetCheckedRadioButton(ConcAutoscaleRadio, ConcManualRadio),
                                       ConcAutoscaleRadio, ConcManualRadio, Settings.ConcScaling);
  Settings.FluxScaling = ScalingChoice(GetCheckedRadioButton(FluxAutoscaleRadio, FluxManualRadio),
                                       FluxAutoscaleRadio, FluxManualRadio, Settings.FluxScaling);
  // Done last, after the read has succeeded, so a cancelled or refused dialog never changes the
  // model. The fields are already read, so done ends the dialog directly.
  edit_.StoreInto(*pModel);
  done(IDOK);
}
