/*
 * One flag carries the verdict from the vectors on to the networks' lines, so however many values
 * are bad, a single warning line reaches the report.
 */
#include "model/session/result_warnings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/core/network.h"
#include "model/session/report.h"

namespace omrex {

bool ReportIfNotFinite(std::initializer_list<std::span<const double>> values,
                       std::initializer_list<const net1*> networks) {
  auto finite = [](double x) { return std::isfinite(x); };
  bool all = std::ranges::all_of(values, [&](std::span<const double> v) {
    return std::ranges::all_of(v, finite);
  });
  for (const net1* N : networks) {
    // A null network is skipped, and once a bad value is known the remaining networks are not
    // walked.
    if (!all || !N) continue;
    ForEachLine(N, [&](const lines* l) {
      if (!finite(l->val)) all = false;
    });
  }
  if (all) return false;
  ReportLine(std::string(kNotFiniteWarning));
  return true;
}

}  // namespace omrex
