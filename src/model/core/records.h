// The records of the program's objects: networks (net1) with their vertex data and lines,
// partitions and permutations (clu1), vectors (vec), clusters (skupina) and hierarchies
// (hier) with their nodes (vozel). Arrays of objects are 1-based: element 0 is allocated but
// unused, so p[1..dimen] are the values. Several names are kept from the first design, in
// another language; each has a one-line gloss where it is declared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/core/hierarchy_root.h"
#include "model/core/line_pool.h"
#include "model/core/line_record.h"

namespace omrex {

struct datav;
struct net1;
struct clu1;
struct vec;
struct stacktype;
struct skupina;
struct vozel;
struct hier;
class AdjacencyIndex;

using kaz = net1*;  // kaz: "pointer", here to a network; kazclu, kazvec, ... to the other kinds
using kazclu = clu1*;
using kazvec = vec*;
using kazsku = skupina*;
using kazhi = hier*;
using kaza = vozel*;
using kazstack = stacktype*;
using datavp = datav*;
// A vertex description held apart from the vertex record, so that vertices share it.
using ostalop = std::shared_ptr<std::string>;

// The data of one vertex. Records are reference counted: copies of a network share them.
struct datav {
  std::string id;
  double x = 0.0, y = 0.0, z = 0.5;
  ostalop opis;                 // opis, "description": the shared description text
  std::vector<double> koord;    // further coordinates
  uint32_t refs = 0;            // networks holding this record
};

datav* NewVertexData();                 // refs = 0; the first holder retains it
// A new record (refs = 0) with the label and every coordinate of old; no description.
datav* NewVertexDataFrom(const datav& old);
void RetainVertexData(datav* d);
void ReleaseVertexData(datav* d);       // frees when the last holder releases it

// The labels of a network's relations by relation number (the label without quotes; an
// empty label is a label too). A label read later for the same number replaces the earlier.
using RelationLabelMap = std::map<int32_t, std::string>;

struct net1 {
  std::vector<datav*> vd;   // vd[1..dimen]
  std::vector<lines*> vl;   // vl[v] = newest line at v
  lines* l = nullptr;       // newest line of the network ring
  // The object's number in its kind's list, given from the kind's counter when it is made
  // and given back when it is disposed: logs and reports name the object by it ("N 3",
  // "C 2"), other objects' labels too ("Edges of N3").
  int32_t oznaka_tabele = 0;  // oznaka_tabele, "table mark": the number above
  // The label shown in the kind's selector: the number, a period and what the object holds,
  // mostly with its dimension in brackets ("2. Empty Network (10)", ObjectLabel).
  std::string vsebina;      // vsebina, "contents": the selector label above
  int32_t dimen = 0;        // dimen, "dimension": the vertices 1..dimen
  int32_t dimen2 = 0;
  net1* nasl = nullptr;     // nasl, "next": the next network of the list
  net1* listTail = nullptr;  // on the first object of a list: its last object
  RelationLabelMap mulnet;  // relation labels
  LinePool pool;
  std::string sourceFile;   // file the network was read from (empty when built in memory)
  // Changes with every change of the lines (NetworkChanged); the cached adjacency index
  // (adjacency_index.h) belongs to one version.
  uint64_t version = 0;
  mutable std::shared_ptr<const AdjacencyIndex> adjacency;
};

// A partition or a permutation (same record, two lists).
struct clu1 {
  std::vector<int32_t> p;   // p[1..dimen]
  int32_t oznaka_tabele = 0;  // oznaka_tabele, "table mark": its number, as in net1
  std::string vsebina;        // vsebina, "contents": selector label, as in net1
  int32_t dimen = 0;          // dimen, "dimension": the entries 1..dimen
  clu1* nasl = nullptr;  // nasl, "next": the next object of the list
  clu1* listTail = nullptr;  // on the first object of a list: its last object
};

struct vec {
  std::vector<double> p;    // p[1..dimen]
  int32_t oznaka_tabele = 0;  // oznaka_tabele, "table mark": its number, as in net1
  std::string vsebina;        // vsebina, "contents": selector label, as in net1
  int32_t dimen = 0;          // dimen, "dimension": the entries 1..dimen
  vec* nasl = nullptr;  // nasl, "next": the next object of the list
  vec* listTail = nullptr;  // on the first object of a list: its last object
};

struct stacktype {
  int32_t id = 0;
  stacktype* nasl = nullptr;  // nasl, "next": the next node of the circular list
};

struct skupina {  // skupina, "group": a cluster, a set of vertices
  stacktype* k = nullptr;   // LAST node of a circular list; k->nasl is the first
  int32_t oznaka_tabele = 0;  // oznaka_tabele, "table mark": its number, as in net1
  std::string vsebina;        // vsebina, "contents": selector label, as in net1
  int32_t dimen = 0;          // dimen, "dimension": the number of members
  skupina* nasl = nullptr;  // nasl, "next": the next object of the list
  skupina* listTail = nullptr;  // on the first object of a list: its last object
};

struct vozel {  // vozel, "node": a node of a hierarchy
  std::string ime;          // ime, "name": the node's name
  int32_t id = 0;
  std::string imepov;       // imepov: the node's description, shown before its name
  double nivo = 0.0;        // nivo, "level": the node's height
  int32_t vrstica = 0;      // vrstica, "row": the node's row when the tree was last listed
  int32_t num = 0;
  uint8_t tip = 0;          // tip, "type": 0 plain, 1 close, 2 cut, 3 border
  vozel* naprej = nullptr;  // first child
  vozel* nazaj = nullptr;   // parent
  vozel* levo = nullptr;    // previous sibling
  vozel* desno = nullptr;   // next sibling
  stacktype* cluster = nullptr;  // last node of a circular list
  vozel* lastChild = nullptr;    // kept so that appending a child costs O(1)
};

struct hier {  // hier, "hierarchy": a tree of nodes over the vertices
  HierarchyRoot k;          // root node
  int32_t oznaka_tabele = 0;  // oznaka_tabele, "table mark": its number, as in net1
  std::string vsebina;        // vsebina, "contents": selector label, as in net1
  int32_t dimen = 0;          // dimen, "dimension": the largest vertex
  hier* nasl = nullptr;  // nasl, "next": the next object of the list
  hier* listTail = nullptr;  // on the first object of a list: its last object
  bool fromFile = false;    // read from a hierarchy file
};

// Frees one network record unlinked from its list, releasing its vertex data (no report, no
// log, no allocation).
void FreeNetworkRecord(net1* n) noexcept;

// Frees the nodes of a circular integer list whose last node is given.
void FreeCircularList(stacktype*& last);

// Members of a circular list (last node given), first to last.
template <class F>
void ForEachMember(const stacktype* last, F&& f) {
  if (!last) return;
  const stacktype* p = last->nasl;
  while (true) {
    f(p->id);
    if (p == last) break;
    p = p->nasl;
  }
}
// Appends v at the end of a circular list whose last node is given.
void AppendMember(stacktype*& last, int32_t v);

}  // namespace omrex
