#pragma once

#include <cstdio>
#include <vector>

// One measured current-voltage curve under its chloride concentrations and
// pH values outside and inside.
struct IVExperiment {
  // Clears, then reads the conditions, NPoints and the (V, I) pairs; 1 on
  // success, 0 after its message.
  int ReadFromFile(std::FILE* f);
  // Back to the constructor's values.
  void Clear() { *this = IVExperiment(); }

  double Clext = 0.1;
  double Clint = 0.1;
  double pHext = 5.0;
  double pHint = 5.0;
  double VMin = 1e300;
  double VMax = -1e300;
  double IMin = 1e300;
  double IMax = -1e300;
  double MaxAbsI = -1e300;
  int NPoints = 0;
  // Voltage (mV) and measured current of each point, read by ReadFromFile;
  // the model current, written by each model computation.
  std::vector<double> V;
  std::vector<double> I;
  std::vector<double> IModel;
};

// IV curves whose model currents share one least-squares scale.
struct TransportGroup {
  int ReadFromFile(std::FILE* f);
  // Drops the curves and resets the ranges; Scale and MaxAbsI stay.
  void Clear();
  // Scale = sum(I IModel) / sum(IModel^2) over the group; 0 when every model
  // current is 0.
  double CalcScale();
  // CalcScale, then the sum of ((Scale IModel - I) / MaxAbsI)^2; 1e300 for a
  // group without points.
  double CalcCost();

  int NExps = 0;
  // The curves, read by ReadFromFile.
  std::vector<IVExperiment> Exps;
  double Scale = 1.0;
  double VMin = 1e300;
  double VMax = -1e300;
  double IMin = 1e300;
  double IMax = -1e300;
  double MaxAbsI = 0.0;
};

// A measured reversal potential under its conditions, with the model's.
struct ErevPoint {
  int ReadFromFile(std::FILE* f);

  double Clext = 0.1;
  double Clint = 0.1;
  double pHext = 5.0;
  double pHint = 5.0;
  double Erev = 0.0;
  // The model's reversal potential (mV), written by each model computation;
  // not a number when the search for it failed.
  double ErevModel = 0.0;
  // The x value under which the reversal-potential plot shows the point,
  // written by that plot.
  double EqPotential = 0.0;
};

struct ErevList {
  // Reads NP and the points; a count below 1 means none. 1 on success, 0
  // after its message with the list empty.
  int ReadFromFile(std::FILE* f);
  void Clear();

  int NP = 0;
  // The points, read by ReadFromFile.
  std::vector<ErevPoint> Points;
};

// The transporter data: groups of IV curves and reversal potentials.
struct TransportData {
  // Clears, then reads the data file; 1 on success, 0 after the chain of
  // messages with the data empty.
  int ReadFromFile(std::FILE* f);
  void Clear();
  // The groups' costs plus w times the sum of (Erev - ErevModel)^2; sets
  // Fitted. 1e300 when the sum is not a number or infinite.
  double CalcCost(double w);

  int NGroups = 0;
  // The groups, read by ReadFromFile.
  std::vector<TransportGroup> Groups;
  ErevList Erevs;
  // The model values are those of the last model computation; set by
  // CalcCost, cleared by Clear.
  int Fitted = 0;
};
