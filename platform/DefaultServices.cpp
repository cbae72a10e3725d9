/*
 * Answers requests without a user or a desktop. Message boxes go through DefaultAnswer, which
 * depends only on the buttons offered, and clipboard and profile values last as long as the
 * object.
 */
#include "platform/DefaultServices.h"

MessageResult DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageResult::Yes;
    // Covers Ok and OkCancel, so a box with a Cancel button is still confirmed.
    default: return MessageResult::Ok;
  }
}

MessageResult DefaultServices::MessageBox(const MessageBoxRequest& request) {
  return DefaultAnswer(request.buttons);
}

std::optional<std::string> DefaultServices::Prompt(const std::string&, const std::string&,
                                                   const std::string& initialText) {
  return initialText;
}

bool DefaultServices::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  return true;
}

std::string DefaultServices::ProfileString(const std::string& section, const std::string& entry,
                                           const std::string& fallback) {
  // Looks up with find because operator[] would store an empty entry, and later calls would then
  // miss their fallback. The key pairs section and entry, so equal entry names in two sections
  // stay apart.
  auto found = profile_.find({section, entry});
  return found == profile_.end() ? fallback : found->second;
}

void DefaultServices::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
  profile_[{section, entry}] = value;
}
