/*
 * Drives a simplex minimiser that never calls the objective itself. Init takes a relative step and
 * a start point; from then on the caller evaluates the point it holds and passes the value to
 * NextPoint, which overwrites that point with the next one to try. The tests feed in scripted
 * values to pin down each move for one parameter, then real objectives to check convergence, zero
 * coordinates and the limit on the parameter count.
 */
#include "core/engine/Simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();

// n = 1, step 0.5, x0 = 2: the second start vertex is 2 * (1 + p) with
// p = sqrt(2) * 0.5 / 1.41421356.
const double V1 = 3.0000000016780315;

// The two lists have equal length and are offset by one evaluation: values[0] is the objective at
// x0, and values[i] for i > 0 belongs to points[i - 1].
struct Sequence {
  std::string name;
  std::vector<double> values;  // objective values handed back, in order
  std::vector<double> points;  // the point handed out after each value
};

TEST(Simplex, OneParameterFollowsTheMoveTable) {
  const double c = 2.0;
  // With c = 2 and V1 about 3, the values {1, 2} make V1 the worse vertex, so it is reflected
  // through c to 2c - V1, about 1. A value of 0.5 there beats the best, so the expansion 3c - 2
  // V1, about 0, is tried. A value of 2 there only equals the worst, so the contraction (c + V1) /
  // 2, about 2.5, follows.
  const Sequence sequences[] = {
      {"start vertices, then reflection of the worse", {1, 2}, {V1, 0.9999999983219685}},
      {"reflection of row 0 when row 1 is lower", {2, 1}, {V1, 2 * V1 - c}},
      {"ties leave row 0 best and worst", {1, 1}, {V1, 2 * V1 - c}},
      {"expansion after a reflected point below the best", {1, 2, 0.5}, {V1, 2 * c - V1, 3 * c - 2 * V1}},
      {"accepted expansion enters the table",
       {1, 2, 0.5, 0.25},
       {V1, 2 * c - V1, 3 * c - 2 * V1, 2 * (3 * c - 2 * V1) - c}},
      {"rejected expansion keeps the reflected point with its own value",
       {1, 2, 0.5, 1},
       {V1, 2 * c - V1, 3 * c - 2 * V1, 2 * (2 * c - V1) - c}},
      {"reflected point between best and worst is accepted",
       {1, 2, 1.5},
       {V1, 2 * c - V1, 2 * c - (2 * c - V1)}},
      {"reflected point equal to the worst leads to contraction",
       {1, 2, 2, 1.5},
       {V1, 2 * c - V1, (c + V1) * 0.5, 2 * c - (c + V1) * 0.5}},
      {"failed contraction shrinks towards row 0, then restarts the cycle",
       {1, 2, 2, 2, 0.5},
       {V1, 2 * c - V1, (c + V1) * 0.5, (c + V1) * 0.5, 2 * ((c + V1) * 0.5) - c}},
      {"shrink towards row 1 moves the best vertex to row 0",
       {2, 1, 3, 2, 5},
       {V1, 2 * V1 - c, (V1 + c) * 0.5, (c + V1) * 0.5, 2 * V1 - (c + V1) * 0.5}},
      {"a NaN start vertex is replaced by a finite reflected point",
       {NaN, 1, 3},
       {V1, 2 * V1 - c, 2 * V1 - (2 * V1 - c)}},
      {"NaN after a reflection leads to contraction", {1, 2, NaN}, {V1, 2 * c - V1, (c + V1) * 0.5}},
      {"NaN after a contraction shrinks",
       {1, 2, 2, NaN, 0.5},
       {V1, 2 * c - V1, (c + V1) * 0.5, (c + V1) * 0.5, 2 * ((c + V1) * 0.5) - c}},
      {"NaN after an expansion keeps the reflected point",
       {1, 2, 0.5, NaN},
       {V1, 2 * c - V1, 3 * c - 2 * V1, 2 * (2 * c - V1) - c}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    Simplex simplex;
    double x = c;
    ASSERT_TRUE(simplex.Init(0.5, &x, 1));
    EXPECT_EQ(x, c) << "Init leaves x0 alone";
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      simplex.NextPoint(&x, s.values[i]);
      EXPECT_DOUBLE_EQ(x, s.points[i]) << "after value " << i;
    }
  }
}

TEST(Simplex, StartVerticesOfOneParameterAreExact) {
  Simplex simplex;
  double x = 2.0;
  simplex.Init(0.5, &x, 1);
  simplex.NextPoint(&x, 1.0);
  EXPECT_EQ(x, V1);
  simplex.NextPoint(&x, 2.0);
  EXPECT_EQ(x, 0.9999999983219685);
  simplex.NextPoint(&x, 0.5);
  EXPECT_NEAR(x, -3.356e-9, 1e-12) << "the expansion point 3 * 2 - 2 * V1";
}

