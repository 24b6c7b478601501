/*
 * Builds the path string a bar is drawn from, either as a chain of 11-character leg items or as a
 * list of x, y and z cells. barpathstring checks the settings, the bend type and the size, then
 * hands the work to the shapes table or to a rule of the registry. A rule fills a pathwork with
 * letters, directions and angles, may run its own computation, and names the assembler that writes
 * the text. For legs the order matters: field bends merge into neighbouring legs, letters are
 * masked, the check field is added, then zero-length ends are trimmed. A refusal comes back as an
 * empty string.
 */
#include "bending/paths/barpath.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "bending/types/angleexpressions.h"
#include "bending/types/bendtypes.h"
#include "bending/types/enddirections.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

// Writes a length into the letter's slot as field text and returns the text that stood there. An
// unknown letter changes nothing and gives an empty string.
std::string quarterstocode(const std::string& letter, const std::int16_t& length,
                           std::vector<std::string>& fields) {
  const std::int16_t index = dimletterindexab(letter);
  if (index <= 0) return "";
  const auto i = static_cast<std::size_t>(index);
  if (fields.size() <= i) fields.resize(i + 1);
  std::string previous = fields[i];
  if (core::savedimperiallengths) {
    // Splits quarter-inches into three digits of feet, two of inches and one of quarters: 203 is 4
    // feet (192) with 11 left, which is 2 inches and 3 quarters, so letter A gets "A004023".
    const std::int64_t feet = static_cast<std::int64_t>(core::wholepart(length / 48.0));
    const std::int64_t rest = length - feet * 48;
    const std::int64_t inches = static_cast<std::int64_t>(core::wholepart(rest / 4.0));
    const std::int64_t quarter = rest - inches * 4;
    fields[i] = letter + core::formatmask(static_cast<double>(feet), "000") +
                core::formatmask(static_cast<double>(inches), "00") +
                core::formatmask(static_cast<double>(quarter), "0");
  } else {
    fields[i] = letter + core::formatmask(length, "000000");
  }
  return previous;
}

// --- gates and small steps ---

const std::set<std::string>& drawabletypes() {
  static const std::set<std::string> types = [] {
    const std::string list =
      "1 1A 1B 2 2A 2B 2D 2E T41 T64 3 4 4A 4B 5 5A 5B 6 6A 6F 6D 6E 7 7A 7B 7C 7D 8 12 12A T48 14 16 "
      "17 18 19 20 21 22 22A 23 23A 24 27 33 33A 33B 34 35 36 39 40 41 42 43 44 45 46 47 48 49 71 72 "
      "72A 74 74B 9L S1 S2 S2A S2B S2C S3 S3B S4 S4D S4E T5B S5 S5A S6 S7 S7A S7B S8 S9 S9A S5B S5C "
      "S9N S9D S9K S9L S9F S9J S10 T1 T1A T1B T2 T4 T4A T5 T6 T7 T7A T7C T7B T7G T7D T7E T7F S9T S9U "
      "S27 T8 T9 T9A T10 T11 T12 T13 T14 T17 T18 T19 T26 T29 35A 35B T27 T30 T88 T87 T91 T89 T92 36A "
      "9 9A 9B 9M 9F 9FX 9E 9G 9H 9C 9D 37 37A 37B 37C 10 11 32 13 13A 13B 13C S31 81 S11 S12 S16 T90 "
      "SP1 S33 T3 T15 T3A T3B T3G T3H 3A 15 3B 3C 3F 3D 3E S4A 82 82A 83 84 T22 T23 T24 T31 T32 T20 "
      "T21 T54 B1 B2 B2A B3 14X B4 B11 B19 B16 B14 B17 B12 B5 B5A B15 B18 B6 T33 48A 46B 46C 48B 48C "
      "20A S19 DTS S20 S21 25 26 26A 25B 26B 6B 6C 74A T3C T3D T3M T3N 4C T3E T3F T3K T3L T3P T3J 75 "
      "T28 S9B S9G S9R S9C 12B 12C S9E S9H T34 T55 T35 T36 T59 T60 72B 72C T5A 45A H12 H16 H13 H14 "
      "H15 T25 24A T37 S4B S4C B7 B8 B9 B10 B13 T38 T39 T40 S28 S34 S29 S22 S30 T42 T43 T53 T45 S24 "
      "S26 S25 T44 T46 T52 T50 T47 T51 T63 S23 S32 74C S9M S9P S9S S9Q S2D 74D 74E 10B SPR T57 T56 "
      "T67 T66 T9B T58 36B T61 T62 T93 ";
    std::set<std::string> s;
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find(' ', start);
      if (end == std::string::npos) end = list.size();
      // Runs of blanks and the blank that closes the list give an empty piece, which is not
      // inserted.
      if (end > start) s.insert(list.substr(start, end - start));
      start = end + 1;
    }
    return s;
  }();
  return types;
}

