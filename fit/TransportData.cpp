/*
 * Reads transporter data from text, from the number of groups down through curves to single points
 * and then the reversal potentials, and rates the model against them. Each level reads the one
 * below it; when that fails it adds its own message and clears itself, so the user sees the
 * messages from the innermost to the outermost. The cost functions only compare stored values, so
 * the model currents and reversal potentials must have been computed before they are called.
 */
#include "fit/TransportData.h"

#include <algorithm>
#include <cmath>

#include "core/util/Alert.h"

namespace {

bool ReadDouble(std::FILE* f, double* v) { return std::fscanf(f, "%lf", v) == 1; }

// A decimal count; a value beyond the int range reads as unreadable.
bool ReadCount(std::FILE* f, int* n) {
  // Read as 64 bits so that 3000000000 is recognised as too large instead of being narrowed. On
  // failure *n keeps its value.
  long long v = 0;
  if (std::fscanf(f, "%lld", &v) != 1 || v > 2147483647LL || v < -2147483647LL) return false;
  *n = static_cast<int>(v);
  return true;
}

bool ReadOrAlert(std::FILE* f, double* v, const char* message) {
  if (ReadDouble(f, v)) return true;
  Alert(message);
  return false;
}

}  // namespace

int IVExperiment::ReadFromFile(std::FILE* f) {
  // Clearing puts the minima at 1e300 and the maxima at -1e300, so the first point read sets both
  // ends of each range.
  Clear();
  if (!ReadOrAlert(f, &Clext, "Error reading Clext") || !ReadOrAlert(f, &Clint, "Error reading Clint") ||
      !ReadOrAlert(f, &pHext, "Error reading pHext") || !ReadOrAlert(f, &pHint, "Error reading pHint"))
    return 0;
  int n = 0;
  if (!ReadCount(f, &n)) {
    Alert("Error reading NPoints");
    return 0;
  }
  if (n < 1) {
    Alert("NPoints<1");
    return 0;
  }
  // The points grow as they are read, so a count larger than the file
  // allocates no more than the file holds.
  for (int k = 0; k < n; ++k) {
    double v = 0.0, i = 0.0;
    // Remembers which half of the pair was missing, for the message after Clear.
    const bool gotV = ReadDouble(f, &v);
    if (!gotV || !ReadDouble(f, &i)) {
      Clear();
      Alert(gotV ? "Error reading I" : "Error reading V");
      return 0;
    }
    V.push_back(v);
    I.push_back(i);
    VMin = std::min(VMin, v);
    VMax = std::max(VMax, v);
    IMin = std::min(IMin, i);
    IMax = std::max(IMax, i);
  }
  NPoints = n;
  // The model computation writes IModel by index, so it must be as long as V and I.
  IModel.assign(n, 0.0);
  MaxAbsI = std::max(std::fabs(IMin), std::fabs(IMax));
  return 1;
}

void TransportGroup::Clear() {
  NExps = 0;
  Exps.clear();
  VMin = IMin = 1e300;
  VMax = IMax = -1e300;
}

int TransportGroup::ReadFromFile(std::FILE* f) {
  Clear();
  int n = 0;
  if (!ReadCount(f, &n)) {
    Alert("Error reading NIV");
    return 0;
  }
  if (n < 1) {
    Alert("NIV<1");
    return 0;
  }
  for (int k = 0; k < n; ++k) {
    // Read into a local curve first, so that only whole curves enter the group and its ranges.
    IVExperiment curve;
    if (!curve.ReadFromFile(f)) {
      Alert("Error reading IV");
      Clear();
      return 0;
    }
    VMin = std::min(VMin, curve.VMin);
    VMax = std::max(VMax, curve.VMax);
    IMin = std::min(IMin, curve.IMin);
    IMax = std::max(IMax, curve.IMax);
    Exps.push_back(std::move(curve));
  }
  NExps = n;
  MaxAbsI = std::max(std::fabs(IMin), std::fabs(IMax));
  return 1;
}

