// The kinemages of the Draw window's layout.
#include "export/kinemage_writer.h"
#include "export/export_values.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "draw/colours.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Changes ASCII letters only; other bytes pass through as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A colour word from a description: letters and digits only, so that it cannot end the
// list name or the header; fallback when nothing is left.
std::string ColourWord(std::string_view keyword, std::string_view text, std::string_view fallback) {
  // The fallback serves twice: for a missing keyword, and for a word of which the filter leaves
  // nothing. "red}" becomes "red".
  std::string word = ExtractOptionWord(keyword, text, fallback);
  std::erase_if(word, [](char c) {
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  });
  return word.empty() ? std::string(fallback) : word;
}

// Where line list headers are written: their separators differ.
enum class Place { Complete, ClassGroup, Relations };

}  // namespace

// The state behind the writer. Take fills s, ring and empty for one scene, Begin sets out, and the
// writing methods need both. The parameters are held by reference, so they must outlive the
// writer; ring points into the scene's network, so that network must stay unchanged until its
// kinemage is written.
struct KinemageWriter::Pass {
  const KinemageParams& p;
  ExportFile* out = nullptr;
  DrawScene s;
  double G = 10.0;
  std::string arrowRadius;  // " radius= " + arrow size / 5
  std::vector<const lines*> ring;  // the drawn lines in ring order
  std::vector<uint8_t> empty;      // [v]: the description holds "empty"

  // Collects what the later methods share: the lines of the kinds asked for, and a flag for each
  // vertex whose description contains "empty" anywhere. Lines are not filtered by that flag, so a
  // line to an unmarked point is still written.
  void Prepare(bool relationFilter) {
    const net1& N = *s.network;
    ring.clear();
    ForEachLine(&N, [&](const lines* l) {
      if (!(l->edge ? p.drawEdges : p.drawArcs)) return;
      if (relationFilter && !RelationDrawn(s, *l)) return;
      ring.push_back(l);
    });
    // Vertices count from 1, so element 0 is unused.
    empty.assign(static_cast<size_t>(N.dimen) + 1, 0);
    for (int32_t v = 1; v <= N.dimen; ++v)
      empty[static_cast<size_t>(v)] = VertexDescription(N, v).find("empty") != std::string_view::npos;
  }

  // Scales the layout by G and turns y over, as the layout's y runs the opposite way: with G = 10,
  // y = 0.25 is written as 7.5. A vertex without a record counts as lying at 0, 0, 0, which keeps
  // lines that end there writable. The padded form is for points, the comma form for line ends.
  std::string Coordinates(int32_t v, bool padded) const {
    const datav* d = s.network->vd[static_cast<size_t>(v)];
    const double x = d ? d->x : 0.0, y = d ? d->y : 0.0, z = d ? d->z : 0.0;
    if (padded) return FW(G * x, 10, 4) + FW(G * (1 - y), 10, 4) + FW(G * z, 10, 4);
    return F(G * x, 4) + ", " + F(G * (1 - y), 4) + ", " + F(G * z, 4);
  }

  // The square root makes a ball's drawn area, not its radius, proportional to the value, and the
  // sign is dropped: 4 gives 2, -9 gives 3.
  double Radius(int32_t v) const {
    if (p.withVector && s.vector) return std::sqrt(std::fabs(s.vector->p[static_cast<size_t>(v)]));
    return 0.2;
  }

  void ListHeader(int32_t number, const std::string& colour, double radius) {
    std::string line = p.listType == 1 ? "@spherelist " : p.listType == 2 ? "@labellist " : "@balllist ";
    line += "{" + IntStr(number) + "} color=" + Lower(colour);
    if (p.listType != 2) line += " radius= " + F(radius, 2);
    out->Line(line);
  }

  // The label sits between braces in the file, so it is fitted to the code page and escaped before
  // its own braces are turned into parentheses.
  void Point(int32_t v, bool relations) {
    std::string text = VertexMarkPrefix(s, v, {" ", "(", relations ? ")_" : ") "});
    text += p.markMode == MarkNumbers ? IntStr(v) : VertexLabelRange(s, v);
    // A kinemage viewer shows the code page's letters; others become "?".
    text = EntityEscape(InCodePageOrQuestionMark(text));
    // Braces would end the point's name.
    for (char& c : text) c = c == '{' ? '(' : c == '}' ? ')' : c;
    out->Line("{" + text + "}" + Coordinates(v, true));
  }

