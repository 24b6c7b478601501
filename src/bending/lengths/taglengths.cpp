/*
 * Turns a bend type and its dimensions into one tag length in the stored length unit. A type with
 * a shape record is worked out from that record's formula; for the others bytype asks the rule
 * groups in turn (segment sums, circles, counted loops, spirals), and the first that knows the
 * code answers. If none does, the positive dimensions A to G are added. Results travel as an
 * outcome, a length with a status, so that a plain 0, an overflow and an impossible shape stay
 * apart up to the entry point. Whole-number sums carry their own overflow mark, which rules
 * working in doubles must pass on by hand.
 */
#include "bending/lengths/taglengths.h"
#include "bending/types/typetext.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "bending/lengths/linelengths.h"
#include "bending/lengths/solver.h"
#include "bending/types/bendtypes.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "core/formula.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {


// Whole-number arithmetic that notices when a step leaves the 32-bit range, as the program's
// 32-bit sums do; once out of range the value stays unusable.
struct exact {
  // The value has a meaning only while ok holds.
  std::int64_t v = 0;
  bool ok = true;
  exact() = default;
  // Not explicit, so plain integers mix into sums. The range is checked here, which makes each
  // intermediate result subject to it.
  exact(std::int64_t x) : v(x), ok(x >= INT32_MIN && x <= INT32_MAX) {}
  static exact bad() {
    exact e;
    e.ok = false;
    return e;
  }
};
// Valid operands fit 32 bits, so their sum or product cannot wrap in 64 bits before it is checked.
// A later step cannot repair an overflow: 2147483647 + 1 - 1 stays unusable.
exact operator+(exact a, exact b) { return a.ok && b.ok ? exact(a.v + b.v) : exact::bad(); }
exact operator-(exact a, exact b) { return a.ok && b.ok ? exact(a.v - b.v) : exact::bad(); }
exact operator*(exact a, exact b) { return a.ok && b.ok ? exact(a.v * b.v) : exact::bad(); }

// The rules' view of the dimensions.
struct dimview {
  // Held by reference, so the array must outlive the view.
  const dimarray& d;
  exact operator()(char letter) const {
    // A letter that has no dimension slot counts as 0 instead of failing.
    const std::int16_t slot = dimensionletterindex(std::string(1, letter));
    return slot != 0 ? exact(d[static_cast<std::size_t>(slot)]) : exact(0);
  }
  // The letters added in the order written; a letter written twice is added twice.
  exact sum(const char* letters) const {
    exact s(0);
    for (const char* p = letters; *p; ++p) s = s + (*this)(*p);
    return s;
  }
  // Only the letters whose dimension is above 0.
  exact positivesum(const char* letters) const {
    exact s(0);
    for (const char* p = letters; *p; ++p) {
      const exact x = (*this)(*p);
      if (x.v > 0) s = s + x;
    }
    return s;
  }
};

// Drops the overflow mark. Whoever converts a computed sum has to test its ok as well, which is
// what the partsok arguments below are for.
double dbl(exact e) { return static_cast<double>(e.v); }

