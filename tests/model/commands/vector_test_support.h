// Fixture shared by the vector command tests: small vectors made from literals, their
// values, and the command lines of the session log.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex::test {

inline constexpr double M = 999999999;   // MissingValue, the start value of both division options
inline constexpr double MC = 999999998;  // the missing code commands store

class VectorTest : public OmrexTest {
 protected:
  // The session log without its comment lines.
  std::vector<std::string> LogCommands() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("%", 0) != 0) out.push_back(line);
    return out;
  }
  static kazvec MakeVector(const std::vector<double>& values) {
    kazvec v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = IntStr(v->oznaka_tabele) + ". Made (" + IntStr(v->dimen) + ")";
    return v;
  }
  static std::vector<double> Values(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
};

}  // namespace omrex::test
