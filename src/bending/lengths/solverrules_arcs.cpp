// The special types after the triangle block, and the stretch of arcs, spirals and summed
// lengths that follows them.

#include <cmath>

#include "bending/types/typetext.h"
#include "bending/lengths/solverrules.h"
#include "bending/lengths/solverrules_util.h"
#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "platform/dialogs.h"

namespace bending {

using namespace dimslot;
using rules::floor32;
using rules::nearest32;
using rules::numberin;
using rules::sum32;

namespace {

// Half up: 0.5 added, then down to the whole number.
bool halfup32(double x, std::int32_t& out) { return floor32(x + 0.5, out); }

// The overall length of S34: D plus the run of every leg longer than its offset.
bool s34rule(solverstate& st) {
  std::int32_t s = st.dim(D);
  // Each pair is an inclined leg and its offset. The run is √(leg² − offset²), so leg 50 with
  // offset 30 adds 40. A leg not longer than its offset adds nothing, which also keeps the root
  // real.
  const std::int16_t pairs[4][2] = {{B, H}, {C, J}, {E, R}, {F, K}};
  for (const auto& p : pairs) {
    const double side = st.dim(p[0]), offset = st.dim(p[1]);
    if (side > 0 && side > offset) nearest32(s + std::sqrt(side * side - offset * offset), s);
  }
  // A difference of up to 4 units keeps the O already there and lets the stage go on; beyond that
  // the sum replaces O and ends the stage.
  if (std::llabs(std::int64_t{s} - st.dim(O)) > 4) {
    st.dim(O) = s;
    return true;
  }
  return false;
}

bool t3frule(solverstate& st) {
  std::int32_t& o = st.dim(O);
  std::int32_t& c = st.dim(C);
  std::int32_t& h = st.dim(H);
  std::int32_t& k = st.dim(K);
  if (o > 0 && c == 0 && h == 0 && k == 0) {
    // Half a bar diameter in the job's own unit, so that metric jobs get millimetres.
    if (floor32(rules::solverbardiameter(st.size) * 0.5 + o / 3.414, h)) {
      k = h;
      sum32(c, {o, -std::int64_t{h}, -std::int64_t{h}});
    }
    return true;
  }
  if (o == 0 && c > 0 && h > 0 && h == k) {
    sum32(o, {c, k, k});
    return true;
  }
  // O 100 and C 40 give H and K 30 each. Unlike the two cases above, this one returns false, so
  // the stage goes on.
  if (o > 0 && c > 0 && h == 0 && k == 0) {
    if (nearest32((static_cast<double>(o) - c) * 0.5, h)) k = h;
  }
  return false;
}

// --- arcs ---

void type9rule(solverstate& st, int switches);

// The caller's text and the working type must change together: the first carries the new code out
// of the call, the second keeps family3 in step with it.
void settype(solverstate& st, const std::string& code) {
  *st.bendtypearg = code;
  st.settype(code);
}

// The texts go into local strings because showbendwarning blanks "<" and ">" in place. With
// warnings off only the message is dropped; the callers still change the type or the turns.
void warn(solverstate& st, const std::string& text1, const std::string& text2) {
  if (st.showwarnings == 0) return;
  std::string line1 = ">  " + text1 + "  <";
  std::string line2 = ">  " + text2 + "  <";
  showbendwarning(line1, line2);
}

// An arc of more than half a circle: its chord dimension is the diameter and its rise is taken
// across the larger part of the circle.
void type37rule(solverstate& st, int switches) {
  double b = st.dim(B), r = st.dim(R);
  const std::int32_t hdim = st.dim(H);
  // R 100 and H 150 leave a smaller arc of rise 50, about 209 long, so B is 628.3 − 209, about
  // 419. The smaller arc is solved in a local array because arcsolveint writes back all four
  // values.
  if (b == 0 && r > 0 && hdim > 0 && r < hdim && hdim < 2 * r) {
    // The rise passes the centre: the arc length is the circle less the smaller arc on the same
    // chord.
    dimarray local{};
    if (nearest32(r, local[R]) && nearest32(2 * r - hdim, local[H]) &&
        arcsolveint(local[B], local[R], local[O], local[H])) {
      b = 2 * core::pi * r - local[B];
      nearest32(b, st.dim(B));
    }
  }
  if (b == 0 || r == 0) return;
  if (core::pi * r > b) {
    if (istype37abc(*st.bendtypearg)) return;
    warn(st, "ARCLENGTH UNDER HALF THE CIRCUMFERENCE ", "MUST CHANGE FROM TYPE 37 TO TYPE 9     ");
    settype(st, "9");
    // This rule and type9rule can hand over to each other. The count stops that after three runs
    // in all, should rounding move the arc back across the half circle.
    if (switches < 2) type9rule(st, switches + 1);
    return;
  }
  // m is the arc missing from the full circle, c its chord and s its rise, so the rise across the
  // larger part is d − s. R 100 and B 419 give d 200 and s about 50, so H becomes 150 and O the
  // diameter, 200.
  const double d = 2 * r;
  const double m = core::pi * d - b;
  const double c = 2 * r * std::sin(0.5 * m / r);
  if (0.5 * c > r) return;
  const double s = r - std::sqrt(r * r - (0.5 * c) * (0.5 * c));
  const double h = d - s;
  st.runningvalue = std::floor(d);
  storerunningvalue(st);
  floor32(h, st.dim(H));
}

// The arc is completed first, so the test on half the circle also covers a B or R just computed.
// With R 100 a B up to 314 stays type 9.
void type9rule(solverstate& st, int switches) {
  arcsolveint(st.dim(B), st.dim(R), st.dim(O), st.dim(H));
  const double b = st.dim(B), r = st.dim(R);
  if (!(b > 0 && r > 0 && core::pi * r < b)) return;
  warn(st, "ARCLENGTH OVER HALF THE CIRCUMFERENCE: ", "MUST CHANGE FROM TYPE 9 TO TYPE 37     ");
  settype(st, type9aor37());
  if (switches < 2) type37rule(st, switches + 1);
}

// C is a quarter circle, π/2 times R rounded down, so R 100 gives 157. H comes last because B + R
// may need the R just found from C.
void type11rule(solverstate& st) {
  if (st.dim(R) > 0 && st.dim(C) == 0) floor32(0.5 * core::pi * st.dim(R), st.dim(C));
  if (st.dim(R) == 0 && st.dim(C) > 0) floor32(st.dim(C) / (0.5 * core::pi), st.dim(R));
  std::int32_t br = 0;
  if (st.dim(H) == 0 && sum32(br, {st.dim(B), st.dim(R)}) && br > 0) st.dim(H) = br;
}

// The order lets one value fill the others: R 50 gives O 100, and that O gives B 157. The last
// line serves a call where only B is given.
void halfcirclerule(solverstate& st) {
  if (st.dim(R) == 0 && st.dim(O) > 0) nearest32(0.5 * st.dim(O), st.dim(R));
  if (st.dim(R) > 0 && st.dim(O) == 0) nearest32(2.0 * st.dim(R), st.dim(O));
  if (st.dim(B) == 0 && st.dim(O) > 0) nearest32(0.5 * core::pi * st.dim(O), st.dim(B));
  if (st.dim(B) > 0 && st.dim(O) == 0) nearest32(st.dim(B) / (0.5 * core::pi), st.dim(O));
}

void type9frule(solverstate& st) { arcsolveint(st.dim(C), st.dim(R), st.dim(O), st.dim(H)); }

// The overall length of 9FX: the end legs and J arcs of chord O with a straight D between
// neighbours.
void type9fxlength(solverstate& st) {
  // J is a count, stored as feet with imperial lengths, so 3 arcs are held as 144. Between n arcs
  // lie n − 1 straights, hence one D is taken off: A 50, E 50, O 100, D 20 and 3 arcs give 50 +
  // 360 − 20 + 50 = 440.
  double arcs = st.dim(J);
  if (rules::imperiallengths()) arcs /= 48;
  std::int32_t od = 0;
  if (sum32(od, {st.dim(O), st.dim(D)}))
    nearest32(st.dim(A) + arcs * od - st.dim(D) + st.dim(E), st.dim(K));
}

// --- spirals ---

// True when the user refused the new turns: the call is over.
bool circularspiralrule(solverstate& st) {
  dimarray& d = *st.dims;
  if (d[A] <= 0 || d[B] <= 0 || d[C] <= 0) return false;
  if (d[D] != 0 && !spiralturnsoff(d)) return false;
  double t = spiralturns(d);
  if (d[D] != 0) {
    std::string x;
    if (rules::imperiallengths()) {
      std::int32_t n = 0;
      nearest32(t, n);
      x = core::numstr(static_cast<double>(core::intdiv(d[D], 48))) + " to" +
          core::numstr(static_cast<double>(core::intdiv(n, 48)));
    } else {
      x = core::numstr(d[D]) + " to" + core::numstr(t);
    }
    // The question is put only with warnings on; otherwise turns that look wrong are replaced
    // without asking.
    if (st.showwarnings != 0 &&
        platform::msgbox("Warning: Bad Spiral line. Okay to modify turns from " + x,
                         platform::yesno + platform::exclamation + platform::defaultbutton1,
                         "Spiral Turns Appear Incorrect - WARNING!") == platform::resno)
      return true;
  }
  t = spiralturns(d);
  // The limit is on the stored count, so with imperial lengths it is reached at about 667 turns.
  // From there on D is set to 0, and the error sound plays even when showwarnings is 0.
  if (t < 32000) {
    nearest32(t, d[D]);
    return false;
  }
  d[D] = 0;
  core::playerrorsound();
  warn(st, "THERE ARE TOO MANY TURNS IN THIS SPIRAL", "MUST SET THE NUMBER OF TURNS = TO ZERO ");
  return false;
}

// The height of a rectangular spiral: flat turns add a bar diameter each, pitched turns their
// pitch.
void rectangularspiralrule(solverstate& st) {
  // The diameter in the job's unit, like every other term of the height.
  const double d = rules::solverbardiameter(st.size);
  // With imperial lengths the division by 48 turns stored counts back into turns. B, D and F are
  // counts, C, E and G their pitches: 10 turns at 50 and 4 at 100 add 900.
  const double u = rules::imperiallengths() ? 48 : 1;
  st.runningvalue = 0;
  std::int32_t flat = 0;
  if (sum32(flat, {st.dim(A), st.dim(J)})) st.runningvalue += d * flat / u;
  st.runningvalue += (st.dim(B) / u) * st.dim(C);
  st.runningvalue += (st.dim(D) / u) * st.dim(E);
  st.runningvalue += (st.dim(F) / u) * st.dim(G);
  storerunningvalue(st);
}

// --- summed lengths ---

void storesum(solverstate& st, std::initializer_list<std::int64_t> terms) {
  std::int32_t s = 0;
  if (!sum32(s, terms)) return;
  st.runningvalue = s;
  storerunningvalue(st);
}

void type4arule(solverstate& st) {
  if (st.dim(E) == 0 && st.dim(F) > 0 && st.dim(C) > 0) st.dim(E) = st.dim(C);
  // R is B, D and F plus one K for each inclined leg present, C and E: 20, 30, 20 and twice K 10
  // make 90. With R given the sum is turned round for D, K taken off twice: 90 − 20 − 20 − 20 =
  // 30.
  if (st.dim(R) == 0) {
    if (!sum32(st.dim(R), {st.dim(B), st.dim(D), st.dim(F)})) return;
    if (st.dim(C) > 0) sum32(st.dim(R), {st.dim(R), st.dim(K)});
    if (st.dim(E) > 0) sum32(st.dim(R), {st.dim(R), st.dim(K)});
  } else {
    sum32(st.dim(D), {st.dim(R), -std::int64_t{st.dim(B)}, -std::int64_t{st.dim(F)},
                      -std::int64_t{st.dim(K)}, -std::int64_t{st.dim(K)}});
  }
}

void type14xrule(solverstate& st) {
  if (st.dim(K) == 0 && st.dim(E) > 0 && st.dim(H) > 0) st.dim(K) = st.dim(H);
  const std::int32_t o = st.dim(O), d = st.dim(D), h = st.dim(H), k = st.dim(K), b = st.dim(B),
                     c = st.dim(C), e = st.dim(E), f = st.dim(F);
  // With an inclined leg missing, the legs are solved from O: half of O − D is the run of each, so
  // O 100, D 40 and H 40 give run 30 and C 50. Otherwise O is built up from the legs below.
  if (b > 0 && f > 0 && (c == 0 || e == 0) && o > d && d > 0 && h > 0 && k > 0) {
    // R carries the run of each inclined leg while the legs are solved.
    std::int32_t run = 0;
    if (sum32(run, {o, -std::int64_t{d}})) nearest32(run / 2.0, st.dim(R));
    solverighttriangle(st, C, H, R);
    solverighttriangle(st, E, K, R);
    st.dim(R) = 0;
    return;
  }
  std::int32_t s = 0;
  if (!sum32(s, {d, st.dim(A), st.dim(G)})) return;
  st.runningvalue = s;
  if (c > 0 && h > 0 && c > h) st.runningvalue += std::sqrt(static_cast<double>(c) * c - static_cast<double>(h) * h);
  if (e > 0 && k > 0 && e > k) st.runningvalue += std::sqrt(static_cast<double>(e) * e - static_cast<double>(k) * k);
  storerunningvalue(st);
}

}  // namespace

bool specialtyperules(solverstate& st) {
  std::int32_t& o = st.dim(O);
  if (isoneof(st.type, "S34") && s34rule(st)) return true;
  if (isoneof(st.type, "T60", "T59", "T36")) {
    // C is half a circle: R 50 gives 157, and 157 gives 50 back, since both are rounded half up.
    if (st.dim(C) == 0 && st.dim(R) > 0) halfup32(core::pi * st.dim(R), st.dim(C));
    if (st.dim(C) > 0 && st.dim(R) == 0) halfup32(st.dim(C) / core::pi, st.dim(R));
    return true;
  }
  if (isoneof(st.type, "S33")) {
    if (st.dim(C) == 0 && st.dim(H) > 0 && st.dim(D) > 0 && st.dim(R) > 0) {
      // H / D is the cosine of an angle, and the arc covers 180 degrees less that angle. H 50, D
      // 100 and R 100 give 60 degrees, so an arc of 120 degrees, 209 long.
      const double degrees = arccosratio(static_cast<double>(st.dim(H)) / st.dim(D)) * 180 / core::pi;
      floor32((180 - degrees) / 180 * core::pi * st.dim(R), st.dim(C));
    }
    return true;
  }
  if (isoneof(st.type, "T46") && o == 0 && st.dim(D) > 0 && st.dim(J) > 0) {
    nearest32(st.dim(J) * 0.5 + st.dim(D), o);
    return true;
  }
  if (isoneof(st.type, "T53") && st.targetmode != 0) {
    if (st.targetindex == O && o == 0 && st.dim(B) > 0 && st.dim(J) > 0 && st.dim(K) > 0) {
      std::int32_t jk = 0;
      if (sum32(jk, {st.dim(J), st.dim(K)}) && sum32(jk, {jk, jk})) sum32(o, {st.dim(B), jk});
      return true;
    }
    // A comes out as 2G − O: O 100 and G 70 give rest 60 and A 40. Half of O being below G is what
    // keeps A above 0.
    if (st.targetindex == A && st.dim(A) == 0 && o > 0 && 0.5 * o < st.dim(G)) {
      std::int32_t rest = 0;
      if (sum32(rest, {o, -std::int64_t{st.dim(G)}}) && sum32(rest, {rest, rest}))
        sum32(st.dim(A), {o, -std::int64_t{rest}});
      return true;
    }
  }
  if (isoneof(st.type, "3E")) {
    sum32(o, {st.dim(B), st.dim(K), st.dim(K), st.dim(K), st.dim(K), st.dim(D), st.dim(E),
              st.dim(F), st.dim(G)});
    return true;
  }
  if (isoneof(st.type, "S24")) {
    nearest32((st.dim(B) * 0.5 + st.dim(J) + st.dim(K)) * 2, o);
    return true;
  }
  if (isoneof(st.type, "S25")) {
    nearest32((st.dim(B) * 0.5 + st.dim(J) - st.dim(K)) * 2, o);
    return true;
  }
  if (isoneof(st.type, "TR1", "TR2", "RLY") && o == 0 && st.dim(B) > 0 && st.dim(K) > 0 &&
      st.dim(D) > 0) {
    sum32(o, {st.dim(B), st.dim(K), st.dim(D)});
    return true;
  }
  if (isoneof(st.type, "T3K", "T3L", "T3P") && o == 0 && st.dim(B) > 0 && st.dim(C) > 0 &&
      st.dim(H) > 0) {
    sum32(o, {st.dim(B), st.dim(K), st.dim(K)});
    return true;
  }
  if (isoneof(st.type, "T3F")) return t3frule(st);
  return false;
}

// Most arc and spiral types end the stage in their own branch. Leading numbers 13 and 32 and the
// types "S12" and "S16" run on to the filter, which ends it for them, while leading number 11
// bypasses the filter. A false result hands the type on to the dispatch tail.
bool arcspiralloopstage(solverstate& st) {
  const std::string& t = st.type;
  const std::int16_t n = st.leadingnumber;
  auto same = [&](const char* code) { return core::sametextignorecase(t, code) != 0; };

  if (isoneof(st.type, "T36")) return true;
  if (n == 11) {
    type11rule(st);
  } else {
    if (isoneof(st.type, "9C", "9D")) {
      arcsolveint(st.dim(B), st.dim(R), st.dim(K), st.dim(H));
      return true;
    }
    if (n == 9 && !same("9A") && !same("9F") && !same("9FX")) {
      type9rule(st, 0);
      return true;
    }
    if (n == 13 && !same("13B"))
      type13geometry(st.dim(B), st.dim(K), st.dim(R), st.dim(C), st.dim(H), st.dim(O), st.dim(D),
                     rules::solverbardiameter(st.size));
    if (n == 32)
      type32geometry(st.dim(C), st.dim(R), st.dim(K), st.dim(J), st.dim(B), st.dim(O),
                     st.dim(H));
    if (isoneof(st.type, "S12", "S16")) halfcirclerule(st);
    if (isoneof(st.type, "9A") || n == 37) {
      type37rule(st, 0);
      return true;
    }
    if (isoneof(st.type, "9F") || n == 80 || n == 81) {
      type9frule(st);
      return true;
    }
    if (isoneof(st.type, "9FX")) {
      type9frule(st);
      type9fxlength(st);
      return true;
    }
    if (isoneof(st.type, "T99", "SP", "SPS")) {
      // No to the question on the turns ends the call as it stands: the O given on entry is
      // then not put back either.
      if (circularspiralrule(st)) st.savedo = 0;
      return true;
    }
    if (isoneof(st.type, "SPR")) {
      rectangularspiralrule(st);
      return true;
    }
    const bool type3 = st.family3;
    if (type3 && st.dim(J) == 0 && st.dim(C) != 0 && st.dim(K) != 0 && st.dim(E) != 0)
      sum32(st.dim(J), {st.dim(D), st.dim(K), st.dim(K), st.dim(E)});
    if (istypes4abc(t) && st.dim(J) == 0 && st.dim(D) != 0)
      sum32(st.dim(J), {st.dim(D), st.dim(E)});
    if (type3) return true;
    // Only the types the summed lengths below and the dispatch tail know go on.
    if (!isoneof(st.type, "12C", "35", "35A", "35B", "S9E", "T50") &&
        !numberin(n, {3, 4, 5, 6, 7, 10, 11, 12, 14, 15, 19, 22, 23, 27, 33, 40}))
      return true;
  }

  st.runningvalue = 0;
  const std::int32_t b = st.dim(B), c = st.dim(C), d = st.dim(D), e = st.dim(E), f = st.dim(F),
                     g = st.dim(G), j = st.dim(J), k = st.dim(K), r = st.dim(R);
  if (isoneof(st.type, "4A")) {
    type4arule(st);
    return true;
  }
  if (isoneof(st.type, "S9E")) {
    storesum(st, {c, k, e, k, g});
    return true;
  }
  if (isoneof(st.type, "35", "35B")) {
    storesum(st, {c, k, f});
    return true;
  }
  if (isoneof(st.type, "35A")) {
    storesum(st, {c, k, f, j});
    return true;
  }
  // K and R are the runs of the inclined legs C and E, solved in triangletypesfirst; "33B" sums
  // the same runs but leaves out F.
  if (isoneof(st.type, "33A")) {
    storesum(st, {b, d, f, k, r});
    return true;
  }
  if (isoneof(st.type, "33B")) {
    storesum(st, {b, d, k, r});
    return true;
  }
  if (isoneof(st.type, "12C")) {
    storesum(st, {c, k});
    return true;
  }
  if (isoneof(st.type, "14X")) {
    type14xrule(st);
    return true;
  }
  return false;
}

}  // namespace bending
