/*
 * Turns URLs from Qt into file names by way of their percent-encoded bytes; the list function
 * passes each URL through the single one and drops empty results.
 */
#include "qt/local_files.h"

#include <QByteArray>
#include <QMimeData>

#include "qt/qt_text.h"

namespace omrex {

std::string LocalFileName(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // Fully encoded, the path is plain ASCII, so toLatin1 loses nothing.
  const QByteArray path =
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  std::string name;
  if (!url.host().isEmpty()) {
    name = "//" + Ss(url.host());
    if (!path.startsWith('/')) name += '/';
  }
  name.append(path.constData(), static_cast<size_t>(path.size()));
  return name;
}

std::vector<std::string> LocalFileNames(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    std::string name = LocalFileName(url);
    if (!name.empty()) files.push_back(std::move(name));
  }
  return files;
}

}  // namespace omrex
