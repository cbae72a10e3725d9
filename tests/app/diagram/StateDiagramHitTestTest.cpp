/*
 * Checks which state or which pair of states lies under a pixel. The diagram is drawn once first,
 * and the queries then work in pane pixels: a state is hit inside its box, a pair inside the band
 * that joins the two centres. Where boxes overlap the lower index wins, and where bands overlap
 * the pair whose states are closest together wins. Coincident states and a position that is not a
 * number must not disturb the search.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/diagram/StateDiagram.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/diagram/FakeDiagramWindow.h"

namespace {

// A diagram of the model, drawn once so that it knows the pane's 400 by 300 pixels.
struct DrawnDiagram {
  // The diagram is initialised from *model, which works only because model is declared before
  // diagram; members are set up in the order of their declaration.
  explicit DrawnDiagram(std::unique_ptr<Model> m) : model(std::move(m)), diagram(window, *model) {
    diagram.OnDraw(&window.dc);
  }
  ScopedScriptedServices host;
  FakeDiagramWindow window;
  std::unique_ptr<Model> model;
  StateDiagram diagram;
};

}  // namespace

TEST(StateDiagramHitTests, OverlappingBoxesGoToTheLowerIndex) {
  DrawnDiagram d(MakeDiagramModel({{0.5, 0.5}, {0.55, 0.5}}, {}));
  struct Case {
    int x, y;
    bool found;
    int state;
  };
  // The boxes span x = 175..225 and 195..245, so x = 210 lies in both. Edges belong to the box:
  // 245 still hits, 246 does not.
  for (const Case c : {Case{210, 150, true, 0}, Case{240, 150, true, 1}, Case{175, 125, true, 0},
                       Case{245, 175, true, 1}, Case{246, 150, false, -1}, Case{200, 176, false, -1}}) {
    int state = -1;
    EXPECT_EQ(d.diagram.FindStateAt(c.x, c.y, &state), c.found) << c.x << " " << c.y;
    EXPECT_EQ(state, c.state) << c.x << " " << c.y;
  }
  RECT box;
  EXPECT_TRUE(d.diagram.GetStateRect(1, &box));
  EXPECT_EQ(box, (RECT{195, 125, 245, 175}));
  EXPECT_FALSE(d.diagram.GetStateRect(2, &box));
}

TEST(StateDiagramHitTests, BandsJoinEveryPairAndKeepTheOutputsWhenMissed) {
  DrawnDiagram d(MakeDiagramModel({{0.25, 0.5}, {0.75, 0.5}}, {}));
  int corners[8];
  ASSERT_TRUE(d.diagram.GetTransitionBand(0, 1, corners));
  // The corners come as x, y pairs. The band runs from centre to centre and reaches 25 pixels to
  // either side of the line at y = 150, so y = 160 hits and 180 misses. It exists even though the
  // model has no transitions.
  const int expected[8] = {100, 175, 100, 125, 300, 125, 300, 175};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(corners[k], expected[k]) << k;
  EXPECT_FALSE(d.diagram.GetTransitionBand(0, 2, corners));

  int first = -1, second = -1;
  EXPECT_TRUE(d.diagram.FindTransitionAt(200, 160, &first, &second));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  first = second = 7;
  EXPECT_FALSE(d.diagram.FindTransitionAt(200, 180, &first, &second));
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 7);
}

TEST(StateDiagramHitTests, TheNearestPairTakesAClickOnOverlappingBands) {
  struct Case {
    std::vector<std::pair<double, double>> positions;
    int x, y;
    int first, second;
  };
  // (1, 2) lies nearer than (0, 2); at equal distances (0, 1) comes before
  // (1, 2); coincident states have no band, and the pairs of equal length
  // that remain keep their listed order.
  const Case cases[] = {
      {{{0.2, 0.5}, {0.5, 0.5}, {0.6, 0.5}}, 220, 160, 1, 2},
      {{{0.2, 0.5}, {0.5, 0.5}, {0.6, 0.5}}, 150, 160, 0, 1},
      {{{0.25, 0.5}, {0.5, 0.5}, {0.75, 0.5}}, 200, 160, 0, 1},
      {{{0.5, 0.5}, {0.5, 0.5}, {0.75, 0.5}}, 250, 150, 0, 2},
  };
  for (const Case& c : cases) {
    DrawnDiagram d(MakeDiagramModel(c.positions, {}));
    int first = -1, second = -1;
    ASSERT_TRUE(d.diagram.FindTransitionAt(c.x, c.y, &first, &second)) << c.x;
    EXPECT_EQ(first, c.first) << c.x;
    EXPECT_EQ(second, c.second) << c.x;
  }
}

TEST(StateDiagramHitTests, CoincidentAndUnplacedStatesDoNotUpsetTheSearch) {
  DrawnDiagram d(MakeDiagramModel({{0.5, 0.5}, {0.5, 0.5}, {0.75, 0.5}}, {}));
  int first = -1, second = -1;
  // The click lies 50 pixels below the centres, twice the reach of a band.
  EXPECT_FALSE(d.diagram.FindTransitionAt(200, 200, &first, &second));
  d.model->SetStatePosition(2, std::numeric_limits<double>::quiet_NaN(), 0.5);
  d.diagram.OnDraw(&d.window.dc);
  // State 2 is drawn at x = 0: its band with 0 reaches back to (200, 150).
  EXPECT_TRUE(d.diagram.FindTransitionAt(100, 150, &first, &second));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}
