// Conversions between the program's UTF-8 strings and Qt's strings.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace omrex {

inline QString Qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string Ss(const QString& s) { return s.toUtf8().toStdString(); }

inline QStringList QsList(const std::vector<std::string>& v) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(v.size()));
  for (const std::string& s : v) out.append(Qs(s));
  return out;
}

}  // namespace omrex
