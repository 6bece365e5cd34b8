// The records' own routines: vertex data shared by reference count, the freeing of records
// unlinked from their lists, and the circular member lists.
#include "model/core/records.h"

#include <cassert>

namespace omrex {

datav* NewVertexData() { return new datav(); }

datav* NewVertexDataFrom(const datav& old) {
  datav* d = new datav();
  d->id = old.id;
  d->x = old.x;
  d->y = old.y;
  d->z = old.z;
  d->koord = old.koord;
  return d;
}

void RetainVertexData(datav* d) {
  if (d) ++d->refs;
}

void ReleaseVertexData(datav* d) {
  if (d && --d->refs == 0) delete d;
}

void FreeCircularList(stacktype*& last) {
  if (!last) return;
  stacktype* p = last->nasl;
  last->nasl = nullptr;
  while (p) {
    stacktype* n = p->nasl;
    delete p;
    p = n;
  }
  last = nullptr;
}

void FreeNetworkRecord(net1* n) noexcept {
  for (size_t v = 1; v < n->vd.size(); ++v) ReleaseVertexData(n->vd[v]);
  delete n;
}

void AppendMember(stacktype*& last, int32_t v) {
  assert((!last || last->nasl) && "a member ring is closed");
  auto* n = new stacktype{v, nullptr};
  if (!last) {
    n->nasl = n;
  } else {
    n->nasl = last->nasl;
    last->nasl = n;
  }
  last = n;
}

}  // namespace omrex
