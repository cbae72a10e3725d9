/*
 * Resets the numeric locale after QApplication's constructor, which may change it.
 */
#include "platform/qt/DesktopApplication.h"

#include <clocale>

DesktopApplication::DesktopApplication(int& argc, char** argv, const QString& name) : QApplication(argc, argv) {
  std::setlocale(LC_NUMERIC, "C");
  setApplicationName(name);
}
