// The Report window and the text viewer render offscreen into PNG files.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>

#include <set>

#include "model/core/network.h"
#include "model/windows/network_view.h"
#include "model/commands/partition_ops.h"
#include "model/session/report.h"
#include "qt/qt_text.h"
#include "qt/report_window.h"
#include "qt/text_viewer.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

using ScreenshotTest = QtFrontendTest;

// Saves the widget's picture and reads it back; true when it has some drawing in it.
bool SavedWithContent(QWidget& w, const std::string& file) {
  // grab() paints the widget into a pixmap, so no real screen is needed; a null picture or a
  // failed save ends the check before any file is read.
  const QPixmap shot = w.grab();
  if (shot.isNull() || !shot.save(Qs(file), "PNG")) return false;
  const QImage img(Qs(file));
  // A file that cannot be decoded loads as a null image, and a size other than the grabbed one
  // means the PNG does not hold the picture just taken.
  if (img.isNull() || img.size() != shot.size()) return false;
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); y += 3) {
    for (int x = 0; x < img.width(); x += 3) colours.insert(img.pixel(x, y));
  }
  // Every third pixel in each direction is sampled. An evenly filled widget gives one colour and a
  // two-colour one gives two, so at least three must turn up.
  return colours.size() > 2;
}

TEST_F(ScreenshotTest, ReportWindowAndTextViewerRender) {
  ConstantPartition({5, 3});
  BeginInfoReport("Report window picture");
  ReportLine("Dimension: 5");
  ReportLine("Ünïcode: ■●◆★");
  EndInfoReport();
  ReportWindow& report = *qt->Report();
  report.resize(700, 400);
  // Nothing in this test calls show() on the Report window: writing the report has to bring it up.
  EXPECT_TRUE(report.isVisible());
  EXPECT_TRUE(SavedWithContent(report, TempPath("report.png")));

  CreateNetwork(CurrentNetwork, 4, 0);
  AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2, .value = 2.5});
  AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 3, .edge = true});
  NetworkViewText view;
  NetworkMatrixLines(CurrentNetwork, true, 5, 2, view);
  TextViewerWindow viewer;
  viewer.SetCaption(view.caption);
  viewer.SetLines(view.lines);
  viewer.resize(600, 300);
  viewer.show();
  // The viewer must hand back the very lines that NetworkMatrixLines put into view.
  EXPECT_EQ(viewer.Lines(), view.lines);
  EXPECT_TRUE(viewer.Memo()->isReadOnly());
  EXPECT_TRUE(SavedWithContent(viewer, TempPath("viewer.png")));
}

}  // namespace
}  // namespace omrex::test
