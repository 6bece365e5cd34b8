// The lines of the own network format: section headers, vertex lines, arc and edge lines,
// list lines and matrix rows.
#include <algorithm>
#include <cmath>
#include <memory>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>

#include "model/core/executor.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/files/network_reader.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool OnlyBlanks(std::string_view s) {
  for (char c : s)
    if (!IsBlankOrTab(c)) return false;
  return true;
}

// 0-based index of the first character at or after the 1-based position pos that is not a
// blank or tab (line.size() when none).
size_t SkipBlanks(std::string_view line, size_t pos) {
  size_t i = pos < 1 ? 0 : std::min(pos - 1, line.size());
  while (i < line.size() && IsBlankOrTab(line[i])) ++i;
  return i;
}

// The value of the digits a token begins with (0 when it begins otherwise; an optional
// sign counts), saturated far beyond any vertex number.
int64_t LeadingNumber(std::string_view token) {
  size_t k = 0;
  if (k < token.size() && token[k] == '+') ++k;
  int64_t v = 0;
  for (; k < token.size() && token[k] >= '0' && token[k] <= '9'; ++k)
    if (v < 1000000000000LL) v = v * 10 + (token[k] - '0');
  return v;
}

// The first token of an arc, edge or list line, after an optional relation prefix "k:".
void ReadRelationPrefix(const NetworkReadState& st, std::string_view line, size_t& pos,
                        std::string_view& token, int32_t& relation) {
  NextTokenPunct(line, pos, token);
  relation = st.SectionRelation;
  const size_t colon = token.find(':');
  if (colon == std::string_view::npos) return;
  int32_t k = 0;
  if (TryValInt(token.substr(0, colon), k)) relation = k;
  NextTokenPunct(line, pos, token);
}

// An end of an arc, edge or list line: an integer in 1..Dimension.
bool ReadLineEnd(NetworkReadState& st, std::string_view token, std::string_view line,
                 int32_t& v) {
  if (!TryValInt(token, v)) {
    FailNetworkLine(st, {"Error in arcs/edges definition!"}, line);
    return false;
  }
  if (v < 1 || v > st.Dimension) {
    FailNetworkLine(st, {"Error: Dimension does not match!"}, line);
    return false;
  }
  return true;
}

// Lines read ahead before the first ones are added: the rings that adding a line changes
// are fetched from memory while earlier lines are added.
constexpr size_t kPendingCapacity = 64;
constexpr size_t kLookAhead = 16;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 1, 3); }

struct AddedLines {
  bool edge = false;
  int32_t mark = -1;
  int32_t firstModeSize = 0;
  bool withinModeLines = false;  // set when a line joins two vertices of one mode
};

// Adds the first count of the n lines at p, prefetching the ring heads of the lines after
// them.
void AddPending(kaz N, const PendingLine* p, size_t n, size_t count, AddedLines& added) {
  for (size_t k = 0; k < count; ++k) {
    if (k + kLookAhead < n) {
      Prefetch(&N->vl[p[k + kLookAhead].from]);
      Prefetch(&N->vl[p[k + kLookAhead].to]);
    }
    if (k + kLookAhead / 2 < n) {
      // The newest line at each end is read and relinked by AddLine: its ends and ring
      // links, which may span two cache lines.
      for (int32_t v : {p[k + kLookAhead / 2].from, p[k + kLookAhead / 2].to}) {
        if (const lines* newest = N->vl[v]) {
          Prefetch(newest);
          Prefetch(reinterpret_cast<const char*>(&newest->nextj) + sizeof(lines*) - 1);
        }
      }
    }
    AddLine(N, LineSpec{.from = p[k].from,
                        .to = p[k].to,
                        .mark = added.mark,
                        .relation = p[k].relation,
                        .value = p[k].value,
                        .edge = added.edge});
    if (WithinOneMode(added.firstModeSize, p[k].from, p[k].to)) added.withinModeLines = true;
  }
}

