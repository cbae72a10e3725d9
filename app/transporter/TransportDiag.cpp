/*
 * Builds the transporter fit dialog and ties its controls to the inherited settings, data and fit.
 * Edits reach Settings through UpdateData(true), and values go back to the fields through
 * UpdateData(false), both by way of DoDataExchange. Loading settings or data ends in OnInitDialog,
 * which refills the fields and fits the spin control to the new number of groups. The handlers
 * request a repaint rather than draw, and paintEvent then redraws both plots, which read their
 * contents from this dialog.
 */
#include "app/transporter/TransportDiag.h"

#include <QLineEdit>
#include <QAbstractButton>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <optional>

#include "app/dialogs/LabelledEdit.h"
#include "app/transporter/DataWindow.h"
#include "core/util/Alert.h"
#include "core/util/Sorry.h"
#include "data/TextFile.h"
#include "platform/Services.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtDC.h"
#include "protocols/SaveReplacing.h"

TransportDiag::TransportDiag(QWidget* parent) : CDialog(parent, "Fit Transporter", 578, 333) {
  AddButton(LoadSettingsButton, "Load Settings", 7, 7, 60, 14);
  AddButton(SaveSettingsButton, "Save Settings", 71, 7, 60, 14);
  AddLabelledEdit(*this, DataFileNameField, "Data file name", 7, 26, 60, 200);
  AddButton(LoadDataButton, "Load Data", 272, 25, 50, 14);
  AddLabelledEdit(*this, MaxIterField, "Maxiter", 7, 42, 60, 50);
  AddLabelledEdit(*this, StepSizeField, "Step Size", 7, 56, 60, 50);
  AddLabelledEdit(*this, ScaleErevField, "Scale Erev", 7, 70, 60, 50);
  AddLabelledEdit(*this, NexpField, "Nexp", 140, 42, 40, 40);
  AddLabelledEdit(*this, NErevField, "NErev", 140, 56, 40, 40);
  // The two counts come from the loaded data, so the user can't type in them.
  GetDlgItem(NexpField)->setEnabled(false);
  GetDlgItem(NErevField)->setEnabled(false);
  AddLabelledEdit(*this, ExpToShowField, "Exp to show", 140, 70, 40, 40);
  spin_ = new QScrollBar(Qt::Vertical, this);
  Place(spin_, Spin, 222, 69, 10, 14);
  AddCheckBox(RandomOrientationBox, "Random orientation in membrane", 240, 42, 180, 10);
  AddCheckBox(ErevVsEclBox, "Show Erev as function of Ecl, else as function of EH", 240, 56, 220, 10);
  AddButton(FitButton, "Fit", 7, 88, 50, 14);
  AddButton(ExportIVButton, "Export IV", 61, 88, 50, 14);
  AddButton(ExportErevButton, "Export Erev", 115, 88, 50, 14);
  AddButton(IDOK, "OK", 521, 7, 50, 14, true);

  // The cast is unchecked, so each id passed here must belong to a button or check box already
  // added above. OnExportErev is inherited, and its pointer converts to the dialog's member type.
  auto click = [this](int id, void (TransportDiag::*handler)()) {
    connect(static_cast<QAbstractButton*>(GetDlgItem(id)), &QAbstractButton::clicked, this, handler);
  };
  click(LoadSettingsButton, &TransportDiag::OnLoadSettings);
  click(SaveSettingsButton, &TransportDiag::OnSaveSettings);
  click(LoadDataButton, &TransportDiag::OnLoadData);
  click(FitButton, &TransportDiag::OnFitButton);
  click(ExportIVButton, &TransportDiag::OnExportIV);
  click(ExportErevButton, &TransportDiag::OnExportErev);
  click(RandomOrientationBox, &TransportDiag::OnSettingChanged);
  click(ErevVsEclBox, &TransportDiag::OnSettingChanged);
  // editingFinished comes on Enter or when the field loses focus, so half-typed numbers aren't
  // taken over. The data file name isn't connected; its text is read with the other fields at the
  // next UpdateData(true).
  for (int id : {ScaleErevField, MaxIterField, StepSizeField, ExpToShowField})
    connect(static_cast<QLineEdit*>(GetDlgItem(id)), &QLineEdit::editingFinished, this,
            &TransportDiag::OnSettingChanged);
  // The up-down control reports each change of its position; up counts up.
  connect(spin_, &QScrollBar::valueChanged, this, [this](int value) {
    // Old minus new, because the scroll bar's value falls as the arrow goes up: from 0 to -1 gives
    // a delta of 1, the next group.
    const int delta = spinPosition_ - value;
    spinPosition_ = value;
    if (delta != 0) OnDeltaPosSpin(delta);
  });
}