namespace {

// The shapes table record of the index, nullptr outside the table.
const shaperecord* shapeat(std::int32_t index) {
  if (index <= 0 || static_cast<std::size_t>(index) >= bs.shapes.size()) return nullptr;
  return &bs.shapes[static_cast<std::size_t>(index)];
}

// The text must be longer than the two signs, so a bare "++" does not count as ending in them.
bool endsinplusplus(const std::string& t) { return t.size() > 2 && t.compare(t.size() - 2, 2, "++") == 0; }

}  // namespace

// A type of the shapes table is judged by its record alone; the built-in list and the settings are
// consulted just for types without one.
core::flag isdrawablebendtype(const std::string& bendtype) {
  if (const shaperecord* r = shapeat(shaperecordfortype(bendtype))) {
    std::int32_t count = 0;
    for (std::size_t s = 1; s <= 9; ++s) {
      const std::string t = core::trimvariant(r->segments[s]);
      // The slot after a segment ending in "++" is passed over and adds nothing to the count; t
      // was read before the skip, so the "++" segment itself still counts. Slot 9 has no successor
      // to skip.
      if (s < 9 && endsinplusplus(t)) ++s;
      if (!core::isblanktext(t)) ++count;
    }
    for (std::int32_t s = 1; s <= count; ++s) {
      const auto i = static_cast<std::size_t>(s);
      if (!core::isblanktext(r->segments[i]) && r->benddirections[i] == 0) return core::flagfalse;
    }
    return core::flagtrue;
  }
  const std::string upper = core::ucase(core::trimvariant(bendtype));
  if (drawabletypes().count(upper) != 0) return core::flagtrue;
  if (upper == "SP" || upper == "T99") return core::flagtrue;
  // A blank type and "STR" both mean a bar without a bend type of its own here, and the setting
  // decides whether such bars are drawn.
  if (upper.empty() || upper == "STR") return core::toflag(settings::gs.parmsline328 != 0);
  return core::toflag(enddirectioncode(bendtype));
}

// Compares the size with a comma list from the settings; a blank list lets every size through.
core::flag isdrawablesize(const std::string& sizetext) {
  const std::string& list = settings::gs.parmsline329;
  if (core::isblanktext(list)) return core::flagtrue;
  const double digits = core::val(core::digitsonly(sizetext));
  const double size = settings::gs.isimperialsizes != 0
                          ? core::roundhalfeven(digits)
                          : static_cast<double>(core::sizenumbercurrentmode(digits));
  for (std::int16_t k = 1; k <= 20; ++k) {
    const std::string item = core::commafield(list, k);
    // The first blank entry ends the list, so with "4,5,,6" size 6 is refused. At most 20 entries
    // are read.
    if (core::isblanktext(item)) return core::flagfalse;
    if (core::val(item) == size) return core::flagtrue;
  }
  return core::flagfalse;
}

// Replaces every occurrence of each masked character in the path, not just the first. trimpathends
// later recognises a masked leg by this "*".
void maskpathletters(std::string& path, const std::string& masked) {
  for (char c : masked) path = core::replaceall(path, std::string(1, c), "*");
}

core::flag isspecialpathtype(const std::string& bendtype) {
  // This setting switches the special treatment off for every type, the listed ones included.
  if (settings::gs.parmsline439 != 0) return core::flagfalse;
  bool outofplane = false;
  if (const shaperecord* r = shapeat(shaperecordfortype(bendtype))) {
    for (std::size_t k = 1; k <= 9; ++k) {
      // One direction code above 2 in the record is enough to make the type special.
      if (r->benddirections[k] > 2) outofplane = true;
    }
  }
  static const std::set<std::string> special = {"25", "26", "26A", "25B", "26B", "6B", "6C",
                                                "2A", "2B", "2D", "2E", "74A", "SPR"};
  if (special.count(core::ucase(core::trimvariant(bendtype))) != 0) return core::flagtrue;
  return core::toflag(outofplane);
}