AddedLines SectionLines(const NetworkReadState& st) {
  return {.edge = st.Section == SectionEdges,
          .mark = Options().EqualLineLabelsCheck ? 1 : -1,
          .firstModeSize = st.FirstModeSize};
}

// Lines handed to the adder's thread at a time, and blocks waiting for it at most.
constexpr size_t kBlockLines = size_t{1} << 14;
constexpr size_t kWaitingBlocks = 4;

// A large file's lines go into one segment of the line pool, reserved when the first
// section of lines begins: the rest of the file holds at most one line in every
// kLeastLineBytes bytes or so (more go on into further segments). Small files are left to
// the pool's growth.
constexpr size_t kLeastLineBytes = 8;
constexpr size_t kReservedFrom = size_t{1} << 18;

void ReserveLines(NetworkReadState& st);

}  // namespace

// Adds the lines of a large file in two stages while the reading thread goes on reading:
// one thread makes the records of each block of lines (and the network ring), and a few
// linking threads put them into the rings of their ends. Each linking thread owns the
// vertices of every linkerCount_-th group of 2^kGroupBits and links, block after block and
// in the order of the lines, only the ends it owns: the rings come out as adding the lines
// one by one would make them, on any number of threads. With few cores the making thread
// adds the lines whole.
class PendingLineAdder {
 public:
  // linkers > 0 linking threads; 0: one for each core beyond the reading, the making and the
  // page preparing threads, none with fewer than four cores; below 0: none, and the making
  // thread adds the lines whole.
  PendingLineAdder(kaz N, int linkers) : N_(N), linkerCount_(LinkerCount(linkers)) {
    if (linkerCount_ > 0) {
      groupOwner_.resize((static_cast<size_t>(N->dimen) >> kGroupBits) + 1);
      for (size_t g = 0; g < groupOwner_.size(); ++g) groupOwner_[g] = static_cast<uint8_t>(g % static_cast<size_t>(linkerCount_));
    }
    // Every stage waits for the others and for the reading thread: each needs a thread.
    if (threads_.Start(linkerCount_ + 1) < linkerCount_ + 1) {
      stopThreads();
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                              "no threads to add the lines on");
    }
    started_ = true;
  }
  ~PendingLineAdder() { stopThreads(); }
  PendingLineAdder(const PendingLineAdder&) = delete;
  PendingLineAdder& operator=(const PendingLineAdder&) = delete;

  kaz network() const { return N_; }
  // Hands lines over; waits while several blocks are waiting already. Once the making stage
  // has ended (it threw) no stage takes them: they are dropped, and the read fails with what
  // it threw.
  void submit(std::vector<PendingLine>&& lines, const AddedLines& how) {
    std::unique_lock<std::mutex> lock(mutex_);
    progress_.wait(lock, [&] { return made_ || queue_.size() < kWaitingBlocks; });
    if (made_) {
      recycle(std::move(lines));
      return;
    }
    auto block = std::make_unique<Block>();
    block->lines = std::move(lines);
    block->how = how;
    queue_.push_back(std::move(block));
    toMake_.notify_one();
  }
  // An empty block to fill next.
  std::vector<PendingLine> spareBlock() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PendingLine> block;
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
    block.clear();
    return block;
  }
  // Waits until every block handed over is added and linked; passes on what adding threw
  // (the later blocks are dropped then).
  void wait(bool& withinModeLines) {
    std::unique_lock<std::mutex> lock(mutex_);
    progress_.wait(lock, [&] { return (made_ || queue_.empty()) && !busy_ && linking_.empty(); });
    if (withinModeLines_) withinModeLines = true;
    if (failure_) {
      std::exception_ptr failure = failure_;
      failure_ = nullptr;
      std::rethrow_exception(failure);
    }
  }

 private:
  static constexpr int kMostLinkers = 4;
  static int LinkerCount(int asked) {
    if (asked != 0) return std::clamp(asked, 0, kMostLinkers);
    const int cores = UsableCpus();
    return cores < 4 ? 0 : std::min(cores - 3, kMostLinkers);
  }
  static constexpr int kGroupBits = 10;
  static constexpr size_t kLinkAhead = 16;

  struct Block {
    std::vector<PendingLine> lines;
    AddedLines how;
    std::vector<linesp> records;  // made for lines[0 .. records.size() - 1]
    int linkersLeft = 0;
  };

  // The making stage on its thread; when it ends, by an exception too, the threads that wait
  // for it see it gone, and what it threw goes to the reading thread.
  void makeStage() {
    std::exception_ptr thrown;
    try {
      make();
    } catch (...) {
      thrown = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    made_ = true;
    if (thrown && !failure_) {
      failed_ = true;
      failure_ = thrown;
    }
    progress_.notify_all();
  }

  // The first stage: the records of each block, in order.
  void make() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      toMake_.wait(lock, [&] { return stop_ || (!queue_.empty() && linking_.size() < kWaitingBlocks); });
      if (stop_) return;
      std::unique_ptr<Block> block = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      const bool skip = failed_;
      lock.unlock();
      progress_.notify_all();  // room for the next block
      std::exception_ptr failure;
      if (!skip) {
        try {
          if (linkerCount_ == 0)
            AddPending(N_, block->lines.data(), block->lines.size(), block->lines.size(), block->how);
          else
            makeRecords(*block);
        } catch (...) {
          failure = std::current_exception();
        }
      }
      lock.lock();
      busy_ = false;
      if (block->how.withinModeLines) withinModeLines_ = true;
      if (failure) {
        failed_ = true;
        failure_ = failure;
      }
      if (block->records.empty()) {
        recycle(std::move(block->lines));
      } else {
        block->linkersLeft = linkerCount_;
        linking_.push_back(std::move(block));
      }
      toLink_.notify_all();
      progress_.notify_all();
    }
  }

  void makeRecords(Block& block) {
    block.records.clear();
    block.records.reserve(block.lines.size());
    const AddedLines& how = block.how;
    for (const PendingLine& p : block.lines) {
      block.records.push_back(NewUnlinkedLine(N_, LineSpec{.from = p.from,
                                                           .to = p.to,
                                                           .mark = how.mark,
                                                           .relation = p.relation,
                                                           .value = p.value,
                                                           .edge = how.edge}));
      if (WithinOneMode(how.firstModeSize, p.from, p.to)) block.how.withinModeLines = true;
    }
  }

  // The second stage on linking thread t: the ends it owns of every block made, in order.
  // A block is given back when its last linking thread is done with it; every block whose
  // records were made is linked, also when the adder stops.
  void link(int t) {
    std::vector<std::pair<linesp, int32_t>> own;
    // The ring heads, read once: the making thread changes the network record all the time.
    lines** const newestAt = N_->vl.data();
    size_t done = 0;  // blocks given back before this thread's next one
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      toLink_.wait(lock, [&] { return stopLinking_ || sequence_ + linking_.size() > done; });
      if (sequence_ + linking_.size() <= done) return;
      Block& block = *linking_[done - sequence_];
      lock.unlock();
      own.clear();
      try {
        for (size_t k = 0; k < block.records.size(); ++k) {
          const int32_t from = block.lines[k].from, to = block.lines[k].to;
          if (owner(from) == t) own.emplace_back(block.records[k], from);
          if (to != from && owner(to) == t) own.emplace_back(block.records[k], to);
        }
      } catch (...) {
        // Memory ran out: this thread's ends of the block stay unlinked, and the read fails
        // with what was thrown.
        own.clear();
        std::lock_guard<std::mutex> failing(mutex_);
        failed_ = true;
        if (!failure_) failure_ = std::current_exception();
      }
      // As AddLine links a line at one end: the ring heads some ends ahead, the newest lines
      // they lead to and the new records a little later are fetched meanwhile.
      for (size_t k = 0; k < own.size(); ++k) {
        if (k + 2 * kLinkAhead < own.size()) __builtin_prefetch(newestAt + own[k + 2 * kLinkAhead].second, 1, 3);
        if (k + kLinkAhead < own.size()) {
          if (const lines* newest = newestAt[own[k + kLinkAhead].second]) {
            __builtin_prefetch(newest, 1, 3);
            __builtin_prefetch(reinterpret_cast<const char*>(&newest->nextj) + sizeof(lines*) - 1, 1, 3);
          }
        }
        if (k + kLinkAhead / 4 < own.size()) __builtin_prefetch(own[k + kLinkAhead / 4].first, 1, 3);
        const auto [l, v] = own[k];
        lines*& newest = newestAt[v];
        if (!newest) {
          SetLinkAt(l, v, l);
        } else {
          SetLinkAt(l, v, LinkAt(newest, v));
          SetLinkAt(newest, v, l);
        }
        newest = l;
      }
      ++done;
      lock.lock();
      if (--block.linkersLeft == 0) {
        // Blocks are finished in order: every thread links them in order.
        std::unique_ptr<Block> finished = std::move(linking_.front());
        linking_.pop_front();
        ++sequence_;
        recycle(std::move(finished->lines));
        toMake_.notify_one();
        progress_.notify_all();
      }
    }
  }

  int owner(int32_t v) const { return groupOwner_[static_cast<size_t>(v) >> kGroupBits]; }

  // With the lock held.
  void recycle(std::vector<PendingLine>&& lines) {
    if (spare_.size() < kWaitingBlocks + 2) spare_.push_back(std::move(lines));
  }

  // Drops the blocks not yet made, lets the linking threads link the rest once the making
  // thread has stopped, and waits for all. Stages that never got a thread of their own run
  // here, and end at once.
  void stopThreads() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queue_.clear();
      stop_ = true;
      toMake_.notify_all();
      if (started_) progress_.wait(lock, [&] { return made_; });
      stopLinking_ = true;
    }
    toLink_.notify_all();
    threads_.Finish();
  }

  kaz N_;
  const int linkerCount_;
  std::mutex mutex_;
  std::condition_variable toMake_;    // the making thread waits for blocks and room
  std::condition_variable toLink_;    // the linking threads wait for blocks
  std::condition_variable progress_;  // the reading thread waits for both
  std::deque<std::unique_ptr<Block>> queue_;    // handed over, records not made yet
  std::deque<std::unique_ptr<Block>> linking_;  // records made, being linked
  size_t sequence_ = 0;                         // blocks linked and given back
  std::vector<std::vector<PendingLine>> spare_;
  bool busy_ = false;
  bool stop_ = false;
  bool stopLinking_ = false;
  bool failed_ = false;
  bool withinModeLines_ = false;
  std::exception_ptr failure_;
  bool made_ = false;  // the making stage has ended
  std::vector<uint8_t> groupOwner_;  // the linking thread of each group of vertices
  // The stages: 0 makes, 1 .. linkerCount_ link.
  TaskJob threads_{linkerCount_ + 1, [this](int64_t k) { k == 0 ? makeStage() : link(static_cast<int>(k) - 1); }};
  bool started_ = false;
};

