/*
 * Runs the diagram pane as a real widget on a small in-memory model, then checks its painted
 * pixels, the layout of its controls and the effect of slider, field, mouse and menus. User input
 * ends up either in the shared run settings, as the holding potential, or in the positions of the
 * model's states. Open must come first in each test, since it creates the document and the pane.
 * The tests also check that painting, dragging a state or changing the potential leaves the
 * document unmodified.
 */
#include "app/diagram/EditStates.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include "app/diagram/DiagramCoordinates.h"
#include "app/diagram/DiagramMenus.h"
#include "app/diagram/Text.h"
#include "platform/testing/ScriptedServices.h"
#include "protocols/RunFrame.h"
#include "runs/PlotDocument.h"
#include "tests/app/diagram/FakeDiagramWindow.h"

namespace {

// The least document the pane can work on: it owns the model and records the modified flag, while
// UpdateAllViews does nothing, so repaints come from the pane alone.
class DiagramDocument : public PlotDocument {
 public:
  explicit DiagramDocument(std::unique_ptr<Model> m) : model(std::move(m)) {}
  Model& DocModel() override { return *model; }
  std::string PathName() const override { return ""; }
  void SetModifiedFlag(bool m) override { modified = m; }
  void UpdateAllViews() override {}

  std::unique_ptr<Model> model;
  bool modified = false;
};

// The alpha byte is set because QImage::pixel returns it along with the colour.
constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;

// A receptor of three states: closed C0 below, the open state O1 up to the
// right, the desensitised D2 to the left, with a fast pair and an inactive step.
std::unique_ptr<Model> Receptor() {
  auto model = MakeDiagramModel({{0.2, 0.3}, {0.5, 0.7}, {0.15, 0.75}},
                                {{0, 1, "A[0]*EXP(V/25)"}, {1, 0, "A[1]"}, {1, 2, "A[2]", 1}, {2, 1, "A[3]", 1},
                                 {2, 0, "A[4]", 0, 0}, {0, 2, "A[5]"}});
  for (int k = 0; k < 6; ++k) model->A[k] = 10.0 * (k + 1);
  return model;
}

class EditStatesWindow : public ::testing::Test {
 protected:
  void Open(std::unique_ptr<Model> model, int width = 640, int height = 400) {
    // The settings are filled before the pane is created and first painted, so its slider and
    // field start from them: -40 in a range of -100 to 100.
    run.Settings.VHold = -40.0;
    run.Settings.VLeft = -100.0;
    run.Settings.Vright = 100.0;
    doc = std::make_unique<DiagramDocument>(std::move(model));
    pane = std::make_unique<EditStates>(*doc, run);
    pane->resize(width, height);
    pane->show();
    pane->UpdateWindow();
  }

  // Black pixels in the rectangle.
  int Ink(const QImage& image, int left, int top, int right, int bottom) const {
    // Right and bottom are exclusive, and only pure black counts, so grey pixels from smoothed
    // text are left out. The rectangle must lie inside the image.
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (image.pixel(x, y) == black) ++count;
    return count;
  }

  // Members are destroyed in reverse order, so the pane goes before the document and the run
  // settings it was built on. Keep it last.
  ScopedScriptedServices host;
  RunFrame run;
  std::unique_ptr<DiagramDocument> doc;
  std::unique_ptr<EditStates> pane;
};

}  // namespace

TEST_F(EditStatesWindow, TheExampleModelsStatesStandWhereTheMappingPutsThem) {
  Open(Receptor());
  const QImage& image = pane->Image();
  const Model& model = *doc->model;
  for (int i = 0; i < model.GetNStates(); ++i) {
    // State 1 at (0.5, 0.7), for example, has its centre at (320, 120) and its box from (295, 95)
    // to (345, 145).
    const POINT c = StatePixelCentre(model.States[i].X, model.States[i].Y, 640, 400);
    const RECT box = StateBox(c);
    // The outline: all four edges black.
    for (int k = 0; k < 50; ++k) {
      EXPECT_EQ(image.pixel(box.left, box.top + k), black) << i << " left " << k;
      EXPECT_EQ(image.pixel(box.left + k, box.top), black) << i << " top " << k;
    }
    // The outline is drawn inside right and bottom, so its last pixel is one short of both.
    EXPECT_EQ(image.pixel(box.right - 1, box.bottom - 1), black) << i;
    // The label's first line starts inside the box at its top left.
    EXPECT_GT(Ink(image, c.x - 23, c.y - 24, c.x - 5, c.y - 12), 5) << i;
    EXPECT_EQ(image.pixel(box.left - 3, c.y), white) << i;
  }
  // The readiness dot is green.
  EXPECT_EQ(image.pixel(5, 5), 0xFF00FF00);
  EXPECT_FALSE(doc->modified);
}

