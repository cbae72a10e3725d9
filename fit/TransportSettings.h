#pragma once

#include <memory>
#include <string>

#include "fit/TransportData.h"
#include "platform/CFile.h"

// The settings of the transporter fit, with the data they own.
struct TransportSettings {
  // Binary, little-endian: MaxIter, StepSize, Spare, RandomOrientation,
  // DataFileName (int32 length and characters), ErevVsEcl, ScaleErev. The
  // reader stops at the first field that is not whole, keeping the fields
  // after it; 1 when all came, else 0.
  void WriteOnFile(CFile* f) const;
  int ReadFromFile(CFile* f);

  // The model current is that of transporters sitting either way round.
  int RandomOrientation = 0;
  // The reversal-potential plot's x axis: Ecl when set, else EH.
  int ErevVsEcl = 1;
  // Evaluations after which the fit's simplex restarts from its best point.
  int MaxIter = 100;
  // Start step of the fit's simplex.
  double StepSize = 0.2;
  std::string DataFileName;
  // The loaded data, replaced by each Load Data; the fit writes their model values.
  std::unique_ptr<TransportData> pData = std::make_unique<TransportData>();
  // Stored and read back, used nowhere else.
  double Spare = 0.0;
  // Weight of the reversal potentials in the cost.
  double ScaleErev = 1.0;
};
