#include "core/engine/StationaryDistribution.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Unnormalised weights above this are scaled down before they can overflow.
constexpr double kRescaleAbove = 1e150;

// The sum of row[from..to-1]. Where the rest of a range is 0, summing over
// the part that holds the rates gives the same sum to the last bit.
double SumOver(const double* row, int from, int to) {
  double sum = 0.0;
  for (int j = from; j < to; ++j) sum += row[j];
  return sum;
}

// The largest of many rates and whether all are finite and not negative,
// with four running maxima, so the scan is not bound by the latency of one.
class RateCheck {
 public:
  void Add(const double* row, int from, int to) {
    int j = from;
    for (; j + 4 <= to; j += 4)
      for (int u = 0; u < 4; ++u) Take(u, row[j + u]);
    for (; j < to; ++j) Take(0, row[j]);
  }
  double Largest() const { return std::max(std::max(largest_[0], largest_[1]), std::max(largest_[2], largest_[3])); }
  bool AllValid() const { return valid_; }

 private:
  void Take(int u, double rate) {
    valid_ &= (rate >= 0.0) & (rate <= std::numeric_limits<double>::max());
    largest_[u] = rate > largest_[u] ? rate : largest_[u];
  }
  double largest_[4] = {0.0, 0.0, 0.0, 0.0};
  bool valid_ = true;
};

}  // namespace

void StationaryDistribution::Size(int n) {
  if (rates_.Size() == n) return;
  rates_.Resize(n);
  order_.Resize(n);
  exits_.Resize(n);
  weights_.Resize(n);
  spanBegin_.Resize(n);
  spanEnd_.Resize(n);
}

void StationaryDistribution::FindSpan(int row) {
  const double* w = rates_.Rows()[row];
  const int n = rates_.Size();
  int begin = 0;
  while (begin < n && (begin == row || w[begin] == 0.0)) ++begin;
  int end = n;
  while (end > begin && (end - 1 == row || w[end - 1] == 0.0)) --end;
  spanBegin_[row] = begin;
  spanEnd_[row] = end;
}

void StationaryDistribution::WidenSpan(int row, int from, int to) {
  double* w = rates_.Rows()[row];
  int& begin = spanBegin_[row];
  int& end = spanEnd_[row];
  if (begin >= end) {
    std::fill(w + from, w + to, 0.0);
    begin = from;
    end = to;
    return;
  }
  if (from < begin) {
    std::fill(w + from, w + begin, 0.0);
    begin = from;
  }
  if (to > end) {
    std::fill(w + end, w + to, 0.0);
    end = to;
  }
}

void StationaryDistribution::ClearOutsideSpans(int count) {
  const int n = rates_.Size();
  for (int i = 0; i < count; ++i) {
    double* w = rates_.Rows()[i];
    if (spanBegin_[i] >= spanEnd_[i]) {
      std::fill(w, w + n, 0.0);
      continue;
    }
    std::fill(w, w + spanBegin_[i], 0.0);
    std::fill(w + spanEnd_[i], w + n, 0.0);
  }
}

bool StationaryDistribution::ScanRates(int n, double** k, double& largest) {
  RateCheck check;
  for (int i = 0; i < n; ++i) {
    const double* row = k[i];
    check.Add(row, 0, i);
    check.Add(row, i + 1, n);
    int first = 0;
    while (first < i && row[first] == 0.0) ++first;
    if (first == i) {
      first = i + 1;
      while (first < n && row[first] == 0.0) ++first;
    }
    int end = n;
    while (end > i + 1 && row[end - 1] == 0.0) --end;
    if (end == i + 1) {
      end = i;
      while (end > first && row[end - 1] == 0.0) --end;
    }
    spanBegin_[i] = first;
    spanEnd_[i] = end;
  }
  largest = check.Largest();
  return check.AllValid();
}

void StationaryDistribution::SwapPositions(int a, int b, int count) {
  double** w = rates_;
  std::swap(w[a], w[b]);
  for (int i = 0; i < count; ++i) std::swap(w[i][a], w[i][b]);
  std::swap(order_[a], order_[b]);
}

bool StationaryDistribution::Solve(int n, double** k, double* p) {
  assert(n >= 1 && k != nullptr && p != nullptr);
  Size(n);
  double largest = 0.0;
  if (!ScanRates(n, k, largest)) return false;
  if (n == 1) {
    p[0] = 1.0;
    return true;
  }
  if (largest == 0.0) return false;

  // The distribution does not change with the time scale; rates up to 1 keep
  // the sums below from overflowing. Entries outside a row's span are not
  // read, so only the spans are filled.
  double** w = rates_;
  int* order = order_;
  double* exits = exits_;
  for (int i = 0; i < n; ++i) {
    order[i] = i;
    for (int j = spanBegin_[i]; j < spanEnd_[i]; ++j) w[i][j] = i == j || k[i][j] == 0.0 ? 0.0 : k[i][j] / largest;
  }
  int* begin = spanBegin_;
  int* end = spanEnd_;
  // Position i holds a rate into position l only where its span covers l.
  auto reaches = [begin, end](int i, int l) { return begin[i] <= l && l < end[i]; };

  for (int l = n - 1; l >= 1; --l) {
    double exit = SumOver(w[l], begin[l], std::min(end[l], l));
    if (!(exit > 0.0)) {
      // Position l is absorbing among positions 0..l: eliminate another state
      // that can still leave, and keep this one for later.
      ClearOutsideSpans(l + 1);
      int q = l - 1;
      for (; q >= 0; --q) {
        const double out = SumOver(w[q], 0, q) + SumOver(w[q], q + 1, l + 1);
        if (out > 0.0) break;
      }
      // Every state left is absorbing: more than one closed class.
      if (q < 0) return false;
      SwapPositions(q, l, l + 1);
      for (int i = 0; i <= l; ++i) FindSpan(i);
      exit = SumOver(w[l], begin[l], std::min(end[l], l));
    }
    exits[l] = exit;
    const double* row = w[l];
    const int from = begin[l];
    const int to = std::min(end[l], l);
    for (int i = 0; i < l; ++i) {
      if (!reaches(i, l)) continue;
      const double into = w[i][l];
      if (into == 0.0) continue;
      const double f = into / exit;
      if (from < begin[i] || to > end[i]) WidenSpan(i, from, to);
      double* target = w[i];
      for (int j = from; j < to; ++j) target[j] += f * row[j];
    }
  }

  double* x = weights_;
  x[0] = 1.0;
  for (int l = 1; l < n; ++l) {
    double inflow = 0.0;
    for (int i = 0; i < l; ++i)
      if (reaches(i, l)) inflow += x[i] * w[i][l];
    x[l] = inflow / exits[l];
    if (x[l] > kRescaleAbove) {
      const double scale = 1.0 / x[l];
      for (int i = 0; i <= l; ++i) x[i] *= scale;
    }
  }
  double sum = 0.0;
  for (int l = 0; l < n; ++l) sum += x[l];
  if (!(sum > 0.0 && sum <= std::numeric_limits<double>::max())) return false;
  for (int l = 0; l < n; ++l) p[order[l]] = x[l] / sum;
  return true;
}
