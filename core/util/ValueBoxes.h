#pragma once

#include <string>

// Modal boxes that show one number under the given caption, with an OK
// button, no icon and no owner window.
void ShowInt(int value, const std::string& title);
// The value with 6 significant digits.
void ShowDouble(double value, const std::string& title);
void ShowIntAsDouble(int value, const std::string& title);
