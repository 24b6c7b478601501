// The unit price listing: the prompts, the complete-job selection of releases by tag date, the
// price table, the priced row of each line and the subtotal and total rows.
#include <ctime>

#include "bending/types/bendclass.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "functions/engine/sort.h"
#include "lines/grouping.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlistbody.h"
#include "settings/remembered.h"
#include "store/releasefiles.h"
#include "units/lengths.h"

namespace printing {

namespace {

const char* const title = "Unit Pricing List";

std::string format(double x, const char* mask) {
  return core::formatnumbertext(core::trimvariant(core::numstr(x)), mask);
}
// Turns the line counter into a print row, two rows to a count: with printtoprow 10 and
// printcurrentrow 3 the result is 18.
std::int16_t nextlistrow() { return static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow); }

std::string todaymmddyy() { return core::todaymmddyy(); }

bool isdate(const std::string& text) { return !core::datetextmmddyy(text).empty(); }

}  // namespace

// Accepts a plain name such as CASH and refuses an empty one, a single dot, anything containing
// two dots in a row, control characters, and the separators and wildcards in the list. The loop
// reads unsigned chars so that accented letters above 127 do not turn negative and fail the test
// against 32.
bool isbarepricingfilename(const std::string& name) {
  const std::string t = core::trimvariant(name);
  if (t.empty() || t == "." || t.find("..") != std::string::npos) return false;
  for (unsigned char c : t)
    if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
      return false;
  return true;
}

// Asks the four questions and leaves the answers in blw for the later steps. The last question
// repeats until the answer is blank or names an existing pricing file, so the function has no
// other result than true.
bool unitpriceprompts() {
  blw.shipmentfilter = platform::inputbox(
      detailing::ftorelfieldtext("Enter Shipment Number to match F Field (empty=all lines)"), title,
      "");
  blw.freighttext = platform::inputbox("Enter Freight Price per Ton", title, "");
  blw.taxtext = platform::inputbox("Enter Tax, example: 15% VAT", title, "");
  for (;;) {
    const std::string answer = platform::inputbox(
        "Enter Special Pricing File name (or leave empty)\r\nExamples:  CASH  CONTRACT  GROUP1",
        title, "");
    // Only a bare name is looked for, so a typed path never reaches outside the pricing folder.
    if (core::isblanktext(answer) ||
        (isbarepricingfilename(answer) && core::fileexists(materials::unitpricingpath(core::trimvariant(answer))))) {
      // A blank answer is stored as an empty name, which sends loadunitpricetable on to its
      // fallbacks.
      blw.specialpricingfile = core::isblanktext(answer) ? std::string() : core::trimvariant(answer);
      return true;
    }
    core::playerrorsound();
    platform::msgbox(answer + ": Special Pricing File NOT FOUND", platform::okonly,
                     settings::producttitle());
  }
}

// Offers to replace the lines with those of the whole job. A false result means the tag dates
// could not be understood. True covers the rest, including a declined offer, which leaves lines as
// they were.
bool unitpricecompletejob(std::vector<store::barline>& lines) {
  if (platform::msgbox("Unit Price Report for the Complete Job",
                       platform::yesno + platform::defaultbutton2,
                       settings::producttitle()) != platform::resyes)
    return true;
  blw.completejobmode = -1;
  // Slot 0 is a placeholder and lines count from 1, so this leaves one blank line. It remains as
  // the listing's content when no release or no bar is found.
  lines.assign(2, store::barline{});
  std::string start = platform::inputbox("Enter Starting tag Date", "", "ALL");
  // Brings the date into the same form as the ending date, for the range test and the printed
  // heading. Text that is no date, such as ALL, passes through unchanged.
  if (isdate(start)) start = core::datetextmmddyy(start);
  const bool alldates = core::sametextignorecase(core::trimvariant(start), "ALL") != 0;
  std::string end;
  if (alldates) {
    blw.tagdatestext = "For All Tag Dates";
  } else {
    end = core::datetextmmddyy(platform::inputbox("Enter Ending Tag Date", "", todaymmddyy()));
    if (!isdate(start) || end.empty()) return false;
    blw.tagdatestext = "For Tag Dates " + start + " thru " + end;
  }
  std::vector<store::releaserecord> rels;
  if (!store::readreleasefile(core::trimvariant(store::stg.curjob.jobnumber), rels)) return true;
  std::vector<std::string> names;
  for (std::size_t r = 1; r < rels.size(); ++r) {
    const std::string number = core::trimvariant(rels[r].releasenumber);
    if (number.empty()) continue;
    // With a date range, a release without a readable tag date is skipped; with ALL it is
    // included.
    if (!alldates) {
      const std::string tagged = core::trimvariant(rels[r].datetagged);
      if (!isdate(tagged) || !core::dateinrange(tagged, start, end)) continue;
    }
    names.push_back(core::ucase(number));
  }
  if (names.empty()) return true;
  std::vector<store::barline> loaded(1);
  std::int32_t count = 0;
  lines::loadlinesofbarlists(names, loaded, count);
  if (count > 0 && loaded.size() > 1) {
    lines = std::move(loaded);
    functions::sortaccumulatelines(lines, 99);
  }
  return true;
}

