// The MDL molfile of the Draw window's layout.
#include "export/molfile_writer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "draw/colours.h"
#include "export/export3d.h"
#include "export/export3d_log.h"
#include "model/core/network.h"
#include "model/core/reldecl.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

bool ExportMolfile(const MolfileParams& p) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen;
  // The bonds: one per pair of vertices joined by a drawn line, smaller end first, in the
  // order the network's lines first join them.
  std::vector<std::pair<int32_t, int32_t>> bonds;
  std::unordered_set<int64_t> seen;
  bool tooMany = n > 999;
  ForEachLine(N, [&](const lines* l) {
    if (tooMany || !(l->edge ? p.drawEdges : p.drawArcs) || l->i == l->j) return;
    const int32_t a = std::min(l->i, l->j), b = std::max(l->i, l->j);
    if (!seen.insert(int64_t{a} << 32 | b).second) return;
    bonds.emplace_back(a, b);
    if (bonds.size() > 999) tooMany = true;
  });
  if (tooMany) {
    bool ok = true;
    FailWithWarning(kMolfileTooLarge, ok);
    return false;
  }
  ExportFile f(ExportFileName(p.fileName, ".mol", ExportExtension::LastFourNoDot), WriteEncoding::CodePage,
               false);
  if (!f.Open()) return false;
  const double s = 10.0 * p.resizeFactor;
  const clu1* C = p.withPartition && CurrentPartition && CurrentPartition->dimen == n ? CurrentPartition : nullptr;
  f.Line(f.Name());
  f.Line("  -ISIS-            3D");
  f.Line("");
  f.Line(IntStrW(n, 3) + IntStrW(static_cast<int32_t>(bonds.size()), 3) + "  0  0  0  0  0  0  0  0999 V2000");
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = N->vd[static_cast<size_t>(v)];
    const double x = d ? d->x : 0.0, y = d ? d->y : 0.0, z = d ? d->z : 0.0;
    std::string symbol = "H";
    if (C) symbol = std::string(ColorNameToMageElement(C->p[static_cast<size_t>(v)], Options().PartitionColors).c);
    // The atom block's fields are ten characters wide: a coordinate beyond them (a huge
    // resize factor) is taken at the field's limit.
    const auto field = [](double c) { return FW(std::isnan(c) ? 0.0 : std::clamp(c, -9999.9999, 99999.9999), 10, 4); };
    std::string line = field(s * x) + field(s * (1 - y)) + field(s * z) + " " + PadRight(symbol, 3);
    line += " 0";
    for (int k = 0; k < 11; ++k) line += "  0";
    f.Line(line);
  }
  for (const auto& [a, b] : bonds) f.Line(IntStrW(a, 3) + IntStrW(b, 3) + "  1  0");
  f.Line("M  END");
  if (!f.Close()) return false;
  MolfileLog log;
  const ShownObjects shown = Shown3dObjects(p.withPartition, Drawing().DrawWithVector);
  SetShown(log, shown);
  log.fileName = f.Name();
  log.factor = p.resizeFactor;
  WriteSessionLog(log.Format());
  return true;
}

}  // namespace omrex
