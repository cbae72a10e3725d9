#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/Services.h"
#include "platform/SystemInfo.h"

// The services of a process that installed none: every question gets its
// default answer (OK, Yes, the initial text, no file), nothing blocks, and
// the clipboard and profile live in memory.
class DefaultServices : public Services {
 public:
  MessageResult MessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> Prompt(const std::string& title, const std::string& prompt,
                                    const std::string& initialText) override;
  std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override { return clipboard_; }
  bool KeyState(int) override { return false; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  std::string ProfileString(const std::string& section, const std::string& entry,
                            const std::string& fallback) override;
  void WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;
  std::string TemporaryFolder() override { return SystemTemporaryFolder(); }
  std::uint64_t PhysicalMemoryBytes() override { return SystemPhysicalMemoryBytes(); }
  double MonotonicSeconds() override { return SystemMonotonicSeconds(); }
  void ShowProgress(const std::string&) override {}
  void Pump() override {}

 private:
  std::string clipboard_;
  std::map<std::pair<std::string, std::string>, std::string> profile_;
};

// The default answer of a box with the given buttons.
MessageResult DefaultAnswer(MessageButtons buttons);
