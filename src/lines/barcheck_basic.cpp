// Steps of the bar line check that need no bend geometry: size, footing-pad clearances, the
// straight bar lengths, the dimension letters and counts, and both hooks zero.
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/text.h"
#include "lines/barcheck.h"
#include "lines/barcheck_steps.h"
#include "materials/materials.h"

namespace lines::barcheck {

// An empty finding means a known size; the other texts go straight into the warning.
next sizestep(run& r) {
  const std::string finding = sizefinding(r.line);
  return finding.empty() ? next::go : r.fire(finding);
}

next fpadstep(run& r) {
  const auto& in = r.line.dfinputs;
  // Input 20 may be zero only while inputs 7 and 12 are both below 1; inputs 21 and 22 must be
  // nonzero in either case.
  const bool notopbars = in[7] < 1 && in[12] < 1;
  if (in[21] == 0 || in[22] == 0 || (in[20] == 0 && !notopbars))
    return r.fire("Warning: FPAD clearance(s) are zero. Please check clearances!");
  // The limit is 24 quarter-inches or 150 mm. A clearance of exactly that much still passes.
  const double limit = 6 * r.base;
  if (in[20] > limit || in[21] > limit || in[22] > limit)
    return r.fire("Warning: FPAD clearance(s) seem too large. Please check clearances!");
  return next::go;
}

// A cut length of zero counts as not given and passes; only a positive one must equal the tag
// length.
next straightstep(run& r) {
  if (r.line.cutlen > 0 && r.line.cutlen != r.line.taglen) {
    r.problem = core::flagtrue;
    r.warn("Straight bar line with Cutlength not equal to the Taglength!!",
           "Line " + r.n + " WARNING!");
    return next::stop;
  }
  return next::go;
}

// Goes through all twelve slots before stopping, so a line with two wrong letters gets two
// warnings, one for each.
next letterstep(run& r) {
  bool found = false;
  for (std::int16_t k = 1; k <= 12; ++k) {
    if (r.d(k) == 0 || bending::dimletterusedbytype(r.line.typ, k)) continue;
    if (r.utype == "T99" && k == D) continue;  // the spiral's D holds its turns
    found = true;
    r.problem = core::flagtrue;
    r.warn("Warning: Bend dimension letter " + bending::dimensionletter(k) +
           " is not appropriate for bend type " + r.line.typ);
  }
  return found ? next::stop : next::go;
}

// Only positive values count. A single dimension is accepted when the type has just one letter,
// when it is 555, or when the type is not a standard one.
next dimensioncountstep(run& r) {
  int count = 0;
  for (int k = 1; k <= 12; ++k)
    if (r.d(k) > 0) ++count;
  if (count == 0) return r.fire("Warning: Bent line has no dimensions!");
  if (count == 1) {
    const std::string letters = core::trimvariant(bending::bendtypeletters(r.line.typ));
    if (letters.size() == 1 || r.type == "555") return next::go;
    if (r.standard) return r.fire("Warning: Bent line has only 1 dimension!");
  }
  return next::go;
}

// One hook is enough to pass here. Whether a type needs both, and whether they are long enough, is
// tested later in hookstep.
next bothhookszerostep(run& r) {
  if (!r.is({"T1", "T1A", "T1B", "S1", "S2", "S2A", "S2B", "S2C", "S3", "S3B", "S4", "S5", "S6",
             "S7", "S7A", "S7B", "S8", "S9"}))
    return next::go;
  if (r.d(A) < 1 && r.d(G) < 1)
    return r.fire("Warning: Bend type " + r.type + " with both hooks equal to zero!");
  return next::go;
}

}  // namespace lines::barcheck

namespace lines {

// The blank test comes first so that an empty size gets its own text instead of a failed lookup.
// An empty result is the sign of a known size, which sizestep relies on.
std::string sizefinding(const store::barline& line) {
  if (core::isblanktext(line.szgr) != 0) return "Warning: Size is empty!";
  std::string size = line.szgr;
  if (materials::issizeknown(size) == 0)
    return std::string("Warning: ") + " Size not found in Materials file!" + barcheck::crlf + barcheck::crlf +
           "Size: " + core::trimvariant(line.szgr);
  return "";
}

}  // namespace lines
