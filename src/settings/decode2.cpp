// Preference decoder, second half: lines 305 to 618, the job tracker lines and the settings
// derived at the very end. These steps write no preference line and show no message.
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "core/basic.h"
#include "core/files.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "core/text.h"
#include "settings/decodehelpers.h"
#include "settings/parms.h"
#include "data/settingsstate.h"

namespace settings::detail {
namespace {

// Turns numbered preference lines into fields of the global settings object gs. The tables pair a
// line number with a pointer to the field it fills, lineindex turns them into arrays looked up by
// line number, and decodeline consults those before its switch handles the lines with rules of
// their own. decodesecondhalf walks the lines in ascending order, which matters because some steps
// read flags set by earlier ones, and guards them one by one so that a failing line does not stop
// the next. derivedsecondhalf then clamps and completes the decoded values, so it has to run last.
const flagline yeslines[] = {
    {308, &settingsglobals::parmsline308}, {311, &settingsglobals::parmsline311},
    {313, &settingsglobals::parmsline313}, {327, &settingsglobals::parmsline327},
    {328, &settingsglobals::parmsline328}, {330, &settingsglobals::parmsline330},
    {333, &settingsglobals::parmsline333}, {335, &settingsglobals::parmsline335},
    {337, &settingsglobals::parmsline337}, {338, &settingsglobals::parmsline338},
    {340, &settingsglobals::parmsline340}, {355, &settingsglobals::parmsline355},
    {356, &settingsglobals::parmsline356}, {357, &settingsglobals::parmsline357},
    {358, &settingsglobals::parmsline358}, {359, &settingsglobals::parmsline359},
    {360, &settingsglobals::parmsline360}, {361, &settingsglobals::parmsline361},
    {362, &settingsglobals::parmsline362}, {363, &settingsglobals::parmsline363},
    {364, &settingsglobals::parmsline364}, {367, &settingsglobals::parmsline367},
    {376, &settingsglobals::parmsline376}, {377, &settingsglobals::parmsline377},
    {379, &settingsglobals::parmsline379}, {380, &settingsglobals::parmsline380},
    {381, &settingsglobals::parmsline381}, {383, &settingsglobals::parmsline383},
    {384, &settingsglobals::parmsline384}, {391, &settingsglobals::parmsline391},
    {392, &settingsglobals::parmsline392}, {395, &settingsglobals::parmsline395},
    {397, &settingsglobals::parmsline397}, {398, &settingsglobals::parmsline398},
    {404, &settingsglobals::parmsline404}, {405, &settingsglobals::parmsline405},
    {410, &settingsglobals::parmsline410}, {413, &settingsglobals::parmsline413},
    {414, &settingsglobals::parmsline414}, {415, &settingsglobals::parmsline415},
    {437, &settingsglobals::parmsline437}, {438, &settingsglobals::parmsline438},
    {439, &settingsglobals::parmsline439}, {440, &settingsglobals::parmsline440},
    {443, &settingsglobals::parmsline443}, {450, &settingsglobals::parmsline450},
    {451, &settingsglobals::parmsline451}, {456, &settingsglobals::parmsline456},
    {457, &settingsglobals::parmsline457}, {459, &settingsglobals::parmsline459},
    {461, &settingsglobals::parmsline461}, {462, &settingsglobals::parmsline462},
    {463, &settingsglobals::parmsline463}, {500, &settingsglobals::parmsline500},
    {501, &settingsglobals::parmsline501}, {504, &settingsglobals::parmsline504},
    {505, &settingsglobals::parmsline505}, {507, &settingsglobals::parmsline507},
    {508, &settingsglobals::parmsline508}, {509, &settingsglobals::parmsline509},
    {510, &settingsglobals::parmsline510}, {511, &settingsglobals::parmsline511},
    {512, &settingsglobals::parmsline512}, {515, &settingsglobals::parmsline515},
    {517, &settingsglobals::parmsline517}, {520, &settingsglobals::parmsline520},
    {521, &settingsglobals::parmsline521}, {522, &settingsglobals::parmsline522},
    {525, &settingsglobals::parmsline525}, {526, &settingsglobals::parmsline526},
    {529, &settingsglobals::parmsline529}, {530, &settingsglobals::parmsline530},
    {531, &settingsglobals::parmsline531}, {533, &settingsglobals::parmsline533},
    {534, &settingsglobals::parmsline534}, {535, &settingsglobals::parmsline535},
    {539, &settingsglobals::parmsline539}, {542, &settingsglobals::parmsline542},
    {544, &settingsglobals::parmsline544}, {545, &settingsglobals::parmsline545},
    {546, &settingsglobals::parmsline546}, {548, &settingsglobals::parmsline548},
    {549, &settingsglobals::parmsline549}, {550, &settingsglobals::parmsline550},
    {556, &settingsglobals::parmsline556}, {558, &settingsglobals::parmsline558},
    {559, &settingsglobals::parmsline559}, {563, &settingsglobals::parmsline563},
    {564, &settingsglobals::parmsline564}, {568, &settingsglobals::parmsline568},
    {569, &settingsglobals::parmsline569}, {572, &settingsglobals::parmsline572},
    {573, &settingsglobals::parmsline573}, {574, &settingsglobals::parmsline574},
    {575, &settingsglobals::parmsline575}, {576, &settingsglobals::parmsline576},
    {578, &settingsglobals::parmsline578}, {581, &settingsglobals::parmsline581},
    {587, &settingsglobals::parmsline587}, {590, &settingsglobals::parmsline590},
    {591, &settingsglobals::parmsline591}, {595, &settingsglobals::parmsline595},
    {596, &settingsglobals::parmsline596}, {599, &settingsglobals::parmsline599},
    {600, &settingsglobals::parmsline600}, {607, &settingsglobals::parmsline607},
    {608, &settingsglobals::parmsline608}, {610, &settingsglobals::parmsline610},
    {612, &settingsglobals::parmsline612}
};
// These flags are on unless the line says N, so a blank or unknown value counts as yes; in
// yeslines the same value counts as no.
const flagline notnolines[] = {
    {332, &settingsglobals::parmsline332}, {387, &settingsglobals::parmsline387},
    {389, &settingsglobals::parmsline389}, {407, &settingsglobals::parmsline407},
    {538, &settingsglobals::parmsline538}, {565, &settingsglobals::parmsline565},
    {585, &settingsglobals::parmsline585}, {605, &settingsglobals::parmsline605}
};

// Whole-number lines go through setlong, so a value that does not fit 32 bits leaves the field as
// it was.
struct longline {
  int line;
  std::int32_t settingsglobals::*setting;
};
const longline longlines[] = {
    {305, &settingsglobals::parmsline305}, {312, &settingsglobals::variantnumber},
    {331, &settingsglobals::parmsline331}, {336, &settingsglobals::parmsline336},
    {388, &settingsglobals::parmsline388}, {393, &settingsglobals::parmsline393},
    {396, &settingsglobals::parmsline396}, {449, &settingsglobals::parmsline449},
    {460, &settingsglobals::parmsline460}, {464, &settingsglobals::parmsline464},
    {527, &settingsglobals::parmsline527}, {540, &settingsglobals::nextordernumber},
    {561, &settingsglobals::parmsline561}, {614, &settingsglobals::parmsline614}};

// Unlike the whole-number lines these have no fit test: setdouble stores whatever core::val makes
// of the text, and the earlier value is overwritten.
struct doubleline {
  int line;
  double settingsglobals::*setting;
};
const doubleline doublelines[] = {
    {315, &settingsglobals::parmsline315}, {318, &settingsglobals::parmsline318},
    {394, &settingsglobals::parmsline394}, {466, &settingsglobals::parmsline466},
    {547, &settingsglobals::parmsline547}, {593, &settingsglobals::parmsline593}};

// The value is trimmed either way; upper chooses utv over tv. Keep it false where the case of the
// text must survive, as for the export folder.
struct textline {
  int line;
  std::string settingsglobals::*setting;
  bool upper;
};
const textline textlines[] = {
    {306, &settingsglobals::wordprocessorpath, true},
    {307, &settingsglobals::dimletterorder, true},
    {317, &settingsglobals::parmsline317, true},
    {329, &settingsglobals::parmsline329, true},
    {386, &settingsglobals::asaexportfolder, false},
    {412, &settingsglobals::parmsline412, true},
    {551, &settingsglobals::parmsline551, true},
    {554, &settingsglobals::barlistblocksuffix, true},
    {560, &settingsglobals::panelautomark, true},
    {577, &settingsglobals::defaultmaterialcode, true},
    {579, &settingsglobals::parmsline579, true},
    {580, &settingsglobals::parmsline580, true},
    {592, &settingsglobals::parmsline592, false},
    {609, &settingsglobals::parmsline609, true},
    {616, &settingsglobals::parmsline616, false}};

// One slot per line number, null where a table has no entry. The pointers refer to the static
// tables above, so they stay valid for the whole run. Valid numbers are 0 to 621; a table entry
// beyond that would write past the arrays, as operator[] does not check.
struct lineindex {
  std::array<const flagline*, 622> yes{}, notno{};
  std::array<const longline*, 622> longs{};
  std::array<const doubleline*, 622> doubles{};
  std::array<const textline*, 622> texts{};
  // A line listed twice in one table keeps its last entry; a line listed in two tables is settled
  // by the order of the tests in decodeline.
  lineindex() {
    for (const auto& f : yeslines) yes[f.line] = &f;
    for (const auto& f : notnolines) notno[f.line] = &f;
    for (const auto& f : longlines) longs[f.line] = &f;
    for (const auto& f : doublelines) doubles[f.line] = &f;
    for (const auto& f : textlines) texts[f.line] = &f;
  }
};

// The whole value must be a number; the setting takes its whole part.
void setstrict(const std::string& value, std::int32_t& target) {
  if (!core::isnumeric(value)) return;
  std::int32_t v;
  // The fraction goes before the range test, so 2147483647.5 still fits as 2147483647. The test is
  // made on the double, and v is read only after tryint32 has filled it.
  double w = core::wholepart(core::val(value));
  if (w >= -2147483648.0 && w <= 2147483647.0 && core::tryint32(w, v)) target = v;
}

// Digits with comma separators and an optional sign, as a numeric test of the platform
// accepts them ("255,0,0").
bool isnumericlist(const std::string& text) {
  std::string t = core::trimvariant(text);
  std::size_t i = 0;
  // A sign counts only in first place; a later one, as in "1-2", makes the text non-numeric.
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  bool digit = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      digit = true;
    else if (t[i] != ',' && t[i] != '.')
      return false;
  }
  // Without a digit, an empty text or a lone "+" or "," would pass as a number.
  return digit;
}

// Text that does not convert counts as 0 and the rest is clamped, 300 to 255 and -5 to 0. The
// caller packs three components into one number, where a value above 255 would spill into the next
// one.
std::int32_t colourcomponent(const std::string& field) {
  std::int32_t v = 0;
  if (!core::tryint32(core::val(core::trimvariant(field)), v)) v = 0;
  return std::clamp<std::int32_t>(v, 0, 255);
}

void decodeline343() {
  std::string v = utv(343);
  // A blank line keeps the limit already in gs, which then skips the range test below and is
  // replaced only when it is under 1.
  if (!core::isblanktext(v)) {
    gs.archeightlimit = core::parselengthinunit(v, core::flagtrue);
    // Out of range becomes 0 as a mark for the default below: a parsed 600 turns into 0 and then
    // 352. The bounds are half and one and a half times that default.
    if (gs.archeightlimit < 176 || gs.archeightlimit > 528) gs.archeightlimit = 0;
  }
  if (gs.archeightlimit < 1) gs.archeightlimit = 352;
  // The text is rebuilt from the final number, so it shows the limit in force and not what was
  // typed.
  gs.archeightlimittext = core::trimvariant(core::formatlengthinunit(gs.archeightlimit, core::flagtrue));
}

void decodeline442() {
  // The default is set first and stands for a blank line and for values above 1. A negative value
  // becomes 0: -3 gives 0, 0.8 gives 0.8 and 7 gives 0.5.
  gs.parmsline442 = 0.5;
  std::string v = tv(442);
  if (core::isblanktext(v)) return;
  double x = core::val(v);
  if (x < 0)
    gs.parmsline442 = 0;
  else if (x <= 1)
    gs.parmsline442 = x;
}

// Removes a marker with its shade digit: "JF2" from "J-1 JF2 BLUE".
void takeshade(std::string& v, const std::string& marker, std::int32_t& shade) {
  // Positions count from 1 and 0 means not found. In " JF2 BLUE" the marker is at 2, so the digit
  // is read at 2 + 2 = 4.
  std::size_t p = core::instr(v, marker);
  if (p == 0) return;
  std::int32_t s = 0;
  if (core::tryint32(core::val(core::mid(v, p + marker.size(), 1)), s)) shade = s;
  // The text to remove is built from the stored shade, not from the characters just read, and it
  // is removed wherever it occurs.
  v = core::replaceall(v, marker + core::numtext(shade), "");
}

// Peels the markers off the value until only the row colour is left. "J-1 JF2 BLUE" sets
// jobrowmarkoff, gives shade 2 and leaves "BLUE" for the colour lookup. The mark-off flags are
// only raised here; a value without the markers does not clear them.
void decodeline613() {
  std::string v = utv(613);
  if (core::instr(v, "J-1") > 0) {
    gs.jobrowmarkoff = -1;
    // Must go before the colour is examined, or the "-1" inside the marker would stay in the
    // remaining text.
    v = core::replaceall(v, "J-1", "");
  }
  if (core::instr(v, "R-1") > 0) {
    gs.releaserowmarkoff = -1;
    v = core::replaceall(v, "R-1", "");
  }
  takeshade(v, "JF", gs.jobrowshade);
  takeshade(v, "RF", gs.releaserowshade);
  std::string rest = core::trimvariant(v);
  if (rest.empty()) {
    // No colour given means a grey with all three components at 80, packed as 5263440.
    gs.currentrowcolor = 80 + 256 * 80 + 65536 * 80;
  } else if (rest == "-1") {
    // Has to be tested before isnumericlist, which accepts "-1" too; the component clamp would
    // then turn it into 0.
    gs.currentrowcolor = -1;
  } else if (isnumericlist(rest)) {
    // The first component sits in the lowest byte: "255,0,0" gives 255 and "0,128,0" gives 32768.
    gs.currentrowcolor = colourcomponent(core::commafield(rest, 1)) +
                         256 * colourcomponent(core::commafield(rest, 2)) +
                         65536 * colourcomponent(core::commafield(rest, 3));
  } else {
    gs.currentrowcolor = core::standardcolorrgb(rest);
  }
}

// Expects n within the 622 slots of the index, which is built once on the first call. The tables
// are asked before the switch, so a case for a line that is also in a table would not be reached.
void decodeline(int n) {
  static const lineindex index;
  if (index.yes[n]) {
    gs.*(index.yes[n]->setting) = isy(n);
    return;
  }
  if (index.notno[n]) {
    gs.*(index.notno[n]->setting) = notn(n);
    return;
  }
  if (index.longs[n]) {
    setlong(n, gs.*(index.longs[n]->setting));
    return;
  }
  if (index.doubles[n]) {
    setdouble(n, gs.*(index.doubles[n]->setting));
    return;
  }
  if (index.texts[n]) {
    gs.*(index.texts[n]->setting) = index.texts[n]->upper ? utv(n) : tv(n);
    return;
  }
  switch (n) {
    // The stored value is ten times the written one: "2.5" gives 25.
    case 342: gs.parmsline342 = core::val(tv(n)) * 10; break;
    case 343: decodeline343(); break;
    case 378:
      // Depends on gs.datadrive, so the drive must be known before this line is decoded. The flag
      // is on when the line is not N and the drive letter is not C.
      gs.parmsline378 = core::toflag(!isn(n) && core::ucase(core::left(core::trimvariant(gs.datadrive), 1)) != "C");
      break;
    case 403: setint(n, gs.parmsline403); break;
    case 442: decodeline442(); break;
    case 468:
      if (utv(n) == "EDBUSING") gs.isedbusing = -1;
      break;
    case 469:
      // Once the mirror files preferences under a user, the one-time creation is over.
      if (core::isblanktext(ps.edbsetupprefname)) gs.isedbonetimecreate = core::toflag(utv(n) == "XEDBONETIMECREATE");
      break;
    case 470:
      gs.isedbdualwrite = core::toflag(utv(n) == "EDBDUALWRITEMODE");
      // Using the database without dual write forces multi-user mode; nothing here turns that mode
      // off again.
      if (gs.isedbusing && !gs.isedbdualwrite) gs.ismultiuser = -1;
      break;
    case 471: gs.isedbreadfromflatfiles = core::toflag(utv(n) == "EDBREADFROMFLATFILES"); break;
    case 514: {
      std::string v = tv(n);
      // The number stands behind a hyphen: "AB-25" gives 25. Without a hyphen, or with a number
      // that does not fit, the setting stays.
      std::size_t p = core::instr(v, "-");
      if (p > 0) {
        std::int32_t x;
        if (core::tryint32(core::val(core::mid(v, p + 1)), x)) gs.parmsline514 = x;
      }
      break;
    }
    // The customer flag switches this on whatever the line says, N included.
    case 528: gs.parmsline528 = core::toflag(isy(n) || gs.iscustomergrellik); break;
    // Any whole number that fits is taken here; derivedsecondhalf brings it into 25 to 50 later.
    case 566: setstrict(tv(n), gs.jobscreenlines); break;
    // The value may carry an L in either case: "12L" and "l12" both give 12.
    case 567: setstrict(core::replaceall(utv(n), "L", ""), gs.parmsline567); break;
    case 597:
      gs.isgriddark = isy(n);
      // The line has three outcomes: Y for a dark grid, B for black text without the dark grid,
      // anything else for no dark grid. Black text is raised by B but not cleared by the other
      // values.
      if (core::sametextignorecase(parmsvalue(n), "B")) {
        gs.isgridblacktext = -1;
        gs.isgriddark = 0;
      }
      break;
    case 601: gs.iszipdatamode = isy(n); break;
    case 602: {
      std::string v = utv(n);
      // Only the drive letter is kept, "D:\TEMP" becoming "D:". A blank line or an unavailable
      // drive leaves the folder empty.
      if (!v.empty()) v = v.substr(0, 1) + ":";
      if (!v.empty() && !core::driveisavailable(v)) v.clear();
      gs.zipworkfolder = v;
      break;
    }
    case 606: gs.parmsline606 = isn(n); break;
    case 611: gs.parmsline611 = core::left(utv(n), 1); break;
    case 613: decodeline613(); break;
    case 617: gs.parmsline617 = isn(n); break;
    default:
      if (n >= 345 && n <= 354) gs.colordefinitions[n - 345] = utv(n);
      break;
  }
}

// A step that fails leaves its setting as it was; decoding goes on.
void decodelinechecked(int n) {
  // Lines that fill several fields, such as 613, keep what they had assigned before the exception.
  try {
    decodeline(n);
  } catch (const std::exception&) {
  }
}

void decodejobtracker() {
  gs.isjobtrackerusing =
      core::toflag(core::sametextignorecase(core::left(utv(480), 10), "JTMUSING") && !gs.jobtrackerdisabled);
  if (gs.isjobtrackerusing) {
    std::string url = tv(481);
    if (core::isblanktext(url)) url = tv(482) + tv(483);
    if (core::isblanktext(url)) url = "https://jobtracker.trilk97.com:3000/";
    gs.jobtrackerbaseurl = url;
  }
  gs.parmsline490 = tv(490);
}

}  // namespace

