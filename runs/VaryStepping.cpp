/*
 * Steps a model through the combinations of its varied parameters, one combination per call of
 * SetUpVaryStep. While *first is true, a call builds the static table from the settings' vary
 * entries. Each successful call sets the parameters from the current counters, describes them in
 * text and then advances the counters, so on return the table already holds the next combination.
 */
#include "runs/VaryStepping.h"

#include <algorithm>
#include <cmath>

#include "core/util/Alert.h"
#include "core/util/ModelLimits.h"
#include "core/util/NumberText.h"
#include "core/util/TextHelpers.h"
#include "protocols/RunFrame.h"
#include "runs/PlotView.h"

namespace {
VaryRow RowOf(const VaryEntry& entry) {
  VaryRow row;
  row.Index = entry.Index;
  row.Steps = entry.Steps;
  row.Logarithmic = entry.Logarithmic != 0;
  row.VaryAlt = entry.VaryAlt != 0;
  row.Low = std::min(entry.Low, entry.High);
  row.High = std::max(entry.Low, entry.High);
  if (row.Low == row.High) row.Steps = 1;
  // Three logarithmic steps from 1 to 100 give Step = ln(100) / 2, about 2.303, and the values 1,
  // 10 and 100. A logarithmic row with Low at or below 0 is turned away afterwards by RowRefusal.
  // With one step, Step stays 0 and the division by Steps - 1 = 0 is avoided.
  if (row.Steps > 1)
    row.Step =
        row.Logarithmic ? std::log(row.High / row.Low) / (row.Steps - 1) : (row.High - row.Low) / (row.Steps - 1);
  return row;
}

// The message that refuses a row whose values could not be set, or empty.
std::string RowRefusal(const VaryRow& row) {
  const std::string name = "a[" + IntToString(row.Index) + "]";
  if (row.VaryAlt && row.Index >= NALTPARAMETERS)
    return "The alternative value of " + name + " cannot be varied: only a[0] to a[" + IntToString(NALTPARAMETERS - 1) +
           "] have alternative values";
  if (row.Logarithmic && !(row.Low > 0.0)) return "The logarithmic steps of " + name + " need bounds above 0";
  return {};
}

// Rebuilds the table from the settings' vary entries in use; false, with
// no rows, when there is nothing to step or an entry is refused.
bool BuildVaryTable(const Params& settings, bool* first, VaryStepTable& stepping) {
  *first = false;
  stepping.Done = false;
  // NRows stays 0 until every entry is accepted, so rows copied before a refusal are not used.
  stepping.NRows = 0;
  const int count = settings.CountVariedParams();
  if (count < 1 || settings.NumberOfVarySteps() < 1) return false;
  // An error sets *first back to true, so the next call builds again; with nothing to vary it
  // stays false.
  if (count > VaryStepTable::MAXROWS) {
    Alert("ERROR IN SetUpVaryStep");
    *first = true;
    return false;
  }
  int r = 0;
  for (const VaryEntry& entry : settings.Vary) {
    if (!entry.InUse()) continue;
    const VaryRow row = RowOf(entry);
    const std::string refusal = RowRefusal(row);
    if (!refusal.empty()) {
      Alert(refusal);
      *first = true;
      return false;
    }
    stepping.Rows[r++] = row;
  }
  stepping.NRows = r;
  return true;
}
}  // namespace

double VaryRow::Value() const { return Logarithmic ? Low * std::exp(Counter * Step) : Low + Counter * Step; }

VaryStepTable& GetVaryStepTable() {
  static VaryStepTable stepping;
  return stepping;
}

bool IncrementVaryCounter(int start, int count, VaryRow* table) {
  int r = start;
  if (r >= count) return false;
  // With rows of 2 and 3 steps, the counters (1, 0) become (0, 1), and (1, 2) become (0, 0) with
  // false.
  while (table[r].Counter >= table[r].Steps - 1) {
    table[r].Counter = 0;
    if (++r == count) return false;
  }
  ++table[r].Counter;
  return true;
}

bool PlotView::SetUpVaryStep(bool* first, std::string* text) {
  TakeModel();
  VaryStepTable& stepping = GetVaryStepTable();
  if (*first && !BuildVaryTable(frame_.Settings, first, stepping)) return false;
  if (stepping.Done || stepping.NRows == 0) return false;
  text->clear();
  for (int r = 0; r < stepping.NRows; ++r) {
    const VaryRow& row = stepping.Rows[r];
    const double value = row.Value();
    if (row.VaryAlt)
      pModel->SetAltParameter(value, row.Index);
    else
      pModel->SetParameter(value, row.Index);
    *text += "a[" + IntToString(row.Index) + "] " + NumberText(value, 6);
    if (r + 1 < stepping.NRows) *text += "; ";
  }
  // Done is set while the last combination is handed out: 2 by 3 steps give six true returns, then
  // false.
  if (!IncrementVaryCounter(0, stepping.NRows, stepping.Rows.data())) stepping.Done = true;
  return true;
}
