/*
 * Measures how far a loop of the model is from balance by comparing its forward and backward flux.
 * BuildModelTree turns the active transitions into a tree; CalculateLoop solves the chain expanded
 * from it for the steady state, sparse or dense, and derives the fluxes. The tree must exist and
 * SetVoltage must have filled K beforehand. Both steps require that no states are grouped.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/engine/Markov.h"
#include "core/engine/ModelTree.h"
#include "core/engine/SparseMarkov.h"
#include "core/model/Model.h"
#include "core/util/NumericArrays.h"

namespace {

// Relative to the largest exit rate of the expanded chain.
constexpr double kSparseTolerance = 1e-12;

// Fluxes of 1 and 0.01 give 2. Equal fluxes give 0, even when both are zero, and a vanishing one
// gives -300 or 300 instead of an infinite logarithm.
double Log10Ratio(double forward, double backward) {
  if (forward == backward) return 0.0;
  if (std::fabs(forward) < 1e-300) return -300.0;
  if (std::fabs(backward) < 1e-300) return 300.0;
  return std::log10(std::fabs(forward / backward));
}

}  // namespace

void Model::BuildModelTree() {
  if (NS != NF) {
    ShowError("loop analysis does not work if there are states in fast equilibrium");
    return;
  }
  if (NS < 1) return;
  NumMatrix<int> adjacency(0, NS - 1, 0, NS - 1);
  // An edge depends on the transition being active, not on its present value, so a rate that is 0
  // at this voltage still counts.
  for (int i = 0; i < NS; ++i)
    for (int j = 0; j < NS; ++j) adjacency[i][j] = i != j && Rates[i][j] && Rates[i][j]->Active ? 1 : 0;
  Tree = ModelTree::BuildTree(NS, adjacency.Rows());
}

bool Model::CalculateLoop(int loopIndex, LoopFluxes* out, bool sparse) {
  *out = LoopFluxes{};
  if (NS < 2 || !VariablesValid || !Connected || !Solved || !Tree || loopIndex < 0 || NS != NF) return false;
  // Refuses a tree or an engine matrix sized for another number of states, which K and the tree
  // would otherwise index wrongly.
  if (Tree->NStates != NS || n != NS) return false;
  if (loopIndex >= ModelTree::GetNumberOfLoops(Tree.get())) return false;
  const int size = ModelTree::GetNumberOfTreeStates(Tree.get());
  if (size < 2) return false;
  double** k = K;
  LoopFluxes fluxes;
  if (sparse) {
    const int nRates = ModelTree::GetNumberOfTreeRates(Tree.get(), k);
    if (!Sparse.SetNStatesAndNRatesMarkov(size, nRates)) return false;
    std::fill(Sparse.Indices.get(), Sparse.Indices.get() + nRates + 2 * size, -1);
    std::fill(Sparse.Values.get(), Sparse.Values.get() + nRates + 2 * size, 0.0);
    SetSparseMarkovRates(Tree.get(), k, Sparse.Values.get(), Sparse.Indices.get());
    if (!Sparse.Solve(kSparseTolerance, (size + 1000) * 100)) return false;
    ModelTree::CalcLoopFluxesSparse(Tree.get(), loopIndex, Sparse.X.get(), Sparse.Values.get(),
                                    Sparse.Indices.get(), &fluxes.Forward, &fluxes.Backward);
  } else {
    // A solver of its own keeps the model's K and its solution untouched.
    auto solver = std::make_unique<Markov>();
    solver->InitMarkov(size);
    if (solver->n != size) return false;
    solver->ClearMatrix(solver->K);
    ModelTree::SetTreeRates(Tree.get(), k, solver->K);
    std::vector<double> p(static_cast<std::size_t>(size));
    if (!solver->SetRates(solver->K) || !solver->GetSteadyState(p.data())) return false;
    ModelTree::CalcLoopFluxes(Tree.get(), loopIndex, p.data(), solver->K, &fluxes.Forward, &fluxes.Backward);
  }
  if (!std::isfinite(fluxes.Forward) || !std::isfinite(fluxes.Backward)) return false;
  fluxes.Log10Ratio = Log10Ratio(fluxes.Forward, fluxes.Backward);
  *out = fluxes;
  return true;
}
