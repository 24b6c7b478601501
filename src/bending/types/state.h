#pragma once
// The bending globals: the tables that the bend-type code keeps for the whole run (the shapes
// table of shop-defined bend types and the two pin size tables), loaded at start-up and only
// read afterwards. Header-only, one program-wide instance, a reset for tests, in the pattern of
// settings/state.h. Other parts of src/bending add their own globals here under their program
// names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bending/types/shapes.h"

namespace bending {

// Pin diameters by bar size number (rows 1..18) and column (1..3); row and column 0 unused.
using pinsizestable = std::array<std::array<std::int16_t, 4>, 19>;
// 90-degree amounts by bar size number (rows 0..18) and column (0..3); row and column 0 are
// never filled.
using pinsizes90table = std::array<std::array<float, 4>, 19>;

// What a bar line's length update reads of the line and what it gives back, for the lines
// remembered while a list is worked through in one go (bending/lengths/linelengths.h,
// `lengthtrip`).
struct lengthinputs {
  std::string typ, szgr;
  std::array<std::int32_t, 13> dim{};
  std::int32_t taglen = 0, cutlen = 0, targetindex = 0;
  std::int16_t taglenentered = 0, cutlenentered = 0, targetmode = 0;
  bool operator==(const lengthinputs&) const = default;
};
struct lengthinputshash {
  std::size_t operator()(const lengthinputs& k) const noexcept;
};
struct lengthresults {
  std::string typ;
  std::array<std::int32_t, 13> dim{};
  std::int32_t taglen = 0, cutlen = 0;
  std::int16_t taglenentered = 0, cutlenentered = 0, outflag = 0;
};
struct lengthmemo {
  int trips = 0;  // trips open; lines are remembered only while one is
  std::unordered_map<lengthinputs, lengthresults, lengthinputshash> lines;
  // Lines looked up and found in the current stretch of the list, and the lines still to be
  // worked out without looking (a stretch where hardly a line repeats is not remembered).
  std::uint32_t looked = 0, found = 0, passing = 0;
  // Bend classes by type and size text, a slot per hash of the two (a later pair takes the
  // slot over).
  struct classslot {
    bool used = false;
    std::int16_t bendclass = 0;
    std::string typ, szgr;
  };
  std::array<classslot, 256> classes{};
};

// The deduction engine's bending sequences of all-literal rules, by type and given dimensions
// (bending/sequences/devlength.cpp), and which types have such a rule. Worked out from the
// built-in rules alone, so they hold for the whole run.
struct literalsequences {
  std::unordered_map<std::uint64_t, std::string> byshape;
  std::unordered_map<std::string, bool> literal;
};

struct bendingglobals {
  // Shop-defined bend types, 1-based (element 0 unused); always at least one record, a blank
  // one when nothing was loaded.
  std::vector<shaperecord> shapes = std::vector<shaperecord>(2);
  pinsizestable pinsizes{};
  pinsizes90table pinsizes90{};
  // Set by the drawing code from isimperiallengths when it turns a line into bar field texts:
  // a field text of more than three characters is then feet and three digits of inches and
  // quarters. Read by the pitch count of bendlettersarray and the bar drawing paths.
  std::int16_t isimperialfieldtexts = 0;
  // The lines worked out during the open length trip.
  lengthmemo lengths;
  literalsequences literals;
};

// The program-wide instance.
inline bendingglobals bs;
// Back to start values (tests).
inline void resetbendingstate() { bs = bendingglobals{}; }

}  // namespace bending
