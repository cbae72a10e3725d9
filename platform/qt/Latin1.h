#pragma once

#include <QString>
#include <string>

// The program's text is bytes; the desktop shows them as Latin-1.
inline QString FromLatin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }
