/*
 * Holds the process's one services object, created on first use. Installing null brings back the
 * defaults, so GetServices has an object to return.
 */
#include "platform/Services.h"

#include "platform/DefaultServices.h"

namespace {
std::unique_ptr<Services>& Installed() {
  static std::unique_ptr<Services> services = std::make_unique<DefaultServices>();
  return services;
}
}  // namespace

Services& GetServices() { return *Installed(); }

std::unique_ptr<Services> InstallServices(std::unique_ptr<Services> services) {
  // Ownership passes to the caller, so references obtained earlier stay valid only while the
  // caller keeps this object.
  std::unique_ptr<Services> previous = std::move(Installed());
  Installed() = services ? std::move(services) : std::make_unique<DefaultServices>();
  return previous;
}