  // The points of the given vertices (not marked "empty"). A network kinemage with the
  // colour partition writes them class by class, with a header numbered by the class at the
  // first vertex of each class and whenever the radius changes. Otherwise they come in
  // vertex order, coloured by their class of the colour partition (the relation kinemage)
  // or by the " ic " word, with a header numbered 0 whenever the colour or the radius
  // changes.
  void Points(std::vector<int32_t> vertices, const clu1* colours) {
    const bool relations = p.kinemageMode == 2;
    if (colours && !relations) {
      // The stable sort keeps vertex order within a class, so each class forms one run and needs a
      // new header only where the radius changes.
      std::stable_sort(vertices.begin(), vertices.end(), [&](int32_t a, int32_t b) {
        return colours->p[static_cast<size_t>(a)] < colours->p[static_cast<size_t>(b)];
      });
      bool first = true;
      int32_t lastClass = 0;
      double lastRadius = 1.0;
      for (int32_t v : vertices) {
        const int32_t c = colours->p[static_cast<size_t>(v)];
        const double r = Radius(v);
        if (first || c != lastClass || r != lastRadius)
          ListHeader(c, std::string(ColorNameToMageElement(c, s.settings->PartitionColors).m), r);
        if (first || c != lastClass) lastRadius = 1.0;
        first = false;
        lastClass = c;
        lastRadius = r;
        Point(v, false);
      }
      return;
    }
    std::string lastColour;
    double lastRadius = 1.0;
    bool any = false;
    for (int32_t v : vertices) {
      const std::string colour =
          colours ? std::string(ColorNameToMageElement(colours->p[static_cast<size_t>(v)],
                                                       s.settings->PartitionColors).m)
                  : ColourWord(" ic ", VertexDescription(*s.network, v), "cyan");
      const double r = Radius(v);
      // Points belong to the last header written, so any change of look needs a new one. Radii
      // 0.2, 0.2, 0.5 in one colour give headers at the first and third point. The flag any forces
      // the first header whatever the start values are.
      if (!any || colour != lastColour || r != lastRadius) ListHeader(0, colour, r);
      any = true;
      lastColour = colour;
      lastRadius = r;
      Point(v, relations);
    }
  }

  // The arc list, then the edge list of the given lines (indices into ring, ascending).
  void LineLists(const std::vector<size_t>& which, Place place) {
    // Runs over the lines twice, since arcs and edges need different list types. A header is
    // written when the colour differs from the last one remembered, so neighbouring lines of one
    // colour share a list. Place changes only the blanks in the headers.
    const DrawOptions& o = *s.options;
    for (bool arcs : {true, false}) {
      if (arcs ? !p.drawArcs : !p.drawEdges) continue;
      const std::string keyword = arcs ? "@arrowlist " : "@vectorlist ";
      const std::string radius = arcs ? arrowRadius : "";
      std::string remembered;
      int64_t drawn = 0;
      for (size_t k : which) {
        const lines* l = ring[k];
        // In the arc pass this skips edges, in the edge pass arcs.
        if (l->edge == arcs) continue;
        ++drawn;
        const bool relationColour = l->edge ? o.RelationNumber1 : o.RelationNumber2;
        if (relationColour || l->opis) {
          const std::string colour =
              relationColour ? std::string(ColorNameToMageElement(l->nnum, s.settings->RelationColors).m)
                             : ColourWord(" c ", LineLabel(*l), arcs ? "yellow" : "blue");
          if (colour != remembered) {
            const char* sep = relationColour && place == Place::Relations ? "} color= " : "}  color= ";
            out->Line(keyword + "{" + colour + sep + Lower(colour) + radius);
            remembered = colour;
          }
        } else if (drawn == 1) {
          const char* header = arcs ? (place == Place::ClassGroup ? "{}  color=  yellow" : "{} color=  yellow")
                                    : (place == Place::Relations ? "{} color=  blue" : "{}  color=  blue");
          out->Line(keyword + header + radius);
        }
        // An arc with smer false runs from j to i, so its ends are swapped to put the arrowhead at
        // the terminal vertex. An edge has no direction and keeps its order.
        int32_t tail = l->i, head = l->j;
        if (!l->edge && !l->smer) std::swap(tail, head);
        // P starts a new stroke; without it a viewer would join this line to the end of the
        // previous one.
        out->Line("P " + Coordinates(tail, false));
        out->Line(Coordinates(head, false));
      }
    }
  }

