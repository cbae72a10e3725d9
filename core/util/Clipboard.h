#pragma once

#include <string>

// Replaces the clipboard's content with the text as plain text (an empty
// text too). False when the clipboard cannot be opened; it is then unchanged.
bool CopyToClipboard(const std::string& text);
// Appends the clipboard's plain text, up to a NUL it may hold, to text (which
// is not cleared first). False when the clipboard cannot be opened.
bool ReadClipboardText(std::string& text);
