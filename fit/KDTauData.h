#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Apparent dissociation constants measured at voltages, and relaxation time
// constants measured at a concentration and a voltage, with the model's
// values for them.
class KDTauData {
 public:
  // Frees the data and resets counts, Weight and Fitted; FileName stays.
  void Clear();
  // Sizes the arrays to the counts NKD and NTau.
  void Allocate();
  // Reads the KD/tau text file: NKD, NKD pairs (voltage, KD > 0), NTau,
  // NTau triples (concentration > 0, voltage, tau > 0). 1 on success; 0 on
  // failure, with the data as they were.
  int ReadFromFile(std::FILE* f);
  // Asks for the file and loads it; 1 when loaded, 0 otherwise (after its
  // message).
  int ChooseAndReadFile();
  // Sum of (ln(KD/KDModel))^2 plus Weight times the sum of (ln(Tau/TauModel))^2.
  double CalcCost() const;

  int NKD = 0;
  // The KD rows: voltage (mV), measured KD, the model's KD (CalcKDTauModel).
  std::vector<double> KD;
  std::vector<double> X;
  std::vector<double> KDModel;
  int NTau = 0;
  // The tau rows: measured tau, concentration, voltage (mV), the model's tau
  // (CalcKDTauModel).
  std::vector<double> Tau;
  std::vector<double> C1;
  std::vector<double> C2;
  std::vector<double> TauModel;
  // Weight of the tau term; set by each Fit KD and Tau.
  double Weight = 1.0;
  // The model arrays hold values; set by CalcKDTauModel, cleared by Clear.
  int Fitted = 0;
  // The last file chosen, proposed by the next open dialog.
  std::string FileName;
};
