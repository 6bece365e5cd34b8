// The JSON the interop drivers write for the checks: a network as it is in memory.
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "model/text/text_routines.h"

namespace omrex {

// s as a JSON string: quotes and backslashes escaped, control characters as \uXXXX.
inline std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

inline std::string JsonNumber(double x) { return RealStr(x, 0, 10); }

// Entries 1.. of a vector indexed from 1, as a JSON array of numbers.
inline std::string JsonValues(const std::vector<double>& r) {
  std::string out = "[";
  for (size_t v = 1; v < r.size(); ++v) out += (v > 1 ? ", " : "") + JsonNumber(r[v]);
  return out + "]";
}

// The vertices (label and coordinates) and lines (ends, kind, value, relation) of N as the
// members that end a network object: ",\n \"vertices\": [...],\n \"lines\": [...]}\n".
inline void WriteNetworkBodyJson(std::ostream& json, const net1* N) {
  json << ",\n \"vertices\": [";
  for (int32_t v = 1; v <= N->dimen; ++v) {
    const datav* d = N->vd[v];
    json << (v > 1 ? ",\n  " : "\n  ") << "{\"label\": " << JsonString(d->id)
         << ", \"x\": " << JsonNumber(d->x) << ", \"y\": " << JsonNumber(d->y)
         << ", \"z\": " << JsonNumber(d->z) << "}";
  }
  json << "],\n \"lines\": [";
  bool first = true;
  ForEachLine(N, [&](linesp p) {
    int32_t from = p->i, to = p->j;
    if (!p->edge) ArcEnds(p, from, to);
    json << (first ? "\n  " : ",\n  ") << "{\"from\": " << from << ", \"to\": " << to
         << ", \"edge\": " << (p->edge ? "true" : "false") << ", \"value\": " << JsonNumber(p->val)
         << ", \"relation\": " << p->nnum << "}";
    first = false;
  });
  json << "]}\n";
}

// What a driver's main does first: takes one argument, the JSON file to write, resets the
// program's state and installs a batch-mode headless frontend for the run. ok() is false,
// with the usage written, when called otherwise.
class InteropDriverRun {
 public:
  InteropDriverRun(int argc, char** argv, const char* name) {
    if (argc != 2) {
      std::fprintf(stderr, "usage: %s FILE.json\n", name);
      return;
    }
    ResetGlobals();
    ui_ = std::make_unique<HeadlessFrontend>();
    ui_->SetBatchMode(true);
    InstallFrontend(ui_.get());
    json.open(argv[1], std::ios::binary);
  }
  bool ok() const { return json.is_open(); }

  std::ofstream json;

 private:
  std::unique_ptr<HeadlessFrontend> ui_;
};

}  // namespace omrex