  // Ascending vertex numbers, without the vertices marked empty and those with no layout record.
  std::vector<int32_t> ShownVertices() const {
    std::vector<int32_t> out;
    for (int32_t v = 1; v <= s.network->dimen; ++v)
      if (!empty[static_cast<size_t>(v)] && s.network->vd[static_cast<size_t>(v)]) out.push_back(v);
    return out;
  }

  void Caption(int32_t k) {
    out->Line("@kinemage " + IntStr(k));
    out->Line("@caption");
    out->Line("Current network: " + s.network->vsebina);
    for (const char* line : {"@whitebackground", "@fontsizeword 18", "@zoom 1.00", "@thinline", "@zclipoff"})
      out->Line(line);
  }

  using Groups = KinemageGroups;
  // Sizes the class groups without writing them, so that the caller can refuse too many. Group q
  // holds the classes q - n + 1 to q. Classes 1 to 5 with n = 2 give count 5 - 1 + 2 = 6, groups 1
  // to 6, the first and last holding only one occurring class.
  Groups GroupsOf(const clu1* C) const {
    Groups g;
    // Widened to 64 bits before taking the absolute value, as the smallest 32-bit number has no
    // positive counterpart there; the result is then cut to fit n.
    g.n = static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{p.neighbourClusters}), INT32_MAX));
    int64_t cmin = INT64_MAX, cmax = 0;
    int64_t shown = 0;
    for (int32_t v = 1; v <= s.network->dimen; ++v) {
      if (empty[static_cast<size_t>(v)]) continue;
      cmin = std::min<int64_t>(cmin, C->p[static_cast<size_t>(v)]);
      cmax = std::max<int64_t>(cmax, C->p[static_cast<size_t>(v)]);
      ++shown;
    }
    // With no vertex to show, count stays 0 and ClassGroups writes nothing.
    if (shown == 0) return g;
    g.first = cmin;
    g.count = cmax - cmin + g.n;
    // Every point is in n groups; a line in as many as hold both its ends.
    g.items = shown * g.n;
    for (const lines* l : ring) {
      const int64_t a = C->p[static_cast<size_t>(l->i)], b = C->p[static_cast<size_t>(l->j)];
      // Counts two ends for each group that holds both classes. With n = 2, classes 2 and 3 share
      // 2 + 2 - 3 = 1 group, so 2 items; classes 1 and 4 share none, and the maximum keeps the
      // negative result out of the sum.
      g.items += 2 * std::max<int64_t>(0, std::min(a, b) + g.n - std::max(a, b));
    }
    return g;
  }

  // Writes one group per window of n neighbouring classes. Vertices and lines are indexed by class
  // first, so a window looks up just its own classes instead of scanning the network for each
  // group.
  void ClassGroups(const Groups& g) {
    const clu1* C = p.classPartition;
    if (g.count <= 0) return;
    // The classes that occur, each with its vertices and the lines whose larger end class
    // it is; a group gathers the classes of its window.
    std::map<int64_t, std::vector<int32_t>> members;
    for (int32_t v : ShownVertices()) members[C->p[static_cast<size_t>(v)]].push_back(v);
    std::map<int64_t, std::vector<size_t>> linesByTop;
    for (size_t k = 0; k < ring.size(); ++k) {
      const int64_t a = C->p[static_cast<size_t>(ring[k]->i)], b = C->p[static_cast<size_t>(ring[k]->j)];
      linesByTop[std::max(a, b)].push_back(k);
    }
    const bool up = p.neighbourClusters >= 1;
    for (int64_t step = 0; step < g.count; ++step) {
      // A positive neighbourClusters walks the windows upwards, otherwise downwards: with groups 1
      // to 6, 2 writes 1, 2, ... 6 and -2 writes 6, 5, ... 1.
      const int64_t q = up ? g.first + step : g.first + g.count - 1 - step;
      out->Line("@group {class=" + Int64Str(q) + "} dominant animate movieview = 1");
      std::vector<int32_t> vertices;
      // upper_bound finds the first class above q - n, so q = 3 with n = 2 gathers classes 2 and
      // 3.
      for (auto it = members.upper_bound(q - g.n); it != members.end() && it->first <= q; ++it)
        vertices.insert(vertices.end(), it->second.begin(), it->second.end());
      // The vertices were gathered class by class; sorting restores vertex order, on which Points
      // relies.
      std::sort(vertices.begin(), vertices.end());
      Points(std::move(vertices), p.colorPartition);
      std::vector<size_t> which;
      for (auto it = linesByTop.upper_bound(q - g.n); it != linesByTop.end() && it->first <= q; ++it)
        for (size_t k : it->second) {
          const int64_t a = C->p[static_cast<size_t>(ring[k]->i)], b = C->p[static_cast<size_t>(ring[k]->j)];
          // The lookup checked only the larger end class, so the smaller one is tested here. For q
          // = 4 and n = 2, a line between classes 2 and 4 is found under 4 but left out, as 2 is
          // not above 2.
          if (std::min(a, b) > q - g.n) which.push_back(k);
        }
      // Back to ring order, which LineLists expects.
      std::sort(which.begin(), which.end());
      LineLists(which, Place::ClassGroup);
    }
  }

  // The groups come from the last Take, while the class partition is read again here. Partitions
  // must therefore be moved on before Take, not between Take and this call. Without withPartition
  // the points take their colours from their descriptions.
  void Network(int32_t k, const Groups& g) {
    Caption(k);
    out->Line("@group {Complete} dominant animate movieview = 1");
    Points(ShownVertices(), p.withPartition ? p.colorPartition : nullptr);
    std::vector<size_t> all(ring.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    LineLists(all, Place::Complete);
    if (p.withPartition && p.classPartition) ClassGroups(g);
    out->Line("");
  }

  // Repeats all shown points in every group, with just that relation's lines, in ascending
  // relation number. Points are coloured by the scene's own partition, not by colorPartition.
  void Relations() {
    Caption(1);
    std::map<int32_t, std::vector<size_t>> byRelation;
    std::vector<size_t> all(ring.size());
    for (size_t k = 0; k < ring.size(); ++k) {
      all[k] = k;
      byRelation[ring[k]->nnum].push_back(k);
    }
    const clu1* colours = p.withPartition ? s.partition : nullptr;
    auto group = [&](const std::string& name, const std::vector<size_t>& which) {
      // With no lines drawn even the Complete group is left out, and the kinemage holds only its
      // caption.
      if (which.empty()) return;
      out->Line("@group {" + name + "} dominant animate movieview = 1");
      Points(ShownVertices(), colours);
      LineLists(which, Place::Relations);
    };
    group("Complete", all);
    for (const auto& [h, which] : byRelation) {
      std::string label = RelationLabel(h, s.network->mulnet);
      // A label in double quotes loses them, as the braces of the group name already enclose it;
      // the size test keeps a single quote character from counting as both ends.
      if (label.size() >= 2 && label.front() == '"' && label.back() == '"') label = label.substr(1, label.size() - 2);
      label = EntityEscape(InCodePageOrQuestionMark(label));
      for (char& c : label) c = c == '{' ? '(' : c == '}' ? ')' : c;
      group(IntStr(h) + " " + label, which);
    }
    out->Line("");
  }
};

