/*
 * Checks how SetUpVaryStep walks the grid of parameter values described by the Vary table of the
 * settings, and how it refuses a table. A call with first set to true builds the grid and sets up
 * its first combination; later calls move on by one until the function returns false. The helpers
 * fill table slots and collect the model's parameters after each successful call. The carry
 * between rows is also tested alone, through IncrementVaryCounter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/VaryStepping.h"
#include "tests/runs/PlotFakes.h"

namespace {
struct VaryStep : PlotViewFixture, ::testing::Test {
  // Overwrites the whole slot, so VaryAlt goes back to 0; a test that wants the alternative value
  // sets it through the returned reference.
  VaryEntry& Use(int slot, int index, double low, double high, int steps, bool logarithmic = false) {
    VaryEntry& entry = Settings().Vary[slot];
    entry = {1, index, logarithmic ? 1 : 0, 0, low, high, steps};
    return entry;
  }

  // The values of the parameters at each combination, until SetUpVaryStep refuses.
  std::vector<std::vector<double>> Combinations(const std::vector<int>& indices,
                                                std::vector<std::string>* texts = nullptr) {
    std::vector<std::vector<double>> found;
    bool first = true;
    std::string text;
    while (view.SetUpVaryStep(&first, &text)) {
      EXPECT_FALSE(first);
      std::vector<double> values;
      for (int i : indices) values.push_back(document.model->A[i]);
      found.push_back(values);
      if (texts) texts->push_back(text);
      // Ends the loop at 101 combinations, so stepping that never refuses fails the comparison
      // instead of hanging the test.
      if (found.size() > 100) break;
    }
    return found;
  }
};
}  // namespace

TEST_F(VaryStep, TheFirstRowTurnsFastestLikeAnOdometer) {
  // The two rows need not be in adjacent slots. 2 steps times 3 steps give 6 combinations, and the
  // one at index 3 is a[3] = 1 with a[4] = 20.
  Use(0, 3, 0.0, 1.0, 2);
  Use(5, 4, 10.0, 30.0, 3);
  std::vector<std::string> texts;
  const auto combinations = Combinations({3, 4}, &texts);
  const std::vector<std::vector<double>> expected = {{0, 10}, {1, 10}, {0, 20}, {1, 20}, {0, 30}, {1, 30}};
  EXPECT_EQ(combinations, expected);
  EXPECT_EQ(texts[0], "a[3] 0.; a[4] 10.");
  EXPECT_EQ(texts[3], "a[3] 1.; a[4] 20.");
  // The call after the last combination refused; so does the next one.
  bool first = false;
  std::string text;
  EXPECT_FALSE(view.SetUpVaryStep(&first, &text));
}

TEST_F(VaryStep, GridsAreLinearOrLogarithmicBetweenTheOrderedBounds) {
  struct Case {
    double low, high;
    bool logarithmic;
    std::vector<double> values;
  };
  // The middle of three values tells the grids apart: sqrt(1 * 100) = 10 if logarithmic, (1 + 100)
  // / 2 = 50.5 if linear. Swapped bounds must give the same ascending values.
  for (const Case& c : {Case{1.0, 100.0, true, {1.0, 10.0, 100.0}}, Case{1.0, 100.0, false, {1.0, 50.5, 100.0}},
                        Case{100.0, 1.0, true, {1.0, 10.0, 100.0}}, Case{100.0, 1.0, false, {1.0, 50.5, 100.0}}}) {
    Use(0, 7, c.low, c.high, 3, c.logarithmic);
    const auto combinations = Combinations({7});
    ASSERT_EQ(combinations.size(), 3u) << c.low << " " << c.logarithmic;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(combinations[k][0], c.values[k], 1e-12 * c.values[k]) << k;
  }
}

TEST_F(VaryStep, EqualBoundsKeepTheirValueAndAlternativesGoToTheUpperHalf) {
  // Four steps between equal bounds collapse to one, so 1 * 2 combinations remain. The alternative
  // of a[7] is stored at 7 + 64 = 71, so a[7] itself stays 0 although the text names it.
  Use(0, 2, 5.0, 5.0, 4);
  Use(1, 7, 0.5, 1.5, 2).VaryAlt = 1;
  std::vector<std::string> texts;
  const auto combinations = Combinations({2, 7, 71}, &texts);
  const std::vector<std::vector<double>> expected = {{5.0, 0.0, 0.5}, {5.0, 0.0, 1.5}};
  EXPECT_EQ(combinations, expected);
  EXPECT_EQ(texts[1], "a[2] 5.; a[7] 1.5");
}

TEST(VaryStepRefusal, RefusedTablesSetNoParameterAndStayRefused) {
  struct Case {
    const char* what;
    void (*spoil)(Params&);
    std::string alert;  // empty: refused silently
  };
  const Case cases[] = {
      {"none in use", [](Params& s) { s.Vary[0].Use = 0; }, ""},
      {"64 in use",
       [](Params& s) {
         for (int slot = 0; slot < Params::NVARYENTRIES; ++slot) s.Vary[slot] = {1, slot, 0, 0, 1.0, 2.0, 2};
       },
       "ERROR IN SetUpVaryStep"},
      {"alternative beyond 63", [](Params& s) { s.Vary[0] = {1, 70, 0, 1, 1.0, 2.0, 2}; },
       "The alternative value of a[70] cannot be varied: only a[0] to a[63] have alternative values"},
      {"logarithmic from 0", [](Params& s) { s.Vary[0] = {1, 9, 1, 0, 0.0, 2.0, 2}; },
       "The logarithmic steps of a[9] need bounds above 0"},
  };
  for (const Case& c : cases) {
    PlotViewFixture fixture;
    Params& s = fixture.Settings();
    // A table of two combinations, of which one is set up.
    s.Vary[0] = {1, 3, 0, 0, 1.0, 2.0, 2};
    bool first = true;
    std::string text;
    // Leaves the second combination pending, so a stale table would let the later call with first
    // = false succeed. Resetting a[3] afterwards lets the last loop expect 0 everywhere.
    ASSERT_TRUE(fixture.view.SetUpVaryStep(&first, &text));
    fixture.document.model->A[3] = 0.0;

    c.spoil(s);
    first = true;
    text = "before";
    EXPECT_FALSE(fixture.view.SetUpVaryStep(&first, &text)) << c.what;
    // A refusal with an alert leaves first true, whereas a silent one clears it.
    EXPECT_EQ(first, !c.alert.empty()) << c.what;
    EXPECT_EQ(text, "before") << c.what;
    if (c.alert.empty()) {
      EXPECT_TRUE(fixture.services->boxes.empty()) << c.what;
    } else {
      ASSERT_EQ(fixture.services->boxes.size(), 1u) << c.what;
      EXPECT_EQ(fixture.services->boxes[0].text, c.alert) << c.what;
      EXPECT_EQ(fixture.services->boxes[0].caption, "Alert") << c.what;
    }
    // Going on without setting up again finds nothing left of the old table either.
    first = false;
    EXPECT_FALSE(fixture.view.SetUpVaryStep(&first, &text)) << c.what;
    for (int i = 0; i < MAXPARAMETERS; ++i) ASSERT_EQ(fixture.document.model->A[i], 0.0) << c.what << " " << i;
  }
}

TEST(IncrementVaryCounter, CarriesIntoTheNextRowAndEndsAfterTheLastCombination) {
  VaryRow rows[2];
  rows[0].Steps = 2;
  rows[1].Steps = 3;
  std::vector<std::pair<int, int>> seen;
  // Records before incrementing, so the starting pair {0, 0} is seen too. The last increment
  // carries out of row 1, returns false and leaves both counters at 0.
  do seen.emplace_back(rows[0].Counter, rows[1].Counter);
  while (IncrementVaryCounter(0, 2, rows));
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(rows[0].Counter, 0);
  EXPECT_EQ(rows[1].Counter, 0);
  EXPECT_FALSE(IncrementVaryCounter(2, 2, rows));
}