// --- working values ---

void pathwork::setletters(const std::string& l) {
  letters = l;
  // A bar has one bend fewer than it has legs: "ABC" gives 2 bends, and an empty text gives 0, not
  // -1.
  setbendcount(static_cast<std::int16_t>(l.empty() ? 0 : l.size() - 1));
}

// Bends are numbered from 1, so slot 0 is spare and the vectors hold n + 1 entries. Entries
// already present keep their values; just the added ones get angle "000" and direction "1".
void pathwork::setbendcount(std::int16_t n) {
  const std::size_t size = static_cast<std::size_t>(n < 0 ? 0 : n) + 1;
  angles.resize(size, "000");
  directions.resize(size, "1");
}

std::string pathwork::text(const std::string& letter) const {
  const std::int16_t i = dimletterindexab(letter);
  if (i <= 0 || static_cast<std::size_t>(i) >= fields.size()) return "";
  return fields[static_cast<std::size_t>(i)];
}

// Returns the replaced text, or an empty string without any change when the letter is unknown. The
// field list grows when the slot lies beyond its end.
std::string pathwork::settext(const std::string& letter, const std::string& t) {
  const std::int16_t i = dimletterindexab(letter);
  if (i <= 0) return "";
  const auto k = static_cast<std::size_t>(i);
  if (fields.size() <= k) fields.resize(k + 1);
  std::string previous = fields[k];
  fields[k] = t;
  return previous;
}

// A field that cannot be turned into a code counts as zero length instead of stopping the whole
// path.
std::string pathwork::code(const std::string& letter) const {
  try {
    return dimensionfieldcode(text(letter));
  } catch (const std::exception&) {
    return "00000";
  }
}

std::int32_t pathwork::value(const std::string& letter) const {
  return core::dimensionlettervalue(letter, fields);
}

// Use the returned reference before adding another point, since growth may move the stored points.
pathpoint& pathwork::addpoint() {
  points.emplace_back();
  return points.back();
}

// --- assemblies ---

namespace {

// The length value of item k (1-based) of a path; 0 for an item the path does not hold.
double itemvalue(const std::string& path, std::size_t k) {
  // An item is a letter, a five-character length code, a three-digit angle, a direction and "@",
  // 11 characters in all. Item 2 starts at index 11, so its code starts at 12; core::mid counts
  // from 1, hence the extra 1 below.
  const std::size_t start = 11 * (k - 1) + 1;
  if (k == 0 || start >= path.size()) return 0;
  return core::roundhalfeven(core::val(core::mid(path, start + 1, 5)));
}

// Overwrites the code in place with exactly five characters (37 becomes "00037"), so the positions
// of the other items do not shift. A path too short to hold the code is left alone.
void setitemvalue(std::string& path, std::size_t k, double value) {
  const std::size_t start = 11 * (k - 1) + 1;  // 0-based index of the length code
  if (k == 0 || start + 5 > path.size()) return;
  const double rounded = core::roundhalfeven(value);
  const std::string code =
      core::right("00000" + std::to_string(static_cast<std::int64_t>(rounded)), 5);
  path.replace(start, 5, code);
}

// Positions count from 1 in work.letters. They match the item numbers of the path only while no
// item has been trimmed away.
bool hasfieldbend(const pathwork& work, std::size_t position) {
  if (position == 0 || position > work.letters.size()) return false;
  return work.text(work.letters.substr(position - 1, 1)).find("FB") != std::string::npos;
}

}  // namespace

