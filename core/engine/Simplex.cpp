/*
 * Minimises a function one evaluation at a time, as a state machine whose position is kept in
 * Step. After Init has laid out the vertices, NextPoint collects their values while Step runs from
 * 0 to N; later Step names the trial whose value is due: N + 2 a reflection, N + 3 an expansion, N
 * + 4 a contraction. Trial points are not stored but computed again from the unchanged Vertex rows
 * when accepted.
 */
#include "core/engine/Simplex.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

bool Simplex::Init(double step, const double* x0, int n) {
  if (n < 1 || n > MaxParameters) {
    N = 0;
    Step = -1;
    return false;
  }
  assert(x0);
  Step = 0;
  N = n;
  Best = 0;
  const double s = std::sqrt(n + 1.0);
  // For n = 2 and step = 1, p is 0.966 and q 0.259: from (1, 1) the other vertices are (1.966,
  // 1.259) and (1.259, 1.966), and all three edges have length 1.
  const double p = (s + n - 1) * step / n / 1.41421356;
  const double q = (s - 1) * step / n / 1.41421356;
  for (int k = 0; k < n; ++k) Vertex[0][k] = x0[k];
  for (int i = 1; i <= n; ++i)
    for (int k = 0; k < n; ++k) Vertex[i][k] = x0[k] * (1 + (k == i - 1 ? p : q));
  return true;
}

void Simplex::CopyPoint(const double* from, double* to) const {
  assert(from && to);
  for (int k = 0; k < N; ++k) to[k] = from[k];
}

double Simplex::Centroid(int k, int worst) const {
  assert(N >= 1 && k >= 0 && k < N && worst >= 0 && worst <= N);
  double sum = 0.0;
  for (int r = 0; r <= N; ++r)
    if (r != worst) sum += Vertex[r][k];
  return sum / N;
}

void Simplex::ReflectPoint(double* x, int worst) const {
  // With N = 1, the worst vertex at 3 and the other at 1, reflection gives -1, expansion -3 and
  // contraction 2.
  for (int k = 0; k < N; ++k) x[k] = 2 * Centroid(k, worst) - Vertex[worst][k];
}

void Simplex::ExpandPoint(double* x, int worst) const {
  for (int k = 0; k < N; ++k) x[k] = 3 * Centroid(k, worst) - 2 * Vertex[worst][k];
}

void Simplex::ContractPoint(double* x, int worst) const {
  for (int k = 0; k < N; ++k) x[k] = (Centroid(k, worst) + Vertex[worst][k]) * 0.5;
}

void Simplex::FindBestAndWorst() {
  Best = 0;
  Worst = 0;
  for (int r = 0; r <= N; ++r) {
    if (Vertex[r][N] < Vertex[Best][N]) Best = r;
    if (Vertex[r][N] > Vertex[Worst][N]) Worst = r;
  }
}

void Simplex::Shrink(int best) {
  assert(best >= 0 && best <= N);
  for (int r = 0; r <= N; ++r) {
    if (r == best) continue;
    for (int k = 0; k < N; ++k) Vertex[r][k] = (Vertex[r][k] + Vertex[best][k]) * 0.5;
  }
  // The best vertex takes its value along to row 0, because the moved rows hold outdated values
  // and NextPoint has rows 1 to N evaluated again.
  if (best != 0)
    for (int k = 0; k <= N; ++k) std::swap(Vertex[0][k], Vertex[best][k]);
}

void Simplex::StoreAsRow(int row, const double* x, double value) {
  assert(row >= 0 && row <= N);
  CopyPoint(x, Vertex[row]);
  Vertex[row][N] = value;
}

void Simplex::StartCycle(double* x) {
  FindBestAndWorst();
  ReflectPoint(x, Worst);
  Step = N + 2;
}

void Simplex::NextPoint(double* x, double f) {
  assert(x);
  if (std::isnan(f)) f = std::numeric_limits<double>::infinity();
  if (Step >= 0 && Step <= N) {
    Vertex[Step][N] = f;
    ++Step;
    if (Step <= N)
      CopyPoint(Vertex[Step], x);
    else
      StartCycle(x);
  } else if (Step == N + 1) {
    StartCycle(x);
  } else if (Step == N + 2) {
    if (f < Vertex[Best][N]) {
      SavedValue = f;
      ExpandPoint(x, Worst);
      Step = N + 3;
    } else if (f < Vertex[Worst][N]) {
      ReflectPoint(x, Worst);
      StoreAsRow(Worst, x, f);
      StartCycle(x);
    } else {
      ContractPoint(x, Worst);
      Step = N + 4;
    }
  } else if (Step == N + 3) {
    // The comparison is with the old best, not with SavedValue: best 5, reflection 2 and expansion
    // 4 keep the expansion.
    if (f < Vertex[Best][N]) {
      ExpandPoint(x, Worst);
      StoreAsRow(Worst, x, f);
    } else {
      ReflectPoint(x, Worst);
      StoreAsRow(Worst, x, SavedValue);
    }
    StartCycle(x);
  } else if (Step == N + 4) {
    if (f < Vertex[Worst][N]) {
      ContractPoint(x, Worst);
      StoreAsRow(Worst, x, f);
      StartCycle(x);
    } else {
      Shrink(Best);
      CopyPoint(Vertex[1], x);
      Step = 1;
    }
  }
}
