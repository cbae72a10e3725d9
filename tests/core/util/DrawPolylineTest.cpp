/*
 * Checks two ways of drawing a curve through the calls they leave in a RecordingDC. DrawPolyline
 * hands sparse curves to Polyline, in pieces if they are long, and draws dense ones as one
 * vertical stroke per pixel column with links between columns, in either direction. Its strokes
 * are turned into short texts for comparison. The second half runs DrawPolylineDecimated, which
 * works by columns as well, against expected calls and against the y range of each column.
 */
#include "core/util/DrawPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"

namespace {
using Kind = RecordingDC::Kind;

// The moves, lines and polylines drawn, one short text each.
std::vector<std::string> Strokes(const RecordingDC& dc) {
  std::vector<std::string> out;
  for (const RecordingDC::Call& call : dc.calls) {
    auto p = [&call](std::size_t i) {
      return std::to_string(call.points[i].x) + " " + std::to_string(call.points[i].y);
    };
    switch (call.kind) {
      case Kind::MoveTo: out.push_back("M " + p(0)); break;
      case Kind::LineTo: out.push_back("L " + p(0) + " " + p(1)); break;
      // Only the number of points is kept; tests that need the points read the recorded calls
      // themselves.
      case Kind::Polyline: out.push_back("P " + std::to_string(call.points.size())); break;
      default: out.push_back("other"); break;
    }
  }
  return out;
}

std::vector<std::string> Draw(const std::vector<POINT>& points) {
  RecordingDC dc;
  DrawPolyline(points.data(), static_cast<int>(points.size()), &dc);
  return Strokes(dc);
}

// Reflects x about axis / 2 and keeps the order of the points, so a curve running right comes out
// running left.
std::vector<POINT> Mirrored(std::vector<POINT> points, int axis) {
  for (POINT& p : points) p.x = axis - p.x;
  return points;
}

// The vertical strokes drawn: lines whose ends share their x.
int VerticalStrokes(const RecordingDC& dc) {
  int count = 0;
  // Requiring different y values leaves out lines of no length, which are drawn for columns of
  // equal values.
  for (const auto& call : dc.CallsOf(RecordingDC::Kind::LineTo))
    if (call.points[0].x == call.points[1].x && call.points[0].y != call.points[1].y) ++count;
  return count;
}
}  // namespace

TEST(DrawPolyline, FewPointsOverManyColumnsMakeOnePolyline) {
  EXPECT_TRUE(Draw({}).empty());
  // Three points over 101 columns: reducing by columns would save nothing, so one call draws them
  // all.
  EXPECT_EQ(Draw({{0, 10}, {50, 20}, {100, 5}}), (std::vector<std::string>{"P 3"}));
  // Right to left over as many columns.
  EXPECT_EQ(Draw({{100, 10}, {50, 20}, {0, 5}}), (std::vector<std::string>{"P 3"}));
}

TEST(DrawPolyline, ColumnsJoinAsTheirExtentsLie) {
  struct Case {
    const char* name;
    std::vector<POINT> points;
    std::vector<std::string> strokes;
  };
  // Columns that overlap in y are linked only across a gap: 0..10 and 2..8 two apart are joined at
  // their middles, both y 5, while at a distance of one nothing links them. Columns that do not
  // overlap are linked from where the pen stopped, as in L 0 4 1 6.
  const std::vector<Case> cases = {
      {"above, single, below",
       {{0, 5}, {0, 9}, {1, 7}, {1, 7}, {3, 2}, {3, 4}},
       {"M 0 5", "M 0 5", "L 0 5 0 9", "L 0 9 1 7", "L 1 7 3 2", "L 3 2 3 4", "M 3 2", "L 3 2 3 4"}},
      {"the next column lies lower",
       {{0, 0}, {0, 4}, {1, 6}, {1, 8}},
       {"M 0 0", "M 0 0", "L 0 0 0 4", "L 0 4 1 6", "M 1 6", "L 1 6 1 8"}},
      {"overlapping columns two apart join at their middles",
       {{0, 0}, {0, 10}, {2, 2}, {2, 8}, {2, 4}},
       {"M 0 0", "M 0 0", "L 0 0 0 10", "M 0 5", "L 0 5 2 5", "M 2 2", "L 2 2 2 8"}},
      {"adjacent overlapping columns are not joined",
       {{0, 0}, {0, 10}, {1, 2}, {1, 8}, {1, 4}},
       {"M 0 0", "M 0 0", "L 0 0 0 10", "M 1 2", "L 1 2 1 8"}},
      {"equal values draw no vertical stroke",
       {{0, 3}, {0, 3}, {0, 3}, {1, 3}, {1, 3}, {1, 3}},
       {"M 0 3", "L 0 3 0 3", "L 0 3 1 3", "L 1 3 1 3"}},
      {"one point is a line of no length", {{4, 4}}, {"M 4 4", "L 4 4 4 4"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.points), c.strokes) << c.name;
    // Drawn right to left, the same curve gives the mirrored strokes.
    std::vector<std::string> mirrored;
    // Axis 20 exceeds every x in the table, so the mirrored coordinates stay positive and their
    // texts need no minus sign.
    for (const std::string& stroke : Draw(Mirrored(c.points, 20))) mirrored.push_back(stroke);
    std::vector<std::string> expected;
    // Mirrors the expected texts themselves: L 0 5 0 9 becomes L 20 5 20 9. This holds for M and L
    // only; the number in a P text is a count, so a case with a Polyline would not fit here.
    for (const std::string& stroke : c.strokes) {
      std::vector<int> numbers;
      std::string kind = stroke.substr(0, 1);
      // Skips the letter and the blank after it.
      std::size_t at = 2;
      while (at < stroke.size()) {
        std::size_t end = stroke.find(' ', at);
        // For the last number end is npos, and the huge length that results is cut by substr at
        // the end of the text.
        numbers.push_back(std::stoi(stroke.substr(at, end - at)));
        at = end == std::string::npos ? stroke.size() : end + 1;
      }
      std::string text = kind;
      // Numbers at even places are x values and are mirrored; those at odd places are y values and
      // stay.
      for (std::size_t i = 0; i < numbers.size(); ++i)
        text += " " + std::to_string(i % 2 == 0 ? 20 - numbers[i] : numbers[i]);
      expected.push_back(text);
    }
    EXPECT_EQ(mirrored, expected) << c.name << ", right to left";
  }
}

