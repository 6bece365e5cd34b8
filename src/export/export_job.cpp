/*
 * Turns an export request, the defaults and the scene into the numbers, colours and end points
 * with which vertices and lines are drawn. The order matters: SetExportPage fixes the page,
 * SetUpExportJob takes in the defaults and the scene, ResolveShapesAndVertices loads the shapes
 * and fills vertexParams, and only then can ResolveLineDrawParams work on a line, since it reads
 * the parameters of both end vertices. The results and the hook caches are shared through the
 * ExportJob. Later sources override earlier ones: defaults or shape first, then the object's
 * description, then partition, vector and line options. EPS has y pointing up and SVG has y
 * pointing down, which is why signs are flipped in several places.
 */
#include "export/export_job.h"
#include "export/export_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <tuple>

#include "draw/colours.h"
#include "draw/description_keywords.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr double kPi = std::numbers::pi;

// Text that is not a number counts as 0, so a malformed description value sets its parameter to 0
// instead of keeping the earlier one.
double Num(const std::string& text) {
  double v = 0.0;
  return TryValDouble(text, v) ? ExportNumber(v) : 0.0;
}

bool IsNumber(const std::string& text) {
  double v = 0.0;
  return TryValDouble(text, v);
}

// Gives the object back only when element n can be read, otherwise null, also for a null object.
// Elements are numbered from 1, so p must hold more than n entries.
template <class T>
const T* Sized(const T* obj, int32_t n) {
  return obj && obj->dimen >= n && obj->p.size() > static_cast<size_t>(n) ? obj : nullptr;
}

// Two caches work together: hookOf remembers the answer per vertex, and hookCache shares one entry
// among vertices of equal shape, size, turn and format. hookOf points into hookCache, so entries
// must not move or be removed while it is in use. The shape's s_size must not be 0, because it is
// a divisor here; ResolveHook tests that first.
const HookOffsets& OffsetsOf(const ExportJob& job, int32_t v) {
  const HookOffsets*& known = job.hookOf[static_cast<size_t>(v)];
  if (known) return *known;
  const VertexDrawParams& vp = job.vertexParams[static_cast<size_t>(v)];
  const bool eps = job.Eps();
  const auto key = std::make_tuple(vp.shape, vp.xsize, vp.ysize, vp.phi, eps);
  auto& cache = job.hookCache;
  auto it = cache.find(key);
  if (it != cache.end()) return *(known = &it->second);
  HookOffsets h;
  const ShapeRecord& s = *vp.shape;
  const size_t count = s.hooks.size();
  h.dx.resize(count);
  h.dy.resize(count);
  h.gamma.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const HookPoint& hp = s.hooks[k];
    const double theta = eps ? hp.angle : -hp.angle;
    const double ddx = std::cos(theta) * hp.radius * vp.xsize / s.s_size;
    const double ddy = std::sin(theta) * hp.radius * vp.ysize / s.s_size;
    // The hook is scaled separately in x and y first and then turned as a whole, by way of its
    // distance and angle. Example for EPS: a hook scaled to (0, 5) on a vertex turned by 90
    // degrees has beta 90, so it is turned to 180 and lands at (-5, 0).
    const double rho = std::sqrt(ddx * ddx + ddy * ddy);
    const double beta = PolarAngle({ddx, ddy});
    const double turned = eps ? beta + vp.phi : beta - vp.phi;
    h.dx[k] = rho * std::cos(turned);
    h.dy[k] = rho * std::sin(turned);
    // The SVG offset is flipped back to y up, since the directions it is compared with are
    // measured that way. A hook of radius 0 has no direction; its NaN keeps it out of the search
    // list.
    h.gamma[k] = hp.radius > 0 ? PolarAngle({h.dx[k], eps ? h.dy[k] : -h.dy[k]}) : std::nan("");
    // Hook 0 is left out because 0 means "no hook" in NearestHook.
    if (k > 0 && !std::isnan(h.gamma[k])) h.byDirection.emplace_back(h.gamma[k], static_cast<uint32_t>(k));
  }
  // NearestHook searches this list by bisection and needs it sorted by direction.
  std::sort(h.byDirection.begin(), h.byDirection.end());
  return *(known = &cache.emplace(key, std::move(h)).first->second);
}

