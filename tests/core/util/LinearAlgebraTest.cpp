#include "core/util/LinearAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/testing/ScriptedServices.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A square matrix with row pointers, as the solver passes them.
template <typename T>
struct Square {
  explicit Square(const std::vector<std::vector<T>>& values)
      : n(static_cast<int>(values.size())), data(values), rows(values.size()) {
    for (std::size_t i = 0; i < data.size(); ++i) rows[i] = data[i].data();
  }
  int n;
  std::vector<std::vector<T>> data;
  std::vector<T*> rows;
};

struct InverseCase {
  const char* name;
  std::vector<std::vector<double>> a;
  bool invertible;
  double det;
  std::vector<std::vector<double>> inverse;
};

TEST(InvertMatrix, InvertsOrReportsSingularAndNonFiniteMatrices) {
  const InverseCase cases[] = {
      {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true, 1.0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"general", {{4, 7}, {2, 6}}, true, 10.0, {{0.6, -0.7}, {-0.2, 0.4}}},
      {"zero", {{0, 0}, {0, 0}}, false, 0.0, {}},
      {"singular", {{1, 2}, {2, 4}}, false, 0.0, {}},
      {"NaN entry", {{1, kNaN}, {0, 1}}, false, 0.0, {}},
      {"infinite entry", {{kInf, 0}, {0, 1}}, false, 0.0, {}},
  };
  for (const InverseCase& c : cases) {
    Square<double> a(c.a);
    const std::vector<std::vector<double>> original = a.data;
    Square<double> inv(std::vector<std::vector<double>>(c.a.size(), std::vector<double>(c.a.size(), 0.0)));
    double det = -99.0;
    const int code = InvertMatrix(a.rows.data(), inv.rows.data(), a.n, &det);
    EXPECT_EQ(code > 0, c.invertible) << c.name << " code " << code;
    EXPECT_NEAR(det, c.det, 1e-12) << c.name;
    for (std::size_t i = 0; i < c.inverse.size(); ++i)
      for (std::size_t j = 0; j < c.inverse.size(); ++j)
        EXPECT_NEAR(inv.data[i][j], c.inverse[i][j], 1e-12) << c.name;
    for (std::size_t i = 0; i < c.a.size(); ++i)
      for (std::size_t j = 0; j < c.a.size(); ++j) {
        if (!std::isnan(original[i][j])) {
          EXPECT_EQ(a.data[i][j], original[i][j]) << c.name;
        }
      }
  }
}

TEST(InvertComplexMatrix, InvertsWithDeterminantAndRefusesNaN) {
  const complex i(0.0, 1.0);
  Square<complex> a({{i, 1.0}, {0.0, 2.0}});
  Square<complex> inv({{0.0, 0.0}, {0.0, 0.0}});
  complex det;
  ASSERT_GT(InvertComplexMatrix(a.rows.data(), inv.rows.data(), 2, &det), 0);
  EXPECT_NEAR(std::abs(det - 2.0 * i), 0.0, 1e-12);
  // inverse of [[i, 1], [0, 2]] is [[-i, i/2], [0, 1/2]]
  EXPECT_NEAR(std::abs(inv.data[0][0] + i), 0.0, 1e-12);
  EXPECT_NEAR(std::abs(inv.data[0][1] - 0.5 * i), 0.0, 1e-12);
  EXPECT_NEAR(std::abs(inv.data[1][0]), 0.0, 1e-12);
  EXPECT_NEAR(std::abs(inv.data[1][1] - 0.5), 0.0, 1e-12);

  Square<complex> bad({{complex(kNaN, 0.0), 0.0}, {0.0, 1.0}});
  det = complex(5.0, 5.0);
  EXPECT_LT(InvertComplexMatrix(bad.rows.data(), inv.rows.data(), 2, &det), 0);
  EXPECT_EQ(det, complex(0.0, 0.0));
}

TEST(Binomial, CountsExactlyAndSaturatesBeyondTheRange) {
  struct Case {
    std::int64_t n, k;
    std::int64_t value;
  };
  const Case cases[] = {
      {5, 2, 10},
      {5, 0, 1},
      {5, 5, 1},
      {0, 0, 1},
      {5, 7, 1},
      {20, 10, 184756},
      {66, 33, 7219428434016265740LL},
      {67, 33, std::numeric_limits<std::int64_t>::max()},
      {1000, 500, std::numeric_limits<std::int64_t>::max()},
      {2147483648LL, 2147483647, 2147483648LL},
      {4294967296LL, 2, 9223372034707292160LL},
  };
  for (const Case& c : cases) EXPECT_EQ(Binomial(c.n, c.k), c.value) << c.n << " over " << c.k;
}

TEST(GetBinEnd, FindsTheLastIndexOfTheBin) {
  EXPECT_EQ(GetBinEnd(10, 11.5), 10);
  EXPECT_EQ(GetBinEnd(10, 12.0), 11);
  EXPECT_EQ(GetBinEnd(10, 15.5), 14);
  EXPECT_EQ(GetBinEnd(-5, -2.5), -4);
  EXPECT_EQ(GetBinEnd(0, 1e12), std::numeric_limits<int>::max());
}

TEST(GetExCoeffs, RecoversTheAmplitudesOfTwoExponentials) {
  std::vector<double> y(300);
  for (int i = 0; i < 300; ++i) y[i] = 3.0 * std::exp(-0.01 * i) + 2.0 * std::exp(-0.1 * i);
  const double rates[] = {0.01, 0.1};
  double coeffs[2] = {};
  double ssq = -1.0;
  GetExCoeffs(2, 300, y.data(), rates, coeffs, 1, &ssq);
  EXPECT_NEAR(coeffs[0], 3.0, 1e-8);
  EXPECT_NEAR(coeffs[1], 2.0, 1e-8);
  EXPECT_NEAR(ssq, 0.0, 1e-12);
}

TEST(GetExCoeffs, AConstantRateGivesTheMean) {
  const double y[] = {1.0, 4.0, 2.0, 5.0};
  const double rate = 0.0;
  double coeff = 0.0;
  double ssq = 0.0;
  GetExCoeffs(1, 4, y, &rate, &coeff, 1, &ssq);
  EXPECT_NEAR(coeff, 3.0, 1e-12);
  EXPECT_NEAR(ssq, 4.0 + 1.0 + 1.0 + 4.0, 1e-12);
}

TEST(GetExCoeffs, RefusesBadCountsWithoutWriting) {
  struct Case {
    int nexps, ndata;
    const char* text;  // null: only the caption is fixed
  };
  const Case cases[] = {{201, 10, nullptr}, {1, 0, "ndata<1 in GetExCoeffs"}, {0, 10, "nexps<1 in GetExCoeffs"}};
  std::vector<double> y(10, 1.0), rates(201, 0.1);
  for (const Case& c : cases) {
    ScopedScriptedServices s;
    std::vector<double> coeffs(201, -7.0);
    double ssq = -7.0;
    GetExCoeffs(c.nexps, c.ndata, y.data(), rates.data(), coeffs.data(), 1, &ssq);
    ASSERT_EQ(s->boxes.size(), 1u) << c.nexps;
    EXPECT_EQ(s->boxes[0].caption, "Alert");
    if (c.text) {
      EXPECT_EQ(s->boxes[0].text, c.text);
    }
    EXPECT_EQ(ssq, -7.0);
    EXPECT_EQ(coeffs[0], -7.0);
  }
}

}  // namespace
