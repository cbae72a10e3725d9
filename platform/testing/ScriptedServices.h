#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/DefaultServices.h"

// Services for tests and tools: answers come from queues the test fills, and
// every box, prompt, clipboard write and progress text is logged. A question
// with no queued answer gets its default (OK, Yes or the initial text) and
// never blocks.
class ScriptedServices : public Services {
 public:
  struct PromptRecord {
    std::string title;
    std::string prompt;
    std::string initialText;
  };

  // Queues.
  std::deque<MessageResult> boxAnswers;
  std::deque<std::optional<std::string>> promptAnswers;
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  // Keys that count as pressed once, in the order queued.
  std::multiset<int> pressedKeys;
  // Keys held down until the test releases them.
  std::set<int> heldKeys;

  // Logs.
  std::vector<MessageBoxRequest> boxes;
  std::vector<PromptRecord> prompts;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<std::string> clipboardWrites;
  std::vector<std::string> progressTexts;
  int waitCursorDepth = 0;
  int pumpCount = 0;

  std::string clipboard;
  bool clipboardAvailable = true;
  std::map<std::pair<std::string, std::string>, std::string> profile;
  std::string temporaryFolder = "/tmp";
  std::uint64_t physicalMemory = 8ull << 30;
  // When set, the clock advances by this step on every query instead of reading the system clock.
  std::optional<double> clockStep;
  double clockNow = 0.0;

  void PressKey(int keyCode) { pressedKeys.insert(keyCode); }

  MessageResult MessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> Prompt(const std::string& title, const std::string& prompt,
                                    const std::string& initialText) override;
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  bool SetClipboardText(const std::string& text) override;
  std::optional<std::string> ClipboardText() override;
  bool KeyState(int keyCode) override;
  void BeginWaitCursor() override { ++waitCursorDepth; }
  void EndWaitCursor() override { --waitCursorDepth; }
  std::string ProfileString(const std::string& section, const std::string& entry,
                            const std::string& fallback) override;
  void WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;
  std::string TemporaryFolder() override { return temporaryFolder; }
  std::uint64_t PhysicalMemoryBytes() override { return physicalMemory; }
  double MonotonicSeconds() override;
  void ShowProgress(const std::string& text) override { progressTexts.push_back(text); }
  void Pump() override { ++pumpCount; }
};

// Installs a fresh ScriptedServices for the scope of a test and restores the
// previous services afterwards.
class ScopedScriptedServices {
 public:
  ScopedScriptedServices();
  ~ScopedScriptedServices();
  ScopedScriptedServices(const ScopedScriptedServices&) = delete;
  ScopedScriptedServices& operator=(const ScopedScriptedServices&) = delete;

  ScriptedServices& operator*() { return *services_; }
  ScriptedServices* operator->() { return services_; }

 private:
  ScriptedServices* services_;
  std::unique_ptr<Services> previous_;
};
