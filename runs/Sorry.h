#pragma once

#include <string>

// A refused request of a run: a box over the view captioned "Sorry" with an
// OK button.
void Sorry(const std::string& text);
