/*
 * Carries out requests for boxes, dialogs, clipboard, keys, settings and progress text with Qt
 * widgets and system queries. Most texts are converted as Latin-1 and file paths with QFile's name
 * encoding, so callers deal only in std::string. Dialogs get their parent from DialogParent, which
 * falls back on the window given to SetMainWindow. Key queries go to a monitor fed by the event
 * loop, so KeyState calls Pump when the last one is too long ago, and both share the time of that
 * pump.
 */
#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

#include "platform/SystemInfo.h"
#include "platform/qt/FileFilter.h"
#include "platform/qt/IODiag.h"
#include "platform/qt/KeyMonitor.h"
#include "platform/qt/Latin1.h"

namespace {
// Key polling in a tight loop processes events at most this often.
constexpr double keyPumpInterval = 0.02;

// A given path is decoded as a file name, not as Latin-1. The default path takes the application
// name as it is when the constructor runs; a name set later does not move the file.
QString ProfilePath(const std::string& profilePath) {
  if (!profilePath.empty()) return QFile::decodeName(profilePath.c_str());
  return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/" +
         QCoreApplication::applicationName() + ".ini";
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  // Reached for None and for a value outside the enum, so every path returns an icon.
  return QMessageBox::NoIcon;
}

// QSettings takes the slash as the group separator: section "View" and entry "Zoom" give the key
// View/Zoom, stored as Zoom under [View] in the INI file.
QString ProfileKey(const std::string& section, const std::string& entry) {
  return FromLatin1(section) + "/" + FromLatin1(entry);
}
}  // namespace

QtServices::QtServices(const std::string& profilePath)
    : keys_(std::make_unique<KeyMonitor>()),
      profile_(std::make_unique<QSettings>(ProfilePath(profilePath), QSettings::IniFormat)) {}

// Defined here because unique_ptr needs the complete KeyMonitor and QSettings to delete them, and
// the header only declares those classes.
QtServices::~QtServices() = default;

// The window is not owned. The QPointer turns null when the window is destroyed, which
// DialogParent and ShowProgress rely on.
void QtServices::SetMainWindow(QMainWindow* window) { mainWindow_ = window; }

// With an owner, the active window comes first, so a box raised from within a dialog stays above
// that dialog. The result may be null, which gives a box without a parent.
QWidget* QtServices::DialogParent(bool hasOwner) const {
  if (hasOwner && QApplication::activeWindow() != nullptr) return QApplication::activeWindow();
  return mainWindow_.data();
}

MessageResult QtServices::MessageBox(const MessageBoxRequest& request) {
  QMessageBox box(ToQtIcon(request.icon), FromLatin1(request.caption), FromLatin1(request.text),
                  QMessageBox::NoButton, DialogParent(request.hasOwner));
  // Without this Qt guesses the format and would render a text that looks like HTML as markup.
  box.setTextFormat(Qt::PlainText);
  switch (request.buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // No escape button is named for this set; Qt picks the only button with the No role, so
      // Escape answers No.
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default:
      // A press of Ok lands here, which is why the sets with an Ok button end in Ok. For the other
      // two sets an unlisted result counts as the answer that declines, Cancel or No.
      if (request.buttons == MessageButtons::YesNoCancel) return MessageResult::Cancel;
      return request.buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
  }
}

std::optional<std::string> QtServices::Prompt(const std::string& title, const std::string& prompt,
                                              const std::string& initialText) {
  IODiag dialog(DialogParent(true));
  dialog.SetCaption(title);
  dialog.Prompt = prompt;
  dialog.Value = initialText;
  // A cancelled prompt gives nullopt, which callers can tell from an accepted empty text.
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.Value;
}

std::optional<std::string> QtServices::FileDialog(const FileDialogRequest& request, bool save) {
  // Outlives the dialog that shows its types.
  FilterFileTypes types(request.filter);
  QFileDialog dialog(DialogParent(true), FromLatin1(request.title));
  dialog.setIconProvider(&types);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet, while opening accepts only one that does.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.filter.empty()) {
    dialog.setNameFilter(QtFileFilter(request.filter));
    // Qt adds this suffix to a typed name that has none, so it matters only for saving.
    if (save) dialog.setDefaultSuffix(DefaultSuffix(request.filter));
  }
  if (!request.initialName.empty()) dialog.selectFile(QFile::decodeName(request.initialName.c_str()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The reverse of the decodeName above: the path goes back as bytes in the file system's
  // encoding.
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

std::optional<std::string> QtServices::OpenFileDialog(const FileDialogRequest& request) {
  return FileDialog(request, false);
}

std::optional<std::string> QtServices::SaveFileDialog(const FileDialogRequest& request) {
  return FileDialog(request, true);
}

bool QtServices::SetClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(FromLatin1(text));
  return true;
}

// Here nullopt means that there is no clipboard object, not that the clipboard holds no text.
std::optional<std::string> QtServices::ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return std::nullopt;
  return ToLatin1(clipboard->text());
}

// Made for calls in a tight loop: one 0.005 s after the last pump only asks the monitor, one after
// 0.02 s or more processes events first.
bool QtServices::KeyState(int keyCode) {
  // Presses reach the monitor only through the event loop.
  if (MonotonicSeconds() - lastPump_ >= keyPumpInterval) Pump();
  return keys_->KeyState(keyCode);
}

// Qt keeps override cursors on a stack, so each call needs its own EndWaitCursor, and the wait
// cursor stays until the outermost pair ends.
void QtServices::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtServices::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

std::string QtServices::ProfileString(const std::string& section, const std::string& entry,
                                      const std::string& fallback) {
  // Read without a default, so that a missing key is told apart from a stored empty text, which
  // does not bring in the fallback.
  QVariant value = profile_->value(ProfileKey(section, entry));
  if (!value.isValid()) return fallback;
  return ToLatin1(value.toString());
}

void QtServices::WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) {
  profile_->setValue(ProfileKey(section, entry), FromLatin1(value));
  // Writes the change to the file now instead of leaving it to a later turn of the event loop.
  profile_->sync();
}

std::string QtServices::TemporaryFolder() { return SystemTemporaryFolder(); }

std::uint64_t QtServices::PhysicalMemoryBytes() { return SystemPhysicalMemoryBytes(); }

double QtServices::MonotonicSeconds() { return SystemMonotonicSeconds(); }

void QtServices::ShowProgress(const std::string& text) {
  if (mainWindow_ == nullptr) return;
  QStatusBar* bar = mainWindow_->statusBar();
  bar->showMessage(FromLatin1(text));
  // Draws at once; a mere update would wait for the event loop, which does not run during a long
  // calculation.
  bar->repaint();
}

void QtServices::Pump() {
  // A handler run by processEvents below may itself call Pump or KeyState; the flag makes the
  // nested call return at once.
  if (pumping_) return;
  pumping_ = true;
  // Swallowing is on only around this processEvents call, so the ordinary event loop runs with it
  // off.
  keys_->SetSwallowing(true);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  keys_->SetSwallowing(false);
  pumping_ = false;
  // Taken after the events, so the time spent in slow handlers does not count towards the next
  // interval.
  lastPump_ = MonotonicSeconds();
}
