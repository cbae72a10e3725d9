#include <memory>
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTrellisoriaApp.h"
#include "core/util/BlasThreads.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/QtServices.h"

int main(int argc, char** argv) {
  UseOneBlasThread();
  DesktopApplication application(argc, argv, "Trellisoria");

  auto services = std::make_unique<QtServices>();
  QtServices* desktop = services.get();
  InstallServices(std::move(services));

  int result = 1;
  {
    CTrellisoriaApp app;
    std::vector<std::string> arguments;
    // Qt has taken its own options out of argv.
    for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
    app.MainFrameCreated = [desktop](CMainFrame& frame) { desktop->SetMainWindow(&frame); };
    if (app.InitInstance(arguments)) result = DesktopApplication::exec();
  }
  // The desktop services go while the application still exists.
  InstallServices(nullptr);
  return result;
}
