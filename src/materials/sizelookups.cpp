/*
 * Turns a line's size into positions in tables kept per bar size, and converts the lengths and
 * weights that go with it. Size text is first reduced to a number, then mapped according to the
 * size mode in the shared settings, which nearly everything here depends on. The extra settings
 * file is read into those same settings, so it has to be read before the extra size table is
 * searched or the imperial lengths test is asked; until then both work from whatever the settings
 * already hold.
 */
#include "materials/sizelookups.h"

#include <vector>

#include "core/files.h"
#include "units/sizes.h"
#include "core/text.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace core {

namespace {

const settings::settingsglobals& g() { return settings::gs; }

constexpr const char* extraparmspath = "C:\\TRILK97\\SYSTEM\\parmsQV.txt";

}  // namespace

// Hard-metric sizes use rows 14 to 21 and the other modes rows 1 to 13, so one table serves them
// all without overlap.
std::int16_t stocklaprow(const std::int16_t& size) {
  if (g().ishardmetricsizes) {
    const int n = size;
    // A number between two bar sizes takes the row of the smaller: 27 gives row 17, as 25 does.
    // Numbers below 10 share row 14 with size 10.
    if (n >= 1 && n <= 14) return 14;
    if (n >= 15 && n <= 19) return 15;
    if (n >= 20 && n <= 24) return 16;
    if (n >= 25 && n <= 29) return 17;
    if (n >= 30 && n <= 34) return 18;
    if (n >= 35 && n <= 44) return 19;
    if (n >= 45 && n <= 54) return 20;
    if (n >= 55 && n <= 999) return 21;
    return 0;
  }
  const std::int16_t bar = g().issoftmetricsizes ? sizenumbercurrentmode(static_cast<double>(size)) : size;
  // Sizes 2 to 12 lie one row below their number, so 5 gives row 4. 14 and 18 follow directly as
  // rows 12 and 13, and 13 has no row.
  if (bar >= 2 && bar <= 12) return static_cast<std::int16_t>(bar - 1);
  if (bar == 14) return 12;
  if (bar == 18) return 13;
  return 0;
}

void stockandlapforline(const store::barline& line, std::int32_t& lap, std::int32_t& stock) {
  std::int16_t r = stocklaprow(sizenumberfromtext(line.szgr));
  if (r < 1) r = 1;
  const auto& row = store::stg.stocklaptable[static_cast<std::size_t>(r)];
  // Converts only when the size mode and the length unit disagree. By the factors, hard-metric
  // rows hold millimetres and the others quarter inches: 1000 becomes 157.48, so 157, and 240
  // becomes 60 inches, so 1524.
  auto convert = [](std::int32_t v) {
    if (g().ishardmetricsizes && g().isimperiallengths) return clng32(roundhalfeven(v * 4.0 * 0.03937));
    if (!g().ishardmetricsizes && g().ismetriclengths) return clng32(roundhalfeven(v / 4.0 * 25.4));
    return v;
  };
  stock = convert(row[1]);
  lap = convert(row[2]);
}

std::int16_t sizetotalscolumn(const std::string& size) {
  const std::string t = trimblanks(size);
  // Tested first, so that such a name goes to column 13 whatever number its text would give.
  if (isfractionsizename(t)) return 13;
  std::int16_t n = sizenumberfromtext(t);
  // Hard-metric sizes are converted here too, unlike in stocklaprow, because the columns stand for
  // imperial bar numbers only. Size 12 has a stock row but no column of its own and counts under
  // 13.
  if (!g().isimperialsizes) n = sizenumbercurrentmode(static_cast<double>(n));
  if (n >= 2 && n <= 11) return static_cast<std::int16_t>(n - 1);
  if (n == 14) return 11;
  if (n == 18) return 12;
  return 13;
}

std::string sizetotalsheading(const std::int16_t& column) {
  if (column >= 1 && column <= 10) return std::to_string(column + 1);
  switch (column) {
    case 11: return "14";
    case 12: return "18";
    case 13: return "Other";
    case 16: return "Mesh";
    case 17: return std::string("Acc") + " QTY";
    case 20: return "Total";
    default: return "";
  }
}

