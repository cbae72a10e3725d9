#include <QApplication>
#include <clocale>

#include "app/CMainFrame.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Qt sets the C locale from the environment; numbers as text never follow it.
  std::setlocale(LC_NUMERIC, "C");
  CMainFrame frame;
  frame.show();
  return application.exec();
}
