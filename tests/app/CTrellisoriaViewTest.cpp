/*
 * Starts the application for each test and drives its plot view through key events, commands and a
 * printer. The tests look at what passes out of the view: key presses that go on to the parent
 * widget, an array carried from one document to another, and a printed PDF file. Start() has to
 * succeed first, since the rest of each test works on the main window it brings up.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QApplication>
#include <QKeyEvent>

#include "app/CTrellisoriaView.h"
#include "app/Commands.h"
#include "core/model/Model.h"
#include "runs/PlotView.h"
#include "tests/app/AppFixture.h"
#include "tests/app/ExampleModels.h"

namespace {
using PlotViewShell = AppFixture;

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
 public:
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    // Returning false lets the event go on to the parent, so counting changes nothing.
    return false;
  }
};

TEST_F(PlotViewShell, TheLetterAStopsAtTheViewInEitherCase) {
  ASSERT_TRUE(Start());
  CTrellisoriaView* view = Frame().GetPlotView();
  KeyCounter parent;
  view->parentWidget()->installEventFilter(&parent);
  auto type = [view](Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // Qt offers a key press that a widget ignores to its parent, which is where the filter counts
    // it.
    QApplication::sendEvent(view, &press);
  };
  type(Qt::Key_A, Qt::NoModifier, "a");
  type(Qt::Key_A, Qt::ShiftModifier, "A");
  EXPECT_EQ(parent.presses, 0);
  // B is the control case: it shows that the filter does see passed-on keys, so the zero above
  // means something.
  type(Qt::Key_B, Qt::NoModifier, "b");
  EXPECT_EQ(parent.presses, 1);
}

TEST_F(PlotViewShell, CopyInOneDocumentAndPasteInAnotherMarksOnlyTheSecond) {
  ASSERT_TRUE(Start());
  CTrellisoriaDoc* source = Documents().OpenDocumentFile(ExamplesFolder() + "/three-state-transporter.mod");
  ASSERT_NE(source, nullptr);
  // Index 499 is the last of the 500 elements compared below, so a copy that stops short is
  // noticed. The value goes straight into the model without SetModifiedFlag, which leaves the
  // source unmodified for the check at the end.
  source->DocModel().A[499] = -2.5;
  EXPECT_FALSE(Frame().IsCommandEnabled(Cmd::PasteArray));
  EXPECT_FALSE(Frame().Dispatch(Cmd::PasteArray));
  ASSERT_TRUE(Frame().Dispatch(Cmd::CopyArray));

  ASSERT_TRUE(Frame().Dispatch(Cmd::FileNew));
  CTrellisoriaDoc* target = Frame().ActiveDocument();
  ASSERT_NE(target, source);
  ASSERT_TRUE(Frame().IsCommandEnabled(Cmd::PasteArray));
  ASSERT_TRUE(Frame().Dispatch(Cmd::PasteArray));
  for (int i = 0; i < 500; ++i) ASSERT_EQ(target->DocModel().A[i], source->DocModel().A[i]) << i;
  EXPECT_TRUE(target->IsModified());
  EXPECT_FALSE(source->IsModified());
  // Only the array is carried over: the new document still has no states.
  EXPECT_EQ(target->DocModel().GetNStates(), 0);
}

TEST_F(PlotViewShell, PrintingDrawsTheViewOnThePrintersPage) {
  ASSERT_TRUE(Start());
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string path = Scratch("plot.pdf");
  printer.setOutputFileName(QString::fromStdString(path));
  Frame().GetPlotView()->PrintOn(printer);
  EXPECT_EQ(ReadBytes(path).substr(0, 5), "%PDF-");
}

TEST_F(PlotViewShell, PrintCommandsAreServedWithoutMenuItems) {
  ASSERT_TRUE(Start());
  for (int id : {Cmd::FilePrint, Cmd::FilePrintDirect, Cmd::FilePrintPreview}) {
    EXPECT_TRUE(Frame().IsCommandEnabled(id)) << id;
    EXPECT_EQ(FindCommand(id)->menu, "") << id;
  }
}
}  // namespace
