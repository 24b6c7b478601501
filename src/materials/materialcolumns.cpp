// The materials table's columns as the screen shows them.
#include "materials/materialcolumns.h"

#include <cstdio>

#include "core/basic.h"
#include "core/text.h"
#include "materials/materials.h"

namespace materials {

// Each row sets exactly one of the four member pointers, and that choice decides how its cell is
// formatted and parsed. The list is built on the first call and lives until the program ends, so
// callers may keep the reference.
const std::vector<materialcolumn>& materialcolumns() {
  static const std::vector<materialcolumn> c = {
      {"Cat", 1, &materialrecord::category, nullptr, nullptr, nullptr},
      {"I/S/H", 1, &materialrecord::ish, nullptr, nullptr, nullptr},
      {"Short Name", 6, &materialrecord::mat6, nullptr, nullptr, nullptr},
      {"Long Name", 12, &materialrecord::mat12, nullptr, nullptr, nullptr},
      {"Wt Factor", 2, &materialrecord::wtfactor, nullptr, nullptr, nullptr},
      {"Lbs/Unit", 0, nullptr, &materialrecord::lbsperunit, nullptr, nullptr},
      {"Price Units", 2, &materialrecord::priceunits, nullptr, nullptr, nullptr},
      {"Price 1", 0, nullptr, nullptr, nullptr, &materialrecord::price1},
      {"Price 2", 0, nullptr, nullptr, nullptr, &materialrecord::price2},
      {"Price 3", 0, nullptr, nullptr, nullptr, &materialrecord::price3},
      {"Fab Code", 2, &materialrecord::fabcode, nullptr, nullptr, nullptr},
      {"Key Code", 6, &materialrecord::keycode, nullptr, nullptr, nullptr},
      {"Tag Size", 10, &materialrecord::tagsizetoprint, nullptr, nullptr, nullptr},
      {"Tag Grade", 10, &materialrecord::taggradetoprint, nullptr, nullptr, nullptr},
      {"Mill Cert", 26, &materialrecord::millcerttoprint, nullptr, nullptr, nullptr},
      {"SqFt Per", 0, nullptr, nullptr, &materialrecord::sqftper, nullptr},
      {"Hash Code", 0, nullptr, nullptr, &materialrecord::mathashcode, nullptr},
      {"Qty/Bag", 0, nullptr, nullptr, &materialrecord::qtyperbag, nullptr},
      {"Tag Qty/Bundle", 0, nullptr, nullptr, &materialrecord::tagqtyperbundle, nullptr},
      {"QBI Item", 12, &materialrecord::qbiitemname, nullptr, nullptr, nullptr},
  };
  return c;
}

// A weight to four decimals, no trailing zeros: the hard-metric rows hold their kilograms a metre
// in pounds a foot to the last digit, which the screen does not show.
namespace {

// Zero shows as blank. Otherwise zeros are stripped first and then a bare point, so 1.5 goes from
// "1.5000" to "1.5" and 2 from "2.0000" through "2." to "2".
std::string realtext(double v) {
  if (v == 0) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string t = buf;
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  // A tiny negative such as -0.00001 prints as "-0.0000" and strips to "-0", so numtext words it
  // instead; a tiny positive one shows as "0".
  return t == "-0" || t.empty() ? core::numtext(v) : t;
}

}  // namespace

std::string materialcelltext(const materialrecord& m, const materialcolumn& c) {
  if (c.text) return core::trimvariant(m.*(c.text));
  if (c.real) return realtext(m.*(c.real));
  if (c.whole) return m.*(c.whole) == 0 ? "" : std::to_string(m.*(c.whole));
  // The price pointer is used untested, so a column must set it when the other three are null. A
  // held 12500 shows as 1.25.
  return m.*(c.price) == 0 ? "" : core::numtext(pricevalue(m.*(c.price)));
}

void setmaterialcell(materialrecord& m, const materialcolumn& c, const std::string& value) {
  const std::string v = core::trimvariant(value);
  if (c.text) {
    // Columns of one or two characters hold codes and are put in capitals, so "q" in Wt Factor is
    // stored as "Q" and a blank. Wider texts keep their case.
    m.*(c.text) = core::padright(c.width <= 2 ? core::ucase(v) : v, c.width);
  } else if (c.real) {
    // The shown text of an unchanged value keeps the value as held.
    if (v != realtext(m.*(c.real))) m.*(c.real) = core::val(v);
  } else if (c.whole) {
    m.*(c.whole) = core::clng32(core::val(v));
  } else {
    // Prices keep four decimals, rounded half away from zero: 1.23456 is held as 12346 and shows
    // as 1.2346 afterwards.
    m.*(c.price) = pricescaled(core::val(v));
  }
}

}  // namespace materials
