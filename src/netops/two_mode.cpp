#include "netops/two_mode.h"

#include <string>

#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

std::string LabelOf(const net1& N, int32_t v) {
  const datav* d = static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
  return d ? d->id : std::string();
}

void AddLike(kaz N, const lines* p, int32_t from, int32_t to, double value, bool edge) {
  AddLine(N, LineSpec{.from = from,
                      .to = to,
                      .mark = p->k,
                      .relation = p->nnum,
                      .value = value,
                      .edge = edge,
                      .labelRecord = p->opis});
}

// The label of the vertex that stands for a line of the incidence network.
std::string IncidenceVertexLabel(const net1& N, const lines* p) {
  if (p->opis) {
    const std::string& text = p->opis->op;
    if (const size_t at = text.find(" l "); at != std::string::npos) {
      size_t pos = at + 4;  // 1-based, just after " l "
      std::string field;
      NextField(text, pos, field);
      return field;
    }
  }
  int32_t tail = 0, head = 0;
  ArcEnds(p, tail, head);
  return LabelOf(N, tail) + (p->edge ? "-" : ".") + LabelOf(N, head);
}

// Too many vertices for one network: refused before anything is made.
bool VerticesFit(int64_t n) {
  if (ValidDimension(n)) return true;
  ShowWarning("Not enough memory for " + Int64Str(n) + " vertices.");
  return false;
}

}  // namespace

bool TransposeTwoModeNetwork(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen, r = N->dimen2;
  if (r <= 0 || r > n) {
    ShowWarning(kNotTwoModeNetwork);
    return false;
  }
  const int32_t c = n - r;
  NetworkCommand cmd(N, "2-Mode Network Transpose", false);
  const net1& source = *cmd.SourceNetwork();
  // Old row i is new vertex c + i, old column j is new vertex j - r.
  auto renumber = [r, c](int32_t v) { return v <= r ? c + v : v - r; };
  NewNetwork(N, n, c);
  kaz result = N;
  ClearNetworkArrays(result);
  result->mulnet = source.mulnet;
  for (int32_t v = 1; v <= n; ++v) SetVertexData(result, renumber(v), source.vd[static_cast<size_t>(v)]);
  ForEachLine(&source, [&](const lines* p) {
    int32_t tail = 0, head = 0;
    ArcEnds(p, tail, head);
    AddLike(result, p, renumber(head), renumber(tail), p->val, p->edge);
  });
  cmd.Label("Transpose of N", " [2-Mode]");
  cmd.Log("TRAN2M");
  return cmd.End();
}

bool IncidenceNetwork(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen;
  const int64_t m = CountLines(N);
  if (!VerticesFit(int64_t{n} + m)) return false;
  NetworkCommand cmd(N, "Creating Incidence Network", false);
  const net1& source = *cmd.SourceNetwork();
  kaz result = N;
  ExtendNetwork(result, static_cast<int32_t>(m), false);
  N = result;
  result->dimen2 = n;
  int64_t k = 0;
  ForEachLine(&source, [&](const lines* p) {
    ++k;
    if (k % 1000000 == 0) ReportLine(RealStr(100.0 * static_cast<double>(k) / static_cast<double>(m), 10, 2) + "% finished.");
    const int32_t w = n + static_cast<int32_t>(k);
    result->vd[static_cast<size_t>(w)]->id = IncidenceVertexLabel(source, p);
    if (p->i == p->j) return;  // a loop gets its vertex, no lines
    if (p->edge) {
      AddLike(result, p, p->i, w, p->val, true);
      AddLike(result, p, p->j, w, p->val, true);
    } else {
      int32_t tail = 0, head = 0;
      ArcEnds(p, tail, head);
      const double a = p->val < 0 ? -p->val : p->val;
      AddLike(result, p, tail, w, -a, false);
      AddLike(result, p, head, w, p->val > 0 ? a : -a, false);
    }
  });
  if (m > 1000000) ReportLine(RealStr(100, 10, 2) + "% finished.");
  return cmd.Finish("Incidence Network [2-Mode] of N", "INCIDENCE2MODE");
}

bool OneModeToTwoMode(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen;
  if (!VerticesFit(2 * int64_t{n})) return false;
  NetworkCommand cmd(N, "Transforming 1-Mode to 2-Mode Network", false);
  const net1& source = *cmd.SourceNetwork();
  kaz result = N;
  ExtendNetwork(result, n, false);
  N = result;
  result->dimen2 = n;
  for (int32_t i = 1; i <= n; ++i) {
    const datav* old = source.vd[static_cast<size_t>(i)];
    if (!old) continue;
    datav* d = NewVertexDataFrom(*old);
    d->opis = old->opis;
    SetVertexData(result, n + i, d);
  }
  ForEachLine(&source, [&](const lines* p) {
    if (p->edge) {
      AddLike(result, p, p->i, n + p->j, p->val, true);
      AddLike(result, p, p->j, n + p->i, p->val, true);
    } else {
      int32_t tail = 0, head = 0;
      ArcEnds(p, tail, head);
      AddLike(result, p, tail, n + head, p->val, false);
    }
  });
  return cmd.Finish("2-Mode Network obtained from N", "1MODE2MODE");
}

bool TwoModeToOneMode(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen, h = N->dimen2;
  if (h <= 0 || int64_t{n} != 2 * int64_t{h}) {
    ShowWarning(kEqualModesNeeded);
    return false;
  }
  const net1& source = *N;
  const int32_t src = source.oznaka_tabele;
  kaz result = nullptr;
  NewNetwork(result, h, 0);
  ClearNetworkArrays(result);
  for (int32_t v = 1; v <= h; ++v) SetVertexData(result, v, source.vd[static_cast<size_t>(v)]);
  int64_t skipped = 0;
  ForEachLine(&source, [&](const lines* p) {
    // i is the smaller end: a line between the modes has its row at i and its column at j.
    if (p->i > h || p->j <= h) {
      ++skipped;
      return;
    }
    const int32_t column = p->j - h;
    if (p->edge || p->smer)
      AddLike(result, p, p->i, column, p->val, p->edge);
    else
      AddLike(result, p, column, p->i, p->val, false);
  });
  if (skipped > 0)
    ReportLine(" " + Int64Str(skipped) + " lines inside one mode skipped.");
  result->vsebina = NetworkLabel(result->oznaka_tabele,
                                 "1-Mode Network obtained from 2-Mode Network N", src, {}, h);
  WriteSessionLog(NetworkLogLine(result->oznaka_tabele, "2MODE1MODE", src, {}, h));
  N = result;
  return true;
}

bool TwoModeToOneModeSimple(kaz& N, bool copy) {
  if (!N) return false;
  if (N->dimen2 <= 0) {
    ShowWarning(kTwoModeNeeded);
    return false;
  }
  const int32_t src = N->oznaka_tabele;
  if (copy) ExtendNetwork(N, 0, true);
  N->dimen2 = 0;
  const std::string params = copy ? " 1" : " 0";
  N->vsebina = NetworkLabel(N->oznaka_tabele, "1-Mode Network (Cols=0) obtained from 2-Mode Network N",
                            src, {}, N->dimen);
  WriteSessionLog(NetworkLogLine(N->oznaka_tabele, "2MODE1MODESIMPLE", src, params, N->dimen));
  return true;
}

}  // namespace omrex