namespace {

void ReserveLines(NetworkReadState& st) {
  if (!st.Network || !st.File) return;
  const int64_t rest = st.File->size() - std::min(st.File->size(), st.File->position());
  const size_t estimate = static_cast<size_t>(rest) / kLeastLineBytes;
  if (estimate >= kReservedFrom) st.Network->pool.reserve(estimate);
  if (static_cast<int64_t>(estimate) >= ReadLimits().linesOnThreadFrom &&
      (!st.Adder || st.Adder->network() != st.Network)) {
    st.Adder.reset();
    try {
      st.Adder = std::make_shared<PendingLineAdder>(st.Network, ReadLimits().linkingThreads);
    } catch (const std::system_error&) {
      // No thread to be had: the lines are added by the reading thread.
    }
  }
}

void QueueLine(NetworkReadState& st, const PendingLine& line) {
  if (st.Adder) {
    if (st.Pending.capacity() < kBlockLines) st.Pending.reserve(kBlockLines);
    st.Pending.push_back(line);
    if (st.Pending.size() == kBlockLines) {
      st.Adder->submit(std::move(st.Pending), SectionLines(st));
      st.Pending = st.Adder->spareBlock();
    }
    return;
  }
  if (st.Pending.capacity() < kPendingCapacity) st.Pending.reserve(kPendingCapacity);
  st.Pending.push_back(line);
  if (st.Pending.size() == kPendingCapacity) {
    const size_t count = kPendingCapacity - kLookAhead;
    AddedLines added = SectionLines(st);
    AddPending(st.Network, st.Pending.data(), st.Pending.size(), count, added);
    if (added.withinModeLines) st.WithinModeLines = true;
    st.Pending.erase(st.Pending.begin(), st.Pending.begin() + static_cast<std::ptrdiff_t>(count));
  }
}

}  // namespace

