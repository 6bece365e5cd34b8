// What the tests of the network commands share: small networks built line by line, the
// lines as (tail, head, kind, value, relation, label) rows, the session log, and the
// replay of one log line through the command records.
#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/replay_record.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/report.h"
#include "model/session/session.h"
#include "support/fixture.h"

namespace omrex::test {

class NetworkCommandTest : public OmrexTest {
 protected:
  // A fresh session in the same scratch directory (for the rows of a table test).
  void Fresh() {
    ResetSession();
    WorkDir = NetDir = ExportDir = MacroDir = ModelDir = dir_.string();
    SessionLogFileName = TempPath("log1.log");
    std::remove(SessionLogFileName.c_str());
    ui.Clear();
  }
  // A network of n vertices numbered `number`: networks of one vertex are made first.
  static kaz Build(int32_t n, int32_t number = 1) {
    while (NextNetworkNumber < number) CreateNetwork(CurrentNetwork, 1, 0);
    CreateNetwork(CurrentNetwork, n, 0);
    return CurrentNetwork;
  }
  struct L {
    int32_t from = 0, to = 0;
    double value = 1;
    bool edge = false;
    int32_t relation = 1;
    std::string label{};
  };
  static void Add(kaz N, const L& l) {
    AddLine(N, LineSpec{.from = l.from,
                        .to = l.to,
                        .relation = l.relation,
                        .value = l.value,
                        .edge = l.edge,
                        .labelText = l.label});
  }
  static kaz BuildWith(int32_t n, std::initializer_list<L> lines, int32_t number = 1) {
    kaz N = Build(n, number);
    for (const L& l : lines) Add(N, l);
    return N;
  }
  // A new current partition of the values (vertex 1 first).
  static clu1* Partition(const std::vector<int32_t>& values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  // The values of a partition, vertex 1 first.
  static std::vector<int32_t> Classes(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
  static kaz Network(int32_t number) {
    for (kaz N = NetworkList; N; N = N->nasl)
      if (N->oznaka_tabele == number) return N;
    return nullptr;
  }

  struct Seen {
    int32_t tail, head;
    bool edge;
    double value;
    int32_t relation;
    std::string label;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Seen& s) {
      return o << s.tail << (s.edge ? "-" : ">") << s.head << " " << s.value << " r"
               << s.relation << " [" << s.label << "]";
    }
  };
  // The lines of N in network-ring order, oldest first.
  static std::vector<Seen> Lines(const net1* N) {
    std::vector<Seen> out;
    ForEachLine(N, [&](const lines* p) {
      int32_t t = 0, h = 0;
      ArcEnds(p, t, h);
      out.push_back({t, h, static_cast<bool>(p->edge), p->val, p->nnum, p->opis ? p->opis->op : ""});
    });
    return out;
  }
  static std::vector<double> Values(const net1* N) {
    std::vector<double> out;
    ForEachLine(N, [&](const lines* p) { out.push_back(p->val); });
    return out;
  }

  // The command lines of the session log (not the "%" lines).
  std::vector<std::string> LogLines() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
  }
  std::string LastLogLine() const {
    const std::vector<std::string> lines = LogLines();
    return lines.empty() ? "" : lines.back();
  }

  // Replays one command line through the record of its keyword among records, inside the
  // command frame, with every recorded number mapped to itself; true when the run goes on.
  static bool Replay(std::span<const CommandRecord> records, const std::string& text) {
    MacroLine line(text);
    for (const CommandRecord& r : records) {
      if (r.letter != line.Letter()[0]) continue;
      if (ReplaysKeyword(r, line.Keyword()))
        return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
    }
    ADD_FAILURE() << "no record replays " << text;
    return false;
  }
};

}  // namespace omrex::test
