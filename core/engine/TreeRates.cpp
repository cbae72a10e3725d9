/*
 * Carries the rates of a model over to the states of its tree, as a dense matrix or as a sparse
 * generator, and sums the fluxes through the steps that close a loop. The recursive rate functions
 * treat a node as the step from its parent, plus the step back where HasReverseStep allows it. For
 * the sparse form the rates are counted per row, the row starts are laid out from the counts, and
 * a second walk fills the places. The fluxes need the finished rates and the state probabilities.
 */
#include <cassert>
#include <vector>

#include "core/engine/ModelTree.h"
#include "core/engine/SparseMarkov.h"
#include "core/util/Alert.h"

namespace {

// A leaf that closes a loop gets no step back to its parent, even when HasBackTransition is set.
bool HasReverseStep(const ModelTree* node) { return node->HasBackTransition && !node->ClosesLoop; }

// The first free off-diagonal position of a sparse row, or -1.
int FreePosition(int row, const int* indices) {
  for (int c = indices[row]; c < indices[row + 1]; ++c)
    if (indices[c] < 0) return c;
  return -1;
}

// Enters the rate from column to row at the first free position of row and
// takes it from the diagonal of column; false, with the message, when the row
// has no free position left.
bool PlaceRate(int row, int column, double rate, double* values, int* indices, const char* message) {
  const int c = FreePosition(row, indices);
  if (c < 0) {
    Alert(message);
    return false;
  }
  // The column is the source, so a diagonal that starts at 0 ends as minus the sum of the exit
  // rates, and the column sums to 0.
  values[column] -= rate;
  indices[c] = column;
  values[c] = rate;
  return true;
}

// Visits every loop leaf below node in depth-first order, which is the order
// of their leaf numbers.
template <typename Visit>
void ForEachLoopLeaf(const ModelTree* node, Visit&& visit) {
  if (node->ClosesLoop) visit(node);
  for (const auto& child : node->Children) ForEachLoopLeaf(child.get(), visit);
}

template <typename Rate>
void SumLoopFluxes(ModelTree* root, int loopIndex, const double* p, Rate&& rate, double* forward,
                   double* backward) {
  *forward = *backward = 0.0;
  const ModelTree* first = ModelTree::GetLoop(root, loopIndex);
  if (!first) return;
  assert(p);
  const int reverse = first->HasReverseLoop ? first->ReverseLoopIndex : -1;
  ForEachLoopLeaf(root, [&](const ModelTree* leaf) {
    // The flux is the rate times the probability of the state that the step leaves: rate 2 and
    // probability 0.25 add 0.5.
    const double flux = rate(leaf) * p[leaf->Parent->TreeState];
    if (leaf->OriginalLoop == loopIndex) *forward += flux;
    if (reverse >= 0 && leaf->OriginalLoop == reverse) *backward += flux;
  });
}

}  // namespace

void ModelTree::SetTreeRates(const ModelTree* node, double** k, double** T) {
  if (!node) return;
  assert(k && T);
  if (const ModelTree* parent = node->Parent) {
    // T is indexed source first. Entries without a tree step are not written and keep what T held
    // before.
    T[parent->TreeState][node->TreeState] = k[parent->State][node->State];
    if (HasReverseStep(node)) T[node->TreeState][parent->TreeState] = k[node->State][parent->State];
  }
  for (const auto& child : node->Children) SetTreeRates(child.get(), k, T);
}

void ModelTree::CountRowRates(const ModelTree* node, double** k, int* rows) {
  if (!node) return;
  if (const ModelTree* parent = node->Parent) {
    // A row is a destination, so the forward rate counts for the node and the reverse one for the
    // parent. These tests must match those in DosetSparseMarkovRates, or rows would run out of
    // places or keep free ones.
    if (k[parent->State][node->State] != 0.0) ++rows[node->TreeState];
    if (HasReverseStep(node) && k[node->State][parent->State] != 0.0) ++rows[parent->TreeState];
  }
  for (const auto& child : node->Children) CountRowRates(child.get(), k, rows);
}

int ModelTree::GetNumberOfTreeRates(const ModelTree* node, double** k) {
  if (!node) return 0;
  int count = 0;
  if (const ModelTree* parent = node->Parent) {
    if (k[parent->State][node->State] != 0.0) ++count;
    if (HasReverseStep(node) && k[node->State][parent->State] != 0.0) ++count;
  }
  for (const auto& child : node->Children) count += GetNumberOfTreeRates(child.get(), k);
  return count;
}

// On entry the off-diagonal indices must be negative, which marks them as free, and the diagonal
// values 0, because rates are subtracted from them; neither is set here.
void SetSparseMarkovRates(const ModelTree* root, double** k, double* values, int* indices) {
  assert(k && values && indices);
  const int n = ModelTree::GetNumberOfTreeStates(root);
  std::vector<int> rows(static_cast<std::size_t>(n), 0);
  ModelTree::CountRowRates(root, k, rows.data());
  indices[0] = n + 1;
  // Running sums of the counts: 3 states with 1, 2 and 1 rates give 4, 5, 7, 8.
  for (int i = 0; i < n; ++i) indices[i + 1] = indices[i] + rows[static_cast<std::size_t>(i)];
  DosetSparseMarkovRates(root, k, values, indices);
}

// A rate that finds no place ends the walk below this node, while its siblings are still visited.
void DosetSparseMarkovRates(const ModelTree* node, double** k, double* values, int* indices) {
  if (!node) return;
  if (const ModelTree* parent = node->Parent) {
    const double rate = k[parent->State][node->State];
    if (rate != 0.0 && !PlaceRate(node->TreeState, parent->TreeState, rate, values, indices,
                                  "Error in getting free place in 'DosetSparseMarkovRates'"))
      return;
    const double back = HasReverseStep(node) ? k[node->State][parent->State] : 0.0;
    if (back != 0.0 && !PlaceRate(parent->TreeState, node->TreeState, back, values, indices,
                                  "Error2 in getting free place in 'DosetSparseMarkovRates'"))
      return;
  }
  for (const auto& child : node->Children) DosetSparseMarkovRates(child.get(), k, values, indices);
}

void ModelTree::CalcLoopFluxes(ModelTree* root, int loopIndex, const double* p, double** T, double* forward,
                               double* backward) {
  SumLoopFluxes(
      root, loopIndex, p, [&](const ModelTree* leaf) { return T[leaf->Parent->TreeState][leaf->TreeState]; },
      forward, backward);
}

void ModelTree::CalcLoopFluxesSparse(ModelTree* root, int loopIndex, const double* p, const double* values,
                                     const int* indices, double* forward, double* backward) {
  SumLoopFluxes(
      root, loopIndex, p,
      [&](const ModelTree* leaf) {
        // The sparse form has the destination as row, so the two indices are swapped against T.
        return GetSparseElement(leaf->TreeState, leaf->Parent->TreeState, values, indices);
      },
      forward, backward);
}
