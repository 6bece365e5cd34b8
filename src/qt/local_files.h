// File names that come from Qt as URLs (a drop, a file dialog) as the system names the
// files, byte for byte. A URL keeps the bytes of a name that are not UTF-8 percent-encoded,
// while QUrl::toLocalFile decodes the name to text, with U+FFFD in their place, which
// encoded again names another file (or none). So such a name reaches the program as itself
// and is refused as itself (FileNameRefusal).
#pragma once

#include <QUrl>

#include <string>
#include <vector>

class QMimeData;

namespace omrex {

// The local file that url names, byte for byte: its path percent-decoded, preceded by "//"
// and the host for a URL with a host (as QUrl::toLocalFile gives it); empty for a URL that
// names no local file.
std::string LocalFileName(const QUrl& url);

// The local files of dropped data, in the order the desktop lists them.
std::vector<std::string> LocalFileNames(const QMimeData* data);

}  // namespace omrex
