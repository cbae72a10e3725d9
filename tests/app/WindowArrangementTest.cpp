/*
 * Checks that pictures already drawn outlive changes of the window arrangement and an admittance
 * run, and that Cascade and Tile give windows of a workable size. A steady-state curve is drawn
 * once, and later images of the same view are compared with it pixel by pixel. The view has to
 * settle after each change before its image is read, or the comparison could see a stale picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <string>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "app/diagram/EditStates.h"
#include "app/dialogs/DiagAdmittance.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"
#include "tests/app/ImagePixels.h"
#include "tests/app/dialogs/ModalScript.h"

namespace {
using WindowArrangement = AppFixture;

constexpr int kAdmittance = 32955;

// Layout and paint events can post further events, so processing and updating go round twice.
void Settle(CTrellisoriaView* view) {
  for (int k = 0; k < 2; ++k) {
    QApplication::processEvents();
    view->UpdateWindow();
  }
}

// The part of the picture that both sizes share is unchanged; before becomes after.
void ExpectKept(QImage& before, const QImage& after, const std::string& step) {
  // Both rectangles start at (0, 0), so the overlap is the top left part: 500 x 300 against 620 x
  // 360 shares 500 x 300. The size checks keep a tiny overlap from passing as a match. A failed
  // ASSERT leaves only this function, with before not advanced, and the calling test goes on.
  const QRect shared = before.rect().intersected(after.rect());
  ASSERT_GT(shared.width(), 100) << step;
  ASSERT_GT(shared.height(), 50) << step;
  EXPECT_TRUE(before.copy(shared) == after.copy(shared)) << step;
  before = after;
}

// The steady-state curve of the two-state example, drawn on the settled view.
QImage SteadyStatePicture(CMainFrame& frame) {
  // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void and this
  // one returns an image.
  EXPECT_NE(frame.Documents().OpenDocumentFile(ExamplesFolder() + "/two-state-channel.mod"), nullptr);
  CTrellisoriaView* view = frame.GetPlotView();
  Settle(view);
  EXPECT_TRUE(frame.Dispatch(Cmd::SteadyState));
  Settle(view);
  QImage picture = view->Image();
  EXPECT_GT(CountPixels(picture, qRgb(0, 0, 0)), 200);
  return picture;
}
}  // namespace

TEST_F(WindowArrangement, AResultSurvivesResizeMaximizeTileAndCascade) {
  ASSERT_TRUE(Start());
  QImage picture = SteadyStatePicture(Frame());
  // ExpectKept overwrites picture, so the image from before the growth is held here to find where
  // the added strip begins.
  const QImage drawn = picture;
  CTrellisoriaView* view = Frame().GetPlotView();
  auto* window = qobject_cast<QMdiSubWindow*>(Frame().ActiveSplitt());
  ASSERT_NE(window, nullptr);

  window->resize(window->width() + 120, window->height() + 60);
  Settle(view);
  ExpectKept(picture, view->Image(), "grown");
  // Where the view grew, it is white.
  const QRect added(drawn.width(), 0, picture.width() - drawn.width(), picture.height());
  ASSERT_GT(added.width(), 100);
  EXPECT_EQ(CountPixels(picture, qRgb(255, 255, 255), added), added.width() * added.height());

  window->resize(window->width() - 200, window->height() - 100);
  Settle(view);
  ExpectKept(picture, view->Image(), "shrunk");

  window->showMaximized();
  Settle(view);
  ExpectKept(picture, view->Image(), "maximized");
  window->showNormal();

  ASSERT_TRUE(Frame().Dispatch(Cmd::Tile));
  Settle(view);
  ExpectKept(picture, view->Image(), "tiled");
  ASSERT_TRUE(Frame().Dispatch(Cmd::Cascade));
  Settle(view);
  ExpectKept(picture, view->Image(), "cascaded");

  // Clear still clears.
  ASSERT_TRUE(Frame().Dispatch(Cmd::Clear));
  Settle(view);
  EXPECT_EQ(CountPixels(view->Image(), qRgb(0, 0, 0)), 0);
}

TEST_F(WindowArrangement, AdmittanceLeavesThePlotAndTheThicknessDisplayAsDrawn) {
  ASSERT_TRUE(Start());
  const QImage picture = SteadyStatePicture(Frame());
  CTrellisoriaView* view = Frame().GetPlotView();
  EditStates* diagram = Frame().ActiveSplitt()->OwnStatesView();
  diagram->UpdateWindow();
  const QImage plain = diagram->Image();
  diagram->VSlider->setValue(diagram->VSlider->maximum() / 4);
  diagram->UpdateWindow();
  const QImage thick = diagram->Image();
  // The slider must have changed the diagram, or the comparison with thick at the end would prove
  // nothing.
  ASSERT_FALSE(thick == plain);

  // Set up before the command, because Dispatch does not return until the dialog has been closed.
  WhenModal([](CDialog& dialog) { Click(dialog, IDOK); });
  ASSERT_TRUE(Frame().Dispatch(kAdmittance));
  EXPECT_EQ(host->clipboardWrites.size(), 2u);
  Settle(view);
  diagram->UpdateWindow();
  EXPECT_TRUE(view->Image() == picture);
  EXPECT_TRUE(diagram->Image() == thick);
}

TEST_F(WindowArrangement, CascadeAndTileGiveEachWindowAUsableSize) {
  ASSERT_TRUE(Start());
  for (const ExampleModel& example : ExampleModels())
    ASSERT_NE(Documents().OpenDocumentFile(ExamplesFolder() + "/" + example.fileName), nullptr);
  QMdiArea& area = Frame().MdiArea();
  const QSize room = area.viewport()->size();
  // The empty document of the start and the three examples.
  ASSERT_EQ(area.subWindowList().size(), 4);

  ASSERT_TRUE(Frame().Dispatch(Cmd::Cascade));
  QApplication::processEvents();
  for (QMdiSubWindow* window : area.subWindowList()) {
    EXPECT_GE(window->width(), room.width() / 2) << window->windowTitle().toStdString();
    // Cascaded windows overlap, so each can have at least half the room in both directions.
    EXPECT_GE(window->height(), room.height() / 2) << window->windowTitle().toStdString();
    EXPECT_LE(window->width(), room.width());
  }

  // Four windows tile in two columns and two rows.
  ASSERT_TRUE(Frame().Dispatch(Cmd::Tile));
  QApplication::processEvents();
  for (QMdiSubWindow* window : area.subWindowList()) {
    // The spare pixel allows for rounding: a room 801 wide gives 400 - 1 = 399 as the least width.
    EXPECT_GE(window->width(), room.width() / 2 - 1) << window->windowTitle().toStdString();
    EXPECT_GE(window->height(), room.height() / 2 - 1) << window->windowTitle().toStdString();
  }
}
