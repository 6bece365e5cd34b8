// The MDL molfile of the Draw window's layout.
#include "export/molfile_writer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "draw/colours.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

bool MolfileBonds(const net1& N, bool drawArcs, bool drawEdges, std::vector<std::pair<int32_t, int32_t>>& bonds) {
  bonds.clear();
  // Holds the pairs already taken, the smaller end in the upper 32 bits and the larger in the
  // lower. Arcs 5 to 2 and 2 to 5 both give (2, 5), so the second adds no bond.
  std::unordered_set<int64_t> seen;
  bool tooMany = N.dimen > 999;
  ForEachLine(&N, [&](const lines* l) {
    if (tooMany || !(l->edge ? drawEdges : drawArcs) || l->i == l->j) return;
    const int32_t a = std::min(l->i, l->j), b = std::max(l->i, l->j);
    if (!seen.insert(int64_t{a} << 32 | b).second) return;
    bonds.emplace_back(a, b);
    // The 1000th pair sets the flag and later lines return at once; bonds then still holds 1000
    // pairs, so the result must be looked at before they are used.
    if (bonds.size() > 999) tooMany = true;
  });
  return !tooMany;
}

void WriteMolfile(ExportFile& f, const net1& N, const std::vector<std::pair<int32_t, int32_t>>& bonds,
                  const clu1* elements, const ColourOrder& colours, double resizeFactor) {
  const int32_t n = N.dimen;
  const double s = 10.0 * resizeFactor;
  f.Line(f.Name());
  f.Line("  -ISIS-            3D");
  f.Line("");
  // The counts have three characters each and are not checked here, so MolfileBonds must have
  // returned true first.
  f.Line(IntStrW(n, 3) + IntStrW(static_cast<int32_t>(bonds.size()), 3) + "  0  0  0  0  0  0  0  0999 V2000");
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = N.vd[static_cast<size_t>(v)];
    // A vertex without data counts as (0, 0, 0), which the flipped y below turns into (0, 10, 0)
    // at factor 1.
    const double x = d ? d->x : 0.0, y = d ? d->y : 0.0, z = d ? d->z : 0.0;
    std::string symbol = "H";
    if (elements) symbol = std::string(ColorNameToMageElement(elements->p[static_cast<size_t>(v)], colours).c);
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
}

}  // namespace omrex
