// The last steps of the bar line check: tag and cut lengths against the solved ones, zero
// quantity, an empty tag length, the cranks of galloping bars (with the C legs box that works
// out O), and the tag length limit or the spiral test.
#include <cmath>
#include <utility>

#include "bending/types/bendtypes.h"
#include "bending/lengths/linelengths.h"
#include "bending/lengths/solverrules.h"
#include "core/files.h"
#include "units/lengths.h"
#include "core/text.h"
#include "lines/barcheck.h"
#include "lines/barcheck_steps.h"
#include "lines/state.h"
#include "platform/dialogs.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"

namespace lines::barcheck {

namespace {

const std::string crlf2 = "\r\n\r\n";
const std::string crlf3 = "\r\n\r\n\r\n";

bool isgalloping(const run& r) {
  return bending::istype3family(r.type) || bending::istypes4abc(r.type);
}

// R of a galloping bar whose last crank is partial: 2-0 in feet-inches, 2 in millimetres.
std::int32_t partialcrank(const run& r) { return r.imperial ? 96 : 2; }

// Only S4C ends its partial crank with E; the other types end it with D. The R value named here
// must agree with partialcrank, which gallopingstep tests against.
std::string partialcrankhint(const run& r) {
  return crlf2 + "For a Partial last crank (ends with " + (r.utype == "S4C" ? "E" : "D") +
         "), enter " + (r.imperial ? "2-0" : "2") + " for R";
}

// The last text has no type test and serves as the fallback, so a type added to the list in
// clegsstep would get the 3A wording unless it is given a branch here.
std::string clegsexplanation(const run& r) {
  if (r.utype == "S4A")
    return crlf3 +
           "For S4A, the O dimension minus the Sum of (B+F+D) MUST be EVENLY Divisible by J" +
           crlf3 + "Example: O=6-1, B=1-1, F=1-4, D=0-8, J=1-6 is OKAY Because" + crlf2 +
           "73 inches minus (13+16+8) = 73-37 = 36,  which is an EVEN multiple of 18 inches" +
           crlf3 + "Example: O=2-2, B=0, F=0, D=0-8, J=1-6 is Okay" + crlf2 +
           "Example: O=6-0, B=1-1, F=1-4, D=0-8, J=1-6 FAILS";
  if (r.utype == "S4B")
    return crlf3 + "For S4B, the O dimension minus the Sum of (D+E) MUST be EVENLY Divisible by J" +
           crlf3 + "Example: O=6-6, D=0-10, E=1-4, J=2-2 is OKAY Because" + crlf2 +
           "78 inches minus (10+16) = 78-26 = 52,  which is an EVEN multiple of 26 inches" + crlf2 +
           "Example: O=6-8, D=0-10, E=1-4, J=2-2 FAILS";
  if (r.utype == "S4C")
    return crlf3 + "For S4C, the O dimension minus the D dimension MUST be EVENLY Divisible by J" +
           crlf3 + "Example: O=5-2, D=0-10, E=1-4, J=2-2 is OKAY Because" + crlf2 +
           "62 inches minus 10 = 62-10 = 52,  which is an EVEN multiple of 26 inches" + crlf2 +
           "Example: O=5-4, D=0-10, E=1-4, J=2-2 FAILS";
  if (r.utype == "3D")
    return crlf3 + "For type 3D, (O-B-F-K) MUST be EVENLY Divisible by J" + crlf2 +
           "Example: O=5-10, B=1-1, F=1-4, K=0-5, J=1-6 is Okay" + crlf2 +
           "Example: O=3-5, B=0, F=0, K=0-5, J=1-6 is Okay" + crlf2 +
           "Example: O=5-11, B=1-1, F=1-4, K=0-5, J=1-6 FAILS";
  return crlf3 + "For types 3A, 3B, 3C, 3F, and 15, (O-B-F-K-D-K) MUST be EVENLY Divisible by J" +
         crlf2 + "Example: O=6-11, B=1-1, F=1-4, D=0-8, K=0-5, J=1-6 is Okay" + crlf2 +
         "Example: O=4-6, B=0, F=0, D=0-8, K=0-5, J=1-6 is Okay" + crlf2 +
         "Example: O=7-0, B=1-1, F=1-4, D=0-8, K=0-5, J=1-6 FAILS";
}

// O of a galloping bar with n C legs.
std::int32_t oforclegs(const run& r, std::int32_t n) {
  // n must be even and at least 4, which clegsstep ensures, so h is 1 or more. Example in
  // quarter-inches for S4A with n=6: h=2, and D=32, E=40, B=52, F=64 give 2 * 72 + 52 + 32 + 64 =
  // 292, which is 73 inches or 6-1.
  const std::int32_t h = n / 2 - 1;
  const std::int32_t b = r.d(B), d = r.d(D), e = r.d(E), f = r.d(F), k = r.d(K);
  // A partial last crank leaves out a piece at the end: E for S4B, D for S4C and one K for the
  // types in the last formula. S4A and 3D have no such deduction.
  const bool partial = r.d(R) == partialcrank(r);
  if (r.utype == "S4A") return h * (d + e) + b + d + f;
  if (r.utype == "S4B") return (h + 2) * (d + e) - (partial ? e : 0);
  if (r.utype == "S4C") return (h + 1) * (d + e) + d - (partial ? d : 0);
  if (r.utype == "3D") return h * (d + e + 2 * k) + b + f + k;
  return h * (d + e + 2 * k) + b + d + f + 2 * k - (partial ? k : 0);
}

}  // namespace

next lengthstep(run& r) {
  store::barline copy = r.line;
  // Clearing the entered marks on the copy has both lengths solved from the bend dimensions;
  // otherwise a typed length could be compared with itself.
  copy.taglenentered = 0;
  copy.cutlenentered = 0;
  std::int16_t err = 0;
  copy = recomputed(copy, err);
  const double tolerance = r.widetolerance();
  // Tag length adds 1 and cut length adds 2, so the sum picks the text: 3 means that both are off.
  // A difference equal to the tolerance still passes.
  int code = 0;
  if (std::abs(static_cast<double>(r.line.taglen) - copy.taglen) > tolerance) code = 1;
  // The cut length is left out of the comparison when cadproductmode is set.
  if (settings::gs.cadproductmode == 0 &&
      std::abs(static_cast<double>(r.line.cutlen) - copy.cutlen) > tolerance)
    code += 2;
  if (code == 0) return next::go;
  static const char* const texts[] = {
      "", "Warning: Tag Length appears to be in error. Please check!",
      "Warning: Cut Length appears to be in error. Please check!",
      "Warning: Tag Length and Cut Length appear to be in error. Please check!"};
  return r.fire(texts[code]);
}

// Looks only at lines with a size and a tag length. The problem flag is set and the check stops
// even after the user has turned the warning off; the answer silences the box, not the finding.
next zeroquantitystep(run& r) {
  if (r.hasfunctioncode || core::isblanktext(r.line.szgr) != 0 || r.line.taglen < 1 ||
      r.line.qty != 0)
    return next::go;
  r.problem = core::flagtrue;
  if (r.show && !lines::lg.zeroquantitycheckoff) {
    r.warn("Warning: Quantity is empty!");
    if (askturnoff("TRILK 97", "lines with Zero Quantity?", "Quantity is Zero"))
      lines::lg.zeroquantitycheckoff = true;
  }
  return next::stop;
}

// Lets the check go on, because the galloping and C legs steps that follow deal with bars whose
// tag length is empty.
void emptytagstep(run& r) {
  if (r.hasfunctioncode || core::isblanktext(r.line.szgr) != 0 || r.line.taglen > 0) return;
  r.problem = core::flagtrue;
  if (r.show && settings::gs.parmsline606 == 0) {
    r.warn("Warning: Tag Length is empty!");
    if (askturnoff("TRILK 97", "lines with zero Tag Length?", "Tag Length is Zero"))
      settings::gs.parmsline606 = core::flagtrue;
  }
}

next gallopingstep(run& r) {
  // R of zero or less means that no partial crank was entered, so there is nothing to test.
  if (!r.bent || r.d(R) <= 0 || !isgalloping(r)) return next::go;
  // R acts as a marker and must match exactly: 96 quarter-inches (2-0) in an imperial job, 2 in a
  // metric one.
  if (r.d(R) != partialcrank(r))
    return r.fire("Warning: Galloping Type " + r.utype + ", the R value is not correct!" + crlf2 +
                  partialcrankhint(r));
  // A correct partial crank: a galloping bar's tag length may stay empty, so the empty tag
  // length of the step before is no problem of the line (its warning was still shown).
  r.problem = core::flagfalse;
  if (r.d(F) == 0 && r.d(G) == 0) return next::go;
  // Set again, since the flag was withdrawn just above and F or G is now known to be nonzero.
  r.problem = core::flagtrue;
  if (r.show)
    platform::msgbox("Warning: Galloping Type " + r.utype + ", For a Partial last crank (ends with " +
                         (r.utype == "S4C" ? "E" : "D") + ")," + crlf +
                         "these dimensions must be zero: F,G",
                     platform::okonly + platform::exclamation, r.title());
  return next::stop;
}

// Handles a galloping bar that has its dimensions but no tag length, and offers to work out O from
// the number of C legs.
next clegsstep(run& r) {
  if (!r.bent || r.line.taglen != 0 ||
      !r.is({"S4A", "S4B", "S4C", "3A", "3B", "3C", "3F", "15", "3D"}))
    return next::go;
  // With one of these still empty the line is unfinished rather than inconsistent, so the step
  // passes it on. The S4 types need K as well.
  for (int s : {C, D, E, J, O})
    if (r.d(s) == 0) return next::go;
  const bool s4 = r.is({"S4A", "S4B", "S4C"});
  if (s4 && r.d(K) == 0) return next::go;
  // Stays set even when O is filled in below; adjusted is what tells the caller that the line has
  // changed.
  r.problem = core::flagtrue;
  // Without messages nobody can be asked for the leg count, so the line is only flagged.
  if (!r.show) return next::stop;

  core::playerrorsound();
  std::string text = "Warning: Type " + r.utype +
                     ", Inconsistent bend dimensions - Tag Length can Not be Computed!" +
                     clegsexplanation(r);
  if (r.utype != "3D") text += partialcrankhint(r);
  const std::string prompt =
      text + crlf3 + "For automatic computation of O, Enter the total number of C legs below";
  const std::string boxtitle = "Line" + r.n + " Type " + r.utype + " WARNING!";
  const bool partial = r.d(R) == partialcrank(r);
  for (;;) {
    const double typed = core::wholepart(core::val(platform::inputbox(prompt, boxtitle, "")));
    if (typed < 1) return next::stop;  // empty or cancelled: the line stays as it is
    // Capped before the conversion, as a larger number might not fit into 32 bits.
    auto n = static_cast<std::int32_t>(typed > 1e6 ? 1e6 : typed);
    // An odd count is moved to an even one where the type allows it: 5 becomes 6 for 3D, 4 for
    // S4B, and 6 for the other types when the last crank is partial. Other odd counts stay odd and
    // are refused below.
    if (r.utype == "3D" && n % 2 == 1 && n > 2) ++n;
    if (r.utype == "S4B" && n % 2 == 1 && n > 4) --n;
    if (r.utype != "S4B" && n % 2 == 1 && partial) ++n;
    if (n % 2 == 0 && n >= 4) {
      // O must be stored before the lengths are computed, because they are worked out from the
      // line's dimensions.
      r.line.dim[O] = oforclegs(r, n);
      std::int16_t err = 0;
      bending::computetagcutlengths(r.line, err);
      r.adjusted = core::flagtrue;
      return next::stop;
    }
    core::playerrorsound();
    platform::msgbox("The total number of C legs must be an EVEN number, and at least 4" + crlf2 +
                         "Please try again",
                     80, "");
  }
}

// Spirals return from their own branch and are not held to the tag length limit; the other bars
// get only the limit test.
void laststep(run& r) {
  const auto& gs = settings::gs;
  if (r.is({"T99", "SP", "SPS"})) {
    // A spiral wound in zones of different pitches (a drilled pier's) keeps no one pitch in C:
    // its turns are the zones' own, and there is nothing in the line to check them against.
    const bool zoned = r.d(3) == 0 && r.d(4) > 0;
    const bool bad = !zoned && bending::spiralturnsoff(r.line.dim);
    // The spiral's own test decides: its tag length comes from its turns.
    r.problem = core::toflag(bad);
    if (!bad || !r.show || lines::lg.spiralturnscheckoff) return;
    r.warn("Warning: Bad Spiral line. Please check dimensions!");
    // The question comes once per run, whatever the answer. After a No the warning still appears
    // for further bad spirals, but without the question.
    if (!lines::lg.spiralturnsasked) {
      if (askturnoff(settings::producttitle(), "Spiral Turns ?", "Spiral Turns ?"))
        lines::lg.spiralturnscheckoff = true;
      lines::lg.spiralturnsasked = true;
    }
    return;
  }
  // The limits below are in quarter-inches, so a metric tag length is converted first.
  const std::int32_t quarters = r.imperial ? r.line.taglen : core::mmtoquarterinches(r.line.taglen);
  const double w = gs.taglengthwarning;
  // The lowest of the limits in force that the bar is over (0: none).
  double limit = 0;
  // One foot is 48 quarter-inches, so 2880 is 60 feet and 1920 is 40 feet. Example: with w=0 and
  // parmsline156 set, a bar of 62 feet (2976) is over both and the lower 1920 is kept. A negative
  // w without parmsline156 puts no limit in force.
  for (const auto& [inforce, quarterslimit] : {std::pair{w > 0, w * 48}, std::pair{w == 0, 2880.0},
                                               std::pair{w <= 0 && gs.parmsline156 != 0, 1920.0}})
    if (inforce && quarters > quarterslimit && (limit == 0 || quarterslimit < limit)) limit = quarterslimit;
  if (limit == 0) return;
  const std::string injobunits = taglengthlimitinjobunits(r.line.taglen, limit, r.imperial);
  // The verdict of fire is not needed, as no step follows.
  r.fire(taglengthwarningtext() + (injobunits.empty() ? "" : crlf2 + injobunits));
}

}  // namespace lines::barcheck

namespace lines {

// Tests the settings in an order that names the limit laststep found: a positive setting first,
// then 40 feet before 60.
std::string taglengthwarningtext() {
  const auto& gs = settings::gs;
  if (gs.taglengthwarning > 0)
    return "Warning: Tag length is over" + core::numstr(core::wholepart(gs.taglengthwarning)) + " feet!";
  return gs.parmsline156 != 0 ? "Warning: Tag length is over 40 feet!" : "Warning: Tag length is over 60 feet!";
}

std::string taglengthlimitinjobunits(std::int32_t taglen, double limitquarters, bool imperial) {
  if (imperial) return "";
  // Only the limit is converted; taglen is already in millimetres in a metric job.
  const std::int32_t mm = core::quarterinchestomm(core::clng32(limitquarters));
  return "Limit: " + core::numtext(mm) + " mm. This bar: " + core::numtext(taglen) + " mm.";
}

}  // namespace lines
