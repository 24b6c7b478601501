/*
 * Fills a bar dimension from its paired one, and counts the equal pitches that fit between the
 * fixed legs of a repeating bar. The first job looks up, for a type and a slot, the slot to copy
 * from. The count subtracts the fixed legs from O and divides the rest by J, accepting only an
 * exact division. The entry that takes field texts parses them into a dimension array and hands it
 * to the same count. Differences are taken in 64 bits and checked against the 32-bit range after
 * each step.
 */
#include "bending/types/stirrups.h"

#include <stdexcept>

#include "bending/lengths/linelengths.h"
#include "bending/lengths/solver.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "bending/types/typetext.h"
#include "units/lengths.h"
#include "core/text.h"

namespace bending {

namespace {

using namespace dimslot;


// The companion of dimension k for the type, 0 when there is none. The type is trimmed and
// upper-cased.
std::int16_t companion(const std::string& t, std::int16_t k) {
  if (isoneof(t, "S1", "S2", "S2A", "S3", "S3B", "S4", "S5", "S6", "S7", "S7A", "S7B", "S8", "S9",
                 "S10", "T37")) {
    if (k == D) return B;
    if (k == B) return D;
    return 0;
  }
  // One way only: D copies B, but B has no companion for these types.
  if (isoneof(t, "17", "20")) return k == D ? B : 0;
  if (isoneof(t, "3", "4", "4B")) {
    if (k == C) return E;
    if (k == E) return C;
    return 0;
  }
  if (isoneof(t, "T1", "T1A", "T1B", "T2", "T6")) {
    if (k == B) return D;
    if (k == C) return E;
    if (k == D) return B;
    if (k == E) return C;
    return 0;
  }
  if (t == "25" || core::leftbounded(t, 2) == "26") {
    if (k == B) return F;
    if (k == F) return B;
    if (k == C) return E;
    if (k == E) return C;
    return 0;
  }
  return 0;
}

// Names the same types as companion. A type added there must be added here too, or
// stirrupdimsdefault turns it away before the pair is looked up.
bool hasrule(const std::string& t) {
  return isoneof(t, "S1", "S2", "S2A", "S3", "S3B", "S4", "S5", "S6", "S7", "S7A", "S7B", "S8",
                    "S9", "S10", "T37", "17", "20", "3", "4", "4B", "T1", "T1A", "T1B", "T2", "T6",
                    "25") ||
         core::leftbounded(t, 2) == "26";
}

std::int32_t checked(std::int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) throw std::overflow_error("pitch count length out of range");
  return static_cast<std::int32_t>(v);
}

// m = first - the others, every step in the 32-bit range.
std::int32_t difference(std::int32_t first, std::initializer_list<std::int32_t> others) {
  std::int32_t m = first;
  for (std::int32_t o : others) m = checked(std::int64_t{m} - o);
  return m;
}

// n = m \ j; false when j does not divide m.
bool evenpitches(std::int32_t m, std::int32_t j, std::int32_t& n) {
  // The quotient is multiplied back to find a remainder: m = 50 and j = 12 give n = 4 and 48, so
  // false, while m = 48 gives true.
  n = checked(core::intdiv(m, j));
  return checked(std::int64_t{n} * j) == m;
}

}  // namespace

core::flag stirrupdimsdefault(std::int16_t k, store::barline& line) {
  const std::string t = core::ucase(core::trimvariant(line.typ));
  if (!hasrule(t)) return core::flagfalse;
  auto& d = line.dim;
  // An H of 25 gives 12.5, which rounds to the even K = 12. Neither slot has a companion for this
  // type, so the call still answers false.
  if (t == "25") {
    if (k == H && d[H] == 0) d[H] = core::clng32(2.0 * d[K]);
    if (k == K && d[K] == 0) d[K] = core::clng32(core::roundhalfeven(d[H] / 2.0));
  }
  const std::int16_t from = companion(t, k);
  if (from == 0) return core::flagfalse;
  d[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(from)];
  return core::flagtrue;
}

std::int32_t s4typesdims(const std::string& bendtype, const dimarray& dims) {
  const std::int32_t b = dims[B], c = dims[C], d = dims[D], e = dims[E], f = dims[F];
  const std::int32_t j = dims[J], o = dims[O], k = dims[K];
  const std::int32_t g = type3s4geometry(bendtype, dims);
  std::int32_t n = 0;
  if (istype3family(bendtype)) {
    std::int32_t m = 0;
    if (bendtype == "3D") m = difference(o, {b, k, f});
    else if (g > 0) m = difference(o, {b, k, d});
    else m = difference(o, {b, k, d, k, f});
    // Tested after the difference, so an overflow throws even when J is 0, and before the division
    // by j.
    if (j == 0) return 0;
    if (m < j) return c > 0 && d > 0 && k > 0 && e == 0 ? 1 : 0;
    if (!evenpitches(m, j, n)) return 0;
    // The type-3 family counts one more than the spaces: m = 48 at j = 12 gives 4, returned as 5.
    n = checked(std::int64_t{n} + 1);
  }
  if (bendtype == "S4A") {
    const std::int32_t m = difference(o, {b, d, f, g});
    if (j == 0) return 0;
    if (m < j) return c > 0 && d > 0 && e == 0 ? 1 : 0;
    if (!evenpitches(m, j, n)) return 0;
  }
  if (bendtype == "S4B") {
    const std::int32_t m = difference(o, {d, e, g});
    if (j == 0) return 0;
    if (!evenpitches(m, j, n)) return 0;
  }
  if (bendtype == "S4C") {
    const std::int32_t m = checked(std::int64_t{difference(o, {d})} + g);
    if (j == 0) return 0;
    if (!evenpitches(m, j, n)) return 0;
  }
  return n;
}

std::int32_t bendlettersarray(const std::string& bendtype,
                              const std::vector<std::string>& fieldtexts) {
  dimarray values{};
  for (std::int16_t i = 1; i <= 12; ++i) {
    const std::size_t slot = static_cast<std::size_t>(dimletterindexab(dimensionletter(i)));
    // An unmapped letter or a missing text leaves its dimension at 0.
    if (slot == 0 || slot >= fieldtexts.size()) continue;
    std::string text = core::trimvariant(fieldtexts[slot]);
    if (bs.isimperialfieldtexts != 0 && text.size() > 3)
      text = text.substr(0, text.size() - 3) + "-" + text.substr(text.size() - 3);
    values[static_cast<std::size_t>(i)] = core::parselength(text);
  }
  return s4typesdims(bendtype, values);
}

}  // namespace bending
