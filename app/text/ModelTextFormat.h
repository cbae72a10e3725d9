#pragma once

#include <string>
#include <string_view>

// The texts of the model text window and of the model reports.

// What a failed parse puts before the failing line.
inline constexpr std::string_view ErrorLineMarker = ">>>>>>>>>";
// The failing line with the marker before its old text.
std::string MarkedErrorLine(const std::string& line);

// The text the window shows: every line followed by CR LF.
std::string JoinModelText(const std::string* lines, int count);

// The file name Write Equations proposes: the document's path with its last
// four characters (the ".mod") replaced by ".txt"; ".txt" alone for a
// document without a path.
std::string EquationsFileName(const std::string& documentPath);

// The loop report: "3 loops; 5 subloops." for 3 loops and 5 loop leaves.
std::string LoopCountText(int loops, int leaves);
// The loop indices are listed only for a count in 1..19.
bool ListsLoopIndices(int loops);
// A listed loop index: the index followed by 27 blanks, which wipe out the
// end of a longer text shown before.
std::string LoopIndexText(int index);

// The index an index prompt offers: the one chosen last, clamped into
// 0..count-1 (0 while count is 0).
int OfferedIndex(int last, int count);
