#pragma once

#include <string>

// A refused request: a box over the view captioned "Sorry" with an OK
// button. The runs and the data loaders refuse their inputs with it.
void Sorry(const std::string& text);
