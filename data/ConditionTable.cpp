/*
 * Sorts the sweeps of the measured files into a tree of condition number, holding potential,
 * conditioning voltage, conditioning duration and test voltage, so that sweeps with matching
 * values share one cell. BuildConditionTable fills the tree and stores each placed sweep's five
 * indices in its file. SetConditionSolutionSize then allocates the cells in use, and SweepCell
 * finds a sweep's cell from the stored indices. A file that does not fit is left out as a whole.
 */
#include "data/ConditionTable.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "core/util/Sorry.h"
#include "core/util/TextHelpers.h"

namespace {
// The index of value in the list of count values, appended when none lies
// within the tolerance; -1 when the list is full.
int FindOrAppend(double value, double* list, int& count, int capacity) {
  // The first entry within the tolerance wins, even if a later one is closer, and it keeps its
  // stored value.
  for (int k = 0; k < count; ++k)
    if (std::fabs(list[k] - value) < ConditionTable::SameValue) return k;
  if (count >= capacity) return -1;
  list[count] = value;
  return count++;
}

// The counts of every list: restoring them takes back whatever was appended
// since they were saved, as values beyond a count are never read.
struct TableCounts {
  // These arrays must keep the dimensions of their counterparts in ConditionTable, because they
  // are copied as raw bytes by their own size.
  int NConditions;
  int NVH[ConditionTable::MaxConditions];
  int NVC[ConditionTable::MaxConditions][ConditionTable::MaxVH];
  int NTC[ConditionTable::MaxConditions][ConditionTable::MaxVH][ConditionTable::MaxVC];
  int NVT[ConditionTable::MaxConditions][ConditionTable::MaxVH][ConditionTable::MaxVC][ConditionTable::MaxTC];

  explicit TableCounts(const ConditionTable& t) : NConditions(t.NConditions) {
    std::memcpy(NVH, t.NVH, sizeof NVH);
    std::memcpy(NVC, t.NVC, sizeof NVC);
    std::memcpy(NTC, t.NTC, sizeof NTC);
    std::memcpy(NVT, t.NVT, sizeof NVT);
  }
  void RestoreInto(ConditionTable& t) const {
    t.NConditions = NConditions;
    std::memcpy(t.NVH, NVH, sizeof NVH);
    std::memcpy(t.NVC, NVC, sizeof NVC);
    std::memcpy(t.NTC, NTC, sizeof NTC);
    std::memcpy(t.NVT, NVT, sizeof NVT);
  }
};

// An index of -1 marks a sweep that has no cell.
void LeaveOut(ExportBinary& file) {
  for (int i = 0; i < file.NTraces; ++i) file.CondIndex[ExportBinary::CondC][static_cast<std::size_t>(i)] = -1;
  file.Computed = 0;
}
}  // namespace

ConditionTable::ConditionTable() : CondAccumulators(NCells) {}

// Every level has to be cleared, as an entry appended later takes the counts of its sub-lists as
// it finds them. The values themselves can stay, since they are not read beyond a count.
void ConditionTable::ResetConditionTable() {
  NConditions = 0;
  for (int c = 0; c < MaxConditions; ++c) {
    NVH[c] = 0;
    for (int vh = 0; vh < MaxVH; ++vh) {
      NVC[c][vh] = 0;
      for (int vc = 0; vc < MaxVC; ++vc) {
        NTC[c][vh][vc] = 0;
        for (int tc = 0; tc < MaxTC; ++tc) NVT[c][vh][vc][tc] = 0;
      }
    }
  }
}

// Rebuilds the table from nothing and returns the number of traces in the files that were placed.
// Data sets flagged NewData are passed over with their files' indices untouched.
int ConditionTable::BuildConditionTable(MeasuredData& data) {
  int total = 0;
  ResetConditionTable();
  for (int o = 0; o < data.NOocytes; ++o) {
    Oocyte& oocyte = data.Oocytes[static_cast<std::size_t>(o)];
    for (int d = 0; d < oocyte.NDataSets; ++d) {
      DataSet& set = oocyte.DataSets[static_cast<std::size_t>(d)];
      if (set.NewData) continue;
      if (set.Condition > MaxConditionNumber) {
        // A data set without files loses nothing by being left out, so no message is shown for it.
        if (set.NFiles > 0)
          Sorry("Condition " + IntToString(set.Condition) + " of data set " + IntToString(d) + " of oocyte " +
                IntToString(o) + " is above " + IntToString(MaxConditionNumber) +
                ": the data set is left out of the fit");
        for (ExportBinary& file : set.Files) LeaveOut(file);
        continue;
      }
      for (int k = 0; k < set.NFiles; ++k) {
        ExportBinary& file = set.Files[static_cast<std::size_t>(k)];
        if (ClassifyConditions(set.Condition, file, set.FileNames[static_cast<std::size_t>(k)]))
          total += file.NTraces;
      }
    }
  }
  return total;
}

