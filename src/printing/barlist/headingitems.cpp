// The heading items: titles from setup lines 102 to 110, field codes from lines 111 to 119.
#include "printing/barlist/headingitems.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace printing {

namespace {

// Pounds of row 20 (the totals row) over the classes, as tons.
std::string tons(const store::poundstable& t, int firstclass, int lastclass) {
  // Adding in 64 bits and clamping before the narrowing cast keeps a huge total from wrapping
  // round to the wrong sign: two classes of 2,000,000,000 pounds add up to 4,000,000,000 and go on
  // as 2,147,483,647.
  std::int64_t sum = 0;
  for (int c = firstclass; c <= lastclass; ++c) sum += t[20][static_cast<std::size_t>(c)];
  sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
  return core::tonstext(static_cast<std::int32_t>(sum));
}

std::string quantity(double n) {
  std::string q = core::numtext(n);
  return core::quantitytext(q);
}

std::string jobvalue(int n) {
  const store::jobrecord& j = store::stg.curjob;
  // The switch exchanges only codes 2 and 3, so a site's J2 and J3 trade places without its codes
  // being edited.
  const bool swap = settings::gs.parmsline72 != 0;
  // Codes 21 to 30 map to notes 1 to 10; element 0 is not reached from here.
  if (n >= 21 && n <= 30) return j.enotes[static_cast<std::size_t>(n - 20)];
  switch (n) {
    case 1: return core::ucase(j.jobnumber);
    case 2: return swap ? j.customer : j.jobname;
    case 3: return swap ? j.jobname : j.customer;
    case 4: return core::ucase(j.szish);
    case 5: return core::ucase(j.lenim);
    case 6: return quantity(j.contracttons);
    case 7: return tons(j.lbstable, 1, 2);
    case 8: return tons(j.lbstable, 3, 4);
    case 9: return j.startdate;
    case 10: return j.biddate;
    case 11: return j.location1;
    case 12: return j.location2;
    case 13: return j.citystzip;
    case 14: return j.pojobno;
    case 15: return j.phoneno;
    case 16: return j.dot;
    case 17: return j.idno;
    case 18: return j.inspectedby;
    case 19: return j.contact;
    case 20: return settings::gs.parmsline21 ? j.fabrule : std::string();
    case 31: return j.customerjobno;
    case 32: return quantity(j.highestloadnumber);
    case 33: return core::numstr(j.companyindex);
    case 34: return j.jobcolor;
    case 36: return j.mtrrequired;
    // Numbers without a case, such as 35 or 50, give an empty text and not an error.
    default: return std::string();
  }
}

std::string releasevalue(int n) {
  const store::releaserecord& r = store::stg.currelease;
  // The release notes start three codes lower than the job's: R18 is note 1 and R27 is note 10,
  // while J18 is a plain field.
  if (n >= 18 && n <= 27) return r.note[static_cast<std::size_t>(n - 17)];
  switch (n) {
    case 1: return core::ucase(r.releasenumber);
    case 2: return r.materialusage;
    case 3: return core::ucase(r.matcode);
    case 4: return r.grade;
    case 5: return r.dateordered;
    case 6: return r.datetagged;
    case 7: return tons(r.lbstable, 1, 4);
    case 8: return tons(r.lbstable, 1, 2);
    case 9: return tons(r.lbstable, 3, 4);
    case 10: return r.dwgno;
    case 11: return r.revision;
    case 12: return r.orderno;
    case 13: return r.datetodeliver;
    case 14: return r.datetofab;
    case 15: return r.fablocation;
    case 16: return r.fabinfo;
    case 17: return r.inputby;
    case 28: return r.shipperno;
    case 29: return r.relcolor;
    case 31: return r.reldescriptor;
    case 32: return r.relbiditem;
    default: return std::string();
  }
}

}  // namespace

std::string headingitemvalue(std::string& code) {
  code = core::ucase(core::trimvariant(code));
  if (code.empty()) return std::string();
  // The test for an empty code must come first, because substr(1) throws on an empty string; on a
  // lone letter it just gives an empty text.
  const double number = core::val(code.substr(1));
  // Only whole field numbers name a field; "J1.5" names none.
  if (number != std::floor(number) || number < 1 || number > 99) return std::string();
  // The range test above has already limited the number to 1..99, so the cast loses nothing. For
  // example " r8 " has become "R8" by now and asks for release field 8.
  const int n = static_cast<int>(number);
  std::string value;
  if (code[0] == 'J') value = jobvalue(n);
  else if (code[0] == 'R') value = releasevalue(n);
  return core::trimvariant(value);
}

void headingitemtext(std::int16_t k, std::int16_t title, std::string& text) {
  const settings::settingsglobals& g = settings::gs;
  // Leaving text alone here lets a caller fill in its own default first and call without testing
  // the switch. Once the items are on, a blank title or code does replace that default with an
  // empty text.
  if (!g.parmsline101 || k < 1 || k > 9) return;
  const std::size_t i = static_cast<std::size_t>(k);
  if (title) {
    const std::string t = core::trimvariant(g.extraheadingcaptions[i]);
    text = core::isblanktext(t) ? std::string() : t + ":";
  } else {
    // A copy is passed because headingitemvalue rewrites its argument, and the setting must keep
    // the code as it was entered.
    std::string code = g.extraheadingfields[i];
    text = headingitemvalue(code);
  }
}

}  // namespace printing
