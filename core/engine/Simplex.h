#pragma once

#include <cstdint>

// The downhill simplex minimiser of Nelder and Mead (reflection 1, expansion
// 2, contraction 0.5, shrink 0.5), driven by its caller: the caller evaluates
// the objective at the point handed out last, passes the value to NextPoint
// and receives the next point to evaluate. The caller owns the loop, the stop
// rule and the record of the best point met. A value that is not a number
// counts as +infinity, so such a vertex is the worst and gets replaced.
class Simplex {
public:
  static constexpr int MaxParameters = 49;

  // Lays out a regular simplex around x0 whose edges, measured relative to
  // the start values, have the length step; a start value of 0 stays 0.
  // Returns false, and leaves the object inert, when n is not 1 to 49.
  bool Init(double step, const double* x0, int n);

  // f is the objective at the point handed out last (at x0 on the first call
  // after Init); writes the next point into x. Never reads x.
  void NextPoint(double* x, double f);

  void CopyPoint(const double* from, double* to) const;

  void ReflectPoint(double* x, int worst) const;
  void ExpandPoint(double* x, int worst) const;
  void ContractPoint(double* x, int worst) const;
  void FindBestAndWorst();
  void Shrink(int best);

  // Row r: columns 0 to N-1 the coordinates of vertex r, column N its value.
  double Vertex[MaxParameters + 1][MaxParameters + 2];
  std::int32_t Step;
  std::int32_t N;
  std::int32_t Best;
  std::int32_t Worst;
  double SavedValue;

private:
  // The centroid of all vertices but row worst, coordinate k.
  double Centroid(int k, int worst) const;
  void StoreAsRow(int row, const double* x, double value);
  void StartCycle(double* x);
};