// Removes legs marked "FB" at the ends of the bar by adding their lengths to the next leg inward.
// True means the path can be used, also when nothing is marked; false means the marks are placed
// where they cannot be merged, and the path is cleared.
bool applyfieldbends(pathwork& work) {
  std::size_t f1 = 0, f2 = 0;
  for (std::size_t p = 1; p <= work.letters.size(); ++p) {
    if (hasfieldbend(work, p)) {
      if (f1 == 0) f1 = p;
      f2 = p;
    }
  }
  if (f1 == 0) return true;
  std::size_t c = 2;
  // A single mark is held in f1 alone; f2 goes to 0 so that it cannot match the last leg in the
  // tests below.
  if (f1 == f2) {
    c = 1;
    f2 = 0;
  }
  std::string& path = work.path;
  const std::size_t items = path.size() / 11;
  std::size_t d1 = 0, d2 = 0;
  for (std::size_t k = 1; k <= items; ++k) {
    // d1 and d2 become the first and last legs with a positive length, so zero-length legs outside
    // them do not hide the real ends of the bar.
    if (itemvalue(path, k) > 0) {
      if (d1 == 0) d1 = k;
      d2 = k;
    }
  }
  const std::size_t span = d2 - d1 + 1;
  bool accepted = false;
  // At least one leg must remain to take the merged lengths. Without any positive length d1 and d2
  // stay 0, span is 1 and the path is refused.
  if (span > c) {
    // One mark must sit on an end leg. Two must sit one on each end, on the first two legs, or on
    // the last two.
    if (c == 1) accepted = f1 == d1 || f1 == d2;
    else
      accepted = (f1 == d1 && f2 == d2) || (f1 == d1 && f2 == d1 + 1) ||
                 (f1 + 1 == d2 && f2 == d2);
  }
  if (!accepted) {
    path.clear();
    return false;
  }
  if (f1 == d1) {
    // Works inward so that a length already merged is carried on: 10, 20, 30 with the first two
    // legs marked becomes 0, 30, 30 and then 0, 0, 60.
    for (std::size_t p = d1; p <= d1 + 1; ++p) {
      if (!hasfieldbend(work, p)) break;
      setitemvalue(path, p + 1, itemvalue(path, p) + itemvalue(path, p + 1));
      setitemvalue(path, p, 0);
    }
  }
  if (f1 == d2 || f2 == d2) {
    // The same from the far end, outermost leg first. With both end legs of 10, 20, 30 marked, the
    // middle leg is 30 by now and ends as 60.
    for (std::size_t p : {d2, d2 - 1}) {
      if (p < 2 || !hasfieldbend(work, p)) break;
      setitemvalue(path, p - 1, itemvalue(path, p) + itemvalue(path, p - 1));
      setitemvalue(path, p, 0);
    }
  }
  return true;
}

// Drops zero-length items from both ends while the last five characters, the end mark, are set
// aside and put back unchanged.
std::string trimpathends(const std::string& path, const std::string& bendtype) {
  const std::string endmark = core::right(path, 5);
  std::string s = core::left(path, static_cast<std::int64_t>(path.size()) - 5);
  while (!s.empty() && core::roundhalfeven(core::val(core::mid(s, 2, 5))) == 0)
    s = s.size() > 11 ? s.substr(11) : std::string();
  // Type 84 keeps its zero-length legs at the far end; the leading ones are dropped for it as
  // well.
  if (!core::sametextignorecase(bendtype, "84")) {
    while (!s.empty()) {
      // The last item's length code; a string not made of whole items is left as it came.
      if (s.size() < 10) return path;
      const std::string code = s.substr(s.size() - 10, 5);
      // An "@" inside the code shows that the text does not divide into 11-character items, so
      // cutting by position would split one.
      if (code.find('@') != std::string::npos) return path;
      if (core::roundhalfeven(core::val(code)) != 0) break;
      s = s.size() > 11 ? s.substr(0, s.size() - 11) : std::string();
    }
  }
  // The leg that is now last has no bend after it, so its angle and direction are zeroed:
  // "A000100901@" followed by a zero B leg ends as "A000100000@". A masked last leg keeps its
  // angle and direction.
  if (s.size() > 5 && s.size() >= 11 && s[s.size() - 11] != '*') s.replace(s.size() - 5, 5, "0000@");
  return s + endmark;
}

void assemblesegmentpath(pathwork& work) {
  std::string& path = work.path;
  path.clear();
  const std::size_t bends = work.angles.size() - 1;
  for (std::size_t i = 1; i <= work.letters.size(); ++i) {
    const std::string letter = work.letters.substr(i - 1, 1);
    path += letter + work.code(letter);
    if (i <= bends) {
      std::string angle = work.angles[i];
      // An angle holding a minus sign is written as "000", which keeps the field three characters
      // wide.
      if (angle.find('-') != std::string::npos) angle = "000";
      const std::string direction = i < work.directions.size() ? work.directions[i] : "0";
      path += angle + direction + "@";
    }
  }
  // The last leg normally has no bend, and this filler brings its item to the full 11 characters
  // that the item arithmetic relies on. When there is a bend for each letter, the loop has already
  // completed it.
  if (bends < work.letters.size()) path += "0000@";
  if (!applyfieldbends(work)) return;
  maskpathletters(path, work.masked);
  // The check field is worked out from the masked path before the ends are trimmed; moving either
  // step would change its value.
  path += "<" + core::sequencecheckfield(path);
  path = trimpathends(path, work.bendtype);
}