TEST_F(EditStatesWindow, ControlsFollowTheRightEdgeAndTheBottomCorner) {
  Open(Receptor());
  // Controls keep their distance from the right edge, here 420 + 220 = 640, and the bottom row
  // from the lower one, 375 + 25 = 400. After the resize below the same sums give 500 and 300.
  EXPECT_EQ(pane->pChannelCurrentBox->geometry(), QRect(420, 10, 220, 20));
  EXPECT_EQ(pane->pUseCurrentBox->geometry(), QRect(420, 25, 220, 25));
  EXPECT_EQ(pane->pParamsButton->geometry(), QRect(490, 55, 150, 25));
  EXPECT_EQ(pane->pReservoirsButton->geometry(), QRect(490, 145, 150, 25));
  EXPECT_EQ(pane->pVLabel->geometry(), QRect(418, 375, 20, 25));
  EXPECT_EQ(pane->pVField->geometry(), QRect(439, 375, 80, 25));
  EXPECT_EQ(pane->VSlider->geometry(), QRect(520, 375, 120, 25));
  EXPECT_EQ(pane->pVLabel->text(), "V");
  EXPECT_TRUE(pane->pVLabel->isReadOnly());
  EXPECT_EQ(pane->pVField->text(), "-40. mV");
  // The slider runs from 0 to 100 over VLeft to Vright: (-40 + 100) / 200 * 100 = 30.
  EXPECT_EQ(pane->VSlider->value(), 30);
  EXPECT_TRUE(pane->pChannelCurrentBox->isChecked());
  EXPECT_FALSE(pane->pUseCurrentBox->isChecked());
  EXPECT_EQ(pane->pParamsButton->text(), "Parameters");
  EXPECT_FALSE(pane->pParamsButton->icon().isNull());

  pane->resize(500, 300);
  pane->UpdateWindow();
  EXPECT_EQ(pane->pChannelCurrentBox->geometry(), QRect(280, 10, 220, 20));
  EXPECT_EQ(pane->pFunctionsButton->geometry(), QRect(350, 115, 150, 25));
  EXPECT_EQ(pane->VSlider->geometry(), QRect(380, 275, 120, 25));
  EXPECT_EQ(pane->Diagram().DrawWidth, 500.0);
  EXPECT_EQ(pane->Diagram().DrawHeight, 300.0);
}

TEST_F(EditStatesWindow, TheSliderAndTheFieldSetTheHoldingPotential) {
  Open(Receptor());
  // Back the other way, -100 + 0.75 * 200 = 50.
  pane->VSlider->setValue(75);
  EXPECT_EQ(run.Settings.VHold, 50.0);
  EXPECT_EQ(pane->pVField->text(), "50. mV");
  EXPECT_EQ(pane->VSlider->value(), 75);

  pane->pVField->setText("2 kmV");
  // Text set from code takes effect only once the field reports that it lost the focus. The k is
  // read as a factor of 1000, so 2 kmV is 2000 mV.
  emit pane->pVField->FocusLost();
  EXPECT_EQ(run.Settings.VHold, 2000.0);
  // 2000 lies beyond Vright, so the slider stops at its end. Were that move treated as user input,
  // it would write 100 back over the potential just typed.
  EXPECT_EQ(pane->VSlider->value(), 100);
  EXPECT_EQ(pane->pVField->text(), "2. kmV");
  // Setting the slider from code changed nothing more.
  EXPECT_EQ(run.Settings.VHold, 2000.0);
  EXPECT_FALSE(doc->modified);
}

TEST_F(EditStatesWindow, DraggingAStateWithTheMouseMovesIt) {
  Open(Receptor());
  const Model& model = *doc->model;
  const POINT c = StatePixelCentre(model.States[0].X, model.States[0].Y, 640, 400);
  // The press is 10 pixels off the centre but still inside the box, which reaches 25. The state's
  // centre then goes to the pointer itself without keeping that offset: 320 / 640 = 0.5 and 1 -
  // 200 / 400 = 0.5.
  QTest::mousePress(pane.get(), Qt::LeftButton, {}, QPoint(c.x + 10, c.y));
  QTest::mouseMove(pane.get(), QPoint(320, 200));
  QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, QPoint(320, 200));
  EXPECT_EQ(model.States[0].X, 0.5);
  EXPECT_EQ(model.States[0].Y, 0.5);
  EXPECT_FALSE(doc->modified);
}

TEST_F(EditStatesWindow, ButtonMenusOfferTheirItemsWithOnlyTheServedOnesEnabled) {
  Open(Receptor());
  const QList<QAction*> variables = pane->pVariablesButton->menu()->actions();
  ASSERT_EQ(variables.size(), 6);
  EXPECT_EQ(variables[0]->text(), "Add");
  EXPECT_EQ(variables[4]->text(), "Insert before ");
  // The model text commands serve the variable items but the two without a handler.
  for (QAction* action : variables)
    EXPECT_EQ(action->isEnabled(), action != variables[3] && action != variables[5]) << action->text().toStdString();
  const QList<QAction*> functions = pane->pFunctionsButton->menu()->actions();
  ASSERT_EQ(functions.size(), 5);
  EXPECT_TRUE(functions[1]->isSeparator());
  EXPECT_TRUE(pane->pUseCurrentBox->isEnabled());

  QMenu menu;
  // The callback decides for each command whether its item is enabled. Here it accepts one id, so
  // item 5 is enabled and its neighbour, item 4, is not. The command id travels in the action's
  // data.
  EditStates::FillMenu(menu, DiagramMenu::Transition, [](int id) { return id == DiagramCommand::NewTransition2; });
  ASSERT_EQ(menu.actions().size(), 9);
  EXPECT_EQ(menu.actions()[5]->text(), "Ne&w Transition2");
  EXPECT_TRUE(menu.actions()[5]->isEnabled());
  EXPECT_EQ(menu.actions()[5]->data().toInt(), DiagramCommand::NewTransition2);
  EXPECT_FALSE(menu.actions()[4]->isEnabled());
}
