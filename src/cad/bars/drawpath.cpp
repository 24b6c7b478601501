/*
 * Builds a bar line's drawing path as text, then reads and adjusts that text in its 11-character
 * items. barlinebenddims changes shared path settings while the bending routines do the work, and
 * a guard object puts them back. The finished string can be split into items and joined again, or
 * have a bar diameter taken off one leg, chosen by a table keyed on bend type.
 */
#include "cad/bars/drawpath.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "bending/paths/barpath.h"
#include "bending/paths/pathfields.h"
#include "bending/types/bendletters.h"
#include "bending/types/state.h"
#include "cad/drawing/cadentities.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "units/bendseqfields.h"

namespace cad {

namespace {

// Pads in front and keeps the last five characters, so 120 becomes "00120". Without the clamp,
// 123456 would lose its leading digit and read as 23456.
std::string fivedigits(std::int32_t v) { return core::right("00000" + std::to_string(std::clamp(v, 0, 99999)), 5); }
std::string threedigits(std::int32_t v) { return core::right("000" + std::to_string(std::clamp(v, 0, 999)), 3); }

// The drawing's path settings, put back as they were when the path is built. The printed bend
// sketches read the same settings, so one drawn bar must not change what a later printout shows.
struct pathsettings {
  flag s327, s328, s377, s438, s439, imperiallengths;
  std::int16_t fieldtexts;
  pathsettings()
      : s327(settings::gs.parmsline327), s328(settings::gs.parmsline328), s377(settings::gs.parmsline377),
        s438(settings::gs.parmsline438), s439(settings::gs.parmsline439), imperiallengths(core::savedimperiallengths),
        fieldtexts(bending::bs.isimperialfieldtexts) {}
  ~pathsettings() {
    settings::gs.parmsline327 = s327;
    settings::gs.parmsline328 = s328;
    settings::gs.parmsline377 = s377;
    settings::gs.parmsline438 = s438;
    settings::gs.parmsline439 = s439;
    core::savedimperiallengths = imperiallengths;
    bending::bs.isimperialfieldtexts = fieldtexts;
  }
  pathsettings(const pathsettings&) = delete;
  pathsettings& operator=(const pathsettings&) = delete;
};

struct deductrow {
  const char* types;
  const char* letters;
};

// deductletters takes the first row that holds the type, so the order of rows counts if a type is
// listed twice. The letters are a set: with "BCD" the path decides which of the three comes first.
const deductrow deductrows[] = {
    {"1 2 8 18 24 T5 T9 T9A T17 72B 72C T5A", "B"},
    {"3 4 4A 4B 4C 5 5A 6 6A 6F 6D 6E 7 7A 7B 7C 7D 11 13 13A 13B 13C 14X 22 22A 23 23A 27 45A 41 42 43 82 82A "
     "S27 T48 S4B",
     "D"},
    {"12 12A 12C 14 16 17 20 21 47 5B S1 S2 S2A S2B S2C S3 S3B S4 S7 S7A S7B S8 S9 T7C T12 T13 T14", "C"},
    {"B17", "C"},
    {"T7D", "F"},
    {"S5 S6 T1 T2 T6 T8 T21 T54", "BCDE"},
    {"S10 T11", "BCD"},
    {"T1A", "BCDEF"},
    {"T7 T7B T7G", "BCE"},
    {"T10 T30 S5A", "CD"},
    {"T19", "CDE"},
    {"T31", "DE"},
    {"T32 48A 48B 48C", "BC"},
    {"T33", "BDE"},
    {"T88 T87 T89 T92", "BEG"},
    {"T91", "BEO"},
    {"46B 46C", "CE"},
    {"T3 T3A T3B T3G T3H 9A 9B 9M 9E 9G 9H 10 37 37A 37B 37C S11 S12 S16", "*"},
};

}  // namespace

bool inwordlist(const std::string& list, const std::string& word) {
  if (word.empty()) return false;
  std::size_t i = 0;
  while (i < list.size()) {
    // For the last word find returns npos, which the min turns into the end of the list. Comparing
    // the whole stretch between blanks keeps "T1" from matching "T11".
    const std::size_t end = std::min(list.find(' ', i), list.size());
    if (list.compare(i, end - i, word) == 0 && end - i == word.size()) return true;
    i = end + 1;
  }
  return false;
}

namespace {

const char* const jdiametertypes =
    "1 1A 1B 3 5 5A 5B 7 7A 7B 11 12 12A T48 18 21 22 22A 24 47 S7 S7A S7B S8 S9 T5 T5A T9A T15 T19";

}  // namespace

std::vector<pathtoken> pathtokens(const std::string& path) {
  std::vector<pathtoken> out;
  for (std::size_t i = 0; i + 11 <= path.size(); i += 11) {
    pathtoken t;
    t.letter = path[i];
    t.length = static_cast<std::int32_t>(core::val(path.substr(i + 1, 5)));
    t.angle = static_cast<std::int32_t>(core::val(path.substr(i + 6, 3)));
    t.sense = path[i + 9];
    out.push_back(t);
  }
  return out;
}

std::string tokentext(const pathtoken& t) {
  return std::string(1, t.letter) + fivedigits(t.length) + threedigits(t.angle) + std::string(1, t.sense) + "@";
}

std::string pathtext(const std::vector<pathtoken>& tokens) {
  std::string s;
  for (const auto& t : tokens) s += tokentext(t);
  return s;
}

void barlinebenddims(store::barline& line, std::string& path) {
  path.clear();
  if (!materials::isrebarsize(line)) {
    core::playerrorsound();
    return;
  }
  // Has to stand before the first setting is changed, to capture the old values, and to live until
  // the path is built. Its destructor restores them on an exception too.
  const pathsettings keep;
  auto& gs = settings::gs;
  gs.parmsline377 = core::flagfalse;
  gs.parmsline327 = core::flagtrue;
  gs.parmsline328 = core::flagtrue;
  gs.parmsline438 = core::flagfalse;
  gs.parmsline439 = core::flagfalse;
  core::savedimperiallengths = gs.isimperiallengths;
  std::array<std::int32_t, 13> dims{};
  bending::linedimsarray(true, line, dims);
  std::vector<std::string> fields;
  bending::barlinepathfields(gs.isimperiallengths, gs.isimperiallengths, line, dims, fields);
  fields[3] = line.szgr;
  std::array<std::int32_t, 2> pair{};
  path = bending::barpathstring(fields, pair, 0);
  // An ordinary path drops the last five characters of the builder's string; a special type's
  // point list is kept whole. The length test keeps the unsigned subtraction from wrapping on a
  // short string.
  if (!bending::isspecialpathtype(core::trimvariant(line.typ)) && path.size() > 5) path.resize(path.size() - 5);
}

std::string barlinebenddims(store::barline& line) {
  std::string path;
  barlinebenddims(line, path);
  return path;
}

std::string deductletters(const std::string& bendtype) {
  for (const auto& row : deductrows)
    if (inwordlist(row.types, bendtype)) return row.letters;
  return "";
}

void pathdeductbardiameter(std::string& path, const std::string& bendtype, double amount) {
  if (amount <= 0 || core::isblanktext(bendtype) || core::isblanktext(path)) return;
  // Path lengths are whole millimetres, so inches are converted first: 0.5 gives 12.7 and rounds
  // to 13. A metric 12.5 rounds to the even 12.
  const auto mm = static_cast<std::int32_t>(settings::gs.isimperiallengths ? std::floor(amount * 25.4 + 0.5)
                                                                           : core::roundhalfeven(amount));
  const std::string letters = deductletters(bendtype);
  if (letters.empty()) return;
  for (std::size_t i = 0; i + 11 <= path.size(); i += 11) {
    if (letters.find(path[i]) == std::string::npos) continue;
    const auto v = static_cast<std::int32_t>(core::val(path.substr(i + 1, 5)));
    // An item no longer than the diameter is passed over, which keeps the result above zero. For
    // type S10 and 16 mm, a B of 10 is skipped and a following C of 200 becomes 184. B17 takes the
    // same test although it adds.
    if (v <= mm) continue;
    path.replace(i + 1, 5, fivedigits(bendtype == "B17" ? v + mm : v - mm));
    return;
  }
}

flag pathhas180bend(const std::string& path) {
  return core::toflag(path.find("1801@") != std::string::npos || path.find("1802@") != std::string::npos ||
                      path.find("1800@") != std::string::npos);
}

std::int32_t benddiameterfromj(const store::barline& line) {
  return inwordlist(jdiametertypes, core::ucase(core::trimvariant(line.typ))) ? line.dim[8] : 0;
}

double lineangledegrees(const double& x1, const double& y1, const double& x2, const double& y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  double a = 0;
  // Kept apart because the slope would divide by zero. Two coinciding points also end here and
  // read as 270.
  if (nearlyequal(x1, x2)) {
    a = y1 < y2 ? 90 : 270;
  } else {
    a = std::atan(dy / dx) * 180 / core::pi;
    // The arctangent covers just -90 to 90, so the signs pick the quadrant: from (0, 0) to (-1, 1)
    // it gives -45, and adding 180 makes 135.
    if (dy > 0 && dx < 0) a += 180;
    else if (dy < 0 && dx < 0) a += 180;
    else if (dy < 0 && dx > 0) a += 360;
    if (nearlyequal(y1, y2) && x2 < x1) a = 180;
  }
  // The limits are strict: 2.9 becomes 0 while 3 stays. 358 also becomes 0, so 360 is never
  // returned.
  if (std::fabs(a) < 3) a = 0;
  else if (std::fabs(90 - a) < 3) a = 90;
  else if (std::fabs(180 - a) < 3) a = 180;
  else if (std::fabs(270 - a) < 3) a = 270;
  else if (std::fabs(360 - a) < 3) a = 0;
  return a;
}

}  // namespace cad
