#include "bending/sequences/seqrules.h"

namespace bending {

void addlatersequencerules(sequenceregistry& r) {
  // In the order of the chain of type tests after the numeric types 1 to 26 (the arc types
  // come before those; sequencerules() places them).
  addnumerictyperules27to45(r);
  addnumerictyperules46to84(r);
  addttyperules1to29(r);
  addttyperules32to93(r);
  addstyperules(r);
  addhtyperules(r);
  adds9typerules(r);
}

}  // namespace bending
