// Steps of the bar line check that test how the dimensions of particular bend types fit
// together. Comparisons with the geometry solve a scratch copy; the line is never changed.
#include <cmath>
#include <cstdlib>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "lines/barcheck_steps.h"
#include "data/settingsstate.h"

namespace lines::barcheck {

namespace {

// Works in double, so half of an odd dimension keeps its fraction: B / 2.0 for B = 9 is compared
// as 4.5.
double gap(double a, double b) { return std::fabs(a - b); }

// B, C, D and E cleared and solved again from H and K: B comes back differently.
bool t4triangleinconsistent(const run& r) {
  // The test needs all six values; with one of them zero or negative the triangle counts as
  // consistent and the solver is not asked.
  for (int s : {B, C, D, E, H, K})
    if (r.d(s) <= 0) return false;
  store::barline copy = r.line;
  for (int s : {B, C, D, E}) copy.dim[s] = 0;
  std::int16_t err = 0;
  copy = recomputed(copy, err);
  // Half an inch in either unit. Here a difference equal to the limit already fails, unlike the
  // tolerances in run. A B that the solver leaves at 0 differs by its full entered size.
  return gap(copy.dim[B], r.d(B)) >= (r.imperial ? 2.0 : 12.7);
}

// Skipped unless B and D are both entered. D may be off by two inches either way: with base 4 and
// B = 100, a D from 42 to 58 passes.
next t21step(run& r) {
  if (r.d(B) > 0 && r.d(D) > 0 && gap(r.d(B) / 2.0, r.d(D)) > 2 * r.base)
    return r.fire("Warning: Bend type " + r.type + crlf + crlf +
                  " the D dimension should be approximately half of B!");
  return next::go;
}

// The order matters: hooks first, then the plain size rules, and the solver last, once the sides
// are known to be equal.
next t4step(run& r) {
  if (r.d(A) == 0 || r.d(G) == 0)
    return r.fire("Warning: Bend type " + r.type + " with hook(s) equal to zero!");
  const bool legs = r.d(B) > 0 && r.d(D) > 0;
  const bool sidesdiffer = !(r.d(B) == r.d(C) && r.d(C) == r.d(D) && r.d(D) == r.d(E));
  // K and H must each stay below B + D, since a triangle with a side as long as the other two
  // together is flat. With four sides of 40, a K of 80 is refused and 79 goes on to the triangle
  // test.
  if (sidesdiffer || (r.d(K) > 0 && legs && r.d(K) >= r.d(B) + r.d(D)) ||
      (r.d(H) > 0 && legs && r.d(H) >= r.d(B) + r.d(D)))
    return r.fire("Warning: Invalid T4 inputs!");
  if (t4triangleinconsistent(r)) {
    // Reported, but the line does not count as a problem.
    if (settings::gs.parmsline311 == 0)
      r.warn("Warning: T4 has Bad right triangle! Please check the bend dimensions");
    // The stop does not depend on parmsline311: with the warning switched off, the later steps are
    // still skipped.
    return next::stop;
  }
  return next::go;
}

next type11step(run& r) {
  if (r.d(R) > 0 && r.d(H) > 0 && r.d(H) < r.d(R))
    return r.fire("Warning: Bend type " + r.type + crlf + crlf +
                  " the H dimension should be at least as large as the R dimension!");
  // C is checked as a quarter of the circle of radius R. For R = 40 that is 62.8, so with the
  // imperial tolerance of 4 a C from 59 to 66 passes.
  if (r.d(C) >= 1 && r.d(R) >= 1 && gap(r.d(R) * 3.14159 * 2 / 4, r.d(C)) > r.arctolerance())
    return r.fire("Warning: Bend type " + r.type + crlf + crlf +
                  " the C and R dimensions are incompatible!" + crlf + crlf +
                  "C should = 2 x 3.14 x R / 4");
  return next::go;
}

// The good case leaves first. The zero tests are needed beside the half-length tests because an O
// of 0 gives a half of 0, which an H or K of 0 would meet. For O = 5 the half is 2.5, so H and K
// must be at least 3.
next s12step(run& r) {
  const double half = r.d(O) / 2.0;
  if (r.d(H) != 0 && r.d(K) != 0 && r.d(H) >= half && r.d(K) >= half) return next::go;
  // The flag is set here by hand because fire takes no box title, and this warning has its own.
  r.problem = core::flagtrue;
  r.warn("Warning: Bend type " + r.type + crlf + crlf + " Both H and K must be non-zero," + crlf +
             "and both H and K must be at least half as long as the 'O' dimension!" + crlf + crlf +
             "Please Check H and K" + crlf + crlf,
         r.title() + " Check H and K");
  return next::stop;
}

const char* const arcmessage = "Warning: Inconsistent arc bar dimensions!";

// The copy with the given slots cleared and solved again.
store::barline solvedwithout(const store::barline& line, std::initializer_list<int> cleared,
                             std::int16_t& err) {
  // Slots not named in cleared keep their entered values, so the solver has those to work from.
  // The caller's line stays as it was.
  store::barline copy = line;
  for (int s : cleared) copy.dim[s] = 0;
  return recomputed(copy, err);
}

// K and H are solved from the other entered dimensions and compared one by one, so one of them
// beyond the tolerance is enough for the warning. With B, K, H or R missing there is nothing to
// compare, and the check goes on.
next arc9cdstep(run& r) {
  for (int s : {B, K, H, R})
    if (r.d(s) <= 0) return next::go;
  std::int16_t err = 0;
  const store::barline copy = solvedwithout(r.line, {K, H}, err);
  if (gap(copy.dim[K], r.d(K)) > r.arctolerance() || gap(copy.dim[H], r.d(H)) > r.arctolerance())
    return r.fire(arcmessage);
  return next::go;
}

// The two type groups are tested differently: the 9 group by solving its own O and H again, the 37
// group through the arc that completes its circle.
next arcstep(run& r) {
  const bool ninegroup = r.is({"9", "9B", "9M", "9E", "9G", "9H"});
  const bool thirtyseven = bending::istype37or9a(r.type) || bending::istype37abc(r.type);
  if (!ninegroup && !thirtyseven) return next::go;
  for (int s : {B, O, H, R})
    if (r.d(s) <= 0) return next::go;
  std::int16_t err = 0;
  if (ninegroup) {
    const store::barline copy = solvedwithout(r.line, {O, H}, err);
    if (gap(copy.dim[O], r.d(O)) > r.arctolerance() || gap(copy.dim[H], r.d(H)) > r.arctolerance())
      return r.fire(arcmessage);
    return next::go;
  }
  // The rest of the circle, measured as a type 9 bar.
  double rest = core::roundhalfeven(2 * 3.14159 * r.d(R) - r.d(B));
  if (rest <= 10 * r.base) rest = r.base;
  if (rest <= 0) return r.fire(arcmessage);
  store::barline nine = r.line;
  // The copy must carry type 9, padded to three characters, before it is solved, so that the
  // solver treats the remaining arc as that type and not as the entered one.
  nine.typ = "9  ";
  nine.dim[B] = static_cast<std::int32_t>(rest);
  const store::barline copy = solvedwithout(nine, {O, H}, err);
  // The heights of the two arcs together make up O. With O = 80 and H = 60, the remaining arc
  // should come out near 20; in imperial units 16 to 24 passes.
  if (gap(copy.dim[H], r.d(O) - r.d(H)) > r.arctolerance()) return r.fire(arcmessage);
  return next::go;
}

next type13step(run& r) {
  if (!r.is({"13", "13A", "13B", "13C"})) return next::go;
  bool all = true;
  for (int s : {B, C, H, K, R})
    if (r.d(s) <= 0) all = false;
  // C is solved again only when all five dimensions are entered. A line with R = 0 skips this and
  // is caught by the test below, if B and C are there.
  if (all) {
    std::int16_t err = 0;
    const store::barline copy = solvedwithout(r.line, {C}, err);
    if (gap(copy.dim[C], r.d(C)) > r.widetolerance())
      return r.fire("Warning: Type 13 or 13A or 13B or 13C - Inconsistent bar dimensions!");
  }
  if (r.d(B) >= 1 && r.d(C) >= 1 && r.d(R) == 0)
    return r.fire("Warning: For Types 13, 13A, 13B, 13C - both C and R must be non-zero!");
  return next::go;
}

next oppositesidesstep(run& r) {
  if (!r.is({"T1", "T1A", "T2", "T6", "25", "26"})) return next::go;
  // C and E are compared for each of these types, but a type 26 may leave E at 0. B and D are
  // compared for the T types alone, so a 25 with B = 10 and D = 20 passes if C equals E.
  bool differ = r.d(C) != r.d(E) && !(r.utype == "26" && r.d(E) == 0);
  if (r.utype[0] == 'T' && r.d(B) != r.d(D)) differ = true;
  if (differ) return r.fire("Warning: Type " + r.utype + ", Opposite sides are not equal!");
  return next::go;
}

// Steps 17 to 22: each ends the check for its types, whatever it finds.
void endingtest(run& r, bool problem, const std::string& text) {
  // The result of fire is dropped because shapestepsaftertriangles returns stop for these types in
  // either case.
  if (problem) r.fire("Warning: Type " + r.utype + text);
}

void type10test(run& r) {
  if (!((r.d(B) > 0 && r.d(O) > 0) || r.d(R) > 0)) return;
  std::int16_t err = 0;
  // With B entered, O and R are solved again; otherwise B and R are.
  const store::barline copy =
      r.d(B) > 0 ? solvedwithout(r.line, {O, R}, err) : solvedwithout(r.line, {B, R}, err);
  // The three differences share one tolerance. In imperial units an O off by 5 and an R off by 4
  // make 9, above the limit of 8, though neither would exceed it alone.
  const double sum = gap(copy.dim[B], r.d(B)) + gap(copy.dim[O], r.d(O)) + gap(copy.dim[R], r.d(R));
  endingtest(r, sum > r.widetolerance(), ", Invalid Bend Dimensions. Please check B,R,O dimensions!");
}

}  // namespace

// The type lists do not overlap, so at most one step runs and its result is passed on unchanged.
next shapestepsbeforetriangles(run& r) {
  if (r.is({"T21", "T54"})) return t21step(r);
  if (r.is({"T4", "T4A"})) return t4step(r);
  if (r.utype == "11") return type11step(r);
  if (r.is({"S12", "S16"})) return s12step(r);
  return next::go;
}

next shapestepsaftertriangles(run& r) {
  // These steps pass over types that are not theirs, and a stop from one of them keeps the type
  // tests below from running.
  if (r.is({"9C", "9D"}) && arc9cdstep(r) == next::stop) return next::stop;
  if (arcstep(r) == next::stop) return next::stop;
  if (type13step(r) == next::stop) return next::stop;
  if (oppositesidesstep(r) == next::stop) return next::stop;

  const std::int32_t b = r.d(B), c = r.d(C), d = r.d(D), e = r.d(E), o = r.d(O), h = r.d(H),
                     k = r.d(K);
  const char* const hk = ", Missing Bend Dimension. H and/or K is missing!";
  if (r.utype == "10") {
    type10test(r);
  } else if (r.utype == "S11") {
    // For O = 50 an H of 24 is refused and 25 passes. The division by 2.0 keeps the half of an odd
    // O.
    endingtest(r, (o > 0 || h > 0) && o / 2.0 > h,
               ", Invalid Bend Dimensions. H can not be less than half of O!");
  } else if (r.is({"22", "22A"})) {
    // H belongs to C and K to E: each is required once its partner is entered.
    endingtest(r, (h == 0 && c > 0) || (k == 0 && e > 0), hk);
  } else if (r.utype == "21") {
    // D, H and K go together: D without both others is refused, and so is H or K without D.
    endingtest(r, (d >= 1 && (h == 0 || k == 0)) || (d == 0 && (h >= 1 || k >= 1)),
               ", Missing Bend Dimension. D or H or K is missing!");
  } else if (r.is({"T7", "T7A", "T7C"})) {
    endingtest(r, d >= 1 && (h == 0 || k == 0), hk);
  } else if (r.utype == "14") {
    // B and D are the hypotenuses, H and K their legs, and a leg as long as its hypotenuse is
    // already bad. The missing-dimension test runs only after this one passes, so a line gets one
    // warning; B = 0 with H = 10 falls through to it.
    if ((b > 0 && h >= b) || (d > 0 && k >= d))
      endingtest(r, true, ": Bad right triangle! Please check bend dimensions!");
    else
      endingtest(r, (h == 0 && b > 0) || (k == 0 && d > 0) || (b == 0 && h > 0) || (d == 0 && k > 0),
                 ", Missing Bend Dimension. One or more of B,H,D,K is missing!");
  } else {
    return next::go;
  }
  return next::stop;
}

}  // namespace lines::barcheck
