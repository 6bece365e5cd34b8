// The fixture of the drawing tests: a small network placed by hand, drawn on a recording
// canvas of 600 x 600 pixels with the whole layout square in view.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cmath>

#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/layout_commands.h"
#include "draw/layout_transforms.h"
#include "draw/recording_canvas.h"
#include "draw/scene_painter.h"
#include "draw/spin_fisheye_commands.h"
#include "draw/structural_layout_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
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
    CreateNetwork(CurrentNetwork, n, 0);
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

  // The coordinates of a and b within eps of each other (0: the same).
  static void ExpectNear(const LayoutCoords& a, const LayoutCoords& b, double eps = 0) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t v = 1; v < a.size(); ++v) {
      EXPECT_NEAR(a[v].x, b[v].x, eps) << v;
      EXPECT_NEAR(a[v].y, b[v].y, eps) << v;
      EXPECT_NEAR(a[v].z, b[v].z, eps) << v;
    }
  }
  static void ExpectFinite(const LayoutCoords& c) {
    for (size_t v = 1; v < c.size(); ++v)
      EXPECT_TRUE(std::isfinite(c[v].x) && std::isfinite(c[v].y) && std::isfinite(c[v].z)) << v;
  }
  // Replays one logged line of the Draw window's layouts through the record of its keyword
  // (objects numbered as they are); true when the run goes on.
  static bool Replay(const std::string& text) {
    const MacroLine probe(text);
    for (auto table : {LayoutCommands, SpinFisheyeCommands, StructuralLayoutCommands})
      for (const CommandRecord& r : table())
        if (r.keyword == probe.Keyword() || (r.prefix && probe.Keyword().rfind(r.keyword, 0) == 0)) {
          MacroLine line(text);
          return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
        }
    ADD_FAILURE() << "no record for " << text;
    return false;
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The lines logged after the first from of them (only those of the object letter, when
  // one is given: no report titles).
  std::vector<std::string> LogSince(size_t from, char letter = '\0') const {
    const std::vector<std::string> all = LogLines();
    std::vector<std::string> out;
    for (size_t k = from; k < all.size(); ++k)
      if (letter == '\0' || all[k].rfind(std::string(1, letter) + " ", 0) == 0) out.push_back(all[k]);
    return out;
  }
  bool Logged(const std::string& line) const {
    const std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

}  // namespace omrex::test