// Ends of a rule: the value as the tag length, or no value.
struct outcome {
  std::int32_t length = 0;
  lengthstatus status = lengthstatus::ok;
};
// A failed sum gives length 0 together with the overflow status.
outcome ofexact(exact e) {
  if (!e.ok) return {0, lengthstatus::overflow};
  return {static_cast<std::int32_t>(e.v), lengthstatus::ok};
}
// partsok brings in the ok of the whole-number parts that went into x, since a double no longer
// shows that one of them overflowed.
outcome nearest(double x, bool partsok = true) {
  std::int32_t v = 0;
  if (!partsok || !std::isfinite(x) || !core::tryint32(x, v)) return {0, lengthstatus::overflow};
  return {v, lengthstatus::ok};
}
// The range is tested after flooring and before the cast, because casting a double beyond 32 bits
// is undefined.
outcome floorof(double x, bool partsok = true) {
  const double w = std::floor(x);
  if (!partsok || !std::isfinite(w) || w > INT32_MAX || w < INT32_MIN)
    return {0, lengthstatus::overflow};
  return {static_cast<std::int32_t>(w), lengthstatus::ok};
}
// The nearest multiple of 4 length units, halves up: the whole inch in quarter-inches. The
// step stays 4 in millimetres, so a metric circular tag is a multiple of 4 mm, not of 1.
outcome totheinch(double x, bool partsok = true) {
  // 101.9 gives floor(25.975) * 4 = 100, while 102 gives floor(26) * 4 = 104.
  const double w = std::floor(x / 4 + 0.5) * 4;
  return floorof(w, partsok);
}
// A length of 0 with status ok, which callers can tell from an impossible shape only by the
// status.
outcome zero() { return {0, lengthstatus::ok}; }
outcome impossible() { return {0, lengthstatus::impossible}; }

// The count a dimension holds: feet of 48 quarter-inches with imperial lengths.
double countof(std::int32_t stored) {
  // A stored 144 is a count of 3 with imperial lengths and 144 otherwise.
  return settings::gs.isimperiallengths != 0 ? stored / 48.0 : static_cast<double>(stored);
}

// --- segment sums ---