// The circular distance of two directions.
double AngleBetween(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 2 * kPi);
  return std::min(d, 2 * kPi - d);
}

}  // namespace

// The hook whose direction is nearest to direction (ties: the lower number), 0 for none:
// a binary search among the directions, looking at the neighbours on both sides.
size_t NearestHook(const HookOffsets& h, double direction) {
  const auto& d = h.byDirection;
  if (d.empty()) return 0;
  size_t chosen = 0;
  double best = 0.0;
  auto consider = [&](size_t i) {
    const double a = AngleBetween(d[i].first, direction);
    const uint32_t k = d[i].second;
    // A chosen of 0 means that nothing has been considered yet, which works because hook 0 is
    // never in the list.
    if (chosen == 0 || a < best || (a == best && k < chosen)) {
      best = a;
      chosen = k;
    }
  };
  // The neighbours of direction in the circular order, and of its wrapped copies; equal
  // directions are all looked at, so the lowest number among them wins as in a scan.
  for (const double t : {direction, direction - 2 * kPi, direction + 2 * kPi}) {
    const size_t at = static_cast<size_t>(std::lower_bound(d.begin(), d.end(), std::make_pair(t, 0u)) - d.begin());
    // Both indexes wrap around the circle. With hooks at 10 and 350 degrees and the direction 355,
    // lower_bound gives 2, the end; the neighbours are then entry 1 (350, 5 degrees away) and
    // entry 0 (10, 15 degrees away), and 350 wins.
    for (const size_t i : {at == 0 ? d.size() - 1 : at - 1, at % d.size()}) {
      const double g = d[i].first;
      for (size_t j = i; j < d.size() && d[j].first == g; ++j) consider(j);
      // j is tested before it is lowered, so the unsigned index stops at 0, and the walk begins at
      // i - 1 because the loop above has already looked at i.
      for (size_t j = i; j-- > 0 && d[j].first == g;) consider(j);
    }
  }
  return chosen;
}

std::string ShapesFilePath(const ExportDefaultsModel& d, const std::string& workDir) {
  // Only a relative, nonempty name is placed under the working directory; an absolute or empty one
  // is returned as it stands, as is any name when workDir is empty.
  if (!workDir.empty() && !d.Edit1.empty() && std::filesystem::path(d.Edit1).is_relative())
    return (std::filesystem::path(workDir) / d.Edit1).string();
  return d.Edit1;
}

