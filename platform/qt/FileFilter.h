#pragma once

#include <QFileIconProvider>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// The name filters of a file dialog from a filter of the form
// "Models (*.mod)|*.mod|All files (*.*)|*.*||", in Qt's form
// "Models (*.mod);;All files (*)".
QString QtFileFilter(const std::string& filter);

// The extension of the filter's first pattern when it names one ("mod" for
// "*.mod"), else empty: the suffix a saved name without one receives.
QString DefaultSuffix(const std::string& filter);

// The type a file dialog's list gives a file: the name of the first filter
// with a pattern the file matches ("Models" for a.mod), else "File"; so the
// list speaks of the program's files, not of the desktop's type database.
class FilterFileTypes : public QFileIconProvider {
 public:
  explicit FilterFileTypes(const std::string& filter);
  QString type(const QFileInfo& info) const override;

 private:
  struct Kind {
    QString name;
    QStringList patterns;
  };
  // The named filters with their patterns, the catch-all pattern left out.
  std::vector<Kind> kinds_;
};
