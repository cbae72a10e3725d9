#pragma once

#include <cmath>

#include "tests/core/engine/ChainReference.h"

// Chains not in detailed balance whose rates span the given number of decades.

// A star: the hub 0 joined to each leaf by an exit rate 10^x, x spread evenly
// over the decades around 0, and an entry rate 0.3 (1 + 0.05 l) 10^x; the
// leaves are also joined one way round a ring at half their exit rate.
inline Rates StarCycle(int leaves, double decades) {
  const int n = leaves + 1;
  Rates k(n, std::vector<double>(n, 0.0));
  for (int l = 0; l < leaves; ++l) {
    const double rate = std::pow(10.0, -decades / 2.0 + decades * l / (leaves - 1));
    k[0][l + 1] = 0.3 * rate * (1.0 + 0.05 * l);
    k[l + 1][0] = rate;
    k[l + 1][(l + 1) % leaves + 1] = 0.5 * rate;
  }
  return k;
}

// A side x side grid whose rates grow from 10^(-decades/2) at the corner 0
// to 10^(decades/2) at the opposite corner, with unequal factors on the four
// directions so that loops carry a net flux.
inline Rates StiffGrid(int side, double decades) {
  const int n = side * side;
  Rates k(n, std::vector<double>(n, 0.0));
  auto scale = [&](int r, int c) { return std::pow(10.0, -decades / 2.0 + decades * (r + c) / (2.0 * (side - 1))); };
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const int i = r * side + c;
      const double f = 1.0 + 0.3 * ((7 * r + 3 * c) % 5);
      if (c + 1 < side) {
        k[i][i + 1] = 2.0 * f * scale(r, c);
        k[i + 1][i] = scale(r, c + 1) / f;
      }
      if (r + 1 < side) {
        k[i][i + side] = f * scale(r, c);
        k[i + side][i] = 1.5 * scale(r + 1, c);
      }
    }
  return k;
}
