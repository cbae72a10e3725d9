/*
 * Factors real and complex matrices given as row pointers, solves with the factors, and checks
 * which matrices are refused. Factor has to succeed before Solve is called, and Solve replaces the
 * right-hand side with the solution. One LuFactors object is reused across matrices, so the tests
 * also cover a new factorization replacing the state of an earlier one.
 */
#include "core/util/LuFactors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = std::numeric_limits<double>::epsilon();

// A square matrix with row pointers, as the solver passes them.
template <typename T>
struct Square {
  // The row pointers refer to this object's own data, so a Square is used in place. A copy would
  // carry pointers to the elements of its source.
  explicit Square(const std::vector<std::vector<T>>& values)
      : n(static_cast<int>(values.size())), data(values), rows(values.size()) {
    for (std::size_t i = 0; i < data.size(); ++i) rows[i] = data[i].data();
  }
  int n;
  std::vector<std::vector<T>> data;
  std::vector<T*> rows;
};

TEST(LuFactors, SolvesOrReportsSingularAndNonFiniteMatrices) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> a;
    bool transposed;
    std::vector<double> b;
    std::vector<double> x;  // empty: refused
  };
  // The matrix {{4, 7}, {2, 6}} has determinant 10, so its first solution is (6, -2) / 10 and the
  // transposed one (6, -7) / 10. In "singular to rounding" elimination leaves kEps as the second
  // pivot, so a test for an exact zero would not refuse it.
  const Case cases[] = {
      {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, false, {1, 2, 3}, {1, 2, 3}},
      {"general", {{4, 7}, {2, 6}}, false, {1, 0}, {0.6, -0.2}},
      {"transposed", {{4, 7}, {2, 6}}, true, {1, 0}, {0.6, -0.7}},
      {"pivoting", {{0, 1}, {1, 0}}, false, {2, 3}, {3, 2}},
      {"zero", {{0, 0}, {0, 0}}, false, {1, 1}, {}},
      {"singular", {{1, 2}, {2, 4}}, false, {1, 1}, {}},
      {"singular to rounding", {{1, 1}, {1, 1 + kEps}}, false, {1, 1}, {}},
      {"NaN entry", {{1, kNaN}, {0, 1}}, false, {1, 1}, {}},
      {"infinite entry", {{kInf, 0}, {0, 1}}, false, {1, 1}, {}},
  };
  // Shared by all cases, so a refusal must also clear the order left by the success before it.
  LuFactors factors;
  for (const Case& c : cases) {
    Square<double> a(c.a);
    const auto original = a.data;
    const bool factored = factors.Factor(a.rows.data(), a.n, c.transposed);
    EXPECT_EQ(factored, !c.x.empty()) << c.name;
    EXPECT_EQ(factors.Order(), factored ? a.n : 0) << c.name;
    // Factor must leave the caller's matrix as it was. NaN entries are skipped because NaN never
    // equals itself.
    for (std::size_t i = 0; i < c.a.size(); ++i)
      for (std::size_t j = 0; j < c.a.size(); ++j)
        if (!std::isnan(original[i][j])) {
          EXPECT_EQ(a.data[i][j], original[i][j]) << c.name;
        }
    if (!factored) {
      EXPECT_EQ(factors.ReciprocalCondition(), 0.0) << c.name;
      continue;
    }
    std::vector<double> x = c.b;
    factors.Solve(x.data());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], c.x[i], 1e-15) << c.name;
  }
}

TEST(LuFactors, SolvesBlocksAndComplexSystemsAndEstimatesTheCondition) {
  Square<double> a({{2, 0}, {0, 1e-3}});
  LuFactors factors;
  ASSERT_TRUE(factors.Factor(a.rows.data(), 2, false));
  // The norm of the matrix is 2 and that of its inverse 1000, so the reciprocal condition is 1 /
  // 2000.
  EXPECT_NEAR(factors.ReciprocalCondition(), 5e-4, 1e-18);
  // The columns are three separate right-hand sides. The first row is divided by 2 and the second
  // by 1e-3.
  Square<double> B({{2, 4, 6}, {1e-3, 0, -1e-3}});
  factors.Solve(B.rows.data(), 3);
  const double expected[2][3] = {{1, 2, 3}, {1, 0, -1}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(B.data[i][j], expected[i][j], 1e-13);

  // [[i, 1], [0, 2]] x = [1, 2] has x = [0, 1]; its transpose with the same
  // right-hand side has x = [-i, 1 + i / 2].
  const complex i(0.0, 1.0);
  Square<complex> c({{i, 1.0}, {0.0, 2.0}});
  for (bool transposed : {false, true}) {
    ASSERT_TRUE(factors.Factor(c.rows.data(), 2, transposed));
    std::vector<complex> x = {1.0, 2.0};
    factors.Solve(x.data());
    const complex want0 = transposed ? -i : 0.0;
    const complex want1 = transposed ? 1.0 + 0.5 * i : 1.0;
    EXPECT_NEAR(std::abs(x[0] - want0), 0.0, 1e-15) << transposed;
    EXPECT_NEAR(std::abs(x[1] - want1), 0.0, 1e-15) << transposed;
  }
  // The right-hand side is the matrix itself, so the solution has to be the identity.
  Square<complex> block({{i, 1.0}, {0.0, 2.0}});
  ASSERT_TRUE(factors.Factor(c.rows.data(), 2, false));
  factors.Solve(block.rows.data(), 2);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(std::abs(block.data[r][k] - (r == k ? 1.0 : 0.0)), 0.0, 1e-15);

  Square<complex> bad({{complex(kNaN, 0.0), 0.0}, {0.0, 1.0}});
  EXPECT_FALSE(factors.Factor(bad.rows.data(), 2, false));
  // The determinant is i * (-i) - 1 * 1 = 0, although no entry is zero.
  Square<complex> singular({{i, 1.0}, {1.0, -i}});
  EXPECT_FALSE(factors.Factor(singular.rows.data(), 2, false));
}

}  // namespace
