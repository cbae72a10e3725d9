/*
 * Answers service requests from queues and plain fields instead of asking a user, and logs boxes,
 * prompts and file dialogs before answering them. Each request takes one answer from the front of
 * its queue, and an empty queue leads to a fixed result. The scoped class puts a fresh instance in
 * place through InstallServices and hands the former one back at its end.
 */
#include "platform/testing/ScriptedServices.h"

#include "platform/SystemInfo.h"

namespace {
// An empty queue and a queued nullopt give the same result, so a file dialog without a scripted
// answer counts as cancelled.
template <typename T>
std::optional<T> PopFront(std::deque<std::optional<T>>& queue) {
  if (queue.empty()) return std::nullopt;
  std::optional<T> answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}
}  // namespace

MessageResult ScriptedServices::MessageBox(const MessageBoxRequest& request) {
  boxes.push_back(request);
  if (boxAnswers.empty()) return DefaultAnswer(request.buttons);
  MessageResult answer = boxAnswers.front();
  boxAnswers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedServices::Prompt(const std::string& title, const std::string& prompt,
                                                    const std::string& initialText) {
  prompts.push_back({title, prompt, initialText});
  // Unlike a file dialog, an unscripted prompt counts as accepted; a test scripts a cancel by
  // queuing nullopt.
  if (promptAnswers.empty()) return initialText;
  std::optional<std::string> answer = std::move(promptAnswers.front());
  promptAnswers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedServices::OpenFileDialog(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  return PopFront(openAnswers);
}

std::optional<std::string> ScriptedServices::SaveFileDialog(const FileDialogRequest& request) {
  // Open and save requests share this log in call order, though their answers come from separate
  // queues.
  fileDialogs.push_back(request);
  return PopFront(saveAnswers);
}

bool ScriptedServices::SetClipboardText(const std::string& text) {
  // A refused write leaves neither a log entry nor a changed clipboard.
  if (!clipboardAvailable) return false;
  clipboardWrites.push_back(text);
  clipboard = text;
  return true;
}

std::optional<std::string> ScriptedServices::ClipboardText() {
  if (!clipboardAvailable) return std::nullopt;
  return clipboard;
}

bool ScriptedServices::KeyState(int keyCode) {
  // Held keys come first, so a press queued for the same key is not used up while it is held.
  if (heldKeys.count(keyCode) != 0) return true;
  auto pressed = pressedKeys.find(keyCode);
  if (pressed == pressedKeys.end()) return false;
  // Erasing by iterator removes one press; erasing by value would drop all presses of that key.
  // After PressKey(65) twice, two queries give true and the third false.
  pressedKeys.erase(pressed);
  return true;
}

std::string ScriptedServices::ProfileString(const std::string& section, const std::string& entry,
                                            const std::string& fallback) {
  auto found = profile.find({section, entry});
  return found == profile.end() ? fallback : found->second;
}

void ScriptedServices::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
  profile[{section, entry}] = value;
}

double ScriptedServices::MonotonicSeconds() {
  if (!clockStep) return SystemMonotonicSeconds();
  // The step is added before the return: from 0 with a step of 0.5 the first two queries give 0.5
  // and 1.0.
  clockNow += *clockStep;
  return clockNow;
}

ScopedScriptedServices::ScopedScriptedServices() {
  auto services = std::make_unique<ScriptedServices>();
  // Taken before the move below empties the unique_ptr.
  services_ = services.get();
  previous_ = InstallServices(std::move(services));
}

// Nested scopes must end in the reverse order of their creation, or the wrong services are put
// back.
ScopedScriptedServices::~ScopedScriptedServices() { InstallServices(std::move(previous_)); }