TEST(DrawPolyline, ManyPointsDrawOneStrokePerColumnIncludingTheLast) {
  std::vector<POINT> points;
  // Ten points in each of the columns 0 to 99, with differing y, so each column needs a vertical
  // stroke.
  for (int i = 0; i < 1000; ++i) points.push_back({i / 10, (i * 7) % 50});
  for (const bool leftwards : {false, true}) {
    // Axis 99 maps the columns 0 to 99 onto themselves in reverse order.
    const std::vector<POINT> drawn = leftwards ? Mirrored(points, 99) : points;
    RecordingDC dc;
    DrawPolyline(drawn.data(), static_cast<int>(drawn.size()), &dc);
    EXPECT_TRUE(dc.CallsOf(RecordingDC::Kind::Polyline).empty());
    // A count of 100 includes the last column, which no later change of x would trigger.
    EXPECT_EQ(VerticalStrokes(dc), 100) << (leftwards ? "right to left" : "left to right");
    const POINT end = dc.GetCurrentPosition();
    EXPECT_EQ(end.x, leftwards ? 0 : 99);
  }
}

TEST(DrawPolyline, LongCurvesArePiecedWithoutGaps) {
  const int n = 40000;
  std::vector<POINT> points;
  // Each point has a column of its own, so the curve is sparse and goes to Polyline despite its
  // length.
  for (int i = 0; i < n; ++i) points.push_back({2 * i, i % 300});
  RecordingDC dc;
  DrawPolyline(points.data(), n, &dc);
  const auto pieces = dc.CallsOf(RecordingDC::Kind::Polyline);
  // The pieces share their joints, so they hold 16000 + 16000 + 8002 = 40002 points, two more than
  // the curve.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].points.size(), 16000u);
  EXPECT_EQ(pieces[1].points.size(), 16000u);
  EXPECT_EQ(pieces[2].points.size(), 8002u);
  // Each piece begins where the one before ended, and the last ends at the last point.
  EXPECT_EQ(pieces[1].points.front(), pieces[0].points.back());
  EXPECT_EQ(pieces[2].points.front(), pieces[1].points.back());
  EXPECT_EQ(pieces[2].points.back(), points.back());
}

namespace {
struct Step {
  Kind kind;
  std::vector<POINT> points;
};

Step M(int x, int y) { return {Kind::MoveTo, {{x, y}}}; }
Step L(int x1, int y1, int x2, int y2) { return {Kind::LineTo, {{x1, y1}, {x2, y2}}}; }

TEST(DrawPolylineDecimated, DrawsColumnsAndJoinsThem) {
  struct Case {
    const char* what;
    std::vector<POINT> points;
    std::vector<Step> steps;
  };
  // Unlike DrawPolyline above, a lone point gives just a MoveTo and no line. Otherwise the pen
  // moves to the first point, and then again to the top of the first column before its stroke.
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
    // The loop below reads dc.calls up to the number of expected steps, so a wrong count must end
    // the test first.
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
    // i / 100 gives columns 0 to 99, and the factor 7919 scatters y over 0 to 999, so the extremes
    // lie anywhere within a column.
    POINT p{i / 100, (i * 7919) % 1000};
    points.push_back(p);
    // try_emplace does nothing if the column exists, so the limits found so far survive and are
    // widened below.
    auto [it, fresh] = span.try_emplace(p.x, p.y, p.y);
    it->second.first = std::min(it->second.first, p.y);
    it->second.second = std::max(it->second.second, p.y);
  }
  RecordingDC dc;
  DrawPolylineDecimated(points.data(), static_cast<int>(points.size()), &dc);
  // One opening move plus at most four calls per column, however many points a column holds.
  EXPECT_LE(dc.calls.size(), 1u + 4u * span.size());
  for (const auto& [x, range] : span) {
    std::vector<POINT> stroke{{x, range.first}, {x, range.second}};
    // The full range of each column must appear as one line, or the reduced curve would lose
    // peaks.
    bool found = std::any_of(dc.calls.begin(), dc.calls.end(),
                             [&](const RecordingDC::Call& call) { return call.kind == Kind::LineTo && call.points == stroke; });
    EXPECT_TRUE(found) << "column " << x;
  }
}

TEST(DrawPolylineDecimated, NoPointsDrawNothing) {
  RecordingDC dc;
  // A null pointer is fine with a count of 0, and not even a MoveTo is recorded.
  DrawPolylineDecimated(nullptr, 0, &dc);
  EXPECT_TRUE(dc.calls.empty());
}
}  // namespace
