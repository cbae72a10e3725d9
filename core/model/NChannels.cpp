/*
 * Turns a model of one channel into a model of N identical, independent channels, whose states are
 * the ways of sharing N channels among the old states. FillChannelDistributions lists those
 * sharings as table rows, and MakeNChannels builds one new state per row and one transition per
 * move of a single channel. Old texts are joined or multiplied as strings and compiled again, so a
 * copy of the old model has to outlive the rebuilding.
 */
#include "core/model/ChannelDistributions.h"

#include <memory>
#include <string>

#include "core/expr/CompileText.h"
#include "core/model/Model.h"
#include "core/util/Alert.h"
#include "core/util/LinearAlgebra.h"
#include "core/util/NumericArrays.h"
#include "core/util/ValueBoxes.h"

namespace {

// The text before its comment, so that joining never lets a comment swallow
// what follows.
std::string WithoutComment(const std::string& text) { return text.substr(0, text.find('\'')); }

// count times the expression text, bracketed when its tree's top operation
// would otherwise bind the factor to its first operand only.
std::string Multiplied(int count, const std::string& text, const FunctionNode* tree) {
  const std::string bare = WithoutComment(text);
  if (tree && tree->NeedsBrackets()) return std::to_string(count) + "*(" + bare + ")";
  return std::to_string(count) + "*" + bare;
}

// The sum over the occupied old states of their texts, each weighted by its
// channel count.
template <typename TextOf, typename TreeOf>
std::string ChannelSum(const int* counts, int n, TextOf textOf, TreeOf treeOf) {
  std::string sum;
  for (int k = 0; k < n; ++k) {
    if (counts[k] <= 0) continue;
    if (!sum.empty()) sum += "+";
    sum += counts[k] == 1 ? WithoutComment(textOf(k)) : Multiplied(counts[k], textOf(k), treeOf(k));
  }
  return sum;
}

}  // namespace

// Fills the table from row on with every way to share remaining among positions pos to nPos - 1,
// and returns the number of rows. With two positions and 2 left, they are (2,0), (1,1) and (0,2).
int FillChannelDistributions(int** table, int row, int pos, int nPos, int remaining) {
  if (pos == nPos - 1) {
    table[row][pos] = remaining;
    return 1;
  }
  if (remaining < 0) return 0;
  int r = row;
  for (int v = 0; v <= remaining; ++v) {
    const int c = FillChannelDistributions(table, r, pos + 1, nPos, v);
    // The recursion has just told how many rows it filled, so this column can only be set now.
    for (int s = r; s < r + c; ++s) table[s][pos] = remaining - v;
    r += c;
  }
  return r - row;
}

void Model::MakeNChannels(int N) {
  if (!IsReady()) {
    Alert("not ready");
    return;
  }
  if (N < 2) {
    Alert("NChannels < 2");
    return;
  }
  const int n = NS;
  // Counted in 64 bits, where n + N - 1 cannot overflow; Binomial saturates,
  // so a count beyond any range is refused like any other.
  const std::int64_t total = Binomial(static_cast<std::int64_t>(n) + N - 1, N);
  ShowDouble(static_cast<double>(total), "New states");
  if (total > MAXSTATESMODEL) {
    Alert("T>MAXSTATESMODEL");
    return;
  }
  const int T = static_cast<int>(total);
  NumMatrix<int> table(0, T - 1, 0, n);
  if (FillChannelDistributions(table.Rows(), 0, 0, n, N) != T) {
    Alert("T != NF");
    return;
  }

  // States and Rates are overwritten from here on, while the old texts, trees and rates are still
  // read from this copy.
  auto single = std::make_unique<Model>();
  single->CopyFrom(*this);
  NS = T;
  for (int s = 0; s < T; ++s) {
    const int* counts = table[s].Data();
    State& state = States[s];
    state.Label.clear();
    for (int k = 0; k < n; ++k) state.Label += (k > 0 ? ", " : "") + std::to_string(counts[k]);
    state.Current = ChannelSum(
        counts, n, [&](int k) -> const std::string& { return single->States[k].Current; },
        [&](int k) { return single->States[k].CurrentTree.get(); });
    state.SigmaString = ChannelSum(
        counts, n, [&](int k) -> const std::string& { return single->States[k].SigmaString; },
        [&](int k) { return single->States[k].SigmaTree.get(); });
    state.CurrentTree = CompileText(state.Current);
    state.SigmaTree = CompileText(state.SigmaString);
    // Spreads the states along a diagonal: T = 3 gives 0.09, 0.39 and 0.69.
    state.X = state.Y = (static_cast<double>(s) / T + 0.1) * 0.9;
  }
  for (int s = 0; s < T; ++s)
    for (int s2 = 0; s2 < T; ++s2) {
      Rates[s][s2].reset();
      int from = -1;
      int to = -1;
      int differing = 0;
      for (int k = 0; k < n; ++k) {
        const int d = table[s][k] - table[s2][k];
        if (d == 0) continue;
        ++differing;
        if (d == 1) from = k;
        if (d == -1) to = k;
      }
      // Exactly one channel may move: (2,0) to (1,1) differs by +1 and -1 and passes, while (2,0)
      // to (0,2) differs by 2 and gets no rate.
      if (differing != 2 || from < 0 || to < 0) continue;
      const Rate* source = single->Rates[from][to].get();
      if (!source) continue;
      auto rate = std::make_unique<Rate>();
      Rate::CopyTo(*source, *rate);
      // Each channel in the old state can make the move, so from (2,0) a rate a+b becomes 2*(a+b).
      const int count = table[s][from];
      if (count > 1) {
        rate->Expression = Multiplied(count, source->Expression, source->Tree.get());
        rate->Tree = CompileText(rate->Expression);
      }
      Rates[s][s2] = std::move(rate);
    }
  single->Clear();
  UpdateAfterChange();
}
