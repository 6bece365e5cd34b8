// Pictures of the Draw window and the line editor in the Qt tests: saved as PNG files in
// OMREX_SCREENSHOT_DIR when it is set (to look at them), else in the test's scratch folder.
#pragma once

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace omrex::test {

inline std::string ScreenshotPath(const std::string& scratch, const std::string& name) {
  if (const char* dir = std::getenv("OMREX_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    std::filesystem::create_directories(dir);
    return (std::filesystem::path(dir) / name).string();
  }
  return (std::filesystem::path(scratch) / name).string();
}

// Saves the widget's picture as PNG and reads it back (what was saved is what is checked).
inline QImage SaveShot(QWidget& w, const std::string& file) {
  const QImage shot = w.grab().toImage();
  shot.save(QString::fromStdString(file), "PNG");
  return QImage(QString::fromStdString(file));
}

}  // namespace omrex::test
