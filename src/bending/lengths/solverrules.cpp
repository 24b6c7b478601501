/*
 * Fills empty dimension slots by matching the bend type and passing three slots at a time to the
 * shared right-triangle step, so most rules here decide which letters form a triangle. The groups
 * work on one solverstate, and a slot filled by one triangle is a given for the next, which makes
 * the order of calls part of the result. Most tests in a group are separate ifs, so one type can
 * match several. R and A also serve as scratch and are then set back to 0. A true result stops the
 * rest of the block or stage.
 */
#include "bending/lengths/solverrules.h"
#include "bending/types/typetext.h"

// The groups before and inside the triangle block: the target-mode step, "CX", the ties, and
// the built-in right triangles of the bend types without a shapes record.

#include "bending/lengths/solverrules_util.h"
#include "bending/types/bendtypes.h"
#include "core/mathconst.h"
#include "core/text.h"

namespace bending {

using namespace dimslot;
using rules::halved;
using rules::numberin;
using rules::sum32;

namespace {

void tri(solverstate& st, std::int16_t h, std::int16_t a, std::int16_t b) {
  solverighttriangle(st, h, a, b);
}

// The side of a diamond tie from its side B and one diagonal: the other diagonal, whose half
// and the given one's half make a right triangle with the side (less the bar allowance).
bool otherdiagonal(double side, std::int32_t diagonal, std::int32_t& out) {
  // From (p/2)² + (q/2)² = side² follows q² = (2·side)² − p², hence the doubled side. Side 50.25
  // with a diagonal of 60 gives s = 100 and the other diagonal 80; a fraction is rounded down.
  const double s = (side - 0.25) * 2;
  double root = 0;
  if (!rules::rootof(s * s - static_cast<double>(diagonal) * diagonal, root)) return false;
  return rules::floor32(root, out);
}

}  // namespace

// Replaces the asked slot, B or D, by O less the other one and less K. It needs an O given on
// entry (savedo above 0), and O must exceed the two parts, so what is stored is above 0: O 100, D
// 30 and K 20 give B 50.
void targetmodestep(solverstate& st) {
  if (st.targetmode == 0 || st.savedo <= 0 || (st.targetindex != B && st.targetindex != D))
    return;
  // The caller's text is upper-cased here, so "5a" matches too; the groups that test st.type need
  // the exact case.
  const std::string t = core::ucase(core::trimvariant(*st.bendtypearg));
  if (!isoneof(t, "27", "33", "5", "5A", "6", "6A", "6F")) return;
  const std::int32_t o = st.dim(O), k = st.dim(K);
  std::int32_t s = 0;
  if (st.targetindex == B) {
    const std::int32_t d = st.dim(D);
    if (d > 0 && k > 0 && sum32(s, {d, k}) && o > s) sum32(st.dim(B), {o, -d, -k});
  } else {
    const std::int32_t b = st.dim(B);
    if (b > 0 && k > 0 && sum32(s, {b, k}) && o > s) sum32(st.dim(D), {o, -b, -k});
  }
}

// With the setting on and C empty, C becomes the circumference of a circle of diameter B, 31 for B
// 10. A B of 0 leaves C at 0 but still ends the stage; a C already given lets it go on.
bool cxrule(solverstate& st) {
  if (!isoneof(st.type, "CX") || settings::gs.parmsline302 == 0 || st.dim(C) != 0) return false;
  rules::nearest32(core::pi * st.dim(B), st.dim(C));
  return true;
}

// Copies run one way and only into a slot that is 0: B fills an empty D, but a given D does not
// fill an empty B.
void t1t2rule(solverstate& st) {
  if (!isoneof(st.type, "T1", "T1A", "T2")) return;
  if (settings::gs.parmsline357 != 0 && st.dim(A) > 0 && st.dim(G) == 0) st.dim(G) = st.dim(A);
  if (st.dim(B) > 0 && st.dim(D) == 0) st.dim(D) = st.dim(B);
  if (st.dim(C) > 0 && st.dim(E) == 0) st.dim(E) = st.dim(C);
  if (isoneof(st.type, "T1A") && st.dim(B) > 0 && st.dim(F) == 0) st.dim(F) = st.dim(B);
}

bool offsetkrules(solverstate& st) {
  const std::int16_t n = st.leadingnumber;
  std::int32_t v = 0;
  if (isoneof(st.type, "3", "4") && st.dim(C) > 0 && st.dim(D) > 0 &&
      st.dim(E) > 0 && st.dim(O) > 0 && st.dim(H) == 0 && st.dim(K) == 0) {
    // O holds B, D, F and two runs of K, so the rest is halved: 100 less 20, 30 and 10 leaves 40,
    // and K is 20. The types 5 and 6 below hold K once.
    if (sum32(v, {st.dim(O), -st.dim(B), -st.dim(D), -st.dim(F)})) {
      v = halved(v);
      if (v > 0) st.dim(K) = v;
    }
  }
  if ((n == 5 || n == 6) && st.targetmode != 0 && st.dim(B) > 0 && st.dim(C) > 0 &&
      st.dim(D) > 0 && st.dim(O) > 0 && st.dim(H) == 0 && st.dim(K) == 0) {
    bool ok = true;
    v = 0;
    if (isoneof(st.type, "5", "5A", "6", "6A", "6F", "6B", "6C"))
      ok = sum32(v, {st.dim(O), -st.dim(B), -st.dim(D)});
    else if (isoneof(st.type, "6D", "6E"))
      ok = sum32(v, {st.dim(O), -st.dim(B), -st.dim(D), -st.dim(F)});
    if (ok && v > 0) st.dim(K) = v;
  }
  return false;
}

bool triangletypesfirst(solverstate& st) {
  if (isoneof(st.type, "T48", "S2D")) tri(st, E, H, K);
  if (isoneof(st.type, "33A", "33B")) {
    tri(st, C, H, K);
    tri(st, E, J, R);
  }
  if (isoneof(st.type, "S2B", "S31", "10C")) tri(st, A, H, K);
  if (isoneof(st.type, "S2C")) {
    tri(st, A, H, K);
    tri(st, G, J, R);
  }
  // Both legs share H and K, so the first triangle can supply the second: A 50 and K 40 give H 30,
  // and an empty G then becomes 50.
  if (isoneof(st.type, "S3B")) {
    tri(st, A, H, K);
    tri(st, G, H, K);
  }
  if (isoneof(st.type, "46B", "46C")) {
    tri(st, A, H, K);
    tri(st, E, J, R);
  }
  if (isoneof(st.type, "48A", "48B", "74C", "74D", "74E")) {
    tri(st, B, H, K);
    tri(st, C, J, R);
  }
  if (isoneof(st.type, "48C")) {
    tri(st, B, H, K);
    tri(st, E, J, R);
  }
  if (isoneof(st.type, "T12", "T13", "5B") || st.leadingnumber == 34) tri(st, B, H, K);
  if (st.leadingnumber == 34) tri(st, D, F, J);
  return false;
}

bool diagonaltierules(solverstate& st) {
  if (isoneof(st.type, "T4", "T4A")) {
    const std::int32_t b = st.dim(B), d = st.dim(D);
    std::int32_t bd = 0;
    if (b > 0 && d > 0 && sum32(bd, {b, d})) {
      // One diagonal from the other; then again with the side less its ratio corrections.
      auto solvediagonal = [&](std::int16_t target, std::int16_t given) {
        if (st.dim(target) != 0 || st.dim(given) <= 0 || st.dim(given) >= bd) return;
        // The correction needs the ratio of both diagonals, so a first value without it goes into
        // the target, and the second pass with the shortened side replaces it. If no correction
        // can be had, the first value stays.
        otherdiagonal(b, st.dim(given), st.dim(target));
        double c1 = 0, c2 = 0;
        if (!sideratiocorrection(st.size, st.dim(H), st.dim(K), c1, c2)) return;
        otherdiagonal(b - c1 - c2, st.dim(given), st.dim(target));
      };
      solvediagonal(H, K);
      solvediagonal(K, H);
    }
    // The reverse case, with both diagonals given and all four sides empty: H 60 and K 80 give 50
    // before the corrections, stored in each side.
    if (st.dim(H) > 0 && st.dim(K) > 0 && st.dim(B) == 0 && st.dim(C) == 0 && st.dim(D) == 0 &&
        st.dim(E) == 0) {
      std::int32_t side = 0;
      if (diagonalcorrectedlength(st.size, st.dim(H), st.dim(K), side))
        st.dim(B) = st.dim(C) = st.dim(D) = st.dim(E) = side;
    }
  }
  if (isoneof(st.type, "T21", "T54")) {
    if (st.dim(B) > 0 && st.dim(C) > 0 && st.dim(E) == 0)
      diagonalcorrectedlength(st.size, st.dim(B), st.dim(C), st.dim(E));
    if (st.dim(B) > 0 && st.dim(D) == 0) st.dim(D) = halved(st.dim(B));
  }
  return false;
}

bool triangletypeshalfk(solverstate& st) {
  if (isoneof(st.type, "26B", "S9K", "S9L", "S9M", "S9Q", "S5B")) tri(st, D, H, K);

  // The triangle's second leg is half of K, carried in a scratch slot that ends empty; a K that
  // was empty is taken back from the filled scratch slot.
  auto halfk = [&](std::int16_t hyp, std::int16_t leg, std::int16_t scratch) {
    // K 60 puts 30 in the scratch slot. With K empty the triangle fills that slot instead:
    // hypotenuse 50 and leg 40 give 30, and K becomes 60. A given K is not rewritten, so rounding
    // its half does not change it.
    st.savedk = st.dim(K);
    st.dim(scratch) = halved(st.savedk);
    tri(st, hyp, leg, scratch);
    if (st.savedk == 0) sum32(st.dim(K), {st.dim(scratch), st.dim(scratch)});
    st.dim(scratch) = 0;
  };
  if (isoneof(st.type, "25B")) {
    halfk(C, J, A);
    halfk(E, H, A);
  } else if (st.leadingnumber == 25) {
    halfk(C, H, R);
    halfk(E, H, R);
  }
  if (isoneof(st.type, "74", "74A", "74B")) {
    halfk(C, H, R);
    if (st.dim(D) == 0) st.dim(D) = st.dim(C);
  }
  if (isoneof(st.type, "S20", "S21")) {
    halfk(B, H, R);
    if (st.dim(D) == 0) st.dim(D) = st.dim(B);
  }
  return false;
}

bool offsetcrules(solverstate& st) {
  const std::int16_t n = st.leadingnumber;
  if (n == 3 || n == 4) {
    // Without B an empty C stays empty even when H and K are given, unless the caller asks for C
    // itself. The triangle step reads the flag, so it must be set before tri.
    if (st.dim(B) == 0 && !(st.targetmode != 0 && st.targetindex == C)) st.keepcempty = -1;
    tri(st, C, H, K);
  }
  if (n == 7) {
    bool named = false;
    for (const char* c : {"7", "7A", "7B", "7C", "7D"})
      if (core::sametextignorecase(st.type, c) != 0) named = true;
    if (named) {
      if (st.dim(A) == 0 && st.targetmode == 0) st.keepcempty = -1;
      tri(st, C, H, K);
    }
  }
  if (isoneof(st.type, "7C", "7D") &&
      (st.dim(E) != 0 || (st.dim(D) != 0 && st.dim(G) != 0))) {
    tri(st, E, H, J);
    return true;
  }
  return false;
}

// A type that also went through offsetcrules meets the same triangle again. An empty C kept there
// stays empty here too, because keepcempty is still set.
bool inclinedcrule(solverstate& st) {
  if (st.family3 || numberin(st.leadingnumber, {5, 6, 27, 33, 36}) ||
      isoneof(st.type, "T18", "S9A", "S9N", "S9D", "S9F", "T26", "T29", "S9B", "S9G", "S9J",
                       "TR1", "TR2", "RLY"))
    tri(st, C, H, K);
  return false;
}

bool triangletypeslater(solverstate& st) {
  if (isoneof(st.type, "S9E") && st.dim(E) > 0 && st.dim(G) > 0) tri(st, F, H, K);
  if (isoneof(st.type, "T88", "T87", "T89", "72A", "T38", "S5C")) tri(st, F, H, K);
  if (isoneof(st.type, "S22", "S30", "T39", "T40", "T92")) tri(st, E, H, K);
  if (isoneof(st.type, "T39", "T40", "S9H")) tri(st, F, J, R);
  if (isoneof(st.type, "S22", "S30")) tri(st, B, J, R);
  if (isoneof(st.type, "T3C", "T3D", "T3M", "T3N", "T3E", "T3F", "T3K", "T3L", "T3P", "T3J"))
    tri(st, C, H, K);
  return false;
}

bool offsetendrules(solverstate& st) {
  if (st.family3) return true;
  if ((st.leadingnumber == 3 || st.leadingnumber == 4) && st.dim(F) > 0) tri(st, E, H, K);
  return false;
}

// D is the hypotenuse over J and the part of O above H: O 70, H 30 and J 30 give R 40 and D 50.
// When O is not above H the triangle runs the other way: D 50 and J 30 give R 40, and O becomes 40
// + 30.
bool t18rule(solverstate& st) {
  if (!isoneof(st.type, "T18")) return false;
  // R carries the part of O above H while D is solved.
  const std::int32_t o = st.dim(O), h = st.dim(H);
  if (o > h && h > 0) {
    st.t18flag = -1;
    st.dim(R) = o - h;
  } else {
    st.t18flag = 0;
    st.dim(R) = 0;
  }
  tri(st, D, J, R);
  if (st.t18flag == 0 && st.dim(H) > 0 && st.dim(R) > 0) sum32(st.dim(O), {st.dim(R), st.dim(H)});
  st.dim(R) = 0;
  return false;
}

bool latetriangleblock(solverstate& st) {
  const std::string& t = st.type;
  const std::int16_t n = st.leadingnumber;
  const bool line289 = settings::gs.parmsline289 != 0;

  if (n == 35) {
    if (line289) {
      tri(st, D, J, O);
    } else {
      // F is what O leaves after C and K, not below 0: 100 less 40 and 20 gives 40. It must be
      // known before the triangle of E, F and R further down.
      if (isoneof(st.type, "35") && st.dim(F) == 0 && (st.dim(E) > 0 || st.dim(R) > 0)) {
        std::int32_t ck = 0, f = 0;
        if (sum32(ck, {st.dim(C), st.dim(K)}) && sum32(f, {st.dim(O), -std::int64_t{ck}}))
          st.dim(F) = f < 0 ? 0 : f;
      }
      tri(st, D, H, K);
    }
  }
  if (isoneof(st.type, "T7", "T8", "T12", "T13", "12A", "T7A", "T14", "T7B", "T7G", "T7C", "RR", "RL",
                       "RLX", "RT", "P", "T88", "T87", "T35", "T37", "T25", "S9E", "S9H", "T41",
                       "T64") ||
      numberin(n, {21, 12, 16}))
    tri(st, D, H, K);
  if (isoneof(st.type, "S27")) {
    tri(st, B, H, K);
    tri(st, F, J, R);
  }
  if (isoneof(st.type, "T7D", "S28", "S29")) {
    tri(st, C, H, K);
    tri(st, D, J, R);
  }
  if (isoneof(st.type, "T7F", "S9T", "S9U")) {
    tri(st, B, H, K);
    tri(st, D, J, R);
  }
  if (isoneof(st.type, "T7E")) {
    tri(st, D, H, K);
    tri(st, E, J, R);
  }
  if (isoneof(st.type, "S9P")) {
    tri(st, B, H, K);
    tri(st, E, J, R);
  }
  // "12C" has leading number 0, so the test for 12 above does not catch it, and its hypotenuse is
  // B instead of D.
  if (isoneof(st.type, "12C", "H12", "H16", "H13", "H14", "H15", "S9S")) tri(st, B, H, K);
  if (isoneof(st.type, "T25")) tri(st, D, H, K);
  // D was already tried above; this second try uses an H or K just filled from C: C 50 and K 40
  // give H 30, and D follows as 50.
  if (isoneof(st.type, "T37")) {
    tri(st, C, H, K);
    tri(st, D, H, K);
  }
  if (isoneof(st.type, "T90")) {
    tri(st, C, H, K);
    tri(st, F, J, R);
  }
  if (isoneof(st.type, "T91")) {
    tri(st, D, H, K);
    tri(st, F, J, R);
  }
  if (isoneof(st.type, "T43", "T53", "T45", "S24", "S26", "S25")) {
    tri(st, C, H, K);
    tri(st, D, J, R);
  }
  if (isoneof(st.type, "T44")) {
    tri(st, C, H, K);
    tri(st, B, J, R);
    std::int32_t jk = 0;
    if (sum32(jk, {st.dim(J), st.dim(K)}) && sum32(jk, {jk, jk}))
      sum32(st.dim(G), {st.dim(O), jk});
  }
  if (isoneof(st.type, "T46", "T52", "T50")) tri(st, B, H, K);
  if (isoneof(st.type, "T47", "T58")) {
    tri(st, B, H, K);
    tri(st, C, J, R);
  }
  if (isoneof(st.type, "T51", "T63")) {
    tri(st, C, H, K);
    tri(st, D, H, K);
  }
  if (isoneof(st.type, "S23")) tri(st, B, H, K);
  if (isoneof(st.type, "S32", "T57", "T61", "T56", "T66", "T67", "T9B", "36B")) tri(st, C, H, K);
  if (isoneof(st.type, "T62")) {
    tri(st, B, O, E);
    tri(st, C, H, K);
    tri(st, D, R, J);
  }
  if (isoneof(st.type, "T93")) {
    tri(st, B, C, R);
    tri(st, E, F, D);
  }
  if (isoneof(st.type, "T7A", "T14")) tri(st, B, H, J);
  if (n == 35) {
    if (line289)
      tri(st, E, R, K);
    else
      tri(st, E, F, R);
  }
  const bool t11 = core::sametextignorecase(st.type, "T11") != 0;
  // "46B" and "46C" had their triangles in triangletypesfirst, E with J and R there, so they are
  // kept away from the H and K triangles here.
  if ((t11 || n == 46) && core::sametextignorecase(t, "46B") == 0 &&
      core::sametextignorecase(t, "46C") == 0) {
    if (line289) {
      if (t11) tri(st, C, H, K);
      if (n == 46) tri(st, D, H, K);
    } else {
      tri(st, E, H, K);
    }
  }
  if (n == 19) {
    if (settings::gs.isvariant101 != 0) {
      tri(st, D, H, K);
      tri(st, B, H, K);
    } else {
      tri(st, D, J, K);
      tri(st, B, F, H);
    }
  }
  return false;
}

}  // namespace bending
