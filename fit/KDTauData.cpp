#include "fit/KDTauData.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/util/Alert.h"
#include "data/TextFile.h"
#include "platform/Services.h"

namespace {

bool ReadValue(std::FILE* f, double* v) { return std::fscanf(f, "%lf", v) == 1; }

// A count truncated toward zero; nothing when it cannot be read, -1 when it
// is negative. Counts beyond the int range stay readable and later run out
// of rows.
std::optional<int> ReadCount(std::FILE* f) {
  double d = 0.0;
  if (!ReadValue(f, &d) || std::isnan(d)) return std::nullopt;
  if (d < 0.0 && std::trunc(d) < 0.0) return -1;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(d);
}

}  // namespace

void KDTauData::Clear() {
  NKD = NTau = 0;
  KD.clear();
  X.clear();
  KDModel.clear();
  Tau.clear();
  C1.clear();
  C2.clear();
  TauModel.clear();
  Weight = 1.0;
  Fitted = 0;
}

void KDTauData::Allocate() {
  X.assign(NKD, 0.0);
  KD.assign(NKD, 0.0);
  KDModel.assign(NKD, 0.0);
  C1.assign(NTau, 0.0);
  C2.assign(NTau, 0.0);
  Tau.assign(NTau, 0.0);
  TauModel.assign(NTau, 0.0);
}

int KDTauData::ReadFromFile(std::FILE* f) {
  // The rows are collected while they are checked, so a huge count costs
  // no more memory than the file holds.
  const std::optional<int> nkd = ReadCount(f);
  if (!nkd) {
    Alert("Could not read nkd");
    return 0;
  }
  if (*nkd < 0) return 0;
  std::vector<double> x, kd;
  for (int j = 0; j < *nkd; ++j) {
    double v = 0.0, k = 0.0;
    if (!ReadValue(f, &v) || !ReadValue(f, &k)) {
      Alert("could not read a kd");
      return 0;
    }
    if (!(k > 0.0)) return 0;
    x.push_back(v);
    kd.push_back(k);
  }
  const std::optional<int> ntau = ReadCount(f);
  if (!ntau) {
    Alert("Could not read ntau");
    return 0;
  }
  if (*ntau < 0) return 0;
  std::vector<double> c1, c2, tau;
  for (int i = 0; i < *ntau; ++i) {
    double c = 0.0, v = 0.0, t = 0.0;
    if (!ReadValue(f, &c) || !ReadValue(f, &v) || !ReadValue(f, &t)) {
      Alert("could not read a tau");
      return 0;
    }
    if (!(c > 0.0) || !(t > 0.0)) return 0;
    c1.push_back(c);
    c2.push_back(v);
    tau.push_back(t);
  }
  Clear();
  NKD = *nkd;
  NTau = *ntau;
  Allocate();
  X = std::move(x);
  KD = std::move(kd);
  C1 = std::move(c1);
  C2 = std::move(c2);
  Tau = std::move(tau);
  return 1;
}

int KDTauData::ChooseAndReadFile() {
  FileDialogRequest request;
  request.initialName = FileName;
  const std::optional<std::string> path = GetServices().OpenFileDialog(request);
  if (!path) return 0;
  FileName = *path;
  TextFile file = OpenTextFile(*path);
  if (!file) {
    Alert("Could not open file to read KD and tau data");
    return 0;
  }
  if (ReadFromFile(file.get()) != 1) {
    // The program's report of a file it cannot use, as for the settings file.
    GetServices().MessageBox(
        {"an unnamed file has a bad format.", "Trellisoria", MessageButtons::Ok, MessageIcon::Error, true});
    return 0;
  }
  return 1;
}

double KDTauData::CalcCost() const {
  double kdSum = 0.0, tauSum = 0.0;
  for (int j = 0; j < NKD; ++j) {
    const double d = std::log(KD[j] / KDModel[j]);
    kdSum += d * d;
  }
  for (int i = 0; i < NTau; ++i) {
    const double d = std::log(Tau[i] / TauModel[i]);
    tauSum += d * d;
  }
  return kdSum + Weight * tauSum;
}