bool segmentsum(std::string_view t, std::string_view stored, const dimview& x,
                outcome& out) {
  // Each code with the legs it adds up, a repeated letter standing for a leg bent more than once:
  // AAB with A 10 and B 5 is 25.
  static const struct {
    std::string_view code;
    const char* letters;
  } sums[] = {
      {"84", "ABC"},
      {"S4D", "BCDEFGK"},
      {"555", "A"},
      {"LK9", "A"},
      {"LKX", "A"},
      {"LKY", "A"},
      {"LKZ", "A"},
      {"HJ", "ABCDE"},
      {"S9E", "ABCDEFGJR"},
      {"T31", "ABCDEEFG"},
      {"T87", "AABCDEFG"},
      {"T88", "AABCDEFG"},
      {"T91", "ABCDEFOG"},
      {"T89", "AABCEFG"},
      {"T92", "AABCEFG"},
      {"T20", "ABCBDBCEFJFEFG"},
      {"B1", "ABCBCDCECFGBHBJ"},
      {"B2", "ABCDEDFDGHCJ"},
      {"B2A", "AKBCDEDFDGHCJO"},
      {"B3", "ABCBCDCECFCGHKJ"},
      {"B4", "ABCDCECFCG"},
      {"B5", "ABCBDBDEDG"},
      {"B5A", "AKBCBDBDEDFG"},
      {"B6", "ABCDEFGJ"},
      {"B7", "ABCDCECFCGCA"},
      {"B8", "ABCBDEDFDGDFDEDA"},
      {"B9", "ABCBDEDFDGDFDGDFDA"},
      {"B10", "ABCBDBEBFBGBHBRBJKJA"},
      {"B11", "ABCDCEFGFH"},
      {"B12", "ABCDEFEDGDHK"},
      {"B13", "ABCBDBDEDFDJDHKBG"},
      {"B14", "ABCDCDCEG"},
      {"B15", "ABCDEFGJOHK"},
      {"B16", "ABCDEDFBGH"},
      {"B17", "ABCDCEFGJ"},
      {"B18", "ABCDEFGJOHKR"},
      {"B19", "ABCDEDFBHG"},
      {"T38", "ABCDEFGAB"},
      {"T39", "ABCDEFGAB"},
      {"T40", "ACDEFGA"},
      {"T33", "ABCDEFEG"},
      {"T34", "ABCDEFJG"},
      {"T55", "ABCDEFJG"},
      {"T21", "ABCBCDEEEEG"},
      {"T54", "ABCBCDEEEEG"},
      {"3E", "ABCDCECFCGA"},
      {"T62", "ABCD"},
      {"T93", "ABEGHOKA"},
      {"T90", "AABCDEFG"},
      {"UX", "AAB"},
  };
  // The letters of each code, the first entry of a code keeping it.
  static const std::unordered_map<std::string_view, const char*> bycode = [] {
    // Built once, on the first call. The keys are views into the string literals of the static
    // table, so they stay valid.
    std::unordered_map<std::string_view, const char*> m;
    for (const auto& sum : sums) m.emplace(sum.code, sum.letters);
    return m;
  }();
  // The lookup is an exact match on the trimmed type, and a hit ends the search even if the sum
  // overflows.
  if (const auto it = bycode.find(t); it != bycode.end()) {
    out = ofexact(x.sum(it->second));
    return true;
  }

  // Compared with the stored type, pad blanks included.
  if (isoneof(stored, "T15")) {
    out = ofexact(x('A') + x('G') + exact(2) * x('O') + x('H'));
  } else if (isoneof(stored, "9F ")) {
    // The blank belongs to the code: bytype pads a two-character type to three before it gets
    // here.
    out = ofexact(x('A') + exact(4) * x('B') + exact(2) * x('C') + x('D') + x('E'));
  } else if (isoneof(stored, "T48")) {
    out = ofexact(x.sum("ABCDE"));
  } else if (isoneof(stored, "T43", "T45")) {
    out = ofexact(x('B') + x('E') + exact(2) * x.sum("ACD"));
  } else if (isoneof(stored, "T53")) {
    out = ofexact(x('B') + exact(2) * x.sum("CDEG"));
  } else if (isoneof(stored, "S24", "S25")) {
    out = ofexact(x('B') + exact(2) * x.sum("CD"));
  } else if (isoneof(stored, "S23")) {
    out = ofexact(x('D') + exact(2) * x.sum("ABC"));
  } else if (isoneof(stored, "S32")) {
    out = ofexact(x('E') + exact(2) * x.sum("ABCD"));
  } else if (isoneof(stored, "46 ") && settings::gs.parmsline289 != 0) {
    // Without the setting this rule does not claim the type, and the later groups get their turn.
    out = ofexact(x.sum("ABCDG"));
  } else if (isoneof(t, "10C")) {
    out = ofexact(x('C') + exact(2) * x.sum("AB"));
  } else if (isoneof(t, "T28")) {
    out = ofexact(x('A') + exact(2) * x('B') + exact(4) * x('C') + x('D') + x('E') + x('G'));
  } else if (isoneof(t, "34", "19")) {
    out = ofexact(x.positivesum("ABCDE"));
  } else if (isoneof(t, "35", "35A", "35B")) {
    // J joins with its sign and only when the setting is 0, while A to E count only if positive.
    exact s = x.positivesum("ABCDE");
    if (settings::gs.parmsline289 == 0) s = s + x('J');
    out = ofexact(s);
  } else if (isoneof(t, "T3N")) {
    out = ofexact(x('A') + exact(4) * x('C') + x('D') + x('G'));
  } else if (isoneof(t, "T3M")) {
    out = ofexact(x('A') + exact(4) * x('C') + exact(2) * x('B') + x('G'));
  } else if (isoneof(t, "T3K")) {
    out = ofexact(x('A') + exact(4) * x.sum("BC") + x('G'));
  } else if (isoneof(t, "T3L", "T3P")) {
    out = ofexact(x('A') + exact(4) * x('C') + exact(2) * x.sum("BD") + x('G'));
  } else if (isoneof(t, "T3C", "T3D", "T3E", "T3F", "T3J")) {
    // The multiplier follows the letter (C 5 to F 8); J is 8 as well.
    const std::int64_t m = isoneof(t, "T3J") ? 8 : static_cast<unsigned char>(t[2]) - 62;
    // With A 10, C 3 and G 10 a T3D has the multiplier 6 and comes to 38.
    out = ofexact(x('A') + exact(m) * x('C') + x('G'));
  } else {
    // False leaves out untouched, so the caller can try the next group.
    return false;
  }
  return true;
}