void FlushPendingLines(NetworkReadState& st) {
  if (st.Adder) {
    if (st.Ok && st.Network && !st.Pending.empty())
      st.Adder->submit(std::move(st.Pending), SectionLines(st));
    st.Pending.clear();
    bool within = false;
    st.Adder->wait(within);
    if (within) st.WithinModeLines = true;
    return;
  }
  if (st.Pending.empty()) return;
  if (st.Ok && st.Network) {
    AddedLines added = SectionLines(st);
    AddPending(st.Network, st.Pending.data(), st.Pending.size(), st.Pending.size(), added);
    if (added.withinModeLines) st.WithinModeLines = true;
  }
  st.Pending.clear();
}

void WaitForAddedLines(NetworkReadState& st) noexcept {
  if (!st.Adder) return;
  try {
    bool within = false;
    st.Adder->wait(within);
  } catch (...) {
    // The read fails anyway.
  }
}

void ReadSectionHeader(NetworkReadState& st, std::string_view line) {
  int32_t section;
  if (StartsWithUpper(line, "*ARCSLIST"))
    section = SectionArcsList;
  else if (StartsWithUpper(line, "*EDGESLIST"))
    section = SectionEdgesList;
  else if (StartsWithUpper(line, "*ARCS"))
    section = SectionArcs;
  else if (StartsWithUpper(line, "*EDGES"))
    section = SectionEdges;
  else if (StartsWithUpper(line, "*MATRIX"))
    section = SectionMatrix;
  else
    return;
  FlushPendingLines(st);
  ReserveLines(st);
  st.SectionRelation = 1;
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos) {
    size_t pos = colon + 2;
    std::string_view field;
    // A number field, so that a negative relation number is read as one.
    NextFieldNum(line, pos, field);
    int32_t k = 0;
    if (TryValInt(field, k)) {
      st.SectionRelation = k;
      std::string_view label;
      NextField(line, pos, label);
      if (st.Network) AddRelationLabelEntry(st.Network, k, FileText(st, label));
    }
  }
  if (section == SectionMatrix) {
    const size_t open = line.find('[');
    if (open != std::string_view::npos) {
      const size_t end = line.find_first_of(" \t", open);
      st.MatrixTag = std::string(line.substr(open, end == std::string_view::npos ? end : end - open));
    }
  }
  st.Section = section;
}

