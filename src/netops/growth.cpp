/*
 * Grows a network step by step: one random number per step chooses between adding arcs among the
 * present vertices, moving ends of existing arcs, and bringing in the next vertex with its arcs.
 * New ends are favoured by degree, drawn from an array of vertices kept sorted by degree; a tree
 * of degree sums over the same array finds the arc to move. Raise and Lower change degrees, order
 * and sums together, so they must follow the arc changes of a step. Changes go out as lines of
 * text, and an adding or rewiring step that exceeds its limit ends the growth.
 */
#include "netops/growth.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "model/core/clock.h"
#include "model/core/random.h"

namespace omrex {
namespace {

// Sums of the degrees over positions 1..p of the degree order.
class Fenwick {
 public:
  explicit Fenwick(int32_t n) : tree_(static_cast<size_t>(n) + 1, 0) {}
  void Add(int32_t p, int64_t delta) {
    for (; p < static_cast<int32_t>(tree_.size()); p += p & -p) tree_[p] += delta;
  }
  int64_t Prefix(int32_t p) const {
    int64_t s = 0;
    for (; p > 0; p -= p & -p) s += tree_[p];
    return s;
  }
  // The smallest p with Prefix(p) >= target (size + 1 when there is none).
  int32_t LowerBound(int64_t target) const {
    // Descends by powers of two, skipping a block while its sum stays below what is left of
    // target. With degrees 3, 2, 1 and target 4, the block of 2 (sum 5) is refused, the block of 1
    // (sum 3) is skipped, and the answer is 2. This relies on no degree being negative.
    int32_t p = 0;
    int32_t step = 1;
    while (step * 2 < static_cast<int32_t>(tree_.size())) step *= 2;
    for (; step > 0; step /= 2) {
      if (p + step < static_cast<int32_t>(tree_.size()) && tree_[p + step] < target) {
        p += step;
        target -= tree_[p];
      }
    }
    return p + 1;
  }

 private:
  std::vector<int64_t> tree_;
};

// The direction counts: 1 to 2 and 2 to 1 get different keys, so a simple network may hold both.
uint64_t ArcKey(int32_t tail, int32_t head) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(tail)) << 32) | static_cast<uint32_t>(head);
}

// Vertices not yet present have degree 0 and stay at the position of their own number, because
// exchanges stay within 1..nv_. Between steps degree_[v] equals the size of incident_[v]. Run
// moves the result out, so a Grower serves one run.
class Grower {
 public:
  Grower(const GrowthParams& p, RandomGenerator& random, const GrowthEvents& events,
         const GrowthProgress& progress)
      : p_(p),
        random_(random),
        events_(events),
        progress_(progress),
        n_(p.vertices),
        degree_(static_cast<size_t>(n_) + 1, 0),
        order_(static_cast<size_t>(n_) + 1),
        position_(static_cast<size_t>(n_) + 1),
        start_(1, 1),
        sums_(n_),
        incident_(static_cast<size_t>(n_) + 1) {
    for (int32_t v = 0; v <= n_; ++v) order_[v] = position_[v] = v;
    nv_ = p.start;
  }

  GrowthResult Run() {
    Event("*Vertices " + std::to_string(n_));
    Event("TI 1");
    for (int32_t i = 1; i <= nv_; ++i) Event("AV " + std::to_string(i) + " v" + std::to_string(i));
    auto lastProgress = SteadyNow();
    int64_t c = 1;
    while (nv_ < n_ && !result_.stopped) {
      if (SteadyNow() - lastProgress > std::chrono::duration<double>(p_.stepSeconds)) {
        if (progress_) progress_(nv_);
        lastProgress = SteadyNow();
      }
      // With addProbability 0.3 and rewireProbability 0.2, r = 0.4 rewires; while there are no
      // arcs yet, it adds a vertex instead. Only AddVertexStep raises nv_.
      const double r = random_.Real();
      ++c;
      Event("TI " + std::to_string(c));
      if (r < p_.addProbability)
        AddLinesStep();
      else if (r < p_.addProbability + p_.rewireProbability && MaxDegree() > 0)
        RewireLinesStep();
      else
        AddVertexStep();
    }
    return std::move(result_);
  }

 private:
  void Event(const std::string& line) {
    if (events_) events_(line);
  }
  void ArcEvent(const char* code, int32_t tail, int32_t head) {
    Event(std::string(code) + " " + std::to_string(tail) + " " + std::to_string(head));
  }

  int32_t MaxDegree() const { return nv_ > 0 ? degree_[order_[1]] : 0; }