// --- circles and diagonals ---

bool circular(std::string_view t, std::string_view stored, const dimview& x, double d,
              outcome& out) {
  // With the setting off, CX is not claimed here and passes on down the chain.
  if (isoneof(t, "CX") && settings::gs.parmsline302 != 0) {
    out = totheinch(core::pi * dbl(x('B')) + dbl(x('A')));
  } else if (isoneof(stored, "T42")) {
    const exact oh = x('O') - x('H');
    // Pi H + 2 (O - H) is the outline of a straight-sided loop with round ends, O long and H wide:
    // 200 by 50 gives 157.1 + 300, and K is added.
    out = nearest(core::pi * dbl(x('H')) + 2 * dbl(oh) + dbl(x('K')), oh.ok);
  } else if (isoneof(stored, "T44")) {
    const exact s = x.sum("ABC");
    out = nearest(0.5 * core::pi * dbl(x('O')) + 2 * dbl(s), s.ok);
  } else if (isoneof(stored, "T46", "T52")) {
    // The squares are 32-bit sums too, so a dimension of 46341 or more overflows here although the
    // diagonal itself would fit.
    const exact sq = x('F') * x('F') + (isoneof(stored, "T46") ? x('R') * x('R') : x('J') * x('J'));
    const exact s = x.sum("ABCD");
    out = nearest(std::sqrt(dbl(sq)) + dbl(s), sq.ok && s.ok);
  } else if (isoneof(stored, "T50")) {
    // The diagonal and the legs are taken to a whole number before J's circle is added.
    const exact sq = x('F') * x('F') + x('R') * x('R');
    const exact s = x.sum("ABCDE");
    const outcome first = nearest(std::sqrt(dbl(sq)) + dbl(s), sq.ok && s.ok);
    // A failed first step is handed on as it is, so that its 0 is not mistaken for a length.
    if (first.status != lengthstatus::ok)
      out = first;
    else
      out = nearest(core::pi * dbl(x('J')) + first.length);
  } else if (isoneof(t, "T57", "T67")) {
    // Half of pi J is a half circle on diameter J. This rule and the two after it differ only in
    // the straight legs they add.
    const exact s = x.sum("ABCDEG");
    out = nearest(0.5 * core::pi * dbl(x('J')) + dbl(s), s.ok);
  } else if (isoneof(t, "T61")) {
    const exact s = x.sum("BCDE");
    out = nearest(0.5 * core::pi * dbl(x('J')) + dbl(s), s.ok);
  } else if (isoneof(t, "T56", "T66")) {
    const exact s = x.sum("ABCDG");
    out = nearest(0.5 * core::pi * dbl(x('J')) + dbl(s), s.ok);
  } else if (isoneof(t, "S19", "DTS")) {
    const exact s = x.sum("BC");
    out = nearest(0.5 * core::pi * dbl(x('A')) + dbl(s), s.ok);
  } else if (isoneof(t, "S20", "S21")) {
    const exact s = x.sum("ABDG");
    out = nearest(0.5 * core::pi * dbl(x('C')) + dbl(s), s.ok);
  } else if (isoneof(t, "S11", "S12", "S16")) {
    // Each leg runs to the outside of a half circle of outside diameter O; the half circle
    // itself is measured on the bar's centre line.
    const double o = dbl(x('O')), h = dbl(x('H')), k = dbl(x('K'));
    // Each leg must reach at least half of O, or its straight part would be negative. S11 has two
    // equal legs and tests H alone; the other codes test K as well.
    const bool fits = o > 0 && 2 * h >= o && (isoneof(t, "S11") || 2 * k >= o);
    if (!fits) {
      out = zero();
    } else {
      // S11 with O 100, H 150, diameter 10 and no A or G: legs 2 * (150 - 50) = 200, half circle
      // 0.5 * pi * 90 = 141.4, floored to 341.
      const exact ag = x.sum("AG");
      const double legs = isoneof(t, "S11") ? 2 * (h - 0.5 * o) : (h - 0.5 * o) + (k - 0.5 * o);
      out = floorof(legs + dbl(ag) + 0.5 * core::pi * (o - d), ag.ok);
    }
  } else if (isoneof(t, "T3") || isoneof(t, "T3A", "T3B", "T3G", "T3H")) {
    const double o = dbl(x('O'));
    // The setting moves the circle from diameter O to the bar's centre line. With O 100 and
    // diameter 10 it shrinks from 314.2 to 282.7, which alone round to 316 and 284.
    const double c = settings::gs.parmsline500 != 0 ? core::pi * (o - d) : core::pi * o;
    if (isoneof(t, "T3"))
      out = totheinch(c + dbl(x('G')) + dbl(x('K')));
    else
      out = totheinch(c + dbl(x('K')) + dbl(x('A')) + dbl(x('G')));
  } else {
    return false;
  }
  return true;
}