// The caller's x is overwritten with 100 before the value of the reflected point is reported. The
// next point must still be the reflection of the stored 2c - V1, which is V1, about 3; had 100
// been taken into the table, it would be 4 - 100 = -96.
TEST(Simplex, AcceptedPointsComeFromTheTableNotFromTheCallersVector) {
  Simplex simplex;
  double x = 2.0;
  simplex.Init(0.5, &x, 1);
  simplex.NextPoint(&x, 1);
  simplex.NextPoint(&x, 2);
  x = 100.0;
  simplex.NextPoint(&x, 1.5);  // reflected point 2c - V1 accepted
  EXPECT_DOUBLE_EQ(x, 2 * 2.0 - (2 * 2.0 - V1));
}

TEST(Simplex, StartSimplexIsRegularRelativeToTheStartPoint) {
  const int n = 3;
  const double step = 0.5;
  const double x0[n] = {1.0, -4.0, 0.25};
  Simplex simplex;
  ASSERT_TRUE(simplex.Init(step, x0, n));
  // Row 0 is the start point itself, whose relative offset is zero. The n calls below hand out the
  // other n vertices, and dividing by x0 needs every start coordinate to be nonzero.
  std::vector<std::vector<double>> relative = {{0.0, 0.0, 0.0}};
  double x[n];
  for (int i = 0; i < n; ++i) {
    simplex.NextPoint(x, 10.0 + i);
    relative.push_back({x[0] / x0[0] - 1, x[1] / x0[1] - 1, x[2] / x0[2] - 1});
  }
  // The divisor 1.41421356 stands for sqrt(2), so the edges are step to
  // about 1e-9.
  for (int a = 0; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      double squares = 0.0;
      for (int k = 0; k < n; ++k) squares += std::pow(relative[a][k] - relative[b][k], 2);
      EXPECT_NEAR(std::sqrt(squares), step, 1e-8) << a << "-" << b;
    }
}

double Rosenbrock(const double* x) { return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2); }

// The minimum is 0 at (1, 1) and the start value is 100 * 0.44^2 + 2.2^2 = 24.2. The caller keeps
// the best point itself, and has to copy it before NextPoint overwrites x.
TEST(Simplex, MinimisesRosenbrockFromTheClassicStart) {
  Simplex simplex;
  double x[2] = {-1.2, 1.0};
  ASSERT_TRUE(simplex.Init(0.5, x, 2));
  double best = std::numeric_limits<double>::infinity();
  double bestX[2] = {0, 0};
  for (int i = 0; i < 3000; ++i) {
    const double f = Rosenbrock(x);
    if (f < best) {
      best = f;
      simplex.CopyPoint(x, bestX);
    }
    simplex.NextPoint(x, f);
  }
  EXPECT_LT(best, 1e-8);
  EXPECT_NEAR(bestX[0], 1.0, 1e-3);
  EXPECT_NEAR(bestX[1], 1.0, 1e-3);
}

// Start vertices scale the coordinates of x0, so a zero stays zero, and the later moves only
// combine existing vertices. The term in x[1] is therefore a constant 25, while the other two
// coordinates still reach their minimum at 1 and -1.
TEST(Simplex, ZeroStartCoordinateStaysZeroInEveryPoint) {
  Simplex simplex;
  double x[3] = {3.0, 0.0, -2.0};
  ASSERT_TRUE(simplex.Init(0.5, x, 3));
  for (int i = 0; i < 300; ++i) {
    const double f = std::pow(x[0] - 1, 2) + std::pow(x[1] - 5, 2) + std::pow(x[2] + 1, 2);
    simplex.NextPoint(x, f);
    ASSERT_EQ(x[1], 0.0) << "point " << i;
  }
  EXPECT_NEAR(x[0], 1.0, 1e-3);
  EXPECT_NEAR(x[2], -1.0, 1e-3);
}

TEST(Simplex, TakesUpTo49ParametersAndRefusesMore) {
  std::vector<double> x0(50, 2.0);
  // x0 holds 50 values, so n = 51 has to be refused before the coordinates are read.
  for (int n : {0, 50, 51}) {
    Simplex simplex;
    EXPECT_FALSE(simplex.Init(0.5, x0.data(), n)) << n;
    std::vector<double> x(x0);
    for (int i = 0; i < 5; ++i) simplex.NextPoint(x.data(), 1.0);
    EXPECT_EQ(x, x0) << "a refused simplex hands out nothing, n = " << n;
  }

  // Sum of (x_k - k)^2 over 49 parameters; every point handed out is
  // finite and the best value falls.
  const int n = 49;
  // At the start, with every x at 2, the sum is 1 + (0^2 + 1^2 + ... + 47^2) = 35721, so the best
  // value has to fall below 17860.5.
  auto objective = [](const double* x) {
    double s = 0.0;
    for (int k = 0; k < n; ++k) s += std::pow(x[k] - (k + 1), 2);
    return s;
  };
  Simplex simplex;
  std::vector<double> x(n, 2.0);
  ASSERT_TRUE(simplex.Init(0.5, x.data(), n));
  const double start = objective(x.data());
  double best = start;
  for (int i = 0; i < 5000; ++i) {
    const double f = objective(x.data());
    best = std::min(best, f);
    simplex.NextPoint(x.data(), f);
    for (double v : x) ASSERT_TRUE(std::isfinite(v));
  }
  EXPECT_LT(best, 0.5 * start);
}
}  // namespace
