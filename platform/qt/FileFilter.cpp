/*
 * Translates a filter string of names and patterns separated by bars for Qt's file dialogs. Parts
 * cuts the string so that even entries are names and odd ones patterns; the loops take them in
 * pairs and skip a last name without patterns.
 */
#include "platform/qt/FileFilter.h"

#include <QDir>
#include <QFileInfo>

#include "platform/qt/Latin1.h"

namespace {
QStringList Parts(const std::string& filter) {
  // A closing "||" leaves empty entries: "A|*.a||" splits into "A", "*.a", "" and "", and the loop
  // below drops the last two.
  QStringList parts = FromLatin1(filter).split('|');
  while (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  return parts;
}

QStringList Patterns(const QString& patterns) {
  QStringList result;
  for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts)) {
    QString trimmed = pattern.trimmed();
    // As a wildcard "*.*" demands a dot and would miss a file named README.
    result.append(trimmed == "*.*" ? QString("*") : trimmed);
  }
  return result;
}

// The filter's name without the patterns it may list in brackets.
QString FilterName(const QString& text) {
  QString name = text.trimmed();
  // In "Models (*.mod)" the bracket is at 7, which leaves "Models"; a name that starts with its
  // only bracket stays whole.
  qsizetype open = name.lastIndexOf('(');
  if (open > 0 && name.endsWith(')')) name = name.left(open).trimmed();
  return name;
}
}  // namespace

QString QtFileFilter(const std::string& filter) {
  QStringList parts = Parts(filter);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters.append(FilterName(parts[i]) + " (" + Patterns(parts[i + 1]).join(' ') + ")");
  return filters.join(";;");
}

QString DefaultSuffix(const std::string& filter) {
  QStringList parts = Parts(filter);
  if (parts.size() < 2) return {};
  QStringList patterns = Patterns(parts[1]);
  // "*.*" has become "*" in Patterns and so yields no suffix here.
  if (patterns.isEmpty() || !patterns.front().startsWith("*.")) return {};
  QString suffix = patterns.front().mid(2);
  if (suffix.contains('*') || suffix.contains('?')) return {};
  return suffix;
}

FilterFileTypes::FilterFileTypes(const std::string& filter) {
  QStringList parts = Parts(filter);
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = Patterns(parts[i + 1]);
    // Left in, "*" would match every file and "File" would never be returned.
    patterns.removeAll("*");
    if (!patterns.isEmpty()) kinds_.push_back({FilterName(parts[i]), patterns});
  }
}

QString FilterFileTypes::type(const QFileInfo& info) const {
  if (info.isDir()) return QFileIconProvider::type(info);
  for (const Kind& kind : kinds_)
    if (QDir::match(kind.patterns, info.fileName())) return kind.name;
  return "File";
}