bool ExportSignatureOn(const std::string& workDir) {
  constexpr const char* kSignatureDirMarker = "OMREX.XE8";
  std::string dir = workDir;
  // The search below ignores case by raising a copy of the path, so the marker itself must be in
  // capitals. The cast keeps toupper from getting a negative value for bytes above 127.
  for (char& c : dir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dir.find(kSignatureDirMarker) == std::string::npos;
}

void SetExportPage(ExportJob& job) {
  const int mode = job.req.epsMode;
  if (job.req.exportType != 0) {
    job.fixedPageBox = job.withPrologue = true;
  } else {
    // Modes 2, 3, 5 and 6 replace the requested size by 500 x 500, while 1 and 4 keep it. Mode 5,
    // for example, ends with a 500 x 500 page, no fixed page box and no prologue. The sizes must
    // be settled before PrepareVertexParams multiplies coordinates by them.
    if (mode == 2 || mode == 3 || mode == 5 || mode == 6)
      job.req.pageWidth = job.req.pageHeight = 500;
    job.fixedPageBox = mode >= 1 && mode <= 6 && mode != 2 && mode != 5;
    job.withPrologue = mode >= 1 && mode <= 3;
  }
  if (job.req.pageWidth < 1) job.req.pageWidth = 1;
  if (job.req.pageHeight < 1) job.req.pageHeight = 1;
}

void SetUpExportJob(ExportJob& job, ExportJobSources sources) {
  const ExportDefaultsModel& d = *sources.defaults;
  // Only the address is kept, so the defaults must outlive the job.
  job.defaults = &d;
  job.marginRight = ValInt(d.Edit2);
  job.marginLeft = ValInt(d.Edit3);
  job.marginTop = ValInt(d.Edit4);
  job.marginBottom = ValInt(d.Edit5);
  job.backgroundColor = d.Edit6;
  job.borderColor = d.Edit7;
  job.borderRadius = ValInt(d.Edit8);
  job.borderWidth = ValInt(d.Edit9);
  job.vertexScale = static_cast<float>(FieldValue(d.Edit11) * job.req.sizeFactor);
  job.shapesFileName = ShapesFilePath(d, sources.workDir);
  job.scene = std::move(sources.scene);
  job.currentPartition = sources.currentPartition;
  // This reads the scene through the job, so it has to come after the scene has been moved in.
  job.lineValueMax = LineValueMaxOf(job);
  job.signature = ExportSignatureOn(sources.workDir);
  // The texts are turned into numbers once here, so that ResolveLineDrawParams need not parse them
  // again for each line.
  LineDefaultNumbers& n = job.lineDefaults;
  n.ap = FieldValue(d.ap);
  n.lp = FieldValue(d.lp);
  n.a1 = FieldValue(d.a1);
  n.a2 = FieldValue(d.a2);
  n.k1 = FieldValue(d.k1);
  n.k2 = FieldValue(d.k2);
  n.llphi = FieldValue(d.llphi);
  n.arcw = FieldValue(d.arcw);
  n.linw = FieldValue(d.linw);
  n.ars = FieldValue(d.ars);
  n.lla = FieldValue(d.lla);
  n.llr = FieldValue(d.llr);
  n.lfos = FieldValue(d.lfos);
}

// Needs the defaults, scene, scale and shapes file name that SetUpExportJob stores. The shape list
// is made first, because resolving a vertex looks its shape up there.
void ResolveShapesAndVertices(ExportJob& job) {
  ShapeInputs in;
  in.defaults = job.defaults;
  in.E = FieldValue(job.defaults->Edit11);
  in.F = job.req.sizeFactor;
  in.vertexScale = job.vertexScale;
  in.eps = job.Eps();
  in.svgFont = job.scene.settings->FontName;
  job.shapes = std::make_unique<ShapeList>(in, job.shapesFileName);
  PrepareVertexParams(job);
}

double FieldValue(const std::string& text) { return ExportNumber(static_cast<double>(ValExt(text))); }

// ---------------------------------------------------------------- vertices

void PrepareVertexParams(ExportJob& job) {
  const int32_t n = job.Vertices();
  // hookOf points into hookCache, so both are reset together; a pointer left from an earlier run
  // would dangle.
  job.hookCache.clear();
  job.hookOf.assign(static_cast<size_t>(n) + 1, nullptr);
  // Slot 0 is unused, since vertices are numbered from 1.
  job.vertexParams.assign(static_cast<size_t>(n) + 1, VertexDrawParams());
  const net1& N = *job.scene.network;
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = N.vd[static_cast<size_t>(v)];
    VertexDrawParams& p = job.vertexParams[static_cast<size_t>(v)];
    const double x = d ? d->x : 0.0, y = d ? d->y : 0.0;
    p.x = job.req.pageWidth * x;
    // With a page height of 500 and y = 0.2, EPS stores 100 and SVG 400. Line code uses pageHeight
    // - p.y, giving 400 up from the bottom in EPS and 100 down from the top in SVG, which is the
    // same place.
    p.y = job.Eps() ? job.req.pageHeight * y : job.req.pageHeight * (1 - y);
    ResolveVertexDrawParams(job, v);
  }
}

