#pragma once

#include <string>

#include "fit/TransportFit.h"
#include "platform/qt/CDialog.h"

class DataWindow;
class QScrollBar;

// "Fit Transporter": the modeless dialog of the transporter fit with its
// settings, data, exports and two plots. One for the program, owned by the
// main frame; it works on the model of the document window bound last.
class TransportDiag : public CDialog, public TransportFit {
  Q_OBJECT

 public:
  static constexpr int LoadSettingsButton = 1099;
  static constexpr int SaveSettingsButton = 1100;
  static constexpr int DataFileNameField = 1101;
  static constexpr int ScaleErevField = 1102;
  static constexpr int MaxIterField = 1103;
  static constexpr int StepSizeField = 1104;
  static constexpr int LoadDataButton = 1105;
  static constexpr int NexpField = 1106;
  static constexpr int NErevField = 1107;
  static constexpr int FitButton = 1108;
  static constexpr int Spin = 1112;
  static constexpr int ExpToShowField = 1113;
  static constexpr int RandomOrientationBox = 1114;
  static constexpr int ErevVsEclBox = 1115;
  static constexpr int ExportIVButton = 1117;
  static constexpr int ExportErevButton = 1118;

  explicit TransportDiag(QWidget* parent);

  bool OnInitDialog() override;
  void OnLoadSettings();
  void OnSaveSettings();
  void OnLoadData();
  void OnFitButton();
  void OnExportIV();
  void OnSettingChanged();
  void OnDeltaPosSpin(int delta);

  // The plots, children of the dialog, created on the first paint.
  DataWindow* pIVWindow = nullptr;
  DataWindow* pErevWindow = nullptr;
  // The group of IV curves the IV plot shows.
  int ExpToShow = 0;
  int FirstPaint = 1;
  std::string SettingsFileName = "Transport.set";

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The up-down control beside "Exp to show"; its last position.
  QScrollBar* spin_ = nullptr;
  int spinPosition_ = 0;
};
