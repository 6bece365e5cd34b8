// libFuzzer target: every input is a shapes file that the EPS and the SVG export of a small
// drawing read, headlessly, with the file's values taken (not overwritten by the export
// options). The input's first line is also the description of two vertices and its second
// line the description of a line, so that the shape names and keywords a drawing asks for
// come from the input as well. Nothing may crash, hang or leak; a file that is no shapes
// file is left as it was; and no picture holds a number a reader cannot take: no infinity,
// no NaN and no literal of more than fifteen digits.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "export/export_commands.h"
#include "export/svg_writer.h"
#include "fuzz_support.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/export_defaults.h"
#include "model/session/frontend.h"
#include "model/session/report.h"

namespace {

using namespace omrex;

std::string LineOf(std::string_view text, size_t k) {
  size_t from = 0;
  for (size_t i = 0; i < k; ++i) {
    const size_t nl = text.find('\n', from);
    if (nl == std::string_view::npos) return {};
    from = nl + 1;
  }
  const size_t nl = text.find('\n', from);
  return std::string(text.substr(from, nl == std::string_view::npos ? text.size() - from : nl - from));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

size_t LongestDigitRun(const std::string& text) {
  size_t digits = 0, most = 0;
  for (const char c : text) {
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    most = std::max(most, digits);
  }
  return most;
}

// A number a PostScript or XML reader cannot take: an infinity, a NaN, or a literal of more
// than fifteen digits. Labels and names copy text of the input, so what the input holds
// itself is not taken for a number.
bool HasUnreadableNumber(const std::string& text, const std::string& input) {
  if (LongestDigitRun(text) > 15 && LongestDigitRun(input) <= 15) return true;
  const std::string lower = Lower(text), lowerInput = Lower(input);
  for (const char* word : {"inf", "nan"})
    if (lower.find(word) != std::string::npos && lowerInput.find(word) == std::string::npos) return true;
  return false;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;  // a shapes file is read whole for every name a drawing asks
  static const std::string shapes = omrex_fuzz::ScratchPath("shapes.cfg");
  static const std::string eps = omrex_fuzz::ScratchPath("picture.eps");
  static const std::string svg = omrex_fuzz::ScratchPath("picture.svg");
  omrex_fuzz::EmptyFolder(omrex_fuzz::ScratchFolder());
  if (!omrex_fuzz::WriteInput(shapes, data, size)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);

  ResetGlobals();
  ResetReport();
  SessionLogFileName.clear();
  ResetDrawState();
  ResetDrawOptions();
  ResetExportDefaults();
  HeadlessFrontend ui;
  InstallFrontend(&ui);
  WorkDir = omrex_fuzz::ScratchFolder();
  ExportDefaults().Edit1 = shapes;
  ExportDefaults().OverwriteShapes = false;
  DrawWindowOptions().withLabels1 = true;
  {
    const omrex_fuzz::InFolder inside(omrex_fuzz::ScratchFolder());
    CreateNetwork(CurrentNetwork, 4, 0);
    const double places[][2] = {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}, {0.4, 0.5}};
    const char* shapesOf[] = {nullptr, nullptr, "box", "man"};
    for (int32_t v = 1; v <= 4; ++v) {
      datav* d = CurrentNetwork->vd[static_cast<size_t>(v)];
      d->x = places[v - 1][0];
      d->y = places[v - 1][1];
      d->id = "v" + std::to_string(v);
      const std::string text = shapesOf[v - 1] ? std::string(shapesOf[v - 1]) : LineOf(input, 0);
      d->opis = std::make_shared<std::string>(text);
    }
    AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2, .value = 2.0, .labelText = LineOf(input, 1)});
    AddLine(CurrentNetwork, LineSpec{.from = 3, .to = 4, .value = 1.0, .edge = true});
    AddLine(CurrentNetwork, LineSpec{.from = 4, .to = 4, .value = 1.0});

    const bool shapesFile = ExportEpsSvg(DrawWindowEpsRequest(eps, 1));
    if (shapesFile) Check(!HasUnreadableNumber(omrex_fuzz::FileText(eps), input));
    else Check(omrex_fuzz::FileText(shapes) == input);  // refused: left as it was
    if (ExportEpsSvg(DrawWindowSvgRequest(svg, kSvgLabelsArcsEdges, 0)))
      Check(!HasUnreadableNumber(omrex_fuzz::FileText(svg), input));
  }

  InstallFrontend(nullptr);
  ResetDrawState();
  ResetDrawOptions();
  ResetExportDefaults();
  ResetGlobals();
  ResetReport();
  return 0;
}
