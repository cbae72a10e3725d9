#pragma once

#include <string>

// A refusal: a box captioned "Sorry" over the window that asks, with an OK button.
void Sorry(const std::string& text);