// --- counted loops ---

bool fits16(std::int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// Finds the run left for the loops, divides it by the spacing J and adds up the loops and end
// pieces. Once a code is recognised the answer is true even for a zero or failed length, so no
// later group sees it.
bool countedloops(const std::string& t, std::string_view stored, const dimview& x,
                  const dimarray& dims, outcome& out) {
  if (stored == "9FX") {
    const exact loop = exact(2) * x('B') + x('C') + x('D');
    // J is a loop count here, not a spacing, and may be fractional. D is taken off once because
    // the last loop has none after it: three loops of 33 with A 20, D 8 and E 20 give 99 + 20 - 8
    // + 20 = 131.
    const double n = countof(dims[dimslot::J]);
    out = nearest(n * dbl(loop) + dbl(x('A')) - dbl(x('D')) + dbl(x('E')), loop.ok);
    return true;
  }
  // Every code of the type-3 family has two characters.
  const bool family3 = t.size() == 2 && istype3family(t);
  const bool s4 = isoneof(t, "S4A", "S4B", "S4C");
  if (!family3 && !s4) return false;

  const std::string u = core::ucase(t);
  const bool is3d = family3 && u == "3D";
  exact l;
  if (is3d) {
    l = x('O') - x('B') - x('K') - x('F');
  } else if (family3) {
    const std::int32_t r = type3s4geometry(t, dims);
    // The sign of the geometry result picks the deduction: at 0 or below, K comes off a second
    // time and F as well.
    l = r > 0 ? x('O') - x('B') - x('K') - x('D')
              : x('O') - x('B') - x('K') - x('D') - x('K') - x('F');
  } else if (isoneof(t, "S4A")) {
    l = x('O') - x('B') - x('D') - x('F');
  } else if (isoneof(t, "S4B")) {
    l = x('O') + exact(type3s4geometry(t, dims)) - x('D') - x('E');
  } else {
    l = x('O') - x('D') + exact(type3s4geometry(t, dims));
  }
  // The run must fit 16 bits, a tighter limit than the sums have: 32768 is already an overflow.
  if (!l.ok || !fits16(l.v)) {
    out = {0, lengthstatus::overflow};
    return true;
  }

  const std::int64_t j = dims[dimslot::J];
  if (family3 || isoneof(t, "S4A")) {
    // A missing spacing gives a plain 0 for these types, while S4B and S4C report an impossible
    // shape below.
    if (j == 0) {
      out = zero();
      return true;
    }
    // A run shorter than the spacing holds no full loop and gives 0, unless E is 0 and the other
    // legs are present. What gets past here still has to divide evenly below, as a run of exactly
    // 0 does.
    if (l.v < j && (x('E').v != 0 || x('C').v < 1 || x('D').v < 1 || (family3 && x('K').v < 1))) {
      out = zero();
      return true;
    }
  } else if (j == 0) {
    // No spacing to count the loops by: the shape cannot be formed.
    out = impossible();
    return true;
  }
  const std::int64_t n = l.v / j;  // truncated toward zero
  if (!fits16(n)) {
    out = {0, lengthstatus::overflow};
    return true;
  }
  const exact nj = exact(n) * exact(j);
  if (!nj.ok) {
    out = {0, lengthstatus::overflow};
    return true;
  }
  // The spacing must divide the run without a remainder: 100 by 25 gives 4 loops, but 100 by 30
  // gives 3 * 30 = 90 and so a length of 0.
  if (nj.v != l.v) {
    out = zero();
    return true;
  }

  // Each loop takes two C legs plus D and E: 4 loops with C 10, D 25 and E 5 add 200.
  const exact loops = exact(n) * (exact(2) * x('C') + x('D') + x('E'));
  if (is3d) {
    out = ofexact(x('A') + x('B') + loops + x('C') + x('F') + x('G'));
    return true;
  }
  // The end pieces depend on the code: 2 C + D for the family and S4A, D + C + E for S4B, D alone
  // for S4C. The deduction comes off last, and an overflow in it spoils the whole sum.
  const exact deduction(type3s4loopdeduction(t, dims));
  if (family3 || isoneof(t, "S4A"))
    out = ofexact(x('A') + x('B') + loops + exact(2) * x('C') + x('D') + x('F') + x('G') -
                  deduction);
  else if (isoneof(t, "S4B"))
    out = ofexact(x('A') + x('B') + x('D') + x('C') + x('E') + loops + x('F') + x('G') -
                  deduction);
  else
    out = ofexact(x('A') + x('B') + x('D') + loops + x('F') + x('G') - deduction);
  return true;
}

// --- spirals ---

bool spirals(std::string_view t, const dimarray& dims, outcome& out) {
  const auto& b = dims[dimslot::B];
  const auto& c = dims[dimslot::C];
  const auto& d = dims[dimslot::D];
  if (isoneof(t, "T99", "SP")) {
    out = floorof(spirallength(b, c, d));
  } else if (isoneof(t, "SPS")) {
    // E and F join before the floor, so a fraction is dropped once from the total.
    const exact ef = exact(dims[dimslot::E]) + exact(dims[dimslot::F]);
    out = floorof(spirallength(b, c, d) + dbl(ef), ef.ok);
  } else if (isoneof(t, "SPR")) {
    // An overflowed turn count arrives as not a number, which floorof reports as overflow.
    out = floorof(rectspirallength(dims));
  } else {
    return false;
  }
  return true;
}

outcome bytype(const linetype& type, const dimarray& caller, double diameter) {
  // A private copy of slots 1 to 12; the remaining slots read as 0 whatever the caller holds
  // there.
  dimarray dims{};
  for (std::size_t k = 1; k <= 12; ++k) dims[k] = caller[k];

  // The rules compare the type trimmed (t) or as stored, pad blanks included.
  const std::string& t = type.trimmed;
  const std::string stored = type.text.size() < 3 ? core::padright(type.text, 3) : type.text;

  // A shape record takes precedence over the built-in rules, even for a code they know. Record 0
  // or below means there is none.
  if (type.shaperecord > 0) {
    const shaperecord& s = bs.shapes[static_cast<std::size_t>(type.shaperecord)];
    // The formula is stored in two halves, trimmed and joined before it is evaluated.
    std::string f = core::ucase(core::trimvariant(s.taglenformula)) +
                    core::ucase(core::trimvariant(s.taglenformula2));
    if (core::isblanktext(f) != 0) f = "A+B+C+D+E+F+G";
    return nearest(core::evaluateformula(f, dims));
  }

  const dimview x{dims};
  outcome out;
  // A group writes out only if it claims the type, so the order decides which rule wins for a code
  // that two groups know.
  if (segmentsum(t, stored, x, out)) return out;
  if (circular(t, stored, x, diameter, out)) return out;
  if (countedloops(t, stored, x, dims, out)) return out;
  if (spirals(t, dims, out)) return out;
  return ofexact(x.positivesum("ABCDEFG"));
}

}  // namespace

