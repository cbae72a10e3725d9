/*
 * Shows alerts in a message box, unless the innermost live scope has already noted the text.
 */
#include "core/util/Alert.h"

#include "platform/Services.h"

namespace {
// The innermost live scope, not owned.
AlertsShownOnce* current = nullptr;
}  // namespace

void Alert(const std::string& text) {
  if (current != nullptr && !current->FirstTime(text)) return;
  GetServices().MessageBox({text, "Alert", MessageButtons::Ok, MessageIcon::None, false});
}

AlertsShownOnce::AlertsShownOnce() : outer_(current) { current = this; }

// Scopes must end in reverse order of their creation, or current would dangle.
AlertsShownOnce::~AlertsShownOnce() { current = outer_; }
