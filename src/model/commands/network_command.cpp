#include "model/commands/network_command.h"

#include <atomic>

#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/parallel.h"
#include "model/replay/replay_frame.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {
// The fewest vertices for which a deep copy makes its vertex records on several threads.
constexpr int32_t kDeepThreadedFrom = int32_t{1} << 16;
}  // namespace

NetworkCommand::NetworkCommand(kaz& N, std::string_view title, bool copy, bool info)
    : net_(N), sourceNet_(N), source_(N ? N->oznaka_tabele : 0), info_(info) {
  if (info_)
    BeginInfoReport(std::string(title));
  else
    BeginReport(std::string(title));
  if (copy && N) {
    ExtendNetwork(net_, 0, true);
    copied_ = true;
  }
}

NetworkCommand::~NetworkCommand() {
  if (open_) End();
}

void NetworkCommand::New(int32_t n, int32_t dimen2) {
  kaz created = nullptr;
  NewNetwork(created, n, dimen2);
  InitVertexData(created, " ");
  net_ = created;
  made_ = true;
}

void NetworkCommand::Deep(int32_t addVertices) {
  net_ = sourceNet_;
  CopyNetworkDeep(net_, addVertices);
  made_ = true;
}

void NetworkCommand::Label(std::string_view text, std::string_view params) const {
  net_->vsebina = NetworkLabel(Result(), text, source_, params, net_->dimen);
}

void NetworkCommand::Log(std::string_view keyword, std::string_view params) const {
  WriteSessionLog(NetworkLogLine(Result(), keyword, source_, params, net_->dimen));
}

bool NetworkCommand::Finish(std::string_view text, std::string_view keyword,
                            std::string_view params) {
  Label(text, params);
  Log(keyword, params);
  return End();
}

bool NetworkCommand::End() {
  if (open_) {
    open_ = false;
    if (info_)
      EndInfoReport();
    else
      EndReport();
  }
  return true;
}

bool NetworkCommand::Abandon() {
  if ((copied_ || made_) && net_ != sourceNet_) {
    kaz victim = net_;
    DisposeNetwork(victim, false, false);
    net_ = sourceNet_;
    copied_ = made_ = false;
  }
  End();
  return false;
}

std::string NetworkLabel(int32_t result, std::string_view text, int32_t source,
                         std::string_view params, int32_t n) {
  std::string description(text);
  description += IntStr(source);
  description += params;
  return ObjectLabel(result, description, n);
}

std::string NetworkLogLine(int32_t result, std::string_view keyword, int32_t source,
                           std::string_view params, int32_t n) {
  std::string s = "N ";
  s += IntStr(result);
  s += " ";
  s += keyword;
  s += " ";
  s += IntStr(source);
  s += params;
  s += " (";
  s += IntStr(n);
  s += ")";
  return s;
}

void CopyNetworkDeep(kaz& N, int32_t k) {
  const int32_t n = N->dimen;
  const kaz sourceOfDeepCopy = N;
  ExtendNetwork(N, k, true);
  // Each vertex of the copy takes a record of its own in place of the one it shares with
  // the source, which the source still holds (so its count never reaches 0 here). Several
  // threads make the records of a large network; a record that stands at several vertices
  // is given up by each of them, hence the atomic count. The descriptions are shared on
  // one thread after: vertices mostly share one, whose count the threads would contend for.
  const int threads = n >= kDeepThreadedFrom ? WorkerThreads(8) : 1;
  const kaz copy = N;
  const kaz source = sourceOfDeepCopy;
  OnThreads(threads, [&](int t) {
    for (int32_t v = RangeFrom(n, threads, t); v < RangeFrom(n, threads, t + 1); ++v) {
      datav*& at = copy->vd[static_cast<size_t>(v)];
      datav* old = at;
      if (!old) continue;
      datav* d = NewVertexDataFrom(*old);
      d->refs = 1;
      at = d;
      std::atomic_ref<uint32_t>(old->refs).fetch_sub(1, std::memory_order_relaxed);
    }
  });
  for (int32_t v = 1; v <= n; ++v) {
    const datav* old = source->vd[static_cast<size_t>(v)];
    if (old) copy->vd[static_cast<size_t>(v)]->opis = old->opis;
  }
}

bool MapNetworkSource(int32_t recordedResult, int32_t recordedSource, int32_t offset,
                      bool& copy) {
  copy = recordedResult != recordedSource;
  return MapObject('N', recordedSource, offset);
}

bool MapPlainNetworkLine(MacroLine& line, const MacroSlotOffsets& offsets, bool& copy) {
  FromNetworkLog a;
  FromNetworkLog::Parse(line, a);
  return MapNetworkSource(a.result, a.network, offsets.firstNetwork, copy);
}

}  // namespace omrex