  // The degree order keeps positions 1..nv sorted by decreasing degree; start_[d] is the
  // first position of the vertices of degree d (1 + the number of degree above d), so a
  // change of one degree is one exchange of positions.
  void Swap(int32_t a, int32_t b) {
    std::swap(order_[a], order_[b]);
    position_[order_[a]] = a;
    position_[order_[b]] = b;
  }
  // Moves v to the front of its degree class, then shifts the class border past it. With degrees
  // 3, 1, 1, 1, raising position 3 exchanges it with position 2 and start_[1] goes from 2 to 3.
  // The exchanged vertices have equal degrees, so the sums need just one update.
  void Raise(int32_t v) {
    const int32_t d = degree_[v];
    if (static_cast<size_t>(d + 1) >= start_.size()) start_.push_back(1);
    Swap(position_[v], start_[d]);
    ++start_[d];
    ++degree_[v];
    sums_.Add(position_[v], 1);
  }
  // The mirror of Raise: v goes to the last position of its class, which then becomes the first of
  // the class below. The degree must be at least 1.
  void Lower(int32_t v) {
    const int32_t d = degree_[v];
    Swap(position_[v], start_[d - 1] - 1);
    --start_[d - 1];
    --degree_[v];
    sums_.Add(position_[v], -1);
  }

  // The favoured-vertex draw: a threshold b below the largest degree, the candidates are the
  // leading positions 1..K of degree b or more (K at most last), tried in a random order.
  class Candidates {
   public:
    Candidates(int32_t count, RandomGenerator& random) : random_(random), left_(count) {}
    // The next position in the random order, 0 when all were tried.
    int32_t Next() {
      if (left_ <= 0) return 0;
      // A shuffle that stores only the moved entries, so its cost follows the tries and not the
      // count. Of 5, a first pick of 4 returns 4 and puts 1 in its place, leaving 2, 3, 1, 5.
      const int32_t pick = taken_ + random_.Int(left_) + 1;
      const int32_t a = At(pick), b = At(taken_ + 1);
      moved_[pick] = b;
      moved_[taken_ + 1] = a;
      ++taken_;
      --left_;
      return a;
    }

   private:
    int32_t At(int32_t k) const {
      auto it = moved_.find(k);
      return it == moved_.end() ? k : it->second;
    }
    RandomGenerator& random_;
    int32_t left_, taken_ = 0;
    std::unordered_map<int32_t, int32_t> moved_;
  };
  Candidates Draw(int32_t last) const {
    // A vertex of degree d qualifies for the thresholds 0..d. With a largest degree of 3, degree 3
    // qualifies for all four values of b, degree 1 for two and degree 0 for one.
    const int32_t b = random_.Int(MaxDegree() + 1);
    const int32_t k = b == 0 ? last : std::min(last, start_[b - 1] - 1);
    return Candidates(k, random_);
  }

  bool Exists(int32_t tail, int32_t head) const { return present_.count(ArcKey(tail, head)) > 0; }

  void AddArc(int32_t tail, int32_t head) {
    const auto id = static_cast<int32_t>(result_.arcs.size());
    result_.arcs.emplace_back(tail, head);
    incident_[tail].push_back(id);
    incident_[head].push_back(id);
    if (p_.simple) present_.insert(ArcKey(tail, head));
    ArcEvent("AA", tail, head);
  }

  // A step that cannot make its arcs in time stops the run.
  class StepClock {
   public:
    explicit StepClock(const GrowthParams& p) : p_(p), start_(SteadyNow()) {}
    bool Expired() {
      ++draws_;
      // A positive stepDraws makes the limit independent of the machine's speed; otherwise the
      // clock is read once in 256 draws.
      if (p_.stepDraws > 0) return draws_ > p_.stepDraws;
      if (draws_ % 256 != 0) return false;
      return SteadyNow() - start_ >
             std::chrono::duration<double>(p_.stepSeconds);
    }

   private:
    const GrowthParams& p_;
    std::chrono::steady_clock::time_point start_;
    int64_t draws_ = 0;
  };

  void Stop() { result_.stopped = true; }

  void AddLinesStep() {
    ++result_.addSteps;
    StepClock clock(p_);
    for (int32_t added = 0; added < p_.lines;) {
      if (clock.Expired()) return Stop();
      const int32_t tail = order_[random_.Int(nv_) + 1];
      Candidates c = Draw(nv_);
      int32_t head = 0;
      for (int32_t x = c.Next(); x; x = c.Next()) {
        const int32_t h = order_[x];
        if (h == tail || (p_.simple && Exists(tail, h))) continue;
        head = h;
        break;
      }
      // No candidate fitted under this threshold, so tail and threshold are drawn again; the
      // StepClock bounds these retries.
      if (!head) continue;
      AddArc(tail, head);
      Raise(head);
      Raise(tail);
      ++added;
    }
  }

