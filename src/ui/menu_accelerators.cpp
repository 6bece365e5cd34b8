#include "ui/menu_accelerators.h"

#include <array>
#include <cstdint>
#include <functional>

namespace omrex {
namespace {

constexpr int kKeys = 36;  // the digits, then the letters
constexpr int kNone = -1;

// The key of a character that can be a mark; kNone for any other.
int KeyOf(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
  if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
  return kNone;
}

// A byte of a word: an ASCII letter or digit, or any byte of a character beyond ASCII.
bool WordByte(unsigned char c) { return c >= 0x80 || KeyOf(c) != kNone; }

struct Candidate {
  size_t at;
  int key;
  int tier;  // 0 the first word's start, 1 another word's start, 2 inside a word
};

// The characters a caption may mark, each key once at its most preferred place, in order
// of preference.
std::vector<Candidate> CandidatesOf(const std::string& caption) {
  std::vector<Candidate> all;
  bool firstWord = true;
  for (size_t i = 0; i < caption.size(); ++i) {
    const auto c = static_cast<unsigned char>(caption[i]);
    const int key = KeyOf(c);
    if (key == kNone) continue;
    const bool start = i == 0 || !WordByte(static_cast<unsigned char>(caption[i - 1]));
    int tier = 2;
    if (start) {
      tier = firstWord ? 0 : 1;
      firstWord = false;
    }
    all.push_back({i, key, tier});
  }
  std::vector<Candidate> ordered;
  std::array<bool, kKeys> seen{};
  for (int tier = 0; tier <= 2; ++tier)
    for (const Candidate& c : all)
      if (c.tier == tier && !seen[c.key]) {
        seen[c.key] = true;
        ordered.push_back(c);
      }
  return ordered;
}

}  // namespace

std::vector<size_t> ChooseAccelerators(std::span<const std::string> captions) {
  const size_t n = captions.size();
  std::vector<std::vector<Candidate>> candidates(n);
  for (size_t i = 0; i < n; ++i) candidates[i] = CandidatesOf(captions[i]);

  std::vector<size_t> at(n, std::string::npos);
  std::vector<int> tier(n, 0);  // the tier of each caption's mark
  std::array<size_t, kKeys> owner;
  owner.fill(SIZE_MAX);
  auto take = [&](size_t item, const Candidate& c) {
    owner[c.key] = item;
    at[item] = c.at;
    tier[item] = c.tier;
  };

  // By preference: every caption's first word first, then its other words, then the rest.
  for (int tier = 0; tier <= 2; ++tier)
    for (size_t i = 0; i < n; ++i) {
      if (at[i] != std::string::npos) continue;
      for (const Candidate& c : candidates[i])
        if (c.tier == tier && owner[c.key] == SIZE_MAX) {
          take(i, c);
          break;
        }
    }

  // A caption still without a mark takes the key of one that can move to another key,
  // along a chain of such moves (an augmenting path; at most one step per key deep). The
  // chain moves only marks inside words when it can, so that captions keep the first
  // letters of their words.
  std::array<bool, kKeys> visited{};
  std::function<bool(size_t, bool)> place = [&](size_t item, bool insideWordsOnly) {
    for (const Candidate& c : candidates[item]) {
      if (visited[c.key]) continue;
      const size_t holder = owner[c.key];
      if (holder != SIZE_MAX && insideWordsOnly && tier[holder] != 2) continue;
      visited[c.key] = true;
      if (holder == SIZE_MAX || place(holder, insideWordsOnly)) {
        take(item, c);
        return true;
      }
    }
    return false;
  };
  size_t free = 0;
  for (size_t k = 0; k < kKeys; ++k) free += owner[k] == SIZE_MAX;
  for (size_t i = 0; i < n && free > 0; ++i) {
    if (at[i] != std::string::npos || candidates[i].empty()) continue;
    bool placed = false;
    for (const bool insideWordsOnly : {true, false}) {
      visited.fill(false);
      if (!placed) placed = place(i, insideWordsOnly);
    }
    if (placed) --free;
  }
  return at;
}

std::string MarkAccelerator(std::string_view caption, size_t at) {
  std::string text;
  text.reserve(caption.size() + 2);
  for (size_t i = 0; i < caption.size(); ++i) {
    if (i == at) text += '&';
    text += caption[i];
    if (caption[i] == '&') text += '&';
  }
  return text;
}

}  // namespace omrex
