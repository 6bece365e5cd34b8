/*
 * Reads vertex coordinates out of a network into 1-based vectors and computes new places from a
 * vector of values, leaving the network itself unchanged. PlacesFromVector starts from the present
 * x, y and z taken through CoordinateValues, then replaces one axis or moves x and y around the
 * centre (0.5, 0.5). S must have a value at each index from 1 to dimen; the caller has to see to
 * that.
 */
#include "analysis/coordinates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

// Slot 0 is unused and stays 0, and a vertex with a null record also gives 0.
std::vector<double> CoordinateValues(const net1& N, int32_t c) {
  const int32_t n = std::max(N.dimen, 0);
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = N.vd[static_cast<size_t>(v)];
    if (!d) continue;
    double x = 0.0;
    if (c == 1) x = d->x;
    else if (c == 2) x = d->y;
    else if (c == 3) x = d->z;
    else if (c >= 4 && static_cast<size_t>(c - 4) < d->koord.size()) x = d->koord[static_cast<size_t>(c - 4)];
    r[static_cast<size_t>(v)] = x;
  }
  return r;
}

int32_t FurtherCoordinateCount(const net1& N) {
  if (N.dimen < 1 || N.vd.size() < 2 || !N.vd[1]) return 0;
  return static_cast<int32_t>(N.vd[1]->koord.size());
}

VertexPlaces PlacesFromVector(const net1& N, std::span<const double> S, int32_t mode) {
  const int32_t n = std::max(N.dimen, 0);
  VertexPlaces p;
  p.x = CoordinateValues(N, 1);
  p.y = CoordinateValues(N, 2);
  p.z = CoordinateValues(N, 3);
  auto s = [&](int32_t v) { return S[static_cast<size_t>(v)]; };
  if (mode >= 1 && mode <= 3) {
    std::vector<double>& target = mode == 1 ? p.x : mode == 2 ? p.y : p.z;
    for (int32_t v = 1; v <= n; ++v) target[static_cast<size_t>(v)] = s(v);
    return p;
  }
  if (mode == 4 || mode == 5) {
    double max = -RealInfinity;
    int32_t zeros = 0;
    for (int32_t v = 1; v <= n; ++v) {
      max = std::max(max, s(v));
      if (s(v) == 0) ++zeros;
    }
    // With two or more zeros the values are raised by 1, so that those vertices do not all land on
    // the centre. In mode 4 the values 0, 0 and 3 give top 4 and the radii 0.1, 0.1 and 0.4.
    const bool shift = mode == 5 || zeros > 1;
    const double top = shift ? max + 1 : max;
    // A lone vertex with value 0 gives top 0; the tiny scale keeps the division below defined.
    const double scale = top <= 0 ? 0.00001 : top;
    for (int32_t v = 1; v <= n; ++v) {
      const double r = mode == 5 ? max + 1 - s(v) : shift ? s(v) + 1 : s(v);
      const double a = (p.x[static_cast<size_t>(v)] - 0.5) / 0.4;
      const double b = -(p.y[static_cast<size_t>(v)] - 0.5) / 0.4;
      const double theta = PolarAngle({a, b});
      p.x[static_cast<size_t>(v)] = std::cos(theta) * 0.4 * r / scale + 0.5;
      p.y[static_cast<size_t>(v)] = -std::sin(theta) * 0.4 * r / scale + 0.5;
    }
    return p;
  }
  // Mode 6 keeps these values, so the degrees are S itself. Mode 7 replaces them by the range
  // found: of 2, 4 and 6, the 4 gets 180.
  double lo = 0, hi = 1, span = 1;
  if (mode == 7) {
    lo = RealInfinity;
    hi = -RealInfinity;
    for (int32_t v = 1; v <= n; ++v) {
      lo = std::min(lo, s(v));
      hi = std::max(hi, s(v));
    }
    span = 360;
  }
  for (int32_t v = 1; v <= n; ++v) {
    const double a = (p.x[static_cast<size_t>(v)] - 0.5) / 0.4;
    const double b = (p.y[static_cast<size_t>(v)] - 0.5) / 0.4;
    const double rho = std::sqrt(a * a + b * b);
    const double degrees = hi > lo ? (s(v) - lo) / (hi - lo) * span : 0.0;
    const double phi = degrees * std::numbers::pi / 180.0;
    p.x[static_cast<size_t>(v)] = std::cos(phi) * 0.4 * rho + 0.5;
    p.y[static_cast<size_t>(v)] = -std::sin(phi) * 0.4 * rho + 0.5;
  }
  return p;
}

}  // namespace omrex
