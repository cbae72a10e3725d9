#include "core/util/Alert.h"

#include "platform/Services.h"

void Alert(const std::string& text) {
  GetServices().MessageBox({text, "Alert", MessageButtons::Ok, MessageIcon::None, false});
}