namespace {

// The numbers after x and y: z when the next field is a number (else z = 0.5), then every
// further number into koord. pos is left before the first field that is no number.
void ReadExtraCoordinates(std::string_view line, size_t& pos, datav& d) {
  size_t before = pos;
  std::string_view field;
  double value = 0.0;
  NextFieldNum(line, pos, field);
  if (TryValDouble(field, value)) {
    d.z = value;
    for (;;) {
      before = pos;
      NextFieldNum(line, pos, field);
      if (!TryValDouble(field, value)) break;
      d.koord.push_back(value);
    }
  } else {
    d.z = 0.5;
  }
  pos = before;
}

}  // namespace

void ReadVertexLine(NetworkReadState& st, std::string_view line) {
  size_t pos = 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  int32_t v = 0;
  const bool isInteger = TryValInt(token, v);
  const int64_t number = isInteger ? v : LeadingNumber(token);
  const bool inRange = number >= 1 && number <= st.Dimension;
  if (!isInteger || !inRange) {
    if (!isInteger && !inRange)
      FailNetworkLine(st,
                      {"Error in vertices definition!",
                       "Vertex number too large or too small (" + Int64Str(number) + ")!"},
                      line);
    else if (!isInteger)
      FailNetworkLine(st, {"Error in vertices definition!"}, line);
    else
      FailNetworkLine(st, {"Vertex number too large or too small (" + Int64Str(number) + ")!"},
                      line);
    return;
  }
  v = static_cast<int32_t>(number);
  datav* d = st.Network->vd[v];

  // The label: absent gives the number's own text, "" keeps an empty label.
  if (SkipBlanks(line, pos) >= line.size()) {
    d->id = std::string(token);
  } else {
    std::string_view label;
    NextField(line, pos, label);
    d->id = FileText(st, label);
  }

  size_t i = SkipBlanks(line, pos);
  std::string_view description;
  d->koord.clear();
  if (i < line.size() && (line[i] == '-' || (line[i] >= '0' && line[i] <= '9'))) {
    std::string_view field;
    NextFieldNum(line, pos, field);
    d->x = ValDouble(field);
    NextFieldNum(line, pos, field);
    d->y = ValDouble(field);
    ReadExtraCoordinates(line, pos, *d);
    description = line.substr(std::min(pos - 1, line.size()));
  } else {
    d->x = 0.0;
    d->y = 0.0;
    d->z = 0.5;
    const size_t labelEnd = std::min(pos - 1, line.size());
    if (i < line.size()) description = line.substr(i > labelEnd ? i - 1 : labelEnd);
  }

  // An empty description repeats the previous vertex's one.
  if (description.size() >= 2 && !OnlyBlanks(description))
    st.PreviousDescription = FileText(st, description);
  d->opis = VertexDescriptionRecord(st, st.PreviousDescription);
}