// Looks for a price file in order: the special name from the prompt, then the fourth argument,
// then "default". An empty or refused name fails the first test and so also ends at "default". The
// table is replaced, not extended, and its prices start at row 1.
void loadunitpricetable() {
  if (!isunitpricelisting) return;
  std::string name = core::trimvariant(blw.specialpricingfile);
  if (name.empty()) name = core::trimvariant(blw.arguments[3]);
  if (!isbarepricingfilename(name) || !core::fileexists(materials::unitpricingpath(name)))
    name = "default";
  std::vector<materials::unitpricerow> table;
  materials::initunitpricingfile(name, table);
  blw.pricetable.assign(1, materials::unitpricerow{});
  for (std::size_t r = 1; r < table.size(); ++r) blw.pricetable.push_back(table[r]);
}

// Rebuilds blw.rowcells from the bar list columns into the price columns and adds the line to the
// running sums. The new row is put together in cell because sources and targets overlap: c[6] to
// c[9] hold bend dimensions until they are overwritten.
void printunitpricerow(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  store::barline& line = blw.lines[i];
  auto& c = blw.rowcells;
  std::string size = c[2];
  // Shortens a long size to fit its column: "#5 Gr 60" has 8 characters and becomes "#5G60".
  if (size.size() > 7) size = core::replaceall(core::replaceall(size, " ", ""), "Gr", "G");
  const std::string length = materials::isrebarsize(line) ? c[3] : std::string();
  std::array<std::string, 10> cell{};
  cell[1] = c[1];
  cell[3] = c[4];
  cell[4] = size;
  if (bending::linehasbendtype(line)) {
    std::string d;
    for (int k = 6; k <= 16; ++k) {
      const std::string t = core::trimvariant(c[k]);
      if (t.empty()) continue;
      if (d.empty()) {
        // The length is tested before adding, so the text may run past 15 characters once. Five
        // dimensions of 1-00, 2-00, 3-00, 4-00 and 5-00 reach 14 characters after three, take the
        // fourth, and then end in "x etc".
        d = t;
      } else if (d.size() > 15) {
        d += "x etc";
        break;
      } else {
        d += "x" + t;
      }
    }
    cell[5] = d;
  } else {
    cell[5] = length;
  }

  // The first row whose size matches wins, ignoring case; later duplicates are not reached.
  const materials::unitpricerow* price = nullptr;
  for (std::size_t r = 1; r < blw.pricetable.size() && !price; ++r)
    if (core::sametextignorecase(core::trimvariant(blw.pricetable[r][1]), core::trimvariant(line.szgr)))
      price = &blw.pricetable[r];
  const std::string unit = price ? core::ucase(core::trimvariant((*price)[10])) : std::string();
  const double weight = lines::lineweightwithmarkup(line);
  const double pieces = core::val(cell[1]);
  if (price) {
    if (unit == "KG") {
      cell[7] = format(weight / 2.2046, "####0.000");
    } else if (unit == "T") {
      cell[7] = format(weight / 2000, "####0.000");
    } else if (unit == "WH" || unit == "CWT") {
      cell[7] = format(weight / 100, "####0.000");
    } else if (unit == "W" || unit == "LB") {
      cell[7] = format(weight, "####0.000");
      if (g.iscustomersouthzelmora && cell[7].size() > 4 && core::right(cell[7], 4) == ".000")
        cell[7] = cell[7].substr(0, cell[7].size() - 4);
    } else if (unit == "EA" || unit == "Q") {
      cell[7] = format(pieces, "####0.000");
    } else if (unit == "LF" || unit == "F") {
      // The linear feet of every piece: the amount bills the whole quantity.
      const std::int32_t quarters =
          g.isimperiallengths ? line.taglen : core::mmtoquarterinches(line.taglen);
      // There are 48 quarter-inches in a foot, so 10 pieces of 960 come to 200.000 feet.
      cell[7] = format(pieces * quarters / 48.0, "####0.000");
    }
    // Item text and price sit in neighbouring columns: 2 and 3, 4 and 5, 6 and 7, or 8 and 9. A
    // bundle quantity takes precedence over the bend class.
    int itemcolumn = 2;
    if (lines::bundlequantityforline(core::trimvariant(store::stg.curjob.jobnumber), line) > 0) {
      itemcolumn = 8;
    } else {
      const std::int16_t cls = bending::bendclass(line);
      itemcolumn = cls == 1 ? 6 : cls == 2 ? 4 : 2;
    }
    cell[6] = (*price)[static_cast<std::size_t>(itemcolumn)];
    if (!core::isblanktext(cell[7])) {
      const std::string unitprice = core::trimvariant((*price)[static_cast<std::size_t>(itemcolumn + 1)]);
      cell[8] = unitprice + unit;
      // Multiplies the rounded quantity as printed, so the row can be checked by hand: 226.799 at
      // 0.85 gives 192.78.
      cell[9] = format(core::val(cell[7]) * core::val(unitprice), "####0.00");
    }
  }
  if (core::isblanktext(cell[7])) {
    cell[8].clear();
    cell[9] = "???";
  }
  // Clears the dimension columns beyond 9 as well, which would otherwise show up in the priced
  // row.
  c.fill(std::string());
  for (int k = 1; k <= 9; ++k) c[k] = cell[k];
  // An unpriced line still counts in the weight but adds nothing to the amount. The amount is
  // summed from the printed, rounded figures, so the subtotal agrees with the column.
  blw.unitpriceweight += weight;
  if (cell[9] != "???") blw.unitpriceamount += core::val(cell[9]);
}

