// The fixture of the drawing tests: a small network placed by hand, drawn on a recording
// canvas of 600 x 600 pixels with the whole layout square in view.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/recording_canvas.h"
#include "draw/scene_painter.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/fixture.h"

namespace omrex::test {

class DrawTest : public OmrexTest {
 protected:
  using Kind = RecordingCanvas::Kind;

  void SetUp() override {
    OmrexTest::SetUp();
    ResetDrawState();
    ResetDrawOptions();
  }
  void TearDown() override {
    InstallDrawWindowHost(nullptr);
    ResetDrawState();
    ResetDrawOptions();
    OmrexTest::TearDown();
  }

  // A network of n vertices; vertex v at (x, y) with depth 0.5 when places are given.
  static void Network(int32_t n, const std::vector<std::pair<double, double>>& places = {}) {
    CreateNetwork(n, 0);
    for (size_t k = 0; k < places.size(); ++k)
      Place(static_cast<int32_t>(k + 1), places[k].first, places[k].second);
  }
  static void Place(int32_t v, double x, double y, double z = 0.5) {
    datav* d = CurrentNetwork->vd[static_cast<size_t>(v)];
    d->x = x;
    d->y = y;
    d->z = z;
  }
  static void Describe(int32_t v, const std::string& text) {
    CurrentNetwork->vd[static_cast<size_t>(v)]->opis = std::make_shared<std::string>(text);
  }
  static void Label(int32_t v, const std::string& text) {
    CurrentNetwork->vd[static_cast<size_t>(v)]->id = text;
  }
  static linesp Arc(int32_t from, int32_t to, double value = 1.0, const std::string& label = "",
                    int32_t relation = 1) {
    return AddLine(
        CurrentNetwork,
        LineSpec{.from = from, .to = to, .relation = relation, .value = value, .labelText = label});
  }
  static linesp Edge(int32_t from, int32_t to, double value = 1.0, const std::string& label = "") {
    return AddLine(
        CurrentNetwork,
        LineSpec{.from = from, .to = to, .value = value, .edge = true, .labelText = label});
  }
  static clu1* Partition(const std::vector<int32_t>& values) {
    clu1* c =
        NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    for (size_t k = 0; k < values.size(); ++k) c->p[k + 1] = values[k];
    return c;
  }
  static vec* Vector(const std::vector<double>& values) {
    vec* v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) v->p[k + 1] = values[k];
    return v;
  }

  // Paints the current network as a drawing pass does, without the pass's own steps.
  RecordingCanvas Paint(uint8_t labelMode = MarkLabels) {
    RecordingCanvas canvas(600, 600);
    const DrawScene scene = CurrentScene(600, 600);
    PaintScene(canvas, scene, labelMode);
    return canvas;
  }
  RecordingCanvas PaintVertex(int32_t v, uint8_t labelMode = MarkLabels, bool erase = false) {
    RecordingCanvas canvas(600, 600);
    const DrawScene scene = CurrentScene(600, 600);
    DrawVertex(canvas, scene, v, labelMode, erase);
    return canvas;
  }
  RecordingCanvas PaintLine(const lines* l, uint8_t labelMode = MarkLabels) {
    RecordingCanvas canvas(600, 600);
    const DrawScene scene = CurrentScene(600, 600);
    DrawLineWithArrow(canvas, scene, *l, labelMode, false);
    return canvas;
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  bool Logged(const std::string& line) const {
    const std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

}  // namespace omrex::test