namespace {

// Powers of ten that doubles hold exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A vertex number of at most nine digits at line[k] followed by a blank, a tab or the end.
inline bool PlainNumber(std::string_view line, size_t& k, int32_t& v) {
  const size_t start = k;
  int32_t x = 0;
  while (k < line.size() && IsDigit(line[k]) && k - start < 9) x = x * 10 + (line[k++] - '0');
  if (k == start || (k < line.size() && !IsBlankOrTab(line[k]))) return false;
  v = x;
  return true;
}

// A value of the form [-]digits[.digits] with at most 15 digits, followed by blanks, tabs
// or the end: the quotient of two exactly held numbers, so the result is the correctly
// rounded value that the general conversion gives.
inline bool PlainValue(std::string_view line, size_t& k, double& value) {
  const bool negative = k < line.size() && line[k] == '-';
  if (negative) ++k;
  uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  while (k < line.size() && IsDigit(line[k])) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(line[k++] - '0');
    ++digits;
  }
  if (k < line.size() && line[k] == '.') {
    ++k;
    while (k < line.size() && IsDigit(line[k])) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(line[k++] - '0');
      ++digits;
      ++decimals;
    }
  }
  if (digits == 0 || digits > 15 || (k < line.size() && !IsBlankOrTab(line[k]))) return false;
  value = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
  if (negative && mantissa != 0) value = -value;
  return true;
}

// The usual arc or edge line "i j value" read without the tokenizers: false when the line
// has any other form, which the general reading then takes.
bool ReadPlainArcLine(NetworkReadState& st, std::string_view line) {
  size_t k = 0;
  const size_t n = line.size();
  while (k < n && IsBlankOrTab(line[k])) ++k;
  int32_t i = 0, j = 0;
  if (!PlainNumber(line, k, i)) return false;
  while (k < n && IsBlankOrTab(line[k])) ++k;
  if (!PlainNumber(line, k, j)) return false;
  if (i < 1 || i > st.Dimension || j < 1 || j > st.Dimension) return false;
  while (k < n && IsBlankOrTab(line[k])) ++k;
  double value = 1.0;
  if (k < n) {
    if (!PlainValue(line, k, value)) return false;
    while (k < n && IsBlankOrTab(line[k])) ++k;
    if (k < n) return false;  // a description follows
    if (!(std::fabs(value) > Options().ReadLinesThreshold)) {
      ++st.BelowThreshold;
      return true;
    }
  }
  QueueLine(st, PendingLine{.from = i, .to = j, .relation = st.SectionRelation, .value = value});
  return true;
}

}  // namespace

