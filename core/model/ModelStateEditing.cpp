/*
 * Adds, copies and removes states and edits their texts and the rates between them. States are
 * known by their index, so inserting or removing one in the middle has to move three things in
 * step: the state slots, the rate table and the state references inside expressions. Everything
 * that can be refused is checked before the first change, so a refused edit leaves the model as it
 * was. NS keeps its old value until the renumbering is done, because the rate table is walked by
 * the old count.
 */
#include <memory>
#include <string>
#include <utility>

#include "core/expr/FunctionParser.h"
#include "core/model/Model.h"
#include "core/expr/CompileText.h"
#include "core/util/Alert.h"

namespace {

using RateTable = std::unique_ptr<Rate>[MAXSTATESMODEL][MAXSTATESMODEL];

// Moves every transition a->b to place(a, b) (a pair of new indices), or
// releases it where place gives a negative index.
template <class Place>
void RenumberRates(RateTable& rates, int ns, Place place) {
  // The array is wrapped in a struct because std::make_unique cannot create an array of fixed
  // size. Its cells start out null.
  struct Grid {
    RateTable cells;
  };
  // Moving through a second table keeps a rate from landing on a cell that has not been moved yet.
  // When state 1 is copied, 2->3 goes to 3->4 while 3->4 may still hold its own rate.
  auto moved = std::make_unique<Grid>();
  for (int a = 0; a < ns; ++a) {
    for (int b = 0; b < ns; ++b) {
      if (!rates[a][b]) continue;
      const auto [na, nb] = place(a, b);
      if (na >= 0 && nb >= 0) moved->cells[na][nb] = std::move(rates[a][b]);
      rates[a][b].reset();
    }
  }
  // The whole table is written back, not just the used part, so cells that received no rate end up
  // null.
  for (int a = 0; a < MAXSTATESMODEL; ++a)
    for (int b = 0; b < MAXSTATESMODEL; ++b) rates[a][b] = std::move(moved->cells[a][b]);
}

// NaN fails both comparisons and is refused as well.
bool InUnitRange(double value) { return value >= 0.0 && value <= 1.0; }

// The texts that may refer to state probabilities: functions, the current
// function and the reservoir fluxes. Their trees are compiled again after a
// renumbering; an automatic current function and a flux that had none keep none.
template <class Rewrite>
void RenumberStateReferences(Model& model, Rewrite rewrite) {
  // SetText runs even when the rewrite changed nothing, so every function's tree is built from its
  // current text.
  for (int k = 0; k < model.NFUNC; ++k) {
    rewrite(model.Functions[k].Text);
    model.Functions[k].SetText(model.Functions[k].Text);
  }
  rewrite(model.CurrentFunctionString);
  model.CurrentFunctionTree.reset();
  if (!IsAutoFunctionString(model.CurrentFunctionString))
    model.CurrentFunctionTree = CompileText(model.CurrentFunctionString);
  for (Reservoir& reservoir : model.Reservoirs) {
    rewrite(reservoir.FluxString);
    if (reservoir.FluxTree) reservoir.Compile();
  }
}

std::string StateUseMessage(const std::string& where, int i) {
  return where + ". The expression p[" + std::to_string(i) + "] refers to this state.";
}

// Stores text and its tree in one of the state's three expressions; false,
// changing nothing, when text does not compile.
bool ReplaceStateText(State& state, std::string State::*field, std::unique_ptr<FunctionNode> State::*tree,
                      const std::string& text) {
  std::unique_ptr<FunctionNode> compiled = CompileText(text);
  if (!compiled) return false;
  state.*tree = std::move(compiled);
  state.*field = text;
  return true;
}

}  // namespace

int Model::AddState(const State& s) {
  if (NS >= MAXSTATESMODEL) return -1;
  if (!InUnitRange(s.X) || !InUnitRange(s.Y)) return -1;
  // All three texts are compiled before the slot is touched, so a bad one returns -1 with the
  // model unchanged.
  std::unique_ptr<FunctionNode> current = CompileText(s.Current);
  if (!current) return -1;
  std::unique_ptr<FunctionNode> sigma = CompileText(s.SigmaString);
  if (!sigma) return -1;
  std::unique_ptr<FunctionNode> initProb = CompileText(s.InitProbString);
  if (!initProb) return -1;

  const int index = NS;
  State& slot = States[index];
  slot = s;
  // The trees go in after the copy of s, which would otherwise overwrite them.
  slot.CurrentTree = std::move(current);
  slot.SigmaTree = std::move(sigma);
  slot.InitProbTree = std::move(initProb);
  slot.Number = index;
  // Clears the row and the column of the new index, so the state starts without transitions in
  // either direction.
  for (int j = 0; j < MAXSTATESMODEL; ++j) {
    Rates[index][j].reset();
    Rates[j][index].reset();
  }
  ++NS;
  UpdateAfterChange();
  return index;
}

