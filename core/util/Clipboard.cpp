/*
 * Passes clipboard text to and from the platform services.
 */
#include "core/util/Clipboard.h"

#include <optional>

#include "platform/Services.h"

bool CopyToClipboard(const std::string& text) { return GetServices().SetClipboardText(text); }

bool ReadClipboardText(std::string& text) {
  std::optional<std::string> content = GetServices().ClipboardText();
  if (!content) return false;
  // Going through c_str() cuts the text at its first NUL.
  text.append(content->c_str());
  return true;
}