void decodesecondhalf() {
  for (int n = 305; n <= 471; ++n) decodelinechecked(n);
  for (int n = 500; n <= 618; ++n)
    if (n != 518 && n != 519) decodelinechecked(n);  // the data-drive lines come first of all
  decodejobtracker();
}

// Reads fields that the decoding fills, so it must be run again after any new decode, or the
// derived flags describe old values.
void derivedsecondhalf() {
  gs.isline305twenty = core::toflag(gs.parmsline305 == 20);
  std::string order = gs.dimletterorder;
  gs.isdimletterordervalid = core::toflag(core::isvalidlettersfield(order));
  // The same order and its validity are held under two pairs of names; code that changes one pair
  // must change the other.
  gs.parmsline307 = gs.dimletterorder;
  gs.isvalidparmsline307 = gs.isdimletterordervalid;
  gs.isvariant101 = core::toflag(gs.variantnumber == 101);
  gs.isvariant102 = core::toflag(gs.variantnumber == 102);
  // Variant 102 overrides a setting numbered below this half's range, so decoding that line
  // afterwards would undo the override.
  if (gs.isvariant102) gs.parmsline283 = 0;
  if (gs.parmsline403 < 1) gs.parmsline403 = 1;
  // Keeps the count within 25 to 50: 10 becomes 25 and 80 becomes 50.
  if (gs.jobscreenlines < 25) gs.jobscreenlines = 25;
  if (gs.jobscreenlines > 50) gs.jobscreenlines = 50;
  if (core::isblanktext(gs.defaultmaterialcode)) gs.defaultmaterialcode = "B";
}

}  // namespace settings::detail