void assemblepointlist(pathwork& work) {
  work.path.clear();
  if (settings::gs.parmsline438 != 0) return;
  // The cells are in the dimension unit. Quarter-inch cells become millimetres or inches as
  // the drawing asks; millimetre cells are already in the unit every metric path is drawn in.
  const bool quarterinches = core::savedimperiallengths != 0;
  const bool mm = settings::gs.parmsline327 != 0;
  static const char axes[] = {'x', 'y', 'z'};
  // Point 0 is not written; the list starts with point 1.
  for (std::size_t n = 1; n < work.points.size(); ++n) {
    const pathpoint& row = work.points[n];
    const double cells[] = {row.x, row.y, row.z};
    for (int k = 0; k < 3; ++k) {
      double v = core::roundhalfeven(cells[k]);
      if (quarterinches) {
        // Rounded once before and once after the conversion, halves going to the even number: 10
        // quarter-inches are 63.5 mm, written as 64, or 2.5 inches, written as 2.
        v = mm ? v * 25.4 / 4 : v / 4;
        v = core::roundhalfeven(v);
      }
      // A cell beyond any drawing is left out rather than written as a wrapped number.
      if (!(std::fabs(v) < 9e15)) continue;
      // The range test above is also false for a value that is not a number, so the cast sees
      // finite values within 64 bits.
      work.path += std::string(1, axes[k]) + std::to_string(static_cast<std::int64_t>(v)) + "@";
    }
  }
}

// --- the registry ---


const pathregistry& pathrules() {
  // Built on the first call and shared by all later ones.
  static const pathregistry registry = [] {
    pathregistry r;
    // In chain order: where two families name a type, the first keeps it.
    addstraightandtwobendpathrules(r);
    addmultilegpathrules(r);
    addinclinedlegpathrules(r);
    addstypespathrules(r);
    addcomputedradiusarcpathrules(r);
    addmaskedsegmentpathrules(r);
    addsegmenttablepathrules(r);
    addttypespathrules(r);
    addnumberedsbpathrules(r);
    addslopedlegpathrules(r);
    addcomputedsegmentpathrules(r);
    addrepeatedlooppathrules(r);
    addspiralcoilpathrules(r);
    addcomputedsinglearcpathrules(r);
    addfixedanglearcpathrules(r);
    addarclengthpathrules(r);
    // The point-list types close the chain: the out-of-plane legs, then the multi-pitch spiral,
    // then the two-slope offsets (their own blocks interleave, but none of them shares a type).
    addoutofplanepathrules(r);
    addmultipitchspiralpathrules(r);
    addtwoslopeoffsetpathrules(r);
    return r;
  }();
  return registry;
}

namespace {

// The terms of a path rule's angle expressions: sXY from the bar's fields, bN worked out from
// its own expression (so a bend may name a later one) or, without one, as the bend stands.
class pathanglevalues : public anglevalues {
 public:
  pathanglevalues(const pathrule& rule, pathwork& work, int depth)
      : rule_(rule), work_(work), depth_(depth) {}

  std::string slope(char longer, char side) override {
    return core::sequencebendangle(std::string(1, longer), std::string(1, side), work_.fields);
  }

  // Works the named bend out afresh from its expression, whatever its slot holds at that moment.
  // From the twelfth nested level on, the slot's present angle is taken instead, which ends a ring
  // of bends. n counts from 1, the rule's list from 0.
  std::string bend(std::size_t n) override {
    if (n >= 1 && n <= rule_.angles.size() && depth_ < 12 && !rule_.angles[n - 1].empty())
      return pathangle(rule_.angles[n - 1], rule_, work_);
    return n < work_.angles.size() ? work_.angles[n] : "000";
  }

 private:
  const pathrule& rule_;
  pathwork& work_;
  int depth_;
};

}  // namespace

