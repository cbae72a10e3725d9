/*
 * Pins down two conversions behind the diagram: rates to arrow widths, and slider positions to
 * voltages and back. The width tests first reduce a matrix of rates to its smallest and largest
 * usable magnitude, then place single rates on a logarithmic scale between them. The slider tests
 * map positions 0 to 100 onto a voltage range and also cover empty ranges, reversed ranges and a
 * voltage that is not a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "app/diagram/RateWidths.h"
#include "app/diagram/SliderPosition.h"

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(RateWidths, WidthsGrowWithTheLogarithmFromOneToFifteen) {
  double cells[3][3] = {{0.0, 1.0, -std::exp(14.0)}, {std::exp(7.5), notANumber, inf}, {0.0, 0.5e-300, 2.0}};
  double* rows[3] = {cells[0], cells[1], cells[2]};
  // Only finite positive magnitudes of the n x n rates count; the sign is dropped.
  const RateRange range = FindRateRange(rows, 2);
  // With n = 2 the third column is not read, so -exp(14) cannot become the maximum here.
  ASSERT_EQ(range.min, 1.0);
  ASSERT_EQ(range.max, std::exp(7.5));
  const RateRange full = FindRateRange(rows, 3);
  ASSERT_EQ(full.min, 0.5e-300);
  ASSERT_EQ(full.max, std::exp(14.0));
  const RateRange range14{1.0, std::exp(14.0)};
  struct Case {
    double r;
    int width;
  };
  // The width is 1 + 14 * ln(r/min) / ln(max/min) without its fraction: exp(7.5) gives 8.5 and so
  // 8. Width 0 stands for a rate that is zero, negative or not a number.
  for (const Case c : {Case{1.0, 1}, Case{std::exp(0.5), 1}, Case{std::exp(7.5), 8}, Case{std::exp(13.5), 14},
                       Case{std::exp(14.0), 15}, Case{inf, 15}, Case{0.0, 0}, Case{notANumber, 0}, Case{-1.0, 0}})
    EXPECT_EQ(RateWidth(c.r, range14), c.width) << c.r;
}

TEST(RateWidths, EqualRatesAllGetWidthOne) {
  double cells[2][2] = {{0.0, 250.0}, {250.0, 0.0}};
  double* rows[2] = {cells[0], cells[1]};
  // Here min equals max, so the logarithm of their ratio is 0 and cannot serve as a divisor.
  const RateRange range = FindRateRange(rows, 2);
  EXPECT_EQ(RateWidth(250.0, range), 1);
  EXPECT_EQ(RateWidth(inf, range), 15);
}

TEST(SliderPosition, PositionsAndVoltagesMapOverTheRange) {
  EXPECT_EQ(SliderVoltage(50, -100.0, 100.0), 0.0);
  EXPECT_EQ(SliderVoltage(0, -100.0, 100.0), -100.0);
  EXPECT_EQ(SliderVoltage(100, -100.0, 100.0), 100.0);
  EXPECT_EQ(SliderVoltage(25, -80.0, 80.0), -40.0);
  struct Case {
    double V, left, right;
    int position;
  };
  // Voltages beyond the range end at 0 or 100, even 1e308, which no int could hold. In the empty
  // range -80..-80 the side on which the voltage lies decides.
  const Case cases[] = {
      {0.0, -100.0, 100.0, 50},   {-100.0, -100.0, 100.0, 0}, {100.0, -100.0, 100.0, 100},
      {-39.9, -80.0, 80.0, 25},   {150.0, -100.0, 100.0, 100}, {-1000.0, -100.0, 100.0, 0},
      {1e308, -100.0, 100.0, 100}, {-1e308, -100.0, 100.0, 0}, {notANumber, -100.0, 100.0, 0},
      {-80.0, -80.0, -80.0, 0},   {-70.0, -80.0, -80.0, 100},  {-90.0, -80.0, -80.0, 0},
      {0.0, 100.0, -100.0, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SliderPositionOf(c.V, c.left, c.right), c.position) << c.V << " in " << c.left << ".." << c.right;
}

TEST(SliderPosition, TheVoltageOfAPositionGivesThePositionBack) {
  // Rounding errors in the voltage must not shift a position by one, which plain truncation on the
  // way back would risk.
  for (const auto& [left, right] : {std::pair{-100.0, 100.0}, std::pair{-80.0, 60.0}, std::pair{-150.0, 40.0}})
    for (int position = 0; position <= 100; ++position)
      EXPECT_EQ(SliderPositionOf(SliderVoltage(position, left, right), left, right), position)
          << position << " in " << left << ".." << right;
}
