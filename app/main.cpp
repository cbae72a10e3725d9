#include <memory>

#include "app/CMainFrame.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/QtServices.h"

int main(int argc, char** argv) {
  DesktopApplication application(argc, argv, "Trellisoria");

  auto services = std::make_unique<QtServices>();
  QtServices* desktop = services.get();
  InstallServices(std::move(services));

  CMainFrame frame;
  desktop->SetMainWindow(&frame);
  frame.show();
  int result = DesktopApplication::exec();
  // The desktop services go while the application still exists.
  InstallServices(nullptr);
  return result;
}