flag markmatchessize(const store::barline& line) {
  if (!g().parmsline14 || g().isestimatingmode) return flagtrue;
  const std::int16_t n = sizenumberfromtext(line.szgr);
  const std::string m = fromfirstdigit(trimblanks(line.mark));
  // The size decides how many digits of the mark are compared: mark 512 matches size 5 by its "5",
  // but for size 12 the "51" is compared and fails.
  const std::string lead = left(m, n > 9 ? 2 : 1) + "  ";
  const double number = val(lead);
  if (number > 0 && n > 0) return toflag(number == n);
  return flagtrue;
}

double hardmetricweighttoimperialbar(double weight, std::int16_t materialindex, flag scale) {
  if (!scale) return weight;
  std::string size, description, grade;
  materials::materiallookup(materialindex, "", size, description, grade);
  // Rounded to a whole number so that the equality test against the listed sizes is exact.
  const double s = roundhalfeven(val(size));
  if (s < 10 || s > 55) return weight;
  struct factor {
    int size;
    double value;
  };
  // Each factor is the imperial bar's mass over the hard-metric bar's, in kilograms per metre. A
  // weight of 100 in size 20 becomes about 129.2.
  static const factor factors[] = {{10, 0.994 / 0.785}, {15, 1.552 / 1.57},  {20, 3.042 / 2.355},
                                   {25, 3.974 / 3.925}, {30, 6.404 / 5.495}, {35, 7.907 / 7.85},
                                   {45, 11.39 / 11.775}, {55, 20.24 / 19.625}};
  for (const auto& f : factors)
    if (f.size == s) return weight * f.value;
  // A size within 10 to 55 that is not listed, such as 40, keeps its weight.
  return weight;
}

std::int16_t bendclassfromcode(const std::string& code) {
  const std::string t = ucase(trimblanks(code));
  if (t == "H" || t == "1") return 1;
  if (t == "L" || t == "2") return 2;
  if (t == "M" || t == "3") return 3;
  return 0;
}

void readextraparmsfile(std::int16_t& last) {
  if (!fileexists(extraparmspath)) return;
  std::vector<std::string> file;
  // An unreadable file keeps the settings already held rather than blanking them.
  if (platform::fileresult r = platform::readlines(extraparmspath, file); !r) {
    platform::msgbox(r.error, platform::okonly + platform::exclamation, "Extra Setup Preferences");
    return;
  }
  // Element i is line i of the file. Padding to 100 characters lets the fixed columns be cut from
  // short or absent lines, which then read as blank.
  std::vector<std::string> lines(201, std::string(100, ' '));
  // Reset only once the file has been read, so a missing or unreadable file leaves the caller's
  // value alone.
  last = 0;
  for (std::size_t i = 1; i <= 200 && i <= file.size(); ++i) {
    lines[i] = padright(file[i - 1], 100);
    if (!isblanktext(lines[i])) last = static_cast<std::int16_t>(i);
  }
  auto& s = settings::gs;
  s.pinfilevariant = toflag(ucase(trimvariant(mid(lines[31], 41, 1))) == "Y" || s.isvariant101 || s.isvariant102);
  s.extrasizetable = {};
  for (std::size_t i = 1; i <= 12; ++i) s.extrasizetable[i] = ucase(trimvariant(mid(lines[31 + i], 41, 6)));
}

std::int32_t extrasizetableindex(const std::string& size) {
  if (!g().pinfilevariant || isblanktext(size)) return 0;
  const double n = sizenumberfromtext(size);
  std::int32_t result = 0;
  for (std::size_t i = 1; i < g().extrasizetable.size(); ++i) {
    const std::string& e = g().extrasizetable[i];
    // An exact name ends the search even after a larger number was noted. Otherwise the search
    // runs on and the last larger one stands: with 4, 8 and 11 in the table, size 6 gives 3, not
    // 2.
    if (sametextignorecase(e, size)) return static_cast<std::int32_t>(i);
    if (val(e) > n) result = static_cast<std::int32_t>(i);
  }
  return result;
}

flag imperiallengthsflagtest() {
  // Variants 101 and 102 turn the switch on whatever the file says, so they are ruled out here.
  return toflag(g().pinfilevariant && !g().isvariant101 && !g().isvariant102 && g().isimperiallengths);
}

}  // namespace core
