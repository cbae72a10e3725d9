#pragma once

#include <QString>
#include <string>

// The name filters of a file dialog from a filter of the form
// "Models (*.mod)|*.mod|All files (*.*)|*.*||", in Qt's form
// "Models (*.mod);;All files (*)".
QString QtFileFilter(const std::string& filter);

// The extension of the filter's first pattern when it names one ("mod" for
// "*.mod"), else empty: the suffix a saved name without one receives.
QString DefaultSuffix(const std::string& filter);