// Places all sweeps of a file or none: when a list is full, the counts saved at entry are put
// back, which also removes what earlier sweeps of the same file appended.
bool ConditionTable::ClassifyConditions(int condition, ExportBinary& file, const std::string& name) {
  const TableCounts before(*this);
  for (int i = 0; i < file.NTraces; ++i) {
    const SweepProtocol p = GetSweepProtocol(file, i);
    int c = 0;
    while (c < NConditions && CondIds[c] != condition) ++c;
    const char* full = nullptr;
    int vh = -1, vc = -1, tc = -1, vt = -1;
    // A new condition number is stored at the old NConditions, which is the index c already holds.
    if (c == NConditions) {
      if (NConditions < MaxConditions)
        CondIds[NConditions++] = condition;
      else
        full = "2 condition numbers";
    }
    // Each list belongs to the entry found one level above, so the searches must run in this
    // order. The first full list sets full, which skips the remaining ones.
    if (full == nullptr && (vh = FindOrAppend(p.VH, VH[c], NVH[c], MaxVH)) < 0)
      full = "2 holding potentials per condition";
    if (full == nullptr && (vc = FindOrAppend(p.VC, VC[c][vh], NVC[c][vh], MaxVC)) < 0)
      full = "20 conditioning voltages per holding potential";
    if (full == nullptr && (tc = FindOrAppend(p.TC, TC[c][vh][vc], NTC[c][vh][vc], MaxTC)) < 0)
      full = "40 conditioning durations per conditioning voltage";
    if (full == nullptr && (vt = FindOrAppend(p.VT, VT[c][vh][vc][tc], NVT[c][vh][vc][tc], MaxVT)) < 0)
      full = "20 test voltages per conditioning duration";
    if (full != nullptr) {
      Sorry("The condition table holds at most " + std::string(full) + ": " + name +
            " is left out of the fit");
      before.RestoreInto(*this);
      // Overwrites the indices already stored for earlier sweeps of this file, which could
      // otherwise point to entries just taken back.
      LeaveOut(file);
      return false;
    }
    const std::size_t s = static_cast<std::size_t>(i);
    file.CondIndex[ExportBinary::CondC][s] = c;
    file.CondIndex[ExportBinary::CondVH][s] = vh;
    file.CondIndex[ExportBinary::CondVC][s] = vc;
    file.CondIndex[ExportBinary::CondTC][s] = tc;
    file.CondIndex[ExportBinary::CondVT][s] = vt;
  }
  return true;
}

// Reaches only the cells within the current counts, so it belongs after BuildConditionTable. A
// cell that already has size n is left as it is, together with its stored solution.
void ConditionTable::SetConditionSolutionSize(const MeasuredData& data, int n) {
  if (data.NewData) return;
  for (int c = 0; c < NConditions; ++c)
    for (int vh = 0; vh < NVH[c]; ++vh)
      for (int vc = 0; vc < NVC[c][vh]; ++vc)
        for (int tc = 0; tc < NTC[c][vh][vc]; ++tc)
          for (int vt = 0; vt < NVT[c][vh][vc][tc]; ++vt) Cell(c, vh, vc, tc, vt).SetSize(n);
}

ConditionSolution& ConditionTable::SweepCell(const ExportBinary& file, int i) {
  const std::size_t s = static_cast<std::size_t>(i);
  // Sweeps of a file that was left out carry -1 here and must not be looked up.
  assert(file.CondIndex[ExportBinary::CondC][s] >= 0);
  return Cell(file.CondIndex[ExportBinary::CondC][s], file.CondIndex[ExportBinary::CondVH][s],
              file.CondIndex[ExportBinary::CondVC][s], file.CondIndex[ExportBinary::CondTC][s],
              file.CondIndex[ExportBinary::CondVT][s]);
}
