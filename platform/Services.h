#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  // False for the boxes the program shows without an owner window; the
  // desktop host then parents them to the main window.
  bool hasOwner = false;
};

struct FileDialogRequest {
  std::string title;
  // Filter in the form "Models (*.mod)|*.mod|All files (*.*)|*.*".
  std::string filter;
  std::string initialName;
};

// Everything the program asks of the user or the desktop. One instance is
// installed per process; tests install a scripted one.
class Services {
 public:
  virtual ~Services() = default;

  virtual MessageResult MessageBox(const MessageBoxRequest& request) = 0;
  // One-line input: returns the edited text, or nothing on Cancel.
  virtual std::optional<std::string> Prompt(const std::string& title, const std::string& prompt,
                                            const std::string& initialText) = 0;
  virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;

  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;

  // True when the key (a code of platform/Keys.h) is down now or was pressed
  // since the previous query of that key; the query clears the latch.
  virtual bool KeyState(int keyCode) = 0;

  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;

  virtual std::string ProfileString(const std::string& section, const std::string& entry,
                                    const std::string& fallback) = 0;
  virtual void WriteProfileString(const std::string& section, const std::string& entry,
                                  const std::string& value) = 0;

  virtual std::string TemporaryFolder() = 0;
  virtual std::uint64_t PhysicalMemoryBytes() = 0;
  // Seconds on a clock that never runs backwards.
  virtual double MonotonicSeconds() = 0;

  // Progress text of a long computation, drawn on the main window.
  virtual void ShowProgress(const std::string& text) = 0;

  // Lets the window repaint during a long run and latches key presses;
  // all other user input is swallowed.
  virtual void Pump() = 0;
};

// The installed services; the default host until a program installs its own.
Services& GetServices();
// Installs services for the whole process and returns the previous ones.
std::unique_ptr<Services> InstallServices(std::unique_ptr<Services> services);

// Shows the wait cursor for its lifetime.
class WaitCursor {
 public:
  WaitCursor() { GetServices().BeginWaitCursor(); }
  ~WaitCursor() { GetServices().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