void ResolveVertexDrawParams(ExportJob& job, int32_t v) {
  const net1& N = *job.scene.network;
  const DrawOptions& o = *job.scene.options;
  const datav* d = N.vd[static_cast<size_t>(v)];
  const std::string empty;
  const std::string& description = d && d->opis ? *d->opis : empty;
  VertexDrawParams& p = job.vertexParams[static_cast<size_t>(v)];

  const VertexDescriptionTokens t = ReadVertexDescriptionTokens(description);
  // The description may name a shape of its own; otherwise the shape chosen in the defaults is
  // used.
  const std::string name =
      t.shapeWord.empty() ? std::string(ShapeChoiceName(job.defaults->Shape)) : Cut30(t.shapeWord);
  const ShapeRecord* s = job.shapes->Resolve(name);
  p.shape = s;
  p.xsize = s->x_fact * s->s_size;
  p.ysize = s->y_fact * s->s_size;
  p.phi = s->phi;
  p.r = s->r;
  p.q = s->q;
  p.bw = s->bw;
  p.ic = s->ic;
  p.bc = s->bc;
  p.lc = s->lc;
  p.font = s->font;
  p.la = s->la;
  p.lr = s->lr;
  p.lphi = s->lphi;
  p.fos = s->fos;
  // The shape's values are already in place, so a keyword replaces just its own. X_FACT and Y_FACT
  // are factors on the shape's base size, PHI is given in degrees and kept in radians, and an IC
  // that is a number becomes White.
  for (const auto& [key, value] : t.keywords) {
    if (key == "X_FACT") p.xsize = Num(value) * s->s_size;
    else if (key == "Y_FACT") p.ysize = Num(value) * s->s_size;
    else if (key == "PHI") p.phi = Num(value) * kPi / 180;
    else if (key == "R") p.r = Num(value);
    else if (key == "Q") p.q = Num(value);
    else if (key == "IC") p.ic = IsNumber(value) ? std::string("White") : Cut30(value);
    else if (key == "BC") p.bc = Cut30(value);
    else if (key == "BW") p.bw = Num(value);
    else if (key == "LC") p.lc = Cut30(value);
    else if (key == "LA") p.la = Num(value);
    else if (key == "LR") p.lr = Num(value);
    else if (key == "LPHI") p.lphi = Num(value);
    else if (key == "FOS") p.fos = Num(value);
    else if (key == "FONT") p.font = Cut30(value);
  }
  p.fos = FontSizeInRange(p.fos);
  if (job.req.withPartition) {
    // The partition colour overrides an IC from the description. When the second or third
    // partition serves the fonts, the current partition gives the colours instead of the requested
    // one. A null or too short partition leaves the colour as it was.
    const clu1* P = o.SecondPartitionforFont1 || o.UseThirdPartitionforFontSize1
                        ? job.currentPartition
                        : job.req.colorPartition;
    if (Sized(P, v))
      p.ic = std::string(
          ColorNameToMageElement(P->p[static_cast<size_t>(v)], job.scene.settings->PartitionColors).s);
  }
  if (job.req.withVector && job.scene.vector) {
    const double a = std::fabs(job.scene.vector->p[static_cast<size_t>(v)]);
    if (job.scene.secondVector) {
      p.xsize *= a;
      p.ysize *= std::fabs(job.scene.secondVector->p[static_cast<size_t>(v)]);
    } else {
      // With a single vector both sides grow by the square root, so the area follows the value: 4
      // doubles each side. With two vectors the first scales the width and the second the height,
      // without a root. Signs are dropped.
      p.xsize *= std::sqrt(a);
      p.ysize *= std::sqrt(a);
    }
  }
  // A turn of about 360 degrees or more means "relative to the direction from the picture's
  // centre". The limit lies just under a full turn, so 360 itself qualifies. Example: PHI 405 for
  // a vertex straight above the centre (direction 90) gives 90 + 405 - 360 = 135 degrees.
  if (p.phi >= 6.282185307179586 && d) {
    const double alpha = PolarAngle({d->x - 0.5, 0.5 - d->y}) * 180 / kPi;
    p.phi = (alpha + p.phi * 180 / kPi - 360) * kPi / 180;
  }
  if (job.Eps() && (s->name == "man" || s->name == "woman")) {
    // Compared before both sizes become their average, as 10 x 20 becomes 15 x 15; the flag
    // records that a picture was changed this way.
    const bool differ = p.xsize != p.ysize;
    p.xsize = p.ysize = (p.xsize + p.ysize) / 2;
    if (differ) job.manWomanAveraged = true;
  }
}