void TransportDiag::DoDataExchange(DataExchange& dx) {
  Exchange(dx, MaxIterField, Settings.MaxIter);
  Exchange(dx, StepSizeField, Settings.StepSize);
  Exchange(dx, DataFileNameField, Settings.DataFileName);
  ExchangeCheck(dx, RandomOrientationBox, Settings.RandomOrientation);
  ExchangeCheck(dx, ErevVsEclBox, Settings.ErevVsEcl);
  Exchange(dx, ScaleErevField, Settings.ScaleErev);
  // The counts are shown only.
  int groups = Settings.pData->NGroups, erevs = Settings.pData->Erevs.NP;
  // Both counts are local copies, so reading the fields back can't alter the data.
  Exchange(dx, NexpField, groups);
  Exchange(dx, NErevField, erevs);
  Exchange(dx, ExpToShowField, ExpToShow);
}

bool TransportDiag::OnInitDialog() {
  UpdateData(false);
  // The range runs upside down so that the up arrow counts up; position 0.
  const QSignalBlocker block(spin_);
  // With 4 groups the range is -3 to 0. The max keeps it at 0 to 0 when there are no groups.
  // Signals stay blocked until the method returns; otherwise resetting the position could reach
  // OnDeltaPosSpin and change ExpToShow.
  spin_->setRange(-std::max(Settings.pData->NGroups - 1, 0), 0);
  spin_->setValue(0);
  spinPosition_ = 0;
  return true;
}

void TransportDiag::paintEvent(QPaintEvent* event) {
  CDialog::paintEvent(event);
  // The plots are created here, side by side along the bottom edge, each 400 by 300 pixels with a
  // gap of 5. Until then both pointers are null, which OnFitButton has to allow for.
  if (FirstPaint) {
    FirstPaint = 0;
    const int left = 0, bottom = height();
    pIVWindow = new DataWindow(this, RECT{left, bottom - 300, left + 400, bottom}, 0);
    pErevWindow = new DataWindow(this, RECT{left + 405, bottom - 300, left + 805, bottom}, 1);
    return;
  }
  pIVWindow->Draw();
  pErevWindow->Draw();
}

void TransportDiag::OnSettingChanged() {
  // update() only schedules the repaint, so the settings are read from the fields before the plots
  // are drawn.
  update();
  UpdateData(true);
}

void TransportDiag::OnDeltaPosSpin(int delta) {
  const int groups = Settings.pData->NGroups;
  ExpToShow += delta;
  if (ExpToShow < 0) ExpToShow = 0;
  if (ExpToShow >= groups) ExpToShow = groups - 1;
  // Must follow the upper limit: with no groups that line sets ExpToShow to -1, and this one
  // brings it back to 0.
  if (groups < 1) ExpToShow = 0;
  update();
  UpdateData(false);
}

void TransportDiag::OnLoadSettings() {
  FileDialogRequest request;
  request.initialName = SettingsFileName;
  const std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return;
  SettingsFileName = *path;
  CFile file;
  if (!file.Open(SettingsFileName, CFile::modeRead)) return Sorry("Could not open " + SettingsFileName);
  Settings.ReadFromFile(&file);
  file.Close();
  // Shows the settings just read and resets the spin control to the group count of the current
  // data.
  OnInitDialog();
}

void TransportDiag::OnSaveSettings() {
  FileDialogRequest request;
  request.initialName = SettingsFileName;
  const std::optional<std::string> path = GetServices().SaveFileDialog(request);
  if (!path) return;
  SettingsFileName = *path;
  // Takes over edits still in the fields, and writes nothing if they can't be read.
  if (!UpdateData(true)) return;
  bool created = false;
  const bool saved = SaveFileReplacing(SettingsFileName, [this, &created](CFile* file) {
    // Set only once the callback runs, so a file that couldn't be created is told apart from one
    // that failed while being written.
    created = true;
    Settings.WriteOnFile(file);
    return true;
  });
  if (!created) return Sorry("Could not create " + SettingsFileName);
  if (!saved) Sorry("Could not write " + SettingsFileName + "; the file on disk is unchanged");
}

void TransportDiag::OnLoadData() {
  FileDialogRequest request;
  request.initialName = Settings.DataFileName;
  const std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return;
  Settings.DataFileName = *path;
  TextFile file = OpenTextFile(*path);
  if (!file) return Sorry("Could not open FILE file ");
  Settings.pData->ReadFromFile(file.get());
  update();
  // The new data may hold another number of groups, so the counts and the spin range are set
  // again.
  OnInitDialog();
}

void TransportDiag::OnFitButton() {
  // A dialog cannot be drawn on outside its paint, so the status goes on the
  // IV plot (or, before the first paint, on a picture nobody sees); the
  // repaint after the fit draws the plots with the model.
  QImage hidden(400, 40, QImage::Format_RGB32);
  QtDC hiddenDC(&hidden);
  CDC* dc = pIVWindow != nullptr ? pIVWindow->GetDC() : &hiddenDC;
  const bool ran = OnFit(dc);
  // Only a context taken from the plot window is given back; hiddenDC is a local object.
  if (pIVWindow != nullptr) pIVWindow->ReleaseDC(dc);
  if (ran) update();
}

void TransportDiag::OnExportIV() { Alert("sorry, not yet implemented"); }