std::string pathangle(const std::string& expression, const pathrule& rule, pathwork& work) {
  // Bends that name each other in a ring end here rather than recursing for ever.
  static int depth = 0;
  if (depth > 12) return "000";
  // The counter is shared by the nested calls made through pathanglevalues::bend. A return added
  // between here and the decrement would leave it raised for later calls.
  ++depth;
  pathanglevalues values(rule, work, depth);
  const angleexpression x = readangleexpression(expression);
  std::string result;
  if (!x.valid) {
    // Text that does not read as an expression is itself the angle.
    result = expression;
  } else if (x.single()) {
    result = angletermtext(x.terms[0], values);
  } else {
    // Terms are summed first and rounded once, then written as a three-digit field.
    result = core::threedigitfield(core::cint16(core::roundhalfeven(anglesum(x.terms, values))));
  }
  --depth;
  return result;
}

void applypathrule(const pathrule& rule, pathwork& work) {
  // Letters come first because they set the number of bends, and with it the slots that the
  // directions and angles below may fill. Entries beyond that number are ignored.
  if (!rule.letters.empty()) work.setletters(rule.letters);
  for (std::size_t i = 0; i < rule.directions.size(); ++i) {
    if (i + 1 < work.directions.size()) work.directions[i + 1] = rule.directions.substr(i, 1);
  }
  for (std::size_t i = 0; i < rule.angles.size(); ++i) {
    // An empty expression leaves the bend's angle as it stands.
    if (!rule.angles[i].empty() && i + 1 < work.angles.size())
      work.angles[i + 1] = pathangle(rule.angles[i], rule, work);
  }
  // Runs after the rule's fixed values are in place, so it can read or replace them before the
  // path is assembled. False leaves an empty path and skips the assembly.
  if (rule.computed && !rule.computed(work)) {
    work.path.clear();
    return;
  }
  switch (rule.finish) {
    case pathfinish::segments: assemblesegmentpath(work); break;
    case pathfinish::points: assemblepointlist(work); break;
    case pathfinish::pointsthensegments:
      assemblepointlist(work);
      assemblesegmentpath(work);
      break;
    case pathfinish::none: break;
  }
}

// --- the request ---

namespace {


}  // namespace

std::string barpathstring(pathfields& fields, std::array<std::int32_t, 2>& outpair,
                          std::int16_t flag) {
  if (settings::gs.parmsline377 != 0) return "";
  outpair = {0, 0};
  // Grows the caller's field list so that the fixed positions used below exist: 3 for the size, 14
  // for the bend type, 15 to 26 for the twelve dimensions.
  if (fields.size() < pathfieldcount) fields.resize(pathfieldcount);
  pathwork work(fields, outpair);
  work.flag = flag;
  work.bendtype = core::trimleftnulsandblanks(core::trimrightnulsandblanks(fields[14]));
  bool alldimsblank = true;
  for (std::size_t n = 1; n <= 12; ++n) {
    if (!core::isblanktext(fields[14 + n])) {
      alldimsblank = false;
      break;
    }
  }
  if (alldimsblank) {
    if (settings::gs.parmsline328 == 0) return "";
    fields[14] = "STR";
  }
  double diameter = core::roundhalfeven(core::bardiameterlength(core::sizenumberfromtext(fields[3])));
  // With metric lengths the rounded diameter is scaled and cut to a whole number: 25 gives 3.937
  // and so 3.
  if (settings::gs.isimperiallengths == 0) diameter = core::wholepart(diameter * 0.15748);
  std::int32_t d = 0;
  // A diameter outside the 32-bit range leaves the bar diameter of the work as it was.
  if (core::tryint32(diameter, d)) work.bardiameter = d;
  if (!isdrawablebendtype(work.bendtype) || !isdrawablesize(fields[3])) return "";
  work.path.clear();
  work.masked.clear();
  const std::int32_t record = shaperecordfortype(work.bendtype);
  // The shapes table comes before the registry, so a record there replaces a built-in rule for the
  // same type.
  if (record != 0) {
    shapesfilepath(record, work);
    return work.path;
  }
  const pathrule* rule = pathrules().find(work.bendtype);
  // A type can pass the gate above and still have no rule; it then gives an empty path.
  if (!rule) return "";
  applypathrule(*rule, work);
  return work.path;
}

}  // namespace bending
