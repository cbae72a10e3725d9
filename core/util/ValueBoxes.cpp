/*
 * Turns a number into text and shows it in a message box of the platform services.
 */
#include "core/util/ValueBoxes.h"

#include "core/util/NumberText.h"
#include "platform/Services.h"

namespace {
void ShowText(const std::string& text, const std::string& title) {
  GetServices().MessageBox({text, title, MessageButtons::Ok, MessageIcon::None, false});
}
}  // namespace

void ShowInt(int value, const std::string& title) { ShowText(std::to_string(value), title); }

void ShowDouble(double value, const std::string& title) { ShowText(NumberText(value, 6), title); }

// Goes through the double format, so an integer of more than 6 digits is shown rounded.
void ShowIntAsDouble(int value, const std::string& title) { ShowDouble(static_cast<double>(value), title); }
