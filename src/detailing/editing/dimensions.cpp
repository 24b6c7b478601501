// A dimension cell: the pick, the hold and critical marks, the value with its shorthands, "-"
// to solve or default, the bend-type rules for "=" and angles, and the missing-dimension box.
#include <cmath>
#include <limits>

#include "bending/checks/bendchecks.h"
#include "bending/types/bendclass.h"
#include "bending/types/bendtypes.h"
#include "bending/lengths/hookshorthand.h"
#include "bending/lengths/linelengths.h"
#include "bending/types/shapes.h"
#include "bending/types/stirrups.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

namespace editing {

namespace {

constexpr double pi = 3.14159;

std::string upper(const std::string& t) { return core::ucase(core::trimvariant(t)); }

// A computed dimension is stored only when it fits.
void storedim(store::barline& l, int slot, double value) {
  // Callers may pass 0 for a slot that does not exist. A bad slot or an infinite or undefined
  // value leaves the dimensions as they were.
  if (slot < 1 || slot > 12) return;
  if (!std::isfinite(value) || value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min())
    return;
  l.dim[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(value);
}

double rounded(double v) { return core::roundhalfeven(v); }
double sinof(int a) { return std::sin(a * pi / 180.0); }
double cosof(int a) { return std::cos(a * pi / 180.0); }
double tanof(int a) { return std::tan(a * pi / 180.0); }

// The leg whose sine gives the edited dimension, for the types of bend group 3; 0 none.
int group3leg(const std::string& typ, int col) {
  struct row {
    const char* types[2];
    int col;
    char leg;
  };
  static const row rows[] = {
      {{"82A", "82"}, 34, 'B'}, {{"82A", "82"}, 35, 'F'}, {{"83", nullptr}, 34, 'A'},
      {{"83", nullptr}, 35, 'C'}, {{"46B", "46C"}, 33, 'D'}, {{"14", nullptr}, 34, 'B'},
      {{"14", nullptr}, 35, 'D'}, {{"22", "22A"}, 34, 'C'}, {{"22", "22A"}, 35, 'E'},
      {{"4C", nullptr}, 34, 'C'}, {{"4C", nullptr}, 35, 'E'}, {{"4C", nullptr}, 36, 'A'},
      {{"4C", nullptr}, 32, 'G'}, {{"23", "23A"}, 34, 'C'}, {{"23", "23A"}, 35, 'E'},
      {{"6A", nullptr}, 34, 'C'}, {{"T24", nullptr}, 35, 'D'}, {{"S34", nullptr}, 34, 'B'},
      {{"S34", nullptr}, 32, 'C'}, {{"S34", nullptr}, 36, 'E'}, {{"S34", nullptr}, 35, 'F'}};
  // The place of the letter gives the slot, counted from 1: B is 2 and R is 12. For type 82 in
  // column 34, which is slot 10, the answer is 2. The type must come in upper case and trimmed.
  const std::string letters = "ABCDEFGJOHKR";
  for (const auto& r : rows) {
    if (r.col != col) continue;
    for (const char* t : r.types)
      if (t && typ == t) return static_cast<int>(letters.find(r.leg)) + 1;
  }
  return 0;
}

}  // namespace

// Works on slot k after dimensionentry has stored the plain reading of the cell, and may overwrite
// it. The slots d, r and s are the diagonal and its two legs.
void benddimensionrules(rowcall& c, int k) {
  auto& l = lineat(c.index);
  const std::string typ = upper(l.typ);
  auto dim = [&](int slot) -> std::int32_t { return slot >= 1 && slot <= 12 ? l.dim[static_cast<std::size_t>(slot)] : 0; };
  std::int32_t d = 0, r = 0, s = 0;
  // 45-degree legs from the diagonal.
  if (core::trimvariant(c.text) == "=" && bending::bendtypesets(l.typ, 1, k, d, r, s) && d >= 1 && dim(d) != 0) {
    // At 45 degrees both legs are equal, so the second copies the first: a diagonal of 1000 gives
    // 707 and 707.
    storedim(l, r, rounded(dim(d) / 1.4142));
    storedim(l, s, dim(r));
  }
  // Here "=" is only another way to write 45 degrees; the angle branch below does the work.
  if (core::trimvariant(c.text) == "=" && bending::bendtypeset3(typ)) setcell(c, "45<");
  const std::string t = core::trimvariant(c.text);
  if (t.empty() || t.back() != '<') return;
  if (!(bending::bendtypeset2(typ) || bending::bendtypeset3(typ) || bending::shaperecordfortype(typ) > 0)) return;
  int a = core::numtextint16(core::replaceall(t, "<", ""));
  if (a <= 0) return;
  const bool s31arc = typ == "S31" && c.col == 27;
  if (bending::istype37or9a(typ) || bending::istype37abc(typ) || s31arc) {
    if (a < 5 || a >= 360) core::playerrorsound();
    // The angle becomes an arc length from the radius in slot 12: radius 100 and 90 degrees give
    // 157. Without a radius nothing is stored.
    if (dim(12) >= 1) storedim(l, s31arc ? 3 : 2, std::floor(dim(12) * 2 * pi * a / 360));
    return;
  }
  // An obtuse angle is replaced by its supplement, so 120 is worked as 60. What is still 90 or
  // more has no usable slope triangle and clears the dimension.
  if (a >= 91 && a <= 179) a = 180 - a;
  if (a >= 90) {
    core::playerrorsound();
    l.dim[static_cast<std::size_t>(k)] = 0;
    return;
  }
  if (bending::bendtypeset3(typ)) {
    const int leg = group3leg(typ, c.col);
    // With a leg of 1000, 30 degrees gives 500.
    if (leg > 0) storedim(l, k, rounded(sinof(a) * dim(leg)));
    return;
  }
  if (!bending::bendtypesets(l.typ, 1, k, d, r, s) || d < 1) return;
  // A known diagonal gives both legs: 1000 at 30 degrees gives 500 and 866. Without one, the
  // edited leg comes from the other: s of 1000 gives r of 577, and r of 1000 gives s of 1732. A
  // missing other leg gives 0.
  if (dim(d) != 0) {
    const double diagonal = dim(d);
    storedim(l, r, rounded(sinof(a) * diagonal));
    storedim(l, s, rounded(cosof(a) * diagonal));
  } else if (k == r) {
    storedim(l, r, dim(s) < 1 ? 0 : rounded(dim(s) * tanof(a)));
  } else if (k == s) {
    storedim(l, s, dim(r) < 1 ? 0 : rounded(dim(r) / tanof(a)));
  }
}

void dimensionentry(rowcall& c) {
  const int i = c.index;
  // Columns 25 to 36 are the dimension slots 1 to 12.
  const int k = c.col - 24;
  if (upper(c.text) == "P") {
    std::int32_t distance = 0;
    if (editinghooks.cadpicktwopoints(distance)) {
      setcell(c, core::trimvariant(core::formatlength(distance)));
    } else {
      setcell(c, "");
      core::playerrorsound();
    }
  }
  if (!c.wholeline) {
    std::string t = c.text;
    setorclearholddimension(t, i, k);
  }
  {
    auto& l = lineat(i);
    // A held or critical entry is read as the length before its letter.
    std::string t = core::trimvariant(c.text);
    // At least two characters are required, so a lone H or K is not stripped to nothing.
    if (t.size() >= 2 && (std::toupper(static_cast<unsigned char>(t.back())) == 'H' ||
                          std::toupper(static_cast<unsigned char>(t.back())) == 'K'))
      t.pop_back();
    std::string expanded = bending::lengthshorthand(t, l, -1);
    l.dim[static_cast<std::size_t>(k)] = lengthcalcwrap(expanded);
  }
  if (core::trimvariant(c.text) == "-") {
    auto& l = lineat(i);
    // The three ways are tried in order and the first that succeeds ends the chain: solving from
    // the rest of the line, the stirrup default, then the default of the bend type.
    if (!bending::linedimensionvalue(static_cast<std::int16_t>(k), l) &&
        !bending::stirrupdimsdefault(static_cast<std::int16_t>(k), l))
      bending::bendtypedashdefault(static_cast<std::int16_t>(k), l);
  }
  // Must follow the plain reading above, because text such as "45<" is an angle and its real
  // dimension is put in the slot only here.
  benddimensionrules(c, k);
  auto& l = lineat(i);
  eds.bentlinechanged = -1;
  // The cut length depends on the dimensions and is dropped on every entry; the tag length stays
  // when parmsline181 is on.
  if (!settings::gs.parmsline181) {
    l.taglen = 0;
    l.taglenentered = 0;
  }
  l.cutlen = 0;
  l.cutlenentered = 0;
  arraylinetogridrow(i);
  if (bending::checkbenddimensions(l)) {
    // The flag is held up while the message box is open and is released after it.
    dg.leavecellbusy = -1;
    core::playerrorsound();
    platform::msgbox("There is a MISSING BEND DIMENSION in this bent bar line!",
                     platform::okonly + platform::critical,
                     "Bent Bar Entry - Line # " + core::numstr(l.line));
    dg.leavecellbusy = 0;
  }
}

}  // namespace editing

// Negative dimensions do not count. The bend type change uses this to decide whether there is
// anything to warn about.
bool anydimensionabovezero(const store::barline& line) {
  for (std::size_t k = 1; k <= 12; ++k)
    if (line.dim[k] > 0) return true;
  return false;
}

}  // namespace detailing