// The scale and the arrow radius are fixed here, unlike the parameters Pass reads at each call; a
// later change of resizeFactor has no effect. An arrow size of 5 gives radius 1.
KinemageWriter::KinemageWriter(const KinemageParams& params, double arrowSize)
    : pass_(std::make_unique<Pass>(Pass{params})) {
  pass_->G = 10.0 * params.resizeFactor;
  pass_->arrowRadius = " radius= " + F(arrowSize / 5, 3);
}

// Defined here because the unique_ptr can delete a Pass only where that type is complete.
KinemageWriter::~KinemageWriter() = default;

const KinemageGroups& KinemageWriter::Take(const DrawScene& scene) {
  Pass& w = *pass_;
  const KinemageParams& p = w.p;
  w.s = scene;
  // Must come before GroupsOf, which reads the lines and empty flags it collects. The relation
  // kinemage takes lines of every relation, since it splits them into groups itself.
  w.Prepare(p.kinemageMode != 2);
  // Cleared first, so that a scene without class groups does not keep those of the one before.
  groups_ = {};
  if (p.kinemageMode != 2 && p.classPartition) groups_ = w.GroupsOf(p.classPartition);
  return groups_;
}

// Keeps a pointer to the file for the later calls, so it must come before Network or Relations,
// and the file must stay open until they are done.
void KinemageWriter::Begin(ExportFile& f, std::string_view firstNetwork) {
  pass_->out = &f;
  f.Line("@text");
  f.Line(f.Name());
  f.Line("First network: " + std::string(firstNetwork));
  f.Line("Scene obtained using Omrex " + VersionLabel);
  f.Line(ProductWebAddress);
  f.Line("University of Drevinska, Marvonia");
}

void KinemageWriter::Network(int32_t k) { pass_->Network(k, groups_); }

void KinemageWriter::Relations() { pass_->Relations(); }

}  // namespace omrex
