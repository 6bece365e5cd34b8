/*
 * Copies a network, with or without added isolated vertices, giving the copy vertex records of its
 * own. The menu path asks for the number of added vertices and the replay path takes it from a
 * recorded line; both then call the same function on CurrentNetwork. That function makes the copy,
 * makes it current, and labels and logs it.
 */
#include "netops/network_copy.h"

#include "model/core/network.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "N <num> NCOPY <src> [k]  (n)": two blanks between "]" and "(".
struct CopyLog {
  int32_t result = 0;
  int32_t network = 0;
  int32_t added = 0;
  int32_t dimension = 0;

  std::string Format() const {
    return "N " + IntStr(result) + " NCOPY " + IntStr(network) + " [" + IntStr(added) + "]  (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, CopyLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.added = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<CopyLog> Samples() { return {{2, 1, 1, 10}, {5, 3, 0, 34}}; }
  bool operator==(const CopyLog&) const = default;
};

constexpr const char* kCaption = "Add Vertices";
constexpr const char* kPrompt = "Number of additional vertices";

constexpr std::string_view kCopyItems[] = {"CopyEnlarge1"};

bool AskCopy(CommandRun&) {
  int32_t k = 0;
  // A false from InputInteger ends the command with no copy. A negative number asks again, while 0
  // passes and gives a copy of the same size.
  do {
    if (!InputInteger(kCaption, kPrompt, k)) return false;
  } while (k < 0);
  return CopyNetworkEnlarged(CurrentNetwork, k);
}

bool ReplayCopy(MacroLine& line, const MacroSlotOffsets& o) {
  CopyLog a;
  CopyLog::Parse(line, a);
  // Must come first, since the copy below is made from CurrentNetwork and not from a.network. The
  // recorded result and dimension are not used.
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!AskIntegerIfPlaying(kCaption, kPrompt, a.added)) return false;
  return CopyNetworkEnlarged(CurrentNetwork, a.added);
}

const CommandRecord kRecords[] = {
    {.keyword = "NCOPY",
     .letter = 'N',
     .items = kCopyItems,
     .ask = AskCopy,
     .replay = ReplayCopy,
     .logCheck = LogArgsCheck<CopyLog>},
};

}  // namespace

void CopyNetworkDeep(kaz& N, int32_t k) {
  // Read before ExtendNetwork, after which N names the enlarged copy; the loop covers just the
  // vertices that came from the source.
  const int32_t n = N->dimen;
  ExtendNetwork(N, k, true);
  for (int32_t v = 1; v <= n; ++v) {
    const datav* old = N->vd[v];
    if (!old) continue;
    datav* d = NewVertexData();
    d->id = old->id;
    d->x = old->x;
    d->y = old->y;
    d->z = old->z;
    d->opis = old->opis;
    d->koord = old->koord;
    SetVertexData(N, v, d);
  }
}

bool CopyNetworkEnlarged(kaz& N, int32_t k) {
  if (!N || k < 0) return false;
  BeginReport("Copying Network");
  // Taken before CopyNetworkDeep changes what N names. Copying N3 with 34 vertices and k 0 into N5
  // logs "N 5 NCOPY 3 [0]  (34)".
  const int32_t source = N->oznaka_tabele;
  CopyNetworkDeep(N, k);
  CurrentNetwork = N;
  const CopyLog log{N->oznaka_tabele, source, k, N->dimen};
  N->vsebina = IntStr(N->oznaka_tabele) + ". Copy of N" + IntStr(source) + " [" + IntStr(k) +
               "]  (" + IntStr(N->dimen) + ")";
  WriteSessionLog(log.Format());
  EndReport();
  return true;
}

std::span<const CommandRecord> NetworkCopyCommands() { return kRecords; }

}  // namespace omrex
