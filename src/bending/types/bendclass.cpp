/*
 * Decides whether a bar line counts as heavy or light bent, and fills dimension slots left at 0
 * with hook lengths or values borrowed from another slot or type. Both jobs ask for a shapes
 * record before they fall back on built-in type names. The defaults for untyped slots and for
 * typed dashes share one routine and differ in whether the preference that switches hooks off
 * applies. Some defaults read other slots of the same line, so the order in which slots are filled
 * matters.
 */
#include "bending/types/bendclass.h"

#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/hooklengths.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "bending/types/typetext.h"
#include "bending/types/sizenumber.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {


bool startswith(const std::string& t, const char* prefix) { return t.rfind(prefix, 0) == 0; }

std::string cleantype(const std::string& type) { return core::ucase(core::trimvariant(type)); }

// The letter of slot n is among the letters the type uses.
bool usesslot(const std::string& type, std::int16_t n) {
  // An out-of-range slot has an empty letter, and find would report an empty text as present,
  // hence the test before it.
  const std::string letter = dimensionletter(n);
  return !letter.empty() && bendtypeletters(type).find(letter) != std::string::npos;
}

}  // namespace

// The first matching rule wins: unbent types, then the shapes record, then built-in names and
// prefixes, and last the bar number.
std::int16_t bendclass(const store::barline& line) {
  if (!linehasbendtype(line)) return 0;
  const std::string t = cleantype(line.typ);
  if (isoneof(t, "DT", "DTT", "DTB", "DTF")) return 0;
  const auto& gs = settings::gs;
  // The bar number decides only a few types; the others do without reading the size.
  const auto barnumber = [&] {
    std::int16_t bar = sizenumberoftext(line.szgr);
    if (!gs.isimperialsizes) bar = core::sizenumbercurrentmode(static_cast<double>(bar));
    return bar;
  };
  // A record decides alone, whatever the type is called. A class flag starting with L gives light
  // without reading the size; otherwise bars below number 4 are light and the rest heavy.
  if (const auto rec = shaperecordfortype(t); rec > 0) {
    const std::string flag =
        core::ucase(core::trimleftnulsandblanks(bs.shapes[static_cast<std::size_t>(rec)].classflag));
    return flag.rfind('L', 0) == 0 || barnumber() < 4 ? 2 : 1;
  }
  if (startswith(t, "L")) return 2;
  if (istype3family(t) || isoneof(t, "T99", "SP", "SPS", "SPR", "S4A", "S4B", "S4C", "B7", "B8",
                                     "B9", "B10", "B13", "10A", "10C", "10B", "84"))
    return 2;
  if (startswith(t, "S") || startswith(t, "T")) return 2;
  if (isoneof(t, "9B", "9M", "9F", "9FX", "9E", "9G", "9H", "9C", "9D", "25", "11", "13", "13A",
                 "13B", "13C") ||
      startswith(t, "26") || istype37abc(t))
    return 2;
  // For these types the mode and a preference decide, and the bar size plays no part.
  if (isoneof(t, "9", "10") || istype37or9a(t))
    return gs.isestimatingmode && gs.parmsline367 ? 2 : 1;
  return barnumber() >= 4 ? 1 : 2;
}

