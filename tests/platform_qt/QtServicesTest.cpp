/*
 * Tests the Qt implementation of the services with real widgets and events. Calls that block, such
 * as message boxes, prompts and file dialogs, are answered by a check queued beforehand, which
 * runs once the modal window's event loop turns. Key tests send events to a button and ask
 * KeyState, inside and outside a Pump, because a pump holds input back from the windows while it
 * still notes the keys. The profile tests write to a temporary folder.
 */
#include "platform/qt/QtServices.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/Keys.h"
#include "platform/qt/IODiag.h"
#include "platform/qt/KeyMonitor.h"

namespace {
class QtServicesTest : public ::testing::Test {
 protected:
  std::string ProfilePath() const { return (folder.path() + "/profile.ini").toStdString(); }
  // Runs the check on the modal window that the next call opens.
  static void OnModal(std::function<void(QWidget*)> check) {
    // A timer of 0 ms fires at the next turn of an event loop, which here is the one inside the
    // modal call. OnModal must therefore come before that call, and the check has to close the
    // window, or the call would not return.
    QTimer::singleShot(0, [check] { check(QApplication::activeModalWidget()); });
  }

  // Declared before services, whose initializer already needs the folder's path.
  QTemporaryDir folder;
  QtServices services{ProfilePath()};
  QMainWindow mainWindow;
};
}  // namespace

TEST(KeyMonitorTest, QtKeysMapToTheProgramsKeyCodes) {
  struct Case {
    int qtKey;
    int code;
  };
  // Letters have their uppercase character as code, whichever case Letter is given. Return stands
  // for the keys without a code, which map to 0.
  for (Case c : {Case{Qt::Key_A, 'A'}, Case{Qt::Key_Z, 'Z'}, Case{Qt::Key_I, Keys::Letter('i')},
                 Case{Qt::Key_Escape, 0x1B}, Case{Qt::Key_Space, 0x20}, Case{Qt::Key_F10, 0x79},
                 Case{Qt::Key_F11, 0x7A}, Case{Qt::Key_F12, 0x7B}, Case{Qt::Key_Return, 0}}) {
    EXPECT_EQ(KeyMonitor::KeyCode(c.qtKey), c.code) << c.qtKey;
  }
}

TEST_F(QtServicesTest, PumpLatchesKeysAndSwallowsTheClick) {
  QPushButton button("Run");
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
  // Queued rather than sent at once, so that the key and the click arrive while Pump is processing
  // events.
  QTimer::singleShot(0, [&button] {
    QTest::keyClick(&button, Qt::Key_Escape);
    QTest::mouseClick(&button, Qt::LeftButton);
  });
  services.Pump();

  EXPECT_EQ(clicks, 0);
  // The key was already released again, so only the latch remains, and the first query clears it.
  EXPECT_TRUE(services.KeyState(Keys::Escape));
  EXPECT_FALSE(services.KeyState(Keys::Escape));
  // Outside a pump the same click goes through.
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtServicesTest, AHeldKeyCountsUntilReleased) {
  QPushButton button("Run");
  button.show();
  QTest::keyPress(&button, Qt::Key_S);
  // While the key is down, asking does not use it up; two queries tell a held key from a latched
  // one.
  EXPECT_TRUE(services.KeyState('S'));
  EXPECT_TRUE(services.KeyState('S'));
  QTest::keyRelease(&button, Qt::Key_S);
  EXPECT_FALSE(services.KeyState('S'));
}

// A filter installed after the services, like the one of the plain-key
// commands, must not see a key pressed while a run pumps.
TEST_F(QtServicesTest, PumpKeepsKeysFromLaterFilters) {
  struct CountingFilter : QObject {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      // Returning false lets the event go on, so the filter counts without changing what happens.
      if (event->type() == QEvent::KeyPress) ++keys;
      return false;
    }
  } later;
  // Qt runs the filter installed last before the earlier ones, so a filter of the services that
  // merely swallowed keys would act too late to hide them from this one.
  QApplication::instance()->installEventFilter(&later);
  QPushButton button("Run");
  button.show();
  QTimer::singleShot(0, [&button] { QTest::keyClick(&button, Qt::Key_A); });
  services.Pump();
  EXPECT_EQ(later.keys, 0);
  EXPECT_TRUE(services.KeyState('A'));
  // Sent outside a pump, the same key does reach the filter, which shows that the zero above was
  // not due to a filter that sees nothing.
  QTest::keyClick(&button, Qt::Key_A);
  EXPECT_EQ(later.keys, 1);
  QApplication::instance()->removeEventFilter(&later);
}

TEST_F(QtServicesTest, AHoldEndsWhenTheActiveWindowChanges) {
  QPushButton button("Run");
  button.show();
  QCoreApplication::processEvents();
  for (QEvent::Type change : {QEvent::WindowDeactivate, QEvent::ApplicationDeactivate}) {
    // Ctrl+S reaches the monitor only as a shortcut override; its release goes to the dialog it opens.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendEvent(&button, &press);
    // No release is ever sent in this test, so without the change of window the key would count as
    // held for good.
    EXPECT_TRUE(services.KeyState('S'));
    EXPECT_TRUE(services.KeyState('S'));
    QEvent event(change);
    // Each event goes to the object that Qt would notify: the application itself, or the button,
    // which is a window because it has no parent. The cast gives both branches a common type.
    QCoreApplication::sendEvent(change == QEvent::ApplicationDeactivate ? QCoreApplication::instance()
                                                                         : static_cast<QObject*>(&button),
                             &event);
    EXPECT_FALSE(services.KeyState('S')) << change;
  }
}