// Prints the subtotal row and, for a positive tax rate, a total row, then clears the sums for the
// next listing.
void printunitpricetotals() {
  if (!isunitpricelisting) return;
  auto& c = blw.rowcells;
  auto printrow = [&c](const std::string& freight) {
    const std::int16_t row = nextlistrow();
    printrowcells(row);
    // The freight text is long: it starts at the left edge instead of ending at the quantity
    // column, where most of it would stand left of the page.
    if (!freight.empty()) {
      std::string t = freight;
      printbarlisttext(t, 0, row, 0);
    }
    double from = 0, to = 76;
    drawbarlistrowbox(row, from, to, 0);
    blw.listrow = row;
    // Two counts are four print rows in nextlistrow, so a subtotal at row 18 puts the total at row
    // 22.
    printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 2);
  };
  const double weight = blw.unitpriceweight, amount = blw.unitpriceamount;
  // At 40 per ton, 5000 pounds give "Freight @ 40 per ton = $100.00". The subtotal amount does not
  // include it.
  std::string freight;
  if (!core::isblanktext(blw.freighttext))
    freight = "Freight @ " + core::trimvariant(blw.freighttext) + " per ton = $" +
              format(core::val(blw.freighttext) * weight / 2000, "####0.00");
  c.fill(std::string());
  c[5] = format(weight, "######0") + " lbs";
  c[6] = "Tons";
  c[7] = format(weight / 2000, "####0.000");
  c[8] = "Subtotal";
  c[9] = format(amount, "#######0.00");
  printrow(freight);

  std::string tax = blw.taxtext;
  std::string ratetext = tax;
  // The percent sign is dropped only beside a decimal point: "8.25% VAT" is read as "8.25 VAT",
  // while "15% VAT" stays as typed.
  if (ratetext.find('.') != std::string::npos && ratetext.find('%') != std::string::npos)
    ratetext = core::replaceall(ratetext, "%", "");
  const double rate = core::val(ratetext);
  if (rate > 0) {
    const std::size_t dollar = freight.find('$');
    c.fill(std::string());
    double base = amount;
    if (dollar != std::string::npos) {
      c[6] = "With Shipping & " + tax;
      // Reads the freight back from after the first dollar sign, so tax is charged on the rounded
      // figure that was printed. An amount of 1000 with 100.00 freight at 15 percent totals
      // 1265.00.
      base += core::val(freight.substr(dollar + 1));
    } else {
      c[6] = "With " + tax;
    }
    c[8] = "Total";
    c[9] = format(base * (1 + rate * 0.01), "####0.00");
    printrow(std::string());
  }
  blw.unitpriceamount = 0;
  blw.unitpriceweight = 0;
}

}  // namespace printing