// Puts a copy of state i at i + 1 and moves the later states up by one. The copy's trees are
// compiled from its texts, and references to state i in expressions stay with the original.
bool Model::DuplicateState(int i) {
  if (i < 0 || i >= NS || NS >= MAXSTATESMODEL) return false;
  // Runs from the top so that no state is overwritten before it has moved: with 4 states and i =
  // 1, 3 goes to 4, then 2 to 3, and slot 2 is free for the copy.
  for (int s = NS - 1; s > i; --s) {
    States[s + 1] = std::move(States[s]);
    States[s + 1].Number = s + 1;
  }
  States[i + 1] = States[i];
  States[i + 1].CompileTrees();
  States[i + 1].Number = i + 1;

  // The rates of state i are shared out, not doubled: those with lower states stay on the
  // original, those with higher states go to the copy. For i = 1, 1->0 stays, 1->3 becomes 2->4,
  // 3->1 becomes 4->2 and 0->3 becomes 0->4. No rate joins the original and its copy.
  RenumberRates(Rates, NS, [i](int a, int b) {
    const int na = a <= i ? a : a + 1;
    const int nb = b <= i ? b : b + 1;
    if (a == i && b > i) return std::pair{i + 1, nb};
    if (b == i && a > i) return std::pair{na, i + 1};
    return std::pair{na, nb};
  });
  // From the top down, so that no renumbered reference is renumbered twice.
  const int oldCount = NS;
  RenumberStateReferences(*this, [i, oldCount](std::string& text) {
    for (int j = oldCount - 1; j > i; --j) FunctionParser::ReplaceStateInString(text, j, j + 1);
  });
  ++NS;
  UpdateAfterChange();
  return true;
}

bool Model::RemoveState(int i) {
  if (i < 0 || i >= NS) return false;
  // A false answer from CheckStateInString means that the text refers to state i. Functions, the
  // current function and the fluxes are all checked before anything moves, so a refusal changes
  // nothing.
  for (int k = 0; k < NFUNC; ++k) {
    if (!FunctionParser::CheckStateInString(Functions[k].Text, i)) {
      Alert(StateUseMessage("State used in function string " + std::to_string(k), i));
      return false;
    }
  }
  if (!FunctionParser::CheckStateInString(CurrentFunctionString, i)) {
    Alert(StateUseMessage("State used in special function string", i));
    return false;
  }
  for (int r = 0; r < NRESERVOIRS; ++r) {
    if (!FunctionParser::CheckStateInString(Reservoirs[r].FluxString, i)) {
      Alert(StateUseMessage("State used in reservoir flux string " + std::to_string(r), i));
      return false;
    }
  }

  // Rates from or to state i are dropped and higher indices fall by one: for i = 1, 2->3 becomes
  // 1->2 and 0->2 becomes 0->1.
  RenumberRates(Rates, NS, [i](int a, int b) {
    if (a == i || b == i) return std::pair{-1, -1};
    return std::pair{a < i ? a : a - 1, b < i ? b : b - 1};
  });
  States[i].ReleaseTrees();
  for (int s = i; s + 1 < NS; ++s) {
    States[s] = std::move(States[s + 1]);
    States[s].Number = s;
  }
  // After the shift the last slot is outside the model, so it is reset to a default state.
  States[NS - 1] = State();
  RenumberStateReferences(*this, [i](std::string& text) { FunctionParser::ShiftStatesInString(text, i); });
  if (IsAutoFunctionString(CurrentFunctionString)) AutomaticCurrentFunction = 1;
  --NS;
  UpdateAfterChange();
  return true;
}

bool Model::SetStateLabel(int i, const std::string& text) {
  if (i < 0 || i >= NS) return false;
  States[i].Label = text;
  return true;
}

// The range test comes first in the condition, so States[i] is not reached with a bad index.
bool Model::SetStateCurrent(int i, const std::string& text) {
  return i >= 0 && i < NS && ReplaceStateText(States[i], &State::Current, &State::CurrentTree, text);
}

bool Model::SetStateSigma(int i, const std::string& text) {
  return i >= 0 && i < NS && ReplaceStateText(States[i], &State::SigmaString, &State::SigmaTree, text);
}

bool Model::SetStateInitProb(int i, const std::string& text) {
  return i >= 0 && i < NS && ReplaceStateText(States[i], &State::InitProbString, &State::InitProbTree, text);
}

// Creates the transition i->j or replaces the one that is there. The text must compile before a
// new Rate is made, so a failure leaves no empty transition behind.
bool Model::SetRate(int i, int j, const std::string& text, int fast, int active) {
  if (i < 0 || i >= NS || j < 0 || j >= NS || i == j) return false;
  std::unique_ptr<FunctionNode> tree = CompileText(text);
  if (!tree) return false;
  if (!Rates[i][j]) Rates[i][j] = std::make_unique<Rate>();
  Rate& rate = *Rates[i][j];
  rate.Expression = text;
  rate.Tree = std::move(tree);
  rate.FastEquilibrium = fast;
  rate.Active = active;
  // Both directions of a pair share the fast flag, and the last call decides it: setting 1->0 with
  // fast = 0 also clears the flag on 0->1. Active is kept for each direction alone.
  if (Rates[j][i]) Rates[j][i]->FastEquilibrium = fast;
  UpdateAfterChange();
  return true;
}

bool Model::DeleteRate(int i, int j) {
  if (i < 0 || i >= NS || j < 0 || j >= NS || i == j || !Rates[i][j]) return false;
  Rates[i][j].reset();
  UpdateAfterChange();
  return true;
}