// ---------------------------------------------------------------- lines

bool LineDrawn(const ExportJob& job, const lines& l) {
  if (!(l.edge ? job.req.drawEdges : job.req.drawArcs)) return false;
  // Without a selection of relations, lines of all relations are drawn.
  const auto& relations = job.scene.state->RelationsToDraw;
  return !relations || relations->Contains(l.nnum);
}

double LineValueMaxOf(const ExportJob& job) {
  // Starting above 0 keeps the maximum positive even when there are no drawn lines or their values
  // are all 0.
  double most = 1e-7;
  ForEachLine(job.scene.network, [&](linesp l) {
    if (LineDrawn(job, *l)) most = std::max(most, std::fabs(l->val));
  });
  return most;
}

ParallelLines::ParallelLines(const net1& N)
    : N_(N),
      walked_(static_cast<size_t>(N.dimen) + 1, 0),
      count_(static_cast<size_t>(N.dimen) + 1, 0),
      forward_(static_cast<size_t>(N.dimen) + 1, 0) {}

// Collects the parallel lines of u in one pass over its lines: count_ counts them per neighbour in
// both directions, forward_ only those that start at u. Positions need the final counts, so they
// are settled in a second loop.
void ParallelLines::Walk(int32_t u) {
  walked_[static_cast<size_t>(u)] = 1;
  std::vector<std::pair<const lines*, int32_t>>& met = met_;  // line, running forward count
  met.clear();
  ForEachLineAt(&N_, u, ModeAll, [&](linesp p) {
    const int32_t w = OtherEnd(p, u);
    if (w < 0 || w > N_.dimen) return;
    ++count_[static_cast<size_t>(w)];
    int32_t tail, head;
    ArcEnds(p, tail, head);
    if (tail == u) ++forward_[static_cast<size_t>(w)];
    if (tail == u) met.emplace_back(p, forward_[static_cast<size_t>(w)]);
  });
  for (const auto& [p, position] : met) {
    const int32_t w = OtherEnd(p, u);
    const int32_t count = count_[static_cast<size_t>(w)];
    int32_t pos = position;
    // When all lines to w start at u, the later ones get negative positions and so bend to the
    // other side: three lines get 1, -1 and -2, four get 1, 2, -1 and -2. With lines in both
    // directions the positions stay positive.
    if (forward_[static_cast<size_t>(w)] == count && pos > count / 2.0) pos = (count / 2) - pos;
    if (count > 1) seen_[p] = {count, pos};
  }
  // Clears just the entries touched above, so that the arrays are zero for the next vertex without
  // a sweep over the whole network.
  ForEachLineAt(&N_, u, ModeAll, [&](linesp p) {
    const int32_t w = OtherEnd(p, u);
    if (w < 0 || w > N_.dimen) return;
    count_[static_cast<size_t>(w)] = forward_[static_cast<size_t>(w)] = 0;
  });
}

void ParallelLines::Of(const lines* l, int32_t from, int32_t to, int32_t& count, int32_t& position) {
  count = 0;
  position = 0;
  if (from < 1 || from > N_.dimen) return;
  if (!walked_[static_cast<size_t>(from)]) Walk(from);
  auto it = seen_.find(l);
  // Lines without parallels are not stored, so a missing entry means a count of 1.
  if (it == seen_.end()) {
    count = 1;
    position = -1;
    return;
  }
  count = it->second.first;
  position = it->second.second;
  // An entry is used up by its first reading; a second question about the same line would get the
  // answer for a single line. Ask once per line and object.
  seen_.erase(it);
}

// ResolveLineDrawParams does not reset these values, so colours, widths or label settings taken
// from one line's description stay in p until this is called again.
void SetLineDefaults(const ExportJob& job, LineDrawParams& p) {
  const ExportDefaultsModel& w = *job.defaults;
  p.edgeColor = w.linc;
  p.arcColor = w.arcc;
  p.arrowType = "A";
  const LineDefaultNumbers& d = job.lineDefaults;
  p.lla = d.lla;
  p.llc = w.llc;
  p.llr = d.llr;
  p.arcWidth = d.arcw;
  p.edgeWidth = d.linw;
  p.g.arrowSize = d.ars;
  p.lfos = d.lfos;
}

