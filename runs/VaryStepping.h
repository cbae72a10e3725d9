#pragma once

#include <array>

// One parameter of the vary table being stepped through its values.
struct VaryRow {
  // Parameter index i of A[i], 0..MAXPARAMETERS - 1.
  int Index = 0;
  // Number of values; 1 when the bounds are equal.
  int Steps = 1;
  // The current value number, 0..Steps - 1.
  int Counter = 0;
  bool Logarithmic = false;
  // The value goes to the alternative parameter A[NALTPARAMETERS + Index].
  bool VaryAlt = false;
  // Linear: the difference of neighbouring values; logarithmic: the
  // difference of their natural logarithms.
  double Step = 0.0;
  double Low = 0.0;
  double High = 0.0;

  double Value() const;
};

// The program's one stepping table of a vary run: rebuilt by the first call
// of PlotView::SetUpVaryStep, advanced by each later call.
struct VaryStepTable {
  static constexpr int MAXROWS = 63;
  // The rows of the vary entries in use, in table order; NRows of them valid.
  std::array<VaryRow, MAXROWS> Rows;
  int NRows = 0;
  // Every combination has been set up.
  bool Done = false;
};

VaryStepTable& GetVaryStepTable();

// Advances the counters of rows start..count - 1 by one combination, the
// first row fastest; a counter past its last value returns to 0 and carries
// into the next row. False when the last combination has been passed (all
// counters are then 0 again), and at once when start >= count.
bool IncrementVaryCounter(int start, int count, VaryRow* table);
