#pragma once

// The program's name and version and the date of its last change, as the about box shows them.
inline constexpr const char* ProgramVersionText = "Trellisoria Version 1.0";
inline constexpr const char* LastChangeText = "Last changed December 2026";