TEST_F(QtServicesTest, PumpKeepsWindowsOpen) {
  mainWindow.show();
  // The close request arrives during the pump and must be refused, so that a run does not lose its
  // window.
  QTimer::singleShot(0, [this] { mainWindow.close(); });
  services.Pump();
  EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(QtServicesTest, BoxesWithoutOwnerShowOverTheMainWindowWithTheirCaption) {
  services.SetMainWindow(&mainWindow);
  QString title, text;
  Qt::TextFormat format = Qt::AutoText;
  QWidget* parent = nullptr;
  // Capturing by reference works because the check runs before MessageBox returns. The values are
  // copied out here, while the box is still open.
  OnModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    format = box->textFormat();
    parent = box->parentWidget();
    box->button(QMessageBox::No)->click();
  });
  // A text that looks like markup is still shown as it stands.
  MessageResult answer =
      services.MessageBox({"Delete <b>\xB5V</b>?", "Please confirm", MessageButtons::YesNo});
  EXPECT_EQ(answer, MessageResult::No);
  EXPECT_EQ(title, "Please confirm");
  // The program's strings are Latin-1: the single byte B5 must arrive as the character U+00B5, and
  // the tags must stay visible as text.
  EXPECT_EQ(text, QString::fromUtf8("Delete <b>\u00B5V</b>?"));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(parent, &mainWindow);
}

TEST_F(QtServicesTest, ThePromptOpensWithTheValueSelectedAndReturnsTheEdit) {
  services.SetMainWindow(&mainWindow);
  QString selected, prompt, title;
  OnModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<IODiag*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* value = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IODiag::ValueField));
    auto* promptLabel = qobject_cast<QLabel*>(dialog->GetDlgItem(IODiag::PromptField));
    ASSERT_NE(promptLabel, nullptr);
    // The value field has the focus and its text is selected, so typing 7 replaces 12 instead of
    // giving 127.
    ASSERT_EQ(dialog->focusWidget(), value);
    selected = value->selectedText();
    prompt = promptLabel->text();
    title = dialog->windowTitle();
    QTest::keyClicks(value, "7");
    QTest::keyClick(value, Qt::Key_Return);
  });
  EXPECT_EQ(services.Prompt("Dialog", "Number of channels", "12"), std::optional<std::string>("7"));
  EXPECT_EQ(selected, "12");
  EXPECT_EQ(prompt, "Number of channels");
  // The template's placeholder caption gives way to the program's name.
  EXPECT_EQ(title, QCoreApplication::applicationName());
  EXPECT_NE(title, "Dialog");

  OnModal([&title](QWidget* modal) {
    title = modal->windowTitle();
    // Escape cancels, and the prompt then returns nothing, not the initial "abc".
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  EXPECT_EQ(services.Prompt("Loop to calculate", "Name", "abc"), std::nullopt);
  // A caption other than the placeholder is kept as it is.
  EXPECT_EQ(title, "Loop to calculate");
}

TEST_F(QtServicesTest, TheFileDialogListsFilesByTheFiltersNames) {
  services.SetMainWindow(&mainWindow);
  QString type, other;
  QStringList filters;
  OnModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->iconProvider(), nullptr);
    // The dialog takes its type column from the icon provider, so asking the provider shows what
    // the column would say without any such files on disk.
    type = dialog->iconProvider()->type(QFileInfo("/nowhere/two-state-channel.mod"));
    other = dialog->iconProvider()->type(QFileInfo("/nowhere/two-state-channel.par"));
    filters = dialog->nameFilters();
    // Rejecting the dialog ends the call and makes it return no path.
    dialog->reject();
  });
  FileDialogRequest request;
  request.title = "Open";
  request.filter = "Models (*.mod)|*.mod|All Files (*.*)|*.*||";
  EXPECT_EQ(services.OpenFileDialog(request), std::nullopt);
  EXPECT_EQ(type, "Models");
  EXPECT_EQ(other, "File");
  EXPECT_EQ(filters, QStringList({"Models (*.mod)", "All Files (*)"}));
}

TEST_F(QtServicesTest, ProfileStringsPersistInTheIniFile) {
  services.WriteProfileString("StimSection", "StimItem", "/data/a, b.set");
  // A second object on the same path has to find the value, so it cannot merely be remembered in
  // the first. The comma and the blank must survive as part of one string.
  QtServices reopened(ProfilePath());
  EXPECT_EQ(reopened.ProfileString("StimSection", "StimItem", "none"), "/data/a, b.set");
  EXPECT_EQ(reopened.ProfileString("StimSection", "Missing", "none"), "none");
}

TEST_F(QtServicesTest, ClipboardTextIsLatin1) {
  // The byte B5 is the micro sign in Latin-1 but not valid UTF-8 on its own, so a wrong conversion
  // would show. The line end must also come back as both of its characters.
  ASSERT_TRUE(services.SetClipboardText("5 \xB5s\r\n"));
  EXPECT_EQ(services.ClipboardText(), std::optional<std::string>("5 \xB5s\r\n"));
}