// The least-squares factor that brings the model currents closest to the measured ones. For I = 2,
// 4 and IModel = 1, 2 the sums are 10 and 5, so Scale is 2.
double TransportGroup::CalcScale() {
  double cross = 0.0, square = 0.0;
  for (const IVExperiment& e : Exps)
    for (int k = 0; k < e.NPoints; ++k) {
      cross += e.I[k] * e.IModel[k];
      square += e.IModel[k] * e.IModel[k];
    }
  Scale = square > 0.0 ? cross / square : 0.0;
  return Scale;
}

double TransportGroup::CalcCost() {
  CalcScale();
  // Currents that are all 0 are compared unscaled.
  const double unit = MaxAbsI > 0.0 ? MaxAbsI : 1.0;
  double sum = 0.0;
  int points = 0;
  for (const IVExperiment& e : Exps)
    for (int k = 0; k < e.NPoints; ++k, ++points) {
      // Dividing by the largest measured current keeps groups with large currents from dominating
      // the total. For I = 1, 3 and IModel = 1, 1 the Scale is 2 and the unit 3, so the
      // differences are 1/3 and -1/3 and the cost is 2/9.
      const double d = (Scale * e.IModel[k] - e.I[k]) / unit;
      sum += d * d;
    }
  return points == 0 ? 1e300 : sum;
}

int ErevPoint::ReadFromFile(std::FILE* f) {
  return ReadOrAlert(f, &Clext, "could not read Clext") && ReadOrAlert(f, &Clint, "could not read Clint") &&
                 ReadOrAlert(f, &pHext, "could not read Phext") && ReadOrAlert(f, &pHint, "could not read pHintt") &&
                 ReadOrAlert(f, &Erev, "could not read Erev")
             ? 1
             : 0;
}

void ErevList::Clear() {
  NP = 0;
  Points.clear();
}

int ErevList::ReadFromFile(std::FILE* f) {
  Clear();
  int n = 0;
  if (!ReadCount(f, &n)) {
    Alert("could not read NP");
    return 0;
  }
  for (int k = 0; k < n; ++k) {
    ErevPoint point;
    if (!point.ReadFromFile(f)) {
      Alert("Error reading erev value");
      Clear();
      return 0;
    }
    Points.push_back(point);
  }
  // A negative count reads no points and is stored as 0.
  NP = std::max(n, 0);
  return 1;
}

void TransportData::Clear() {
  NGroups = 0;
  Groups.clear();
  Erevs.Clear();
  Fitted = 0;
}

int TransportData::ReadFromFile(std::FILE* f) {
  Clear();
  int n = 0;
  if (!ReadCount(f, &n)) {
    Alert("Error reading NEXPS");
    return 0;
  }
  // A count of 0 or less skips the loop, so a file with reversal potentials alone is accepted. The
  // count of those must follow in either case, even if it is 0.
  for (int g = 0; g < n; ++g) {
    TransportGroup group;
    if (!group.ReadFromFile(f)) {
      Alert("Error reading experiment");
      Clear();
      return 0;
    }
    Groups.push_back(std::move(group));
  }
  NGroups = static_cast<int>(Groups.size());
  if (!Erevs.ReadFromFile(f)) {
    Alert("Error reading erev list");
    Clear();
    return 0;
  }
  return 1;
}

double TransportData::CalcCost(double w) {
  double sum = 0.0;
  for (TransportGroup& g : Groups) sum += g.CalcCost();
  double erev = 0.0;
  // These differences are not divided by a unit as the currents are: one miss of 5 with a weight
  // of 0.1 adds 2.5 to the cost.
  for (const ErevPoint& p : Erevs.Points) erev += (p.Erev - p.ErevModel) * (p.Erev - p.ErevModel);
  Fitted = 1;
  // A weight of 0 leaves out even reversal potentials that were not found.
  const double total = std::fabs(w != 0.0 ? sum + w * erev : sum);
  // The fit starts from a best value of 1e299, so a point with this cost is never taken.
  return std::isfinite(total) ? total : 1e300;
}
