#pragma once

#include <string>

// The program's usual report of an error: a modal box captioned "Alert" with
// an OK button, no icon and no owner window.
void Alert(const std::string& text);
