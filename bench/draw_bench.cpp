// Paints a network of 100,000 vertices and 1,000,000 lines (or the counts given) into a
// 1600 x 1200 picture, labels and arrows on, as the Draw window does, and prints the
// seconds each canvas took and their ratio to the one second the drawing must stay well
// under. The canvases: none (the drawing's own decisions: depth sort, sizes, colours,
// clipping, arrow geometry, labels), the built-in raster canvas, and the canvas of the
// installed factory when the program that links this bench installs one (the Qt one, on
// every thread or on the number given, and on one thread; both pictures must be the same).
// A picture is timed until its pixels are read, as the window and picture files read them.
//
//   draw_bench [vertices] [lines]
//   draw_bench_qt [vertices] [lines] [threads]   (the same with the Qt canvas installed)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/raster_canvas.h"
#include "draw/scene_painter.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/options.h"

#ifdef OMREX_BENCH_QT
#include <QGuiApplication>

#include "qt/canvas_bands.h"
#include "qt/qpainter_canvas.h"
#endif

namespace {

using namespace omrex;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A canvas that takes every call and paints nothing.
class NullCanvas : public Canvas {
 public:
  int Width() const override { return 1600; }
  int Height() const override { return 1200; }
  void SetPen(const PenSpec&) override { ++calls; }
  void SetBrush(TColor) override { ++calls; }
  void SetFont(const FontSpec&) override { ++calls; }
  void Line(PixelPoint, PixelPoint) override { ++calls; }
  void Polyline(std::span<const PixelPoint>) override { ++calls; }
  void Rectangle(PixelPoint, PixelPoint) override { ++calls; }
  void Ellipse(PixelPoint, PixelPoint) override { ++calls; }
  void Polygon(std::span<const PixelPoint>) override { ++calls; }
  void FillRect(PixelPoint, PixelPoint) override { ++calls; }
  TextExtent MeasureText(std::string_view t) override {
    return {static_cast<int>(6 * t.size()), 12};
  }
  void Text(PixelPoint, std::string_view, bool) override { ++calls; }
  long long calls = 0;
};

void Report(const std::string& what, double seconds) {
  std::printf("%-48s %8.3f s   ratio to 1 s: %6.3f\n", what.c_str(), seconds, seconds / 1.0);
}

// Paints the scene on a new canvas of the installed factory and reads its pixels.
double PaintOnInstalledCanvas(const DrawScene& scene, std::vector<uint8_t>& rgb) {
  std::unique_ptr<RasterCanvas> canvas = MakeRasterCanvas(1600, 1200, scene.fontName);
  const auto t0 = std::chrono::steady_clock::now();
  PaintScene(*canvas, scene, MarkLabels);
  canvas->ReadRgb(rgb);
  return Since(t0);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef OMREX_BENCH_QT
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  EndHelpersWithApplication();
  QtCanvasFactory qtCanvases;
  InstallCanvasFactory(&qtCanvases);
#endif
  const int32_t n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int64_t m = argc > 2 ? std::atoll(argv[2]) : 1000000;
  [[maybe_unused]] const int threads = argc > 3 ? std::atoi(argv[3]) : 0;
  if (!ValidDimension(n) || m < 0) {
    std::fprintf(stderr, "counts out of range\n");
    return 1;
  }
  ResetGlobals();
  SessionLogFileName.clear();
  Options().MaxVerticesToDraw = n;

  // Vertices on a jittered grid in the order of their numbers, at random depths; most
  // lines join neighbours on the grid, as a layout puts them, one in ten joins two random
  // vertices across the picture. A fixed generator: every run draws the same picture.
  CreateNetwork(CurrentNetwork, n, 0);
  uint32_t state = 2024;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) / static_cast<double>(1u << 24);
  };
  const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int32_t v = 1; v <= n; ++v) {
    datav* d = CurrentNetwork->vd[static_cast<size_t>(v)];
    const int32_t row = (v - 1) / side, col = (v - 1) % side;
    d->x = 0.02 + 0.96 * (col + next()) / side;
    d->y = 0.02 + 0.96 * (row + next()) / side;
    d->z = next();
  }
  CurrentNetwork->pool.reserve(static_cast<size_t>(m));
  const int32_t steps[] = {1, side, side + 1, side - 1, 2, 2 * side};
  for (int64_t k = 0; k < m; ++k) {
    const int32_t a = 1 + static_cast<int32_t>(next() * n) % n;
    int32_t b = k % 10 == 0 ? 1 + static_cast<int32_t>(next() * n) % n : a + steps[k % 6];
    if (b > n) b -= n;
    AddLine(
        CurrentNetwork,
        LineSpec{.from = a, .to = b, .value = static_cast<double>(1 + k % 5), .edge = k % 3 == 0});
  }
  CurrentNetwork->pool.trim();
  std::printf("network: %d vertices, %lld lines, picture 1600 x 1200\n", n,
              static_cast<long long>(m));

  Drawing().ClientWidth = 1600;
  Drawing().ClientHeight = 1200;
  const DrawScene scene = CurrentScene(1600, 1200);

  {
    NullCanvas canvas;
    const auto t0 = std::chrono::steady_clock::now();
    PaintScene(canvas, scene, MarkLabels);
    Report("drawing without a canvas", Since(t0));
  }
  std::vector<uint8_t> rgb;
  {
    SoftRasterCanvas canvas(1600, 1200);
    const auto t0 = std::chrono::steady_clock::now();
    PaintScene(canvas, scene, MarkLabels);
    canvas.ReadRgb(rgb);
    Report("drawing on the built-in raster canvas", Since(t0));
  }
#ifdef OMREX_BENCH_QT
  SetCanvasThreads(threads);
  const double all = PaintOnInstalledCanvas(scene, rgb);
  Report("drawing on the Qt canvas, " + std::to_string(CanvasThreads()) + " threads", all);
  SetCanvasThreads(1);
  std::vector<uint8_t> one;
  Report("drawing on the Qt canvas, 1 thread", PaintOnInstalledCanvas(scene, one));
  std::printf("the two pictures are %s\n", rgb == one ? "the same" : "DIFFERENT");
  return rgb == one ? 0 : 1;
#else
  // The installed factory's canvas (the built-in one again when none is installed).
  Report("drawing on the installed canvas", PaintOnInstalledCanvas(scene, rgb));
#endif
  return 0;
}
