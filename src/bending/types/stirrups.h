#pragma once
// Two rule sets of the bend types whose legs come in pairs or repeat along a pitch: the
// companion value a stirrup or tie dimension takes when a dash is typed for it, and the number
// of pitches J along the overall length O of the type-3 family (3A, 3B, 3C, 3D, 3F, 15) and of
// S4A, S4B and S4C.
//
// Dimension slot k is letter k of "ABCDEFGJOHKR" (8 J, 9 O, 10 H, 11 K, 12 R), in stored length
// units.
#include <cstdint>
#include <string>
#include <vector>

#include "bending/sequences/devlength.h"
#include "core/basic.h"
#include "store/records.h"

namespace bending {

// Dimension k of the line set from its companion dimension (a dash typed in D of an S1 copies
// B). True when it was set; false when the type or the dimension has no companion. Type 25
// also halves or doubles between H and K when one of them is empty, and answers false then.
core::flag stirrupdimsdefault(std::int16_t k, store::barline& line);

// The number of pitches J of the type's repeating part, 0 when the dimensions do not divide
// evenly, J is 0, or the type has no pitch rule. Types are compared exactly ("s4a" gives 0).
// A difference outside the 32-bit range throws std::overflow_error.
std::int32_t s4typesdims(const std::string& bendtype, const dimarray& dims);

// The pitch count of a bar given as its bar field texts (slot 15.. as dimletterindexab gives
// them; a missing slot counts as empty). Each text is read with parselength; while
// bs.isimperialfieldtexts is set a text of more than three characters is feet followed by
// three digits of inches and quarters ("5061" is 5-061).
std::int32_t bendlettersarray(const std::string& bendtype,
                              const std::vector<std::string>& fieldtexts);

}  // namespace bending