std::int32_t taglengthbytype(const std::string& bendtype, const dimarray& dims,
                             double bardiameter, lengthstatus* status) {
  return taglengthbytype(linetype(bendtype), dims, bardiameter, status);
}

// Failures come back as length 0, so a caller that passes no status cannot tell them from a true
// zero.
std::int32_t taglengthbytype(const linetype& type, const dimarray& dims, double bardiameter,
                             lengthstatus* status) {
  const outcome o = bytype(type, dims, bardiameter);
  if (status) *status = o.status;
  return o.status == lengthstatus::overflow ? 0 : o.length;
}

// B is the diameter, C the rise per turn and D the number of turns. The first two turns are flat
// circles and the rest climb: B 100, C 30 and 7 turns give 628.3 + 5 * 315.6, about 2206.
double spirallength(const std::int32_t& b, const std::int32_t& c, const std::int32_t& d) {
  // Imperial counts are rounded to whole turns, halves to even; metric counts are whole already.
  const double turns = settings::gs.isimperiallengths != 0 ? core::roundhalfeven(d / 48.0)
                                                           : static_cast<double>(d);
  // Up to two turns there is no climbing part, so the pitch is ignored.
  if (turns <= 2) return turns * core::pi * b;
  // One pitched turn as 360 chords of one degree each. The sines and cosines of the whole
  // degrees are the same for every spiral, so they are worked out once.
  struct unitcircle {
    double sin[361], cos[361];
    unitcircle() {
      for (int a = 0; a <= 360; ++a) {
        const double rad = a * core::pi / 180;
        sin[a] = std::sin(rad);
        cos[a] = std::cos(rad);
      }
    }
  };
  static const unitcircle unit;
  const double r = b / 2.0, p = c / 360.0;
  double s = 0;
  double px = r * unit.sin[0], py = r * unit.cos[0];
  for (int a = 1; a <= 360; ++a) {
    const double nx = r * unit.sin[a], ny = r * unit.cos[a];
    const double dx = nx - px, dy = ny - py;
    // Each chord combines the flat step around the circle with 1/360 of the pitch.
    s += std::sqrt(p * p + dx * dx + dy * dy);
    px = nx;
    py = ny;
  }
  return 2 * core::pi * b + (turns - 2) * s;
}

