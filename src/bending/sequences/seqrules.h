#pragma once
// The bending sequence rules of the later bend-type families: the arc types, the numeric types
// 27 to 84, the T types, the S types, the H types and the S9 types. Each family adds its types
// to the registry of bending/sequences/devlength.h; sequencerules() calls them in the order of the chain
// of type tests (stub types, arc types, numeric types 1 to 26, then the families below).
#include "bending/sequences/devlength.h"

namespace bending {

void addarctyperules(sequenceregistry& registry);             // 37A-37C, 9 family, 37
void addnumerictyperules27to45(sequenceregistry& registry);   // 33A to 45A, 46 and 49
void addnumerictyperules46to84(sequenceregistry& registry);   // 46B to 84
void addttyperules1to29(sequenceregistry& registry);          // T1 to T29, 21, T30, ST
void addttyperules32to93(sequenceregistry& registry);         // T32 to T93
void addstyperules(sequenceregistry& registry);               // S1 to S34
void addhtyperules(sequenceregistry& registry);               // H12 to H16
void adds9typerules(sequenceregistry& registry);              // S9A to S9U

// All the families above, in chain order.
void addlatersequencerules(sequenceregistry& registry);

}  // namespace bending