namespace {

// Leaves the slot alone when it already holds a value, when the type does not use its letter, or
// when neither a shapes record nor a built-in rule covers it.
void slotdefault(std::int16_t n, store::barline& line, bool hooksoff) {
  if (n < 1 || n > 12) return;
  if (!linehasbendtype(line)) return;
  auto& slot = line.dim[static_cast<std::size_t>(n)];
  if (slot != 0) return;
  const std::string type = core::trimvariant(line.typ);
  if (!usesslot(type, n)) return;
  const bool usershape = shaperecordfortype(type) > 0;
  const bool builtin = isoneof(dimensionletter(n), "A", "F", "G", "J", "H") ||
                       (n == 5 && type == "SPS") || (n == 9 && type == "B2A") ||
                       (n == 11 && (type == "B17" || type == "B12")) ||
                       (n == 12 && type == "S9E");
  if (!usershape && !builtin) return;

  const std::int16_t size = sizenumberoftext(line.szgr);
  auto hook = [&](std::int16_t k, const std::string& t) {
    return static_cast<std::int32_t>(hooklength(k, t, size, false));
  };
  // A record's own hook for the slot comes first and is given even with hooksoff set. A length of
  // 0 falls through to the built-in rules below.
  if (usershape) {
    if (const auto h = hook(n, type); h != 0) {
      slot = h;
      return;
    }
  }
  // The short tie legs are 7 quarter-inches; in a metric job that is written in millimetres.
  const std::int32_t shortleg = core::lengthfromquarterinches(7);
  switch (n) {
    case 1:
      if (type == "T3" || hooksoff) return;
      slot = type == "T22" ? shortleg : hook(1, type);
      return;
    case 7: {
      if (type == "T3" || hooksoff) return;
      if (isoneof(type, "T22", "T23", "T24")) {
        slot = shortleg;
        return;
      }
      slot = hook(7, type);
      const std::int32_t a = line.dim[1];
      const std::int32_t diff = slot - a;
      // A G hook within 4 units of the A leg takes A's value so that the two legs match: with A
      // 42, a hook of 45 becomes 42, but with A 50 it stays 45. Slot 1 must be filled before slot
      // 7 for this; at 0 it is ignored.
      if (a > 0 && diff != 0 && diff >= -4 && diff <= 4 &&
          isoneof(type, "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "T1", "T2", "T4",
                        "T7", "T7D", "T7E", "T11", "T12", "T13"))
        slot = a;
      return;
    }
    case 5:
      if (type == "SPS") slot = hook(1, "S3");
      return;
    case 6:
      // F of type 4A repeats B, so slot 2 has to be entered first.
      if (type == "4A")
        slot = line.dim[2];
      else if (type == "SPS")
        slot = hook(1, "S3");
      return;
    case 8: {
      if (hooksoff || istype3family(type)) return;
      // Compares the leading number, so a suffix after 19 or 34 does not bring the hook back.
      const double lead = core::val(type);
      if (lead == 19 || lead == 34) return;
      if (isoneof(type, "S4A", "T7A", "T14", "T18", "S9E")) return;
      slot = hook(8, type);
      return;
    }
    case 9:
      if (type == "B2A") slot = hook(1, "S4");
      return;
    case 10:
      if (type == "T24" || hooksoff) return;
      if (startswith(type, "S") || startswith(type, "T") || type == "B16" ||
          type == "B11")
        slot = hook(10, type);
      return;
    case 11:
      // These types have no rule of their own here and borrow the hook of another type's slot;
      // hooksoff does not apply to them.
      if (type == "B12")
        slot = hook(1, "S4");
      else if (type == "B17")
        slot = hook(8, "S8");
      return;
    case 12:
      if (type == "S9E" && !hooksoff) slot = hook(1, "S4");
      return;
    default:
      return;
  }
}

}  // namespace

void bendtypedefaults(std::int16_t n, store::barline& line) {
  slotdefault(n, line, settings::gs.parmsline10 != 0);  // preference line 10 is not "Y"
}

// Passing false lifts just the preference; a filled slot and the types excluded by name are still
// left alone.
void bendtypedashdefault(std::int16_t n, store::barline& line) { slotdefault(n, line, false); }

// Compares n with the two legs and not with the hypotenuse. For built-in type 3 (CHK, EHK) and n
// 10, firstset 1 gives 3, 10, 11 and firstset 2 gives 5, 10, 11. An n of 0 would match the first
// empty set, so n must be 1 or more.
bool bendtypesets(const std::string& bendtype, std::int32_t firstset, std::int32_t n,
                  std::int32_t& a, std::int32_t& b, std::int32_t& c) {
  for (std::int32_t k = firstset; k <= 5; ++k) {
    bendtypeset1(bendtype, k, a, b, c);
    if (b == n || c == n) return true;
  }
  a = b = c = 0;
  return false;
}

std::int16_t hooklengtht1t2(const std::string& sizetext, core::flag t1) {
  const std::int16_t size = core::cint16(core::val(sizetext));
  return t1 ? hooklength(1, "T1", size, true) : hooklength(1, "T2", size, false);
}

core::flag isarcorstype(const std::string& bendtype) {
  if (istype37abc(bendtype)) return core::flagtrue;
  const std::string t = cleantype(bendtype);
  // "S4A" counts because its number reads as 4, while "SP" has no number and reads as 0.
  return core::toflag(t.size() >= 2 && t[0] == 'S' && core::val(t.substr(1)) >= 1);
}

core::flag istbtype(const std::string& bendtype) {
  const std::string t = cleantype(bendtype);
  // The length test keeps out a bare "T" or "B", and T99 would otherwise pass the number test
  // below.
  if (t == "T99" || t.size() < 2) return core::flagfalse;
  const double rest = core::val(t.substr(1));
  if (t[0] == 'T') return core::toflag(rest >= 1);
  if (t[0] == 'B')
    return core::toflag((rest >= 1 && rest <= 9) || t == "B10" || t == "B13");
  return core::flagfalse;
}

}  // namespace bending