// Counts flat rectangular turns of 2 (H + K), then adds what the pitched ones gain by sloping
// along H. Turns 10, H 40 and K 20 give 1200 before that extra.
double rectspirallength(const dimarray& dims) {
  const double q = settings::gs.isimperiallengths != 0 ? 48 : 1;
  const double h = dims[dimslot::H];
  double extra = 0;
  // Each pair is a pitch slot and the slot of its turn count.
  const std::int16_t pairs[3][2] = {
      {dimslot::C, dimslot::B}, {dimslot::E, dimslot::D}, {dimslot::G, dimslot::F}};
  for (const auto& pr : pairs) {
    const double pitch = dims[static_cast<std::size_t>(pr[0])];
    const double count = dims[static_cast<std::size_t>(pr[1])];
    // The slope lengthens one H side per turn: with H 40 and pitch 30 it measures 50, so 5 such
    // turns add 50.
    extra += (std::sqrt(h * h + pitch * pitch) - h) * count / q;
  }
  // The turns are a 32-bit sum; one that overflows leaves no length (not a number).
  const exact turns = exact(dims[dimslot::A]) + exact(dims[dimslot::B]) +
                      exact(dims[dimslot::D]) + exact(dims[dimslot::F]) + exact(dims[dimslot::J]);
  if (!turns.ok) return std::numeric_limits<double>::quiet_NaN();
  // The cast makes the sum a double, so H + K cannot overflow 32 bits.
  const double sides = static_cast<double>(dims[dimslot::H]) + dims[dimslot::K];
  return dbl(turns) / q * 2 * sides + extra;
}

}  // namespace bending
