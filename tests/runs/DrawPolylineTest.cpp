/*
 * Runs point lists through DrawPolyline into a recording device context and checks what was drawn.
 * Small cases compare strokes as text: "P 3" is one polyline of three points, "M x y" a move and
 * "L x0 y0 x1 y1" a line with both ends. Larger cases count the recorded calls and look at where
 * they end. Together they cover sparse curves, drawn as polylines, and dense ones, drawn as
 * vertical extents per pixel column, in both directions of travel.
 */
#include "runs/DrawPolyline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "tests/runs/PlotFakes.h"

namespace {
std::vector<std::string> Draw(const std::vector<POINT>& points) {
  RecordingDC dc;
  DrawPolyline(points.data(), static_cast<int>(points.size()), &dc);
  return Strokes(dc);
}

// The list is taken by value, so the caller's points stay as they were. Their order is kept: with
// axis 20 a curve running from x 0 to 3 then runs from 20 to 17.
std::vector<POINT> Mirrored(std::vector<POINT> points, int axis) {
  for (POINT& p : points) p.x = axis - p.x;
  return points;
}

// The vertical strokes drawn: lines whose ends share their x.
int VerticalStrokes(const RecordingDC& dc) {
  int count = 0;
  // A recorded line carries its start and its end. A stroke of no length, such as "L 0 3 0 3",
  // also keeps its x, so the test on y is needed to leave it out.
  for (const auto& call : dc.CallsOf(RecordingDC::Kind::LineTo))
    if (call.points[0].x == call.points[1].x && call.points[0].y != call.points[1].y) ++count;
  return count;
}
}  // namespace

TEST(DrawPolyline, FewPointsOverManyColumnsMakeOnePolyline) {
  EXPECT_TRUE(Draw({}).empty());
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
  // In the third case column 0 spans y 0 to 10 and column 2 spans 2 to 8. Both have their middle
  // at 5, hence the joining stroke "L 0 5 2 5".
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.points), c.strokes) << c.name;
    // Drawn right to left, the same curve gives the mirrored strokes.
    std::vector<std::string> mirrored;
    for (const std::string& stroke : Draw(Mirrored(c.points, 20))) mirrored.push_back(stroke);
    std::vector<std::string> expected;
    for (const std::string& stroke : c.strokes) {
      std::vector<int> numbers;
      std::string kind = stroke.substr(0, 1);
      std::size_t at = 2;
      // The last number has no blank after it. Then end is npos, substr takes the rest of the
      // text, and at moves to the size to finish the loop.
      while (at < stroke.size()) {
        std::size_t end = stroke.find(' ', at);
        numbers.push_back(std::stoi(stroke.substr(at, end - at)));
        at = end == std::string::npos ? stroke.size() : end + 1;
      }
      std::string text = kind;
      // Numbers at even places are x and are reflected, those at odd places are y and stay: "L 0 9
      // 1 7" becomes "L 20 9 19 7".
      for (std::size_t i = 0; i < numbers.size(); ++i)
        text += " " + std::to_string(i % 2 == 0 ? 20 - numbers[i] : numbers[i]);
      expected.push_back(text);
    }
    EXPECT_EQ(mirrored, expected) << c.name << ", right to left";
  }
}

TEST(DrawPolyline, ManyPointsDrawOneStrokePerColumnIncludingTheLast) {
  std::vector<POINT> points;
  // Ten points fall in each of the columns 0 to 99. Their y values advance by 7 modulo 50, so no
  // column is flat and each needs a vertical stroke.
  for (int i = 0; i < 1000; ++i) points.push_back({i / 10, (i * 7) % 50});
  for (const bool leftwards : {false, true}) {
    // The axis 99 maps the columns 0 to 99 onto themselves in reverse.
    const std::vector<POINT> drawn = leftwards ? Mirrored(points, 99) : points;
    RecordingDC dc;
    DrawPolyline(drawn.data(), static_cast<int>(drawn.size()), &dc);
    EXPECT_TRUE(dc.CallsOf(RecordingDC::Kind::Polyline).empty());
    EXPECT_EQ(VerticalStrokes(dc), 100) << (leftwards ? "right to left" : "left to right");
    const POINT end = dc.GetCurrentPosition();
    EXPECT_EQ(end.x, leftwards ? 0 : 99);
  }
}

TEST(DrawPolyline, LongCurvesArePiecedWithoutGaps) {
  const int n = 40000;
  std::vector<POINT> points;
  // Two columns per point keep the curve sparse, so that it is drawn as polylines in spite of its
  // length.
  for (int i = 0; i < n; ++i) points.push_back({2 * i, i % 300});
  RecordingDC dc;
  DrawPolyline(points.data(), n, &dc);
  const auto pieces = dc.CallsOf(RecordingDC::Kind::Polyline);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].points.size(), 16000u);
  EXPECT_EQ(pieces[1].points.size(), 16000u);
  // The pieces share their joints: 16000 + 16000 + 8002 is 40002, the 40000 points plus two that
  // are drawn twice.
  EXPECT_EQ(pieces[2].points.size(), 8002u);
  // Each piece begins where the one before ended, and the last ends at the last point.
  EXPECT_EQ(pieces[1].points.front(), pieces[0].points.back());
  EXPECT_EQ(pieces[2].points.front(), pieces[1].points.back());
  EXPECT_EQ(pieces[2].points.back(), points.back());
}
