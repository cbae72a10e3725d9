/*
 * Hands the text to the platform's message box and ignores the answer.
 */
#include "core/util/Sorry.h"

#include "platform/Services.h"

void Sorry(const std::string& text) {
  GetServices().MessageBox({text, "Sorry", MessageButtons::Ok, MessageIcon::None, true});
}
