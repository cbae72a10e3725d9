/*
 * Checks a polyline drawer that reduces all points sharing an x to one vertical stroke from their
 * smallest to their largest y, and links neighbouring columns where needed. The drawing goes to a
 * RecordingDC, whose recorded calls are compared with expected steps or searched for strokes.
 */
#include "core/util/DrawPolylineDecimated.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/RecordingDC.h"

namespace {
using Kind = RecordingDC::Kind;

struct Step {
  Kind kind;
  std::vector<POINT> points;
};

// M and L build expected calls; a recorded LineTo holds its start as well as its end, so L takes
// two points.
Step M(int x, int y) { return {Kind::MoveTo, {{x, y}}}; }
Step L(int x1, int y1, int x2, int y2) { return {Kind::LineTo, {{x1, y1}, {x2, y2}}}; }

TEST(DrawPolylineDecimated, DrawsColumnsAndJoinsThem) {
  struct Case {
    const char* what;
    std::vector<POINT> points;
    std::vector<Step> steps;
  };
  // Separate columns are linked from the end of the old stroke. Overlapping ones are linked
  // between their middles, but only if they are more than one pixel apart: 0..10 and 5..8 give y 5
  // and 13 / 2 = 6. A middle of -7 / 2 becomes -3.
  const Case cases[] = {
      {"one column, then a single point joined from its middle",
       {{0, 5}, {0, 9}, {0, 7}, {1, 6}},
       {M(0, 5), M(0, 5), L(0, 5, 0, 9), M(0, 7), L(0, 7, 1, 6)}},
      {"a column above the previous one",
       {{0, 0}, {1, 10}, {1, 20}},
       {M(0, 0), M(0, 0), L(0, 0, 0, 0), L(0, 0, 1, 10), L(1, 10, 1, 10), M(1, 10), L(1, 10, 1, 20)}},
      {"a column below the previous one",
       {{0, 50}, {0, 60}, {5, 10}, {5, 20}},
       {M(0, 50), M(0, 50), L(0, 50, 0, 60), L(0, 60, 5, 20), M(5, 10), L(5, 10, 5, 20)}},
      {"overlapping columns further apart than one pixel",
       {{0, 0}, {0, 10}, {3, 5}, {3, 8}},
       {M(0, 0), M(0, 0), L(0, 0, 0, 10), M(0, 5), L(0, 5, 3, 6), M(3, 5), L(3, 5, 3, 8)}},
      {"overlapping neighbour columns",
       {{0, 0}, {0, 10}, {1, 5}, {1, 8}},
       {M(0, 0), M(0, 0), L(0, 0, 0, 10), M(1, 5), L(1, 5, 1, 8)}},
      {"the middle is truncated toward zero",
       {{0, -5}, {0, -2}, {1, -3}},
       {M(0, -5), M(0, -5), L(0, -5, 0, -2), M(0, -3), L(0, -3, 1, -3)}},
      {"a single point only moves the pen", {{4, 4}}, {M(4, 4)}},
  };
  for (const Case& c : cases) {
    RecordingDC dc;
    DrawPolylineDecimated(c.points.data(), static_cast<int>(c.points.size()), &dc);
    // Must stop the test on a mismatch, as the loop indexes dc.calls by the number of expected
    // steps.
    ASSERT_EQ(dc.calls.size(), c.steps.size()) << c.what;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(dc.calls[i].kind, c.steps[i].kind) << c.what << ", call " << i;
      EXPECT_EQ(dc.calls[i].points, c.steps[i].points) << c.what << ", call " << i;
    }
  }
}

TEST(DrawPolylineDecimated, CostsAFewLinesPerColumn) {
  std::vector<POINT> points;
  std::map<int, std::pair<int, int>> span;  // x -> smallest and largest y
  for (int i = 0; i < 10000; ++i) {
    // Puts 100 points with scattered y in each of 100 columns.
    POINT p{i / 100, (i * 7919) % 1000};
    points.push_back(p);
    // The first point of a column sets both limits; later ones can only widen them.
    auto [it, fresh] = span.try_emplace(p.x, p.y, p.y);
    it->second.first = std::min(it->second.first, p.y);
    it->second.second = std::max(it->second.second, p.y);
  }
  RecordingDC dc;
  DrawPolylineDecimated(points.data(), static_cast<int>(points.size()), &dc);
  // At most 401 calls for 10000 points.
  EXPECT_LE(dc.calls.size(), 1u + 4u * span.size());
  for (const auto& [x, range] : span) {
    // The stroke has to run from the smaller y to the larger, since the points are compared in
    // order.
    std::vector<POINT> stroke{{x, range.first}, {x, range.second}};
    bool found = std::any_of(dc.calls.begin(), dc.calls.end(),
                             [&](const RecordingDC::Call& call) { return call.kind == Kind::LineTo && call.points == stroke; });
    EXPECT_TRUE(found) << "column " << x;
  }
}

TEST(DrawPolylineDecimated, NoPointsDrawNothing) {
  RecordingDC dc;
  DrawPolylineDecimated(nullptr, 0, &dc);
  EXPECT_TRUE(dc.calls.empty());
}
}  // namespace
