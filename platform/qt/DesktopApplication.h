#pragma once

#include <QApplication>
#include <QString>

// The QApplication of the program. Qt takes the C library's locale from the
// environment; numbers as text must not follow it, so LC_NUMERIC goes back
// to "C" once the application exists.
class DesktopApplication : public QApplication {
 public:
  DesktopApplication(int& argc, char** argv, const QString& name);
};