  void RewireLinesStep() {
    ++result_.rewireSteps;
    StepClock clock(p_);
    // Equals the number of arcs, since each finished adding or vertex step makes p_.lines of them
    // and rewiring keeps the number. The degrees sum to twice this, so LowerBound finds a position
    // for any target.
    const int64_t lines = (result_.addSteps + result_.vertexSteps) * static_cast<int64_t>(p_.lines);
    if (lines <= 0) return;
    for (int32_t rewired = 0; rewired < p_.lines;) {
      if (clock.Expired()) return Stop();
      const int64_t target =
          static_cast<int64_t>(random_.Real() * static_cast<double>(lines)) + 1;  // 1..lines
      const int32_t at = sums_.LowerBound(target);
      if (at >= nv_) return;  // the walk reached the last present vertex
      const int32_t v = order_[at];
      const int64_t k = target - sums_.Prefix(at - 1);  // 1..degree, in ring order
      std::vector<int32_t>& mine = incident_[v];
      // The ring starts at the newest entry and goes on from the oldest: for degree 4, k = 1, 2,
      // 3, 4 gives index 3, 0, 1, 2.
      const size_t index = k == 1 ? mine.size() - 1 : static_cast<size_t>(k - 2);
      const int32_t e = mine[index];
      auto& [tail, head] = result_.arcs[static_cast<size_t>(e)];
      const bool fromV = tail == v;
      const int32_t other = fromV ? head : tail;
      Candidates c = Draw(nv_);
      int32_t w = 0;
      for (int32_t x = c.Next(); x; x = c.Next()) {
        const int32_t u = order_[x];
        // Refusing both ends avoids loops, so an arc stands in the incident lists of two different
        // vertices.
        if (u == v || u == other) continue;
        if (p_.simple && (fromV ? Exists(u, other) : Exists(other, u))) continue;
        w = u;
        break;
      }
      if (!w) continue;
      ArcEvent("DA", tail, head);
      if (p_.simple) present_.erase(ArcKey(tail, head));
      if (fromV)
        tail = w;
      else
        head = w;
      if (p_.simple) present_.insert(ArcKey(tail, head));
      // Only the moved end changes lists; the arc keeps its id and its entry at the other vertex.
      // A plain erase keeps the order that k counts in.
      mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(index));
      incident_[w].push_back(e);
      ArcEvent("AA", tail, head);
      Raise(w);
      Lower(v);
      ++rewired;
    }
  }

  void AddVertexStep() {
    ++result_.vertexSteps;
    ++nv_;
    const int32_t v = nv_;
    Event("AV " + std::to_string(v) + " v" + std::to_string(v));
    int32_t added = 0;
    while (added < p_.lines) {
      // The new vertex, at position nv_ with degree 0, is left out of its own candidates. When one
      // pass yields too few heads, another threshold is drawn.
      Candidates c = Draw(nv_ - 1);
      std::vector<int32_t> used;
      for (int32_t x = c.Next(); x && added < p_.lines; x = c.Next()) {
        const int32_t h = order_[x];
        if (p_.simple && Exists(v, h)) continue;
        AddArc(v, h);
        used.push_back(h);
        ++added;
      }
      // Raised after the pass, because Raise reorders order_ while the candidates are positions in
      // it.
      for (int32_t h : used) Raise(h);
    }
    // Held back to the end so that v stays at position nv_, outside the draws above.
    for (int32_t i = 0; i < p_.lines; ++i) Raise(v);
  }

  const GrowthParams& p_;
  RandomGenerator& random_;
  const GrowthEvents& events_;
  const GrowthProgress& progress_;
  int32_t n_;
  int32_t nv_ = 0;
  std::vector<int32_t> degree_, order_, position_, start_;
  Fenwick sums_;
  std::vector<std::vector<int32_t>> incident_;
  std::unordered_set<uint64_t> present_;
  GrowthResult result_;
};

}  // namespace

GrowthResult GrowRandomNetwork(const GrowthParams& p, RandomGenerator& random,
                               const GrowthEvents& events, const GrowthProgress& progress) {
  Grower g(p, random, events, progress);
  return g.Run();
}

}  // namespace omrex
