#pragma once

#include <functional>
#include <string>

#include "platform/CFile.h"

// Saves a file so that a failure never destroys the previous one: write
// fills a temporary file in the same folder, which then replaces path. True
// when write returned true, every write reached the disk and the rename
// succeeded; otherwise the temporary file is removed and path is untouched.
// A symbolic link is saved through to the file it names, and a replaced file
// keeps its permissions. An existing file that the user may not write, or
// that has no write permission bit at all, is refused before write is
// called.
bool SaveFileReplacing(const std::string& path, const std::function<bool(CFile*)>& write);
