#pragma once

#include <QPointer>
#include <memory>
#include <string>

#include "platform/Services.h"

class KeyMonitor;
class QMainWindow;
class QSettings;
class QWidget;

// The services of the desktop program, on Qt. Create it after the
// QApplication.
class QtServices : public Services {
 public:
  // The profile is the INI file at profilePath, or when that is empty the
  // one named after the application in the user's configuration folder.
  explicit QtServices(const std::string& profilePath = {});
  ~QtServices() override;

  // Boxes and dialogs without an owner are shown over this window, and the
  // progress text goes to its status bar.
  void SetMainWindow(QMainWindow* window);

  MessageResult MessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> Prompt(const std::string& title, const std::string& prompt,
                                    const std::string& initialText) override;
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;
  bool KeyState(int keyCode) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::string ProfileString(const std::string& section, const std::string& entry,
                            const std::string& fallback) override;
  void WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;
  std::string TemporaryFolder() override;
  std::uint64_t PhysicalMemoryBytes() override;
  double MonotonicSeconds() override;
  void ShowProgress(const std::string& text) override;
  void Pump() override;

 private:
  QWidget* DialogParent(bool hasOwner) const;
  std::optional<std::string> FileDialog(const FileDialogRequest& request, bool save);

  QPointer<QMainWindow> mainWindow_;
  std::unique_ptr<KeyMonitor> keys_;
  std::unique_ptr<QSettings> profile_;
  bool pumping_ = false;
  double lastPump_ = 0.0;
};
