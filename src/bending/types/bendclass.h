#pragma once
// Small rules about bend types: the bend class of a line (heavy or light bent), the default of
// a dimension left at 0, the dimension set that holds a dimension, the tie hook lengths and two
// family tests.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace bending {

// 0 not bent, 1 heavy bent, 2 light bent.
std::int16_t bendclass(const store::barline& line);

// When dimension slot n (1 to 12) of a bent line is 0 and the type uses it, fills in its
// default, as a rule the standard hook length for the bar size, in the stored length unit.
void bendtypedefaults(std::int16_t n, store::barline& line);
// The default that a dash typed in slot n asks for: as bendtypedefaults, but the standard hooks
// are given even where the preferences leave the hooks of untyped slots empty, since the
// detailer asked for the hook by name.
void bendtypedashdefault(std::int16_t n, store::barline& line);

// The first dimension set of the type, from set number firstset up to 5, whose second or
// third slot is n: its three slots and true; three zeros and false when there is none.
bool bendtypesets(const std::string& bendtype, std::int32_t firstset, std::int32_t n,
                  std::int32_t& a, std::int32_t& b, std::int32_t& c);

// The standard hook length of the T1 tie (t1 set) or the T2 tie for the size text.
std::int16_t hooklengtht1t2(const std::string& sizetext, core::flag t1);

// 37A, 37B, 37C, or S followed by a number of 1 or more (S1, S9, S34).
core::flag isarcorstype(const std::string& bendtype);
// T followed by a number of 1 or more except T99; B1 to B9 (B2A, B5A too), B10 and B13.
core::flag istbtype(const std::string& bendtype);

}  // namespace bending
