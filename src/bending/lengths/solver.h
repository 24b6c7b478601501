#pragma once
// The dependent-dimension solver: from the bend type and the dimensions a detailer typed, the
// dimensions that follow from the geometry (overall lengths, inclined legs, arcs, turns) are
// filled in place. This header holds the frame (the order of the rule groups, the steps that
// begin and end every call, the shapes-file triangles and formulas, the keep rule for a given
// O) and the steps the rule groups share: the right-triangle completion and the store step.
// The rule groups of the single bend types live in bending/lengths/solverrules.h.
//
// Dimensions are in the line's stored units (quarter-inches or millimetres), slot k = letter k
// of "ABCDEFGJOHKR", slot 0 a scratch slot that never reaches the line; 0 means not given.
#include <cstdint>
#include <string>

#include "bending/sequences/devlength.h"
#include "bending/types/typetext.h"

namespace bending {

// Slot numbers of the twelve dimension letters.
namespace dimslot {
constexpr std::int16_t A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, J = 8, O = 9, H = 10,
                       K = 11, R = 12;
}

// The working state of one solver call, handed to every rule group. Nothing survives a call.
struct solverstate {
  std::int16_t size = 0;         // imperial bar number of the line's size
  std::string* bendtypearg;      // the caller's bend type; arc rules may replace it
  std::string type;              // the bend type trimmed of NULs and blanks, case kept
  bool family3 = false;          // istype3family(type), set with the type (settype)
  std::int32_t shaperecord = 0;  // the type's record in the shapes table as the call began
  std::int16_t leadingnumber = 0;  // number the type begins with ("7B" 7); "12C", "5B" 0
  dimarray* dims;                // the dimensions, completed in place
  std::int16_t* outflag;         // set to -1 when a given leg cannot exist
  std::int16_t targetmode = 0;   // -1: the caller asks for one dimension (targetindex)
  std::int32_t targetindex = 0;  // slot asked for in target mode, else 0
  std::int16_t showwarnings = 0; // non-zero: arc and spiral rules may show their messages
  std::int32_t savedo = 0;       // O as it was on entry
  double runningvalue = 0;       // built up by some rules, stored into O by storerunningvalue
  std::int16_t keepcempty = 0;   // set by the offset rules, read and cleared by the triangle step
  std::int32_t savedk = 0;       // scratch of the half-K rules
  std::int16_t t18flag = 0;      // scratch of the T18 rule

  solverstate(std::string& bendtype, dimarray& d, std::int16_t& out)
      : bendtypearg(&bendtype), dims(&d), outflag(&out) {}

  std::int32_t& dim(std::int16_t slot) { return (*dims)[static_cast<std::size_t>(slot)]; }
  // The type (trimmed) and what is kept with it.
  void settype(std::string trimmed);
};

// Completes the dimensions of one bar in place (see the header comment). size is the imperial
// bar number; bendtype may be replaced by the arc rules and the caller keeps the new code;
// outflag is only ever set to -1 here (the caller clears it first).
void solvebenddimensions(std::int16_t size, std::string& bendtype, dimarray& dims,
                         std::int16_t& outflag, std::int16_t targetmode, std::int32_t targetindex,
                         std::int16_t showwarnings);
// The same with the type already made from bendtype's text.
void solvebenddimensions(std::int16_t size, const linetype& type, std::string& bendtype,
                         dimarray& dims, std::int16_t& outflag, std::int16_t targetmode,
                         std::int32_t targetindex, std::int16_t showwarnings);

// Fills the one empty slot of a right triangle (hypotenuse, first leg, second leg) from the
// other two, in whole units, the hypotenuse kept strictly longer than either leg; a leg equal
// to its hypotenuse is cleared and recomputed. A given leg not shorter than the hypotenuse sets
// outflag and leaves the empty leg at 0. With keepcempty set, an empty C as hypotenuse is left
// alone (the flag stays set); any other call clears the flag.
void solverighttriangle(dimarray& dims, std::int16_t hypotenuse, std::int16_t leg1,
                        std::int16_t leg2, std::int16_t& keepcempty, std::int16_t& outflag);
// The same on the solver's own state.
void solverighttriangle(solverstate& st, std::int16_t hypotenuse, std::int16_t leg1,
                        std::int16_t leg2);

// 0 when a equals b; otherwise (larger - smaller) / larger, as single precision.
float relativechange(double a, double b);

// O takes the running value rounded to the nearest whole number (halves to even); a value
// beyond the 32-bit range leaves O as it was.
void storerunningvalue(solverstate& st);

// The leading number of a bend type as the rules key on it: the number it begins with,
// rounded halves to even ("22A" 22, "T50" 0); "12C" and "5B" give 0.
std::int16_t leadingnumberoftype(const std::string& trimmedtype);

}  // namespace bending
