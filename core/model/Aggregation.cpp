/*
 * Groups the states of a model by equal current and reorders them so that the members of a class
 * stand next to each other. Aggregate builds the class table, turns it into a new position for
 * every state, fills a second model in that order and copies it back. States, rates and the state
 * references inside the texts must all move by the same positions, or the expressions would refer
 * to other states.
 */
#include "core/model/Aggregation.h"

#include <cmath>
#include <memory>

#include "core/expr/FunctionParser.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"
#include "core/util/NumericArrays.h"

namespace {

constexpr double kEqualCurrent = 1e-17;
// Old indices move out of the way first, so that no renumbered reference
// is renumbered a second time.
constexpr int kParkedOffset = 100;

// Swapping states 0 and 1 turns "P[0]-P[1]" into "P[100]-P[101]" and then into "P[1]-P[0]". This
// needs n to be at most 100, otherwise parked and original indices overlap.
void RenumberStates(std::string& text, const int* position, int n) {
  for (int i = 0; i < n; ++i) FunctionParser::ReplaceStateInString(text, i, i + kParkedOffset);
  for (int i = 0; i < n; ++i) FunctionParser::ReplaceStateInString(text, i + kParkedOffset, position[i]);
}

}  // namespace

int GetAggregatePosition(int state, int** classes, int nClasses) {
  int position = 0;
  for (int c = 0; c < nClasses; ++c)
    for (int m = 1; m <= classes[c][0]; ++m, ++position)
      if (classes[c][m] == state) return position;
  return -1;
}

// Classes are numbered by first appearance, and each is compared through the current of its first
// member, so a chain of small differences cannot widen a class. If several classes match, the last
// one wins. A return of 0 means failure, since a successful call yields at least one class.
int Model::GetAggregates(double voltage, int** classes) {
  if (!IsReady() || !SetVoltage(voltage, true)) return 0;
  double reference[MAXSTATESMODEL];
  int n = 1;
  classes[0][0] = 1;
  classes[0][1] = 0;
  reference[0] = States[0].I;
  for (int k = 1; k < NS; ++k) {
    int target = -1;
    for (int c = 0; c < n; ++c)
      if (std::fabs(States[k].I - reference[c]) < kEqualCurrent) target = c;
    if (target < 0) {
      target = n++;
      classes[target][0] = 0;
      reference[target] = States[k].I;
    }
    classes[target][++classes[target][0]] = k;
  }
  return n;
}

bool Model::IsAggregationInOrder(int** classes, int nClasses) const {
  // Currents a, b, a give the classes {0, 2} and {1}, hence positions 0, 2, 1, which is not in
  // order.
  for (int i = 0; i < NS; ++i)
    if (GetAggregatePosition(i, classes, nClasses) != i) return false;
  return true;
}

int Model::Aggregate(double voltage) {
  if (!IsReady()) {
    Alert("not reday");
    return 0;
  }
  const int n = NS;
  // The bounds are inclusive: column 0 holds the count, leaving n columns in case one class
  // contains every state.
  NumMatrix<int> classTable(0, n, 0, n);
  int** classes = classTable.Rows();
  const int nClasses = GetAggregates(voltage, classes);
  if (nClasses == 0) {
    ShowError("The model cannot be evaluated at this voltage");
    return 0;
  }
  if (IsAggregationInOrder(classes, nClasses)) {
    Alert("already aggregated");
    return nClasses;
  }
  int position[MAXSTATESMODEL];
  // Each state is in exactly one class, so the positions form a permutation and every slot below
  // is filled once.
  for (int i = 0; i < n; ++i) position[i] = GetAggregatePosition(i, classes, nClasses);

  auto reordered = std::make_unique<Model>();
  reordered->CopyFrom(*this);
  for (int i = 0; i < n; ++i) {
    const int a = position[i];
    State::CopyTo(States[i], reordered->States[a]);
    // Set after the copy so that the number matches the new slot.
    reordered->States[a].Number = a;
    for (int j = 0; j < n; ++j) {
      const int b = position[j];
      std::unique_ptr<Rate>& target = reordered->Rates[a][b];
      // Emptied even when there is no rate to move, or the slot would keep the rate copied from
      // the old order.
      target.reset();
      if (i == j || !Rates[i][j]) continue;
      target = std::make_unique<Rate>();
      Rate::CopyTo(*Rates[i][j], *target);
    }
  }
  // The copy back compiles every renumbered text.
  RenumberStates(reordered->CurrentFunctionString, position, n);
  for (int f = 0; f < reordered->NFUNC; ++f) RenumberStates(reordered->Functions[f].Text, position, n);
  for (Reservoir& reservoir : reordered->Reservoirs) RenumberStates(reservoir.FluxString, position, n);

  // Everything needed from this model has been read by now, so it can be emptied and refilled.
  Clear();
  CopyFrom(*reordered);
  reordered->Clear();
  return nClasses;
}
