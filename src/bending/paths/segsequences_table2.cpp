// The segment sequences of the special bend types (second table) and the finishing steps of
// the rows whose angles a table cannot give: end angles from overall dimensions (4A, 48), a
// diagonal standing in for a leg (T52), and inner angles only where the shape exists (T7D,
// T47, T58).
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "bending/paths/barpath.h"
#include "bending/paths/segsequences_rows.h"
#include "bending/types/envelope.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "units/bendseqfields.h"

namespace bending::segsequence {

namespace {

float valueof(const rowcontext& c, const char* letter) {
  return static_cast<float>(core::dimensionlettervalue(letter, c.fields));
}

const std::string& named(const rowcontext& c, char name) { return c.named.at(name); }

// The whole degrees of the angle whose cosine is q, as an angle text; a ratio without an arc
// cosine leaves the bend as it was.
void setarccos(std::string& bend, float ratio) {
  try {
    const auto degrees = static_cast<float>(arccosratio(static_cast<double>(ratio)) * 180 / core::pi);
    angletextof(core::roundhalfeven(degrees), bend);
  } catch (const std::domain_error&) {
  }
}

// The end legs A and G slope across the offset O - R; both share it when both are given.
void finish4a(rowcontext& c) {
  const float o = valueof(c, "O"), r = valueof(c, "R"), p = valueof(c, "A"), g = valueof(c, "G");
  if (!(o > r) || !(r > 0)) return;
  const float d = o - r;
  if (p != 0 && g != 0) {
    setarccos(c.angles[1], (d / 2) / p);
    setarccos(c.angles[6], (d / 2) / g);
  } else if (p > 0 && g == 0) {
    setarccos(c.angles[1], d / p);
  } else if (p == 0 && g > 0) {
    setarccos(c.angles[6], d / g);
  }
  for (std::size_t k = 2; k <= 5; ++k) c.angles[k] = named(c, 'a');
}

// The last leg E closes on the height H above the slope of D over K.
void finish48(rowcontext& c) {
  const float d = valueof(c, "D"), h = valueof(c, "H"), k = valueof(c, "K"), e = valueof(c, "E");
  float x = 0;
  if (!(d < k)) x = static_cast<float>(h - std::sqrt(static_cast<double>(d * d - k * k)));
  if (!(e > x) || !(x > 0)) return;
  const auto y = static_cast<float>(std::sqrt(static_cast<double>(e * e - x * x)));
  if (!(y > 0)) return;
  const auto t = static_cast<float>(std::atan(static_cast<double>(x / y)));
  std::int16_t w = 0;
  if (!core::tryint16(static_cast<double>(t) * 180 / core::pi, w)) return;
  angletextof(180 - (static_cast<double>(anglenumber(c.angles[2])) + w), c.angles[3]);
  c.angles[4] = core::threedigitfield(w);
}

// The leg E runs along the diagonal of F and J: bend 3 is formed as if E had that length. The
// bar's own field texts are not touched; a diagonal longer than a dimension text holds leaves
// E as it is.
void finisht52(rowcontext& c) {
  const std::int64_t f = core::dimensionlettervalue("F", c.fields);
  const std::int64_t j = core::dimensionlettervalue("J", c.fields);
  const std::int64_t square = f * f + j * j;
  const double root = std::floor(std::sqrt(static_cast<double>(square)));
  if (square <= std::numeric_limits<std::int32_t>::max() && root <= 32767) {
    std::vector<std::string> diagonal = c.fields;
    quarterstocode("E", static_cast<std::int16_t>(root), diagonal);
    c.angles[3] = core::sequencebendangle("E", "J", diagonal);
  } else {
    c.angles[3] = core::sequencebendangle("E", "J", c.fields);
  }
}

// The fourth bend exists only while the slope of J on D stays below that of H on C.
void finisht7d(rowcontext& c) {
  const long second = anglenumber(c.angles[2]), third = anglenumber(c.angles[3]);
  if (!(third < second)) return;
  angletextof(static_cast<double>(180 - second - third), c.angles[4]);
}

// The inner bends exist only when the slope of K on B is steeper than that of R on C.
void finisht47(rowcontext& c) {
  const std::string x = core::complementangletext(named(c, 'a'));
  const std::string y = core::complementangletext(named(c, 'b'));
  if (!(anglenumber(x) < anglenumber(y))) return;
  angletextof(static_cast<double>(anglenumber(y) - anglenumber(x)), c.angles[2]);
  c.angles[3] = y;
  for (std::size_t k = 4; k <= 6; ++k) c.angles[k] = "090";
}

}  // namespace

const std::vector<row>& secondtablerows() {
  static const std::vector<row> rows = {
    {"T22", "ABCDG", "1 2 2 1", "(a+(90-b)) (90-b) (90-b) (a+(90-b))", "a=AH b=BK"},
    {"3E", "ABCDCECFCGA", "2 1 2 2 1 1 2 2 1 2", "090 a a a a a a a a 090", "a=CH"},
    {"36A", "BCD", "1 2", "(180-a) (180-a)", "a=CH"},
    {"36B", "BCDEFG", "1 2 2 1 1", "(180-a) (180-a) 090 090 090", "a=CH"},
    {"T93", "ABEGHOKA", "1 2 1 1 1 1 1", "(135+a) b (b-a) 090 090 (90+c) (135-c)", "a=BC b=ED c=KJ"},
    {"4A", "ABCDEFG", "2 2 1 1 2 2", "000 empty empty empty empty 000", "a=CH", finish4a},
    {"14X", "ABCDEFG", "2 1 1 1 1 2", "090 (90-a) (90-(90-a)) b (90-b) 090", "a=CH b=EK"},
    {"T35", "ABCDEG", "1 1 1 1 1", "135 090 a (180-a) 135", "a=DH"},
    {"T47", "ABCDEFG", "2 1 2 2 2 2", "180 empty empty empty empty empty", "a=BK b=CR", finisht47},
    {"T58", "ABCDEFG", "2 1 2 1 2 2", "180 empty empty empty empty empty", "a=BK b=CR", finisht47},
    {"S34", "ABCDEFG", "1 1 1 1 1 1", "(90-a) ((90-b)-bend 1) (90-bend 1-bend 2) (90-bend 5-bend 6) ((90-d)-bend 6) (90-c)", "a=BH b=CJ c=FK d=ER"},
    {"S32", "ABCDEDCBA", "2 1 2 2 2 2 1 2", "180 a a 090 090 a a 180", "a=CH"},
    {"48", "BCDEF", "1 1 1 1", "090 (90-a) 000 000", "a=DK", finish48},
    {"T53", "GEDCBCDEG", "1 1 2 1 1 2 1 1", "090 (90-a) (b-a) ((90-bend 2)+bend 3) b (b-a) (90-a) 090", "a=DR b=CH"},
    {"T43", "ABCDEDCA", "1 1 2 1 1 2 1", "135 a (a-b) (180-b) (180-b) ((90-b)-(90-bend 2)) (135-bend 6)", "a=CH b=DR"},
    {"S4E", "ABCDEFG", "1 2 1 1 2 1", "180 090 090 090 090 180", ""},
    {"T52", "DCBEA", "1 1 2 1", "090 a empty 180", "a=BK", finisht52},
    {"H12", "ABCDE", "1 1 1 1", "180 a 090 090", "a=BH"},
    {"H13", "ABCDE", "1 1 2 2", "180 a 090 090", "a=BH"},
    {"H14", "ABCDE", "1 1 2 2", "090 a 090 090", "a=BH"},
    {"H15", "ABCDEG", "2 2 1 1 1", "(90-a) a 090 090 180", "a=BK"},
    {"H16", "ABCDEG", "1 1 1 1 1", "180 a 090 090 090", "a=BK"},
    {"TR2", "ABCR", "2 2 1", "090 a a", "a=CH"},
    {"TR1", "BCR", "2 1", "a a", "a=CH"},
    {"T45", "ABCDEDCA", "1 1 1 1 1 1 1", "090 (180-a) (90-b) ((90-bend 3)-(bend 2-90)) ((90-bend 3)-(bend 2-90)) ((90-bend 5)-(bend 2-90)) (180-(bend 5+bend 6))", "a=CH b=DR"},
    {"S5A", "ABCDEF", "1 1 1 1 2", "090 090 090 090 090", ""},
    {"44", "BCD", "1 2", "a 090", "a=CH"},
    {"T7E", "ABCDEG", "2 2 2 2 2", "135 090 a (b+(90-a)) ((90-b)+135)", "a=DH b=ER"},
    {"T7D", "ABCDEFG", "2 2 2 2 2 2", "090 a b empty 090 090", "a=CH b=DJ", finisht7d},
    {"S9T", "ABCD", "2 2 2", "a (180-a) b", "a=BH b=DJ"},
    {"S9U", "ABCD", "1 1 1", "(180-a) (180-(180-a)) b", "a=BH b=DJ"},
    {"T7F", "ABCDEG", "1 1 1 1 1", "(180-a) a ((90-b)+90) b ((90-b)+90)", "a=BH b=DJ"},
  };
  return rows;
}

}  // namespace bending::segsequence
