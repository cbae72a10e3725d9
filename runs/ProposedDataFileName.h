#pragma once

#include <string>

// The name proposed for the recording's data file of the document at
// documentPath: that path with the extension of its file name replaced by
// ".dat" (added when the name has none); "Untitled.dat" while the document
// has no path.
std::string ProposedDataFileName(const std::string& documentPath);
