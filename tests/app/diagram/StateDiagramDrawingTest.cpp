/*
 * Draws diagrams into a recording device context and checks the recorded calls: shapes,
 * coordinates, texts, pens, brushes and fonts. The fake window supplies a pane of 400 by 300
 * pixels, onto which model positions from 0 to 1 are mapped. Part of the tests go through the
 * ordinary drawing with its transition labels; the others go through the drawing by rate, where
 * arrow widths replace the labels. The last test drives that second path from the voltage slider
 * and the voltage field. Since calls pile up in one recording, tests that draw more than once
 * clear it in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/diagram/StateDiagram.h"
#include "platform/testing/ScriptedServices.h"
#include "tests/app/diagram/FakeDiagramWindow.h"

namespace {

using Kind = RecordingDC::Kind;

// Selects texts by their left edge, which tells the blocks apart: 2 for the list of functions and
// variables, and two pixels inside its box for a state's texts. The result holds copies, so it
// outlives a later clearing of the recording.
std::vector<RecordingDC::Call> TextsAt(const RecordingDC& dc, int x) {
  std::vector<RecordingDC::Call> found;
  for (const RecordingDC::Call& call : dc.CallsOf(Kind::TextOut))
    if (call.points[0].x == x) found.push_back(call);
  return found;
}

// The stroke drawn from `from` to `to`, or null.
const RecordingDC::Call* Stroke(const RecordingDC& dc, POINT from, POINT to) {
  // The match is exact and directed, so the two directions of a pair are told apart. The pointer
  // leads into dc.calls and must not be used after that recording is cleared or drawn into again.
  for (const RecordingDC::Call& call : dc.calls)
    if (call.kind == Kind::LineTo && call.points[0] == from && call.points[1] == to) return &call;
  return nullptr;
}

// Gives each test a fresh window and fresh scripted services. The services are declared first, so
// they exist before the window and are destroyed after it.
class StateDiagramDrawing : public ::testing::Test {
 protected:
  // A fixed character width makes the label positions predictable: a quarter of 12 is the shift of
  // 3 pixels expected below.
  void SetUp() override { window.dc.charWidth = 12; }

  ScopedScriptedServices host;
  FakeDiagramWindow window;
};

}  // namespace

TEST_F(StateDiagramDrawing, AnEmptyModelDrawsOnlyARedDot) {
  Model model;
  StateDiagram diagram(window, model);
  diagram.OnDraw(&window.dc);
  EXPECT_EQ(window.arrangements, 1);
  EXPECT_EQ(diagram.DrawWidth, 400.0);
  EXPECT_EQ(diagram.DrawHeight, 300.0);
  EXPECT_TRUE(window.dc.CallsOf(Kind::TextOut).empty());
  EXPECT_TRUE(window.dc.CallsOf(Kind::Rectangle).empty());
  const auto dots = window.dc.CallsOf(Kind::Ellipse);
  ASSERT_EQ(dots.size(), 1u);
  // The dot in the corner shows whether the model is ready: red here, green in the test with two
  // connected states.
  EXPECT_EQ(dots[0].rect, (RECT{1, 1, 10, 10}));
  EXPECT_EQ(dots[0].state.brush.Color(), RGB(255, 0, 0));
  // The context's own font is back after the drawing.
  EXPECT_EQ(window.dc.GetCurrentFont()->Face(), "");
}

TEST_F(StateDiagramDrawing, TextLinesListTheCurrentFunctionFunctionsAndVariables) {
  Model model;
  ASSERT_TRUE(model.Changecurrent("A[5]*2"));
  ASSERT_TRUE(model.AddFunction("2*X"));
  ASSERT_TRUE(model.AddFunction("X+1"));
  ASSERT_TRUE(model.AddVariable("A[4]+1"));
  StateDiagram diagram(window, model);
  diagram.OnDraw(&window.dc);
  // The default font of 16 pixels gives the text font of 14.
  const auto lines = TextsAt(window.dc, 2);
  // Four lines of text at a spacing of 14 pixels: the gap between y = 42 and y = 70 is the empty
  // line at 56 that separates functions from variables.
  ASSERT_EQ(lines.size(), 4u);
  const struct {
    int y;
    const char* text;
  } expected[] = {{14, "Transporter/gating current function: A[5]*2"},
                  {28, "FUNC[0]= 2*X"},
                  {42, "FUNC[1]= X+1"},
                  {70, "Variable w[0]= A[4]+1"}};
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].points[0].y, expected[k].y) << k;
    EXPECT_EQ(lines[k].text, expected[k].text) << k;
    EXPECT_EQ(lines[k].state.font.Face(), "MyFont");
    EXPECT_EQ(lines[k].state.font.Pitch(), FIXED_PITCH);
  }

  // Without functions no empty line comes before the variables, and an
  // empty current function leaves its line empty.
  Model plain;
  ASSERT_TRUE(plain.AddVariable("A[4]+1"));
  StateDiagram second(window, plain);
  window.dc.calls.clear();
  second.OnDraw(&window.dc);
  const auto variableLines = TextsAt(window.dc, 2);
  ASSERT_EQ(variableLines.size(), 1u);
  // The empty current function still takes up y = 14, so the variable lands at 28. Had the
  // separating line been added without any functions, it would be at 42.
  EXPECT_EQ(variableLines[0].points[0].y, 28);
}

TEST_F(StateDiagramDrawing, StatesAndBothDirectionsOfAPairLieWhereTheMappingPutsThem) {
  auto model = MakeDiagramModel({{0.25, 0.5}, {0.75, 0.5}}, {{0, 1, "A[1]"}, {1, 0, "A[2]*V"}});
  ASSERT_TRUE(model->IsReady());
  model->SetStateCurrent(1, "A[3]*V");
  StateDiagram diagram(window, *model);
  diagram.OnDraw(&window.dc);

  const auto boxes = window.dc.CallsOf(Kind::Rectangle);
  ASSERT_EQ(boxes.size(), 2u);
  // The centre 0.25 * 400 = 100, 0.5 * 300 = 150 gets a box reaching 25 pixels to each side, hence
  // 75..125 and 125..175.
  EXPECT_EQ(boxes[0].rect, (RECT{75, 125, 125, 175}));
  EXPECT_EQ(boxes[1].rect, (RECT{275, 125, 325, 175}));
  const auto first = TextsAt(window.dc, 77);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].text, "S0; #0");
  // The texts start 2 pixels right of and 1 pixel below the box corner (75, 125) and go down by
  // the text font's 14 pixels.
  EXPECT_EQ(first[0].points[0], (POINT{77, 126}));
  EXPECT_EQ(first[1].text, "i=0");
  EXPECT_EQ(first[1].points[0], (POINT{77, 140}));
  EXPECT_EQ(first[2].text, "s=0");
  EXPECT_EQ(first[2].points[0], (POINT{77, 154}));
  EXPECT_EQ(TextsAt(window.dc, 277)[1].text, "i=A[3]*V");

  // Arrows run from box edge to box edge, 10 pixels off the line between the centres at y = 150.
  // The two directions take opposite sides, so they do not cover each other.
  const RecordingDC::Call* forward = Stroke(window.dc, {125, 140}, {275, 140});
  const RecordingDC::Call* backward = Stroke(window.dc, {275, 160}, {125, 160});
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(backward, nullptr);
  EXPECT_EQ(forward->state.pen.Color(), RGB(0, 0, 0));
  EXPECT_EQ(forward->state.pen.Width(), 1);
  // The head consists of two strokes from the tip, both ending 15 pixels back along the shaft.
  EXPECT_NE(Stroke(window.dc, {275, 140}, {260, 154}), nullptr);
  EXPECT_NE(Stroke(window.dc, {275, 140}, {260, 125}), nullptr);

  // Labels in the font one pixel lower (13), a quarter of its character
  // width (12) along the line, after every arrow.
  const auto labels = window.dc.CallsOf(Kind::TextOut);
  auto label = [&](const std::string& text) {
    return std::find_if(labels.begin(), labels.end(), [&](const auto& call) { return call.text == text; });
  };
  ASSERT_NE(label("A[1]"), labels.end());
  ASSERT_NE(label("A[2]*V"), labels.end());
  // The middle of both shafts is x = 200. The shift of 3 pixels follows the direction of the
  // arrow, which gives 203 for the forward label and 197 for the backward one.
  EXPECT_EQ(label("A[1]")->points[0], (POINT{203, 130}));
  EXPECT_EQ(label("A[2]*V")->points[0], (POINT{197, 160}));
  EXPECT_EQ(label("A[1]")->state.font.Height(), 13);
  // The base of a reverse iterator points one past its element, so the 1 subtracted below yields
  // the index of the last stroke itself. Labels drawn before a later arrow could be crossed by it.
  const auto lastStroke = std::find_if(window.dc.calls.rbegin(), window.dc.calls.rend(),
                                       [](const auto& call) { return call.kind == Kind::LineTo; });
  const auto firstLabel = std::find_if(window.dc.calls.begin(), window.dc.calls.end(),
                                       [](const auto& call) { return call.text == "A[1]"; });
  EXPECT_LT(std::distance(window.dc.calls.begin(), lastStroke.base()) - 1,
            std::distance(window.dc.calls.begin(), firstLabel));

  const auto dots = window.dc.CallsOf(Kind::Ellipse);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0].state.brush.Color(), RGB(0, 255, 0));
  EXPECT_EQ(dots[0].state.pen.Color(), RGB(0, 0, 0));
}

TEST_F(StateDiagramDrawing, PensTellOrdinaryFastAndInactiveTransitionsApart) {
  Model model;
  StateDiagram diagram(window, model);
  struct Case {
    int fast, active, width;
    COLORREF color;
    int penWidth;
  };
  // Widths 2 to 15 stand for rates and use a black pen whatever the flags say. Width 1, and 16 as
  // a value out of range, fall back to the pens chosen by the flags, where inactive (blue) wins
  // over fast (red).
  const Case cases[] = {{0, 1, 1, RGB(0, 0, 0), 1},    {1, 1, 1, RGB(255, 0, 0), 1}, {0, 0, 1, RGB(0, 0, 255), 1},
                        {1, 0, 1, RGB(0, 0, 255), 1},  {1, 1, 5, RGB(0, 0, 0), 5},   {0, 0, 15, RGB(0, 0, 0), 15},
                        {1, 1, 16, RGB(255, 0, 0), 1}};
  for (const Case& c : cases) {
    window.dc.calls.clear();
    diagram.DrawArrow({10, 10}, {100, 10}, c.fast, c.active, &window.dc, c.width);
    const auto strokes = window.dc.CallsOf(Kind::LineTo);
    // One arrow makes three strokes, the shaft first and then the two sides of the head.
    ASSERT_EQ(strokes.size(), 3u) << c.width;
    EXPECT_EQ(strokes[0].state.pen.Color(), c.color) << c.fast << c.active << " " << c.width;
    EXPECT_EQ(strokes[0].state.pen.Width(), c.penWidth) << c.width;
    // The pen selected before the arrow has to be back afterwards, or a wide pen would leak into
    // whatever is drawn next.
    EXPECT_EQ(window.dc.GetCurrentPen()->Width(), 1);
  }
  window.dc.calls.clear();
  diagram.DrawArrow({10, 10}, {100, 10}, 0, 1, &window.dc, 0);
  diagram.DrawArrow({50, 50}, {50, 50}, 0, 1, &window.dc, 1);
  // Both calls together leave a single stroke, so neither width 0 nor an arrow of zero length
  // produces a full arrow of three.
  EXPECT_EQ(window.dc.CallsOf(Kind::LineTo).size(), 1u);
  diagram.DrawTransitionLabel("", {10, 10}, {100, 10}, true, &window.dc);
  EXPECT_TRUE(window.dc.CallsOf(Kind::TextOut).empty());
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(StateDiagramDrawing, ArrowsByRateGrowWithTheLogarithmOfTheRate) {
  // Pixel centres 80, 200 and 320 on y = 150.
  auto model = MakeDiagramModel({{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}},
                                {{0, 1, "1"}, {1, 0, "EXP(14)"}, {1, 2, "EXP(7.5)*(1+V/100)"}, {2, 1, "1"}});
  // Solving at -50 mV first shows which voltage the drawing uses. The rate with V is exp(7.5) at 0
  // mV and gets width 8; at -50 mV it would be half as large, its logarithm about 6.8, and the
  // width 7.
  ASSERT_TRUE(model->SetVoltage(-50.0, true));
  StateDiagram diagram(window, *model);
  diagram.DrawRateThickness(0.0, &window.dc);
  struct Case {
    POINT from, to;
    int width;
  };
  const Case cases[] = {{{105, 140}, {175, 140}, 1},
                        {{175, 160}, {105, 160}, 15},
                        {{225, 140}, {295, 140}, 8},
                        {{295, 160}, {225, 160}, 1}};
  for (const Case& c : cases) {
    const RecordingDC::Call* stroke = Stroke(window.dc, c.from, c.to);
    ASSERT_NE(stroke, nullptr) << c.width;
    EXPECT_EQ(stroke->state.pen.Width(), c.width);
  }
  // Three boxes with three texts each make the nine texts counted below.
  EXPECT_EQ(window.dc.CallsOf(Kind::Rectangle).size(), 3u);
  // State texts only, no labels; the model stays at the voltage of its solve.
  EXPECT_EQ(window.dc.CallsOf(Kind::TextOut).size(), 9u);
  EXPECT_EQ(model->V, -50.0);
  // Zero means that the contexts taken from the window have all been handed back.
  EXPECT_EQ(window.contextsOut, 0);
}

TEST_F(StateDiagramDrawing, EqualRatesGiveWidthOneInTheColourPens) {
  auto model = MakeDiagramModel({{0.25, 0.5}, {0.75, 0.5}}, {{0, 1, "5", 1}, {1, 0, "5", 1}});
  StateDiagram diagram(window, *model);
  diagram.DrawRateThickness(0.0, &window.dc);
  const auto strokes = window.dc.CallsOf(Kind::LineTo);
  // Two arrows of three strokes each. Width 1 goes through the pens chosen by the flags, so fast
  // transitions stay red even when drawn by rate.
  ASSERT_EQ(strokes.size(), 6u);
  for (const auto& stroke : strokes) {
    EXPECT_EQ(stroke.state.pen.Width(), 1);
    EXPECT_EQ(stroke.state.pen.Color(), RGB(255, 0, 0));
  }
}

TEST_F(StateDiagramDrawing, AModelThatIsNotReadyDrawsNothingByRate) {
  // The third state has no transition, which keeps the model from being ready.
  auto model = MakeDiagramModel({{0.25, 0.5}, {0.75, 0.5}, {0.5, 0.8}}, {{0, 1, "5"}, {1, 0, "5"}});
  ASSERT_FALSE(model->IsReady());
  StateDiagram diagram(window, *model);
  diagram.ShowDifferentThickness();
  EXPECT_TRUE(window.dc.calls.empty());
  EXPECT_EQ(window.contextsOut, 0);
}

TEST_F(StateDiagramDrawing, TheSliderSetsTheHoldingPotentialAndRedrawsByRate) {
  auto model = MakeDiagramModel({{0.25, 0.5}, {0.75, 0.5}}, {{0, 1, "1+V"}, {1, 0, "2"}});
  StateDiagram diagram(window, *model);
  double VHold = -80.0, VLeft = -100.0, VRight = 100.0;
  // The diagram reads and writes the potential through these pointers, so the local VHold shows
  // directly what a handler stored.
  diagram.pVHold = &VHold;
  diagram.pVLeft = &VLeft;
  diagram.pVRight = &VRight;
  diagram.OnHScroll(50);
  EXPECT_EQ(VHold, 0.0);
  EXPECT_EQ(window.fieldValue, 0.0);
  // Scrolling updates the field but does not set the slider, which already stands where the user
  // moved it.
  EXPECT_EQ(window.sliderPosition, -1);
  EXPECT_EQ(window.voltageRepaints, 1);
  EXPECT_EQ(window.contextsOut, 0);
  EXPECT_FALSE(window.modified);
  const auto fills = window.dc.CallsOf(Kind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  // The pane is painted white first, since arrows of an earlier voltage would otherwise remain
  // visible under the new ones.
  EXPECT_EQ(fills[0].rect, window.client);
  EXPECT_EQ(fills[0].fill, RGB(255, 255, 255));
  // At 0 mV the rates are 1 and 2: widths 1 and 15, and no labels.
  EXPECT_EQ(Stroke(window.dc, {125, 140}, {275, 140})->state.pen.Width(), 1);
  EXPECT_EQ(Stroke(window.dc, {275, 160}, {125, 160})->state.pen.Width(), 15);
  for (const auto& text : window.dc.CallsOf(Kind::TextOut)) EXPECT_NE(text.text, "1+V");
  // The labels are left out of this drawing only; the setting that shows them is still on
  // afterwards.
  EXPECT_EQ(diagram.ShowTransitions, 1);

  window.typedValue = 150.0;
  diagram.VoltageFieldChanged();
  // A typed voltage beyond the range is stored as it is, and only the slider stops at its end. For
  // -20 the position is (-20 + 100) / 200 * 100 = 40.
  EXPECT_EQ(VHold, 150.0);
  EXPECT_EQ(window.fieldValue, 150.0);
  EXPECT_EQ(window.sliderPosition, 100);
  window.typedValue = -20.0;
  diagram.VoltageFieldChanged();
  EXPECT_EQ(window.sliderPosition, 40);
}