void ReadArcOrEdgeLine(NetworkReadState& st, std::string_view line) {
  if (ReadPlainArcLine(st, line)) return;
  size_t pos = 1;
  std::string_view token;
  int32_t relation = 1;
  ReadRelationPrefix(st, line, pos, token, relation);
  int32_t i = 0, j = 0;
  if (!ReadLineEnd(st, token, line, i)) return;
  NextTokenPunct(line, pos, token);
  if (!ReadLineEnd(st, token, line, j)) return;
  NextToken(line, pos, token);
  double value = 1.0;
  std::string label;
  if (!token.empty()) {
    value = ValDouble(token);
    if (!(std::fabs(value) > Options().ReadLinesThreshold)) {
      ++st.BelowThreshold;
      return;
    }
    const std::string_view rest = line.substr(std::min(pos - 1, line.size()));
    if (!OnlyBlanks(rest)) label = FileText(st, rest);
  }
  if (label.empty()) {
    QueueLine(st, PendingLine{.from = i, .to = j, .relation = relation, .value = value});
    return;
  }
  FlushPendingLines(st);
  AddLine(st.Network, LineSpec{.from = i,
                               .to = j,
                               .mark = Options().EqualLineLabelsCheck ? 1 : -1,
                               .relation = relation,
                               .value = value,
                               .edge = st.Section == SectionEdges,
                               .labelText = label});
  CheckTwoModeLine(st, i, j);
}

void ReadListLine(NetworkReadState& st, std::string_view line) {
  size_t pos = 1;
  std::string_view token;
  int32_t relation = 1;
  ReadRelationPrefix(st, line, pos, token, relation);
  int32_t i = 0;
  if (!ReadLineEnd(st, token, line, i)) return;
  const bool edge = st.Section == SectionEdgesList;
  for (;;) {
    NextTokenPunct(line, pos, token);
    if (token.empty()) break;
    int32_t j = 0;
    if (!ReadLineEnd(st, token, line, j)) return;
    AddLine(st.Network,
            LineSpec{.from = i, .to = j, .mark = 1, .relation = relation, .value = 1.0, .edge = edge});
    CheckTwoModeLine(st, i, j);
  }
}


void ReadMatrixRows(NetworkReadState& st, int32_t relation, std::string_view description) {
  FlushPendingLines(st);
  const int32_t m = st.FirstModeSize;
  const int32_t rows = m > 0 ? m : st.Dimension;
  const int32_t columns = st.Dimension - m;
  const double threshold = Options().ReadLinesThreshold;
  std::string_view line = st.Line;
  size_t pos = 1;
  for (int32_t r = 1; r <= rows && st.Ok; ++r) {
    for (int32_t c = 1; c <= columns && st.Ok; ++c) {
      std::string_view token;
      NextToken(line, pos, token);
      if (token.empty()) {
        // The row goes on in the next line.
        ReadNetworkLine(st);
        line = st.Line;
        pos = 1;
        NextToken(line, pos, token);
      }
      double value = 0.0;
      if (!TryValDouble(token, value)) {
        FailNetworkLine(st, {"Error in matrix definition!"}, line);
        break;
      }
      if (value != 0 && !(std::fabs(value) > threshold)) ++st.BelowThreshold;
      if (std::fabs(value) > threshold)
        AddLine(st.Network, LineSpec{.from = r,
                                     .to = c + m,
                                     .mark = 1,
                                     .relation = relation,
                                     .value = value,
                                     .edge = m > 0,
                                     .labelText = description});
    }
    if (r < rows && st.Ok) {
      ReadNetworkLine(st);
      line = st.Line;
      pos = 1;
    }
  }
}

}  // namespace omrex
