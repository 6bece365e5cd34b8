// The bands of a painting painted on the executor's threads at once give the picture of one
// painter painting the whole list in order. Built into the ThreadSanitizer program alone
// (the Qt tests compare the banded canvas with the plain one): text is left out, whose
// glyphs come from Qt's font caches, which ThreadSanitizer does not see into.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <random>

#include "qt/canvas_bands.h"

namespace omrex {
namespace {

TEST(CanvasBandsThreadsTest, BandsOnSeveralThreadsGiveThePictureOfOnePainter) {
  // The painters read the application's font, so one must exist (on no screen).
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_threads";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // kept until the program ends
  }
  constexpr int W = 300, H = 410;
  // Shapes of every kind and pen across the bands' edges, thin solid pens (painted into the
  // pixels) and wide or dotted ones (painted by each band's painter).
  std::mt19937 rng(11);
  auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  PaintList list(H);
  list.FillRect(QRect(0, 0, W, H), qRgb(250, 250, 250));
  for (int k = 0; k < 3000; ++k) {
    const QPoint a(u(-10, W + 10), kBandRows * u(0, H / kBandRows) + u(-6, 6));
    list.SetPen({qRgb(u(0, 255), u(0, 255), 0), u(0, 3) ? u(0, 1) : u(2, 5),
                 u(0, 4) ? PenStyle::Solid : PenStyle::Dotted, false});
    list.SetBrush(qRgb(0, u(0, 255), u(0, 255)));
    switch (u(0, 5)) {
      case 0:
        list.Ellipse(QRect(a, QSize(u(1, 40), u(1, 50))));
        break;
      case 1: {
        const QPoint t[3] = {a, a + QPoint(u(-30, 30), u(-30, 30)), a + QPoint(u(-30, 30), u(-30, 30))};
        list.Polygon(t);
        break;
      }
      case 2: {
        const QPoint p[4] = {a, a + QPoint(u(-60, 60), u(-60, 60)), a + QPoint(u(-60, 60), u(-60, 60)),
                             a + QPoint(u(-60, 60), u(-60, 60))};
        list.Polyline(p);
        break;
      }
      case 3:
        list.Line(a, a + QPoint(u(-300, 300), u(-300, 300)));
        break;
      case 4:
        list.Rectangle(QRect(a, QSize(u(1, 30), u(1, 50))));
        break;
      default:
        list.FillRect(QRect(a, QSize(u(1, 30), u(1, 50))), qRgb(u(0, 255), 0, u(0, 255)));
        break;
    }
  }
  ASSERT_GT(list.Bands(), 8);
  QImage whole(W, H, QImage::Format_RGB32);
  whole.fill(Qt::white);
  PaintBand(list, PictureBits::Of(whole), -1);
  for (const int helpers : {1, 3, 7}) {
    QImage banded(W, H, QImage::Format_RGB32);
    banded.fill(Qt::white);
    {
      BandJob job(list, PictureBits::Of(banded));
      job.Start(helpers);
      job.Finish();
    }
    EXPECT_TRUE(banded == whole) << helpers << " helpers";
  }
}

}  // namespace
}  // namespace omrex
