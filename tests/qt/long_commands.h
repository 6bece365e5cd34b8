// What the tests of long commands share: a network kept in a folder with a long path, and
// the check that an open drop-down list lies whole on the screen, as wide as its rows allow.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <filesystem>
#include <string>

namespace omrex::test {

inline std::string Show(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The available area of the screen that holds the middle of frame.
inline QRect AvailableAt(const QRect& frame) {
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

// A folder below root as a user may keep networks, its path long (levels of long names), and
// in it a copy of the example karate.net under a long name. Returns the copy's path.
inline std::string KarateInLongFolder(const std::filesystem::path& root, int levels) {
  std::filesystem::path folder = root;
  for (int k = 0; k < levels; ++k)
    folder /= "networks_of_the_karate_club_kept_with_their_factions_and_components_level_" + std::to_string(k);
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / "karate_club_network_with_a_long_name.net";
  std::filesystem::copy_file(std::filesystem::path(OMREX_TEST_DATA) / ".." / ".." / "examples" / "karate.net", copy,
                std::filesystem::copy_options::overwrite_existing);
  return copy.string();
}

// The drop-down list of box, open, lies whole on the screen and is as wide as its longest
// row where the screen has the room, else as wide as the screen.
inline void ExpectListWide(QComboBox& box, const std::string& step) {
  SCOPED_TRACE(step);
  QAbstractItemView* view = box.view();
  QWidget* list = view->window();
  ASSERT_TRUE(list->isVisible()) << "the list did not open";
  const QRect screen = AvailableAt(list->geometry());
  EXPECT_TRUE(screen.contains(list->geometry())) << Show(list->geometry()) << " on " << Show(screen);
  const int longest = view->sizeHintForColumn(0);
  EXPECT_TRUE(view->viewport()->width() >= longest || list->width() == screen.width())
      << "the list " << Show(list->geometry()) << " shows " << view->viewport()->width() << " px of rows "
      << longest << " px long on " << Show(screen);
}

}  // namespace omrex::test