RealPoint ResolveHook(const ExportJob& job, const std::string& text, int32_t v, double direction) {
  const VertexDrawParams& vp = job.vertexParams[static_cast<size_t>(v)];
  const RealPoint centre{vp.x, job.req.pageHeight - vp.y};
  const int32_t n = ValInt(text);
  const ShapeRecord& s = *vp.shape;
  // The hook number in the text decides: 0 is the centre, a positive number that hook, a negative
  // one the hook nearest to direction. A number the shape does not have, or a shape without usable
  // hooks, also gives the centre.
  if (s.s_size == 0.0 || n == 0) return centre;
  const HookOffsets& h = OffsetsOf(job, v);
  size_t chosen = 0;
  if (n > 0) {
    if (static_cast<size_t>(n) >= s.hooks.size()) return centre;
    chosen = static_cast<size_t>(n);
  } else {
    chosen = NearestHook(h, direction);
    if (chosen == 0) return centre;
  }
  return {centre.x + h.dx[chosen], centre.y + h.dy[chosen]};
}

void ResolveLineDrawParams(const ExportJob& job, const lines& l, ParallelLines& parallel,
                           LineDrawParams& p) {
  const ExportDefaultsModel& w = *job.defaults;
  const LineDefaultNumbers& d = job.lineDefaults;
  const DrawOptions& o = *job.scene.options;
  const int32_t from = l.smer ? l.i : l.j, to = l.smer ? l.j : l.i;
  p.from = from;
  p.to = to;
  const bool loop = from == to;
  p.pattern = w.Pattern == 1 ? "Dots" : "Solid";
  // A negative value makes the line dotted whatever the default is, but a P in the description
  // still overrides it.
  if (l.val < 0) p.pattern = "Dots";

  // The geometry before the description.
  p.ap = d.ap;
  p.lp = d.lp;
  LineGeometry& g = p.g;
  if (w.StraightLinesOnly1) {
    g.a1 = g.a2 = 0;
    g.k1 = g.k2 = 1;
  } else {
    g.a1 = d.a1;
    g.a2 = d.a2;
    g.k1 = d.k1;
    g.k2 = d.k2;
  }
  p.llphi = d.llphi;
  const VertexDrawParams& a = job.vertexParams[static_cast<size_t>(from)];
  const VertexDrawParams& b = job.vertexParams[static_cast<size_t>(to)];
  const double H = job.req.pageHeight;
  g.x1 = a.x;
  g.y1 = H - a.y;
  g.x2 = b.x;
  g.y2 = H - b.y;
  p.size1 = std::min(a.xsize, a.ysize);
  p.size2 = std::min(b.xsize, b.ysize);
  g.bw2 = b.bw;
  p.label.clear();
  int32_t count = 0, position = 0;
  parallel.Of(&l, from, to, count, position);
  if (loop) {
    g.a1 = g.a2 = -70;
    // A loop has both ends at the same place, so it gets a fixed bend, even when only straight
    // lines are asked for.
    g.k1 = g.k2 = 0.3;
  } else if (count > 1 && !w.StraightLinesOnly1) {
    // Parallel lines fan out by position: position -2 gives angles of -30 degrees and velocities
    // of 0.5. A1, K1, A2 and K2 in the description can still replace them.
    g.a1 = g.a2 = 15.0 * position;
    g.k1 = g.k2 = 0.25 * std::abs(position);
  }
  p.h1 = "0";
  // Left empty to mean "not decided"; the default for the end hook depends on the arrow position,
  // which the description may change.
  p.h2.clear();
  if (w.LinesFinishedatBorder) p.h1 = p.h2 = "-1";

  const std::string description = l.opis ? l.opis->op : std::string();
  for (const LineDescriptionField& f : ReadLineDescriptionFields(description, l.edge)) {
    const std::string& v = f.value;
    switch (f.keyword) {
      case LineKeyword::H1: p.h1 = v; break;
      case LineKeyword::H2: p.h2 = v; break;
      case LineKeyword::W:
        // W and S are factors on the default width and arrow size, not absolute sizes: W 2 doubles
        // the default width.
        p.arcWidth = d.arcw * Num(v);
        p.edgeWidth = d.linw * Num(v);
        break;
      case LineKeyword::C:
        // A colour given as a number is ignored and the earlier colour stays.
        if (!IsNumber(v)) p.edgeColor = p.arcColor = Cut30(v);
        break;
      case LineKeyword::P: p.pattern = v; break;
      case LineKeyword::A: p.arrowType = v; break;
      case LineKeyword::S: g.arrowSize = d.ars * Num(v); break;
      case LineKeyword::A1: g.a1 = Num(v); break;
      case LineKeyword::K1: g.k1 = Num(v); break;
      case LineKeyword::A2: g.a2 = Num(v); break;
      case LineKeyword::K2: g.k2 = Num(v); break;
      case LineKeyword::AP: p.ap = Num(v); break;
      case LineKeyword::L:
        if (job.req.lineMarks == 1) p.label = v;
        break;
      case LineKeyword::LP: p.lp = Num(v); break;
      case LineKeyword::LR: p.llr = Num(v); break;
      case LineKeyword::LPHI: p.llphi = Num(v); break;
      case LineKeyword::LC: p.llc = Cut30(v); break;
      case LineKeyword::LA: p.lla = Num(v); break;
      case LineKeyword::FOS: p.lfos = Num(v); break;
      case LineKeyword::FONT: p.lfont = Cut30(v); break;
      case LineKeyword::None: break;
    }
  }
  p.lfos = FontSizeInRange(p.lfos);
  if (!job.Eps()) {
    // Angles are turned round for SVG's downward y only after the description is read, so that its
    // angles are flipped too.
    g.a1 = -g.a1;
    g.a2 = -g.a2;
  }
  if (o.DifferentWidths2) {
    const double value = std::fabs(l.val);
    // Replaces any width or arrow size from the description: a default edge width of 2 and the
    // value -3 give 6.
    p.arcWidth = d.arcw * value;
    p.edgeWidth = d.linw * value;
    g.arrowSize = d.ars * value;
  }
  const OptionsModel& settings = *job.scene.settings;
  if (o.RelationNumber1) p.edgeColor = std::string(ColorNameToMageElement(l.nnum, settings.RelationColors).s);
  if (o.RelationNumber2) p.arcColor = std::string(ColorNameToMageElement(l.nnum, settings.RelationColors).s);
  // Comes last, so grey levels win over relation colours, and both win over a C in the
  // description.
  if (o.Greyscale1) p.edgeColor = p.arcColor = GrayLevelName(l.val, job.lineValueMax);

  // The hooks.
  const double dy = job.Eps() ? g.y2 - g.y1 : g.y1 - g.y2;
  const double d1 = PolarAngle({g.x2 - g.x1, dy});
  const double d2 = PolarAngle({g.x1 - g.x2, -dy});
  const RealPoint e1 = ResolveHook(job, p.h1, from, d1);
  g.x1 = e1.x;
  g.y1 = e1.y;
  // An arc whose arrow sits at its very end aims at the nearest hook of the target, while other
  // lines run to its centre. A hook given by H2 or by the border option is kept.
  if (p.h2.empty()) p.h2 = p.ap <= 0 && !l.edge && !loop ? "-1" : "0";
  const RealPoint e2 = ResolveHook(job, p.h2, to, d2);
  g.x2 = e2.x;
  g.y2 = e2.y;
  if (job.req.lineMarks == 2) {
    const double av = std::fabs(l.val);
    // Whole values are written without decimals: 3 gives "3", and 2.5 with two decimal places
    // "2.50". Only the part above the whole number is compared, so 2.999999 takes the decimals.
    // The sign is kept.
    p.label = av - std::trunc(av) < 0.00001 ? RealStr(l.val, 0, 0)
                                             : RealStr(l.val, 0, settings.DecimalPlaces);
  }
}

}  // namespace omrex
