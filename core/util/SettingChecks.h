#pragma once

#include <string>

// Plausibility questions of the setting-file loaders: true at once when
// min <= value <= max; otherwise a "Please confirm" Yes/No box asks whether
// to go on loading, and the answer Yes gives true. A NaN counts as outside
// the range.
bool CheckSettingDouble(double value, double min, double max, const std::string& name);
bool CheckSettingInt(int value, int min, int max, const std::string& name);
