#pragma once
// Bringing a bar line's lengths up to date from its bar size, bend type and dimensions: the
// dependent dimensions first (bending/lengths/solver.h), then the tag length by the bend type's rule
// (bending/lengths/taglengths.h), then the cut length as the tag length less the bar's bend deduction
// from the developed length engine (bending/sequences/devlength.h). Lengths typed by hand are kept.
// Also: one dimension computed from the others, the arc dimension of an arc bar, the default
// H and K of type 36, and the loop geometry of the type-3 and S4A to S4C families.
//
// Lengths are in the stored unit: quarter-inches with imperial lengths, millimetres with
// metric ones. Flags are -1 / 0.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "bending/lengths/taglengths.h"
#include "bending/sequences/devlength.h"
#include "bending/types/typetext.h"
#include "core/basic.h"
#include "platform/state.h"
#include "store/records.h"

namespace bending {

// Updates the line in place: dimensions, bend type (an arc bar may change between types 9 and
// 37), tag length and cut length. outflag is cleared first and set to -1 when the dimensions
// cannot form the bend (a leg not shorter than its hypotenuse, a loop spacing of 0, a bend
// deduction that cannot be had; the cut length is then 0); the lengths are computed from the
// dimensions as they stand either way. targetmode -1 with targetindex 1..12 asks the solver
// for that one dimension; showwarnings lets the solver show its messages.
void computelinelengths(store::barline& line, std::int16_t& outflag, std::int16_t targetmode,
                        std::int32_t targetindex, std::int16_t showwarnings);
// The same with the solver's messages shown: what the program runs whenever a line was typed,
// edited, generated or read in.
void computetagcutlengths(store::barline& line, std::int16_t& outflag,
                          std::int16_t targetmode = 0, std::int32_t targetindex = 0);

// computetagcutlengths for every line given that pick (when given) takes, in list order, as a
// whole-list recompute asks. pick sees each line once, before its lengths are worked out, and
// may change it (what it changes stays).
void computetagcutlengthsofall(std::span<store::barline> lines,
                               const std::function<bool(store::barline&)>& pick = {});

// The dependent dimensions of dims 1..12 for a bar size number of the current size mode;
// bendtype may be replaced by the solver. Metric lengths are cut to fives when the setup asks
// for it (counts excepted).
void benddimensionswrap(std::int16_t size, std::string& bendtype, dimarray& dims,
                        std::int16_t& outflag, std::int16_t targetmode, std::int32_t targetindex,
                        std::int16_t showwarnings);
// The tag length of a bar of this type, dimensions and size-grade text, rounded to the whole
// inch when tag lengths are rounded.
std::int32_t taglengthwrap(const std::string& bendtype, const dimarray& dims,
                           const std::string& sizegrade, lengthstatus* status = nullptr);
// The whole bend deduction of the bar in stored units; 0 for the spirals. The type comes back
// left-aligned in 3 characters. status (when given) tells a deduction beyond the 16-bit range
// (overflow) or one the engine could not form (impossible); 0 is returned then.
std::int16_t benddeduction(std::string& bendtype, std::int16_t& size, dimarray& dims,
                           std::int32_t& taglength, std::int32_t& count,
                           lengthstatus* status = nullptr);
// The engine's answer: half the deduction in quarter-inches for an imperial bar number and a
// tag length in quarter-inches; with the extra size table in use, the deduction in stored
// units. 0 when the setup switches deductions off.
double lookupdeduction(std::string& bendtype, std::int16_t& size, dimarray& dims,
                       std::int32_t& taglength, std::int32_t& count, bool* impossible = nullptr);
// The same of a type already made from bendtype's text; known (when given) is what the
// engine reads of that type (enginetypeof(type.upper)), worked out before.
double lookupdeduction(const linetype& type, std::string& bendtype, std::int16_t& size,
                       dimarray& dims, std::int32_t& taglength, std::int32_t& count,
                       bool* impossible = nullptr, const enginetype* known = nullptr);

// The deduction engine, replaceable for tests; the developed length engine by default.
using deductionenginefn = double (*)(const linetype&, std::int16_t, const dimarray&,
                                     std::int32_t&, std::int16_t&, std::int32_t&, bool*,
                                     const enginetype*);
inline deductionenginefn deductionengine = &developedlength;
inline void resetdeductionengine() { deductionengine = &developedlength; }
inline const int deductionenginereset = platform::registerstatereset(&resetdeductionengine);

// Dimension index (1..12) of the line computed from the others and stored in the line; true
// when a value above 0 came out. Nothing else of the line changes; false leaves it as it was.
core::flag linedimensionvalue(std::int16_t index, store::barline& line);
// The solved arc dimension of an arc bar in quarter-inches (H of types 9, 37 and 9A, O of the
// others); 0 when the bar lacks what it needs. The line is updated by computelinelengths.
double type9variants(store::barline& line, std::int16_t showwarnings);
// Type 36 with C and neither H nor K: H = K = C / 1.414 + 1, rounded down.
void type36fix(store::barline& line);

// The loop form of the type-3 family and S4A to S4C: R holds the count 2 (96 with imperial
// lengths, 2 with metric) and F and G are empty.
core::flag isr2loopform(const std::string& bendtype, const dimarray& dims);
// The extra leg of that form (E of S4B, D of S4C, K of 3A, 3B, 3C, 3F, 15; types compared
// exactly), else 0.
std::int32_t type3s4geometry(const std::string& bendtype, const dimarray& dims);
// What the tag length of that form is shortened by (C + E for S4B, C + D for S4C, C for the
// others), else 0.
std::int32_t type3s4loopdeduction(const std::string& bendtype, const dimarray& dims);

// Metric lengths to tens of millimetres, five up: the tag and cut lengths and the length
// dimensions. Nothing in imperial length mode.
void roundlinetotens(store::barline& l);

}  // namespace bending
