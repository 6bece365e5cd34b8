// The triadic census of a network and the brokerage roles of its vertices.
//
// The network is read as a relation: x -> y when some line runs from x to y (an edge runs
// both ways); multiple lines count once and loops not at all. Every unordered triple of
// vertices falls into one of the 16 triad types, numbered 1..16 in the order 003, 012, 102,
// 021D, 021U, 021C, 111D, 111U, 030T, 030C, 201, 120D, 120U, 120C, 210, 300. The empty
// triads (003) are never visited: they are what is left of all triples.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
inline constexpr int kTriadTypes = 16;
// Above this many vertices the number of empty triads is not computed (it is left 0).
inline constexpr int32_t kMaxCensusVertices = 3500000;

// The type (1..16) of the triad code of (v, u, w): the sum of 1 (v->u), 2 (u->v), 4 (v->w),
// 8 (w->v), 16 (u->w) and 32 (w->u), code 0..63.
int TriadType(int code);
// The number of arcs and of labelled versions of a type 1..16.
int TriadArcs(int type);
int TriadVersions(int type);
// The report name of a type 1..16, " - 003  " .. " - 300  ".
const char* TriadName(int type);

// The five brokerage roles, in the order of their vectors.
enum class BrokerageRole : uint8_t { Coordinator, Itinerant, Representative, Gatekeeper, Liaison };
inline constexpr int kBrokerageRoles = 5;

struct TriadCensusParams {
  // With a partition (values [1..n]), the brokerage roles are counted by it.
  const std::vector<int32_t>* partition = nullptr;
};

struct TriadCensusResult {
  // counts[1..16]; counts[1] (003) is 0 above kMaxCensusVertices vertices.
  std::array<uint64_t, kTriadTypes + 1> counts{};
  // The ordered adjacent pairs of the relation (x -> y, x != y).
  int64_t arcs = 0;
  // With a partition: roles[role][v], v = 1..n, how often v lies in the middle of a
  // two-step path x -> v -> y between two vertices not joined, by the role the classes of
  // x, v and y give.
  std::array<std::vector<int64_t>, kBrokerageRoles> roles;
};

// The triadic census of N, and the brokerage roles when a partition is given (of N's
// dimension; the caller checks it). Every connected triad is visited once, from one of its
// joined pairs; with the vertices taken in order of decreasing degree the cost is the sum,
// over the joined pairs, of the smaller of the two degrees (with a partition, of both).
TriadCensusResult ComputeTriadicCensus(const net1& N, const TriadCensusParams& p = {});

// The counts expected in a random network of n vertices and density p = arcs / n / (n - 1)
// (0 below two vertices): [t] for t = 1..16, [1] the rest of all triples (0 above
// kMaxCensusVertices vertices).
std::array<long double, kTriadTypes + 1> ExpectedTriadCounts(int32_t n, int64_t arcs);

}  // namespace omrex
