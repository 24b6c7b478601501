/*
 * Translates bar sizes between bar numbers, soft and hard metric millimetres and fraction names,
 * and builds the size texts that are shown. The size and length modes are shared flags in
 * settings::gs, set from the current job by setunitmodesfromjob and read by most of the routines
 * below. Size text goes through sizenumberfromtext or val to a number, then through the two tables
 * to the other system. Fraction names are recognised only once buildfractionsizetable has filled
 * crg.barsizetable.
 */
#include "units/sizes.h"

#include <array>
#include <cmath>

#include "core/state.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "data/storestate.h"

namespace core {

namespace {

struct sizepair {
  std::int16_t bar;
  std::int16_t metric;
};

constexpr std::array<sizepair, 12> softmetric = {{{3, 10}, {4, 13}, {5, 16}, {6, 19}, {7, 22},
                                                   {8, 25}, {9, 29}, {10, 32}, {11, 36},
                                                   {14, 43}, {18, 57}, {20, 63}}};
// Bar numbers 3, 6 and 9 have no hard metric partner here, unlike in the soft table.
constexpr std::array<sizepair, 8> hardmetric = {
    {{4, 10}, {5, 15}, {7, 20}, {8, 25}, {10, 30}, {11, 35}, {14, 45}, {18, 55}}};

// A whole number kept in range: numbers typed by people can be anything.
double rounded(double x) {
  // Infinity and NaN become 0, which the lookups treat as no size. Halves go to the even number,
  // so 4.5 gives 4.
  if (!std::isfinite(x)) return 0;
  return roundhalfeven(x);
}

std::string firstletter(const std::string& text) { return ucase(left(trimvariant(text), 1)); }

settings::settingsglobals& g() { return settings::gs; }

inline std::size_t trimmedsize(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t first = 0, last = 0;
  trimmedbounds(text, first, last);
  return last - first;
}

// isblanktext without its copy: nothing but NULs is left after trimming.
bool isblankinplace(const std::string& text) {
  std::size_t first = 0, last = 0;
  trimmedbounds(text, first, last);
  for (std::size_t i = first; i < last; ++i)
    if (text[i] != '\0') return false;
  return true;
}

}  // namespace

// Takes the single letter, not a word: "Soft" matches nothing. A known letter writes all three
// flags, so exactly one is on; any other text leaves the mode as it was.
void setsizemodefromletter(const std::string& letter) {
  const std::string t = ucase(trimvariant(letter));
  if (t == "I") {
    g().isimperialsizes = flagtrue;
    g().issoftmetricsizes = flagfalse;
    g().ishardmetricsizes = flagfalse;
  } else if (t == "S") {
    g().isimperialsizes = flagfalse;
    g().issoftmetricsizes = flagtrue;
    g().ishardmetricsizes = flagfalse;
  } else if (t == "H") {
    g().isimperialsizes = flagfalse;
    g().issoftmetricsizes = flagfalse;
    g().ishardmetricsizes = flagtrue;
  }
}

void setunitmodesfromjob() {
  const store::jobrecord& job = store::stg.curjob;
  // Imperial is set first as the default, because a blank or unknown letter in the job would
  // otherwise keep the sizes of the job before.
  g().isimperialsizes = flagtrue;
  g().issoftmetricsizes = flagfalse;
  g().ishardmetricsizes = flagfalse;
  setsizemodefromletter(firstletter(job.szish));
  const bool metric = firstletter(job.lenim) == "M";
  g().ismetriclengths = toflag(metric);
  g().isimperiallengths = toflag(!metric);
  store::setjobquarterinchswitch(job);
}

std::string unitmodescaption() {
  std::string sizes;
  if (g().isimperialsizes) sizes = "Imperial";
  if (g().issoftmetricsizes) sizes = "Soft Metric";
  if (g().ishardmetricsizes) sizes = "Hard Metric";
  // The next two functions cut this text at its first "-", so no size name may contain one. The
  // blanks around it stay with the parts: "Soft Metric Sizes " and " Metric Lengths".
  return sizes + " Sizes - " + (g().isimperiallengths ? "Imperial Lengths" : "Metric Lengths");
}

std::string sizemodecaption() {
  const std::string c = unitmodescaption();
  return c.substr(0, c.find('-'));
}

std::string lengthmodecaption() {
  const std::string c = unitmodescaption();
  return c.substr(c.find('-') + 1);
}

std::int16_t softmetricsizeforbar(std::int16_t bar) {
  for (const auto& p : softmetric)
    if (p.bar == bar) return p.metric;
  return 0;
}

std::int16_t sizenumberformode(double size, const std::string& mode) {
  const double n = rounded(size);
  const std::string m = ucase(trimvariant(mode));
  // In any other mode the size already is the bar number.
  if (m != "S" && m != "H") return cint16(n);
  const sizepair* table = m == "S" ? softmetric.data() : hardmetric.data();
  const std::size_t count = m == "S" ? softmetric.size() : hardmetric.size();
  for (std::size_t k = 0; k < count; ++k)
    if (table[k].metric == n) return table[k].bar;
  // Millimetres the table does not list. These two ranges come before the formula, which would
  // turn 40 into 13 instead of 14.
  if (n >= 37 && n <= 46) return 14;
  if (n >= 47 && n <= 65) return 18;
  // Millimetres to the nearest eighth of an inch: 12 x 0.03937 x 8 + 0.5 is 4.28, so bar 4.
  return cint16(wholepart(n * 0.03937 * 8 + 0.5));
}

std::int16_t sizenumberformode(const std::string& size, const std::string& mode) {
  return sizenumberformode(val(size), mode);
}

std::int16_t sizenumbercurrentmode(double size) {
  const char* mode = g().ishardmetricsizes ? "H" : g().issoftmetricsizes ? "S" : "I";
  return sizenumberformode(size, mode);
}

std::int16_t sizenumbercurrentmode(const std::string& size) {
  return sizenumbercurrentmode(val(size));
}

flag ishardmetricsize(std::int16_t size) {
  for (const auto& p : hardmetric)
    if (p.metric == size) return flagtrue;
  return flagfalse;
}

flag ishardmetricsizeflagged(std::int16_t size, flag f) {
  return toflag(ishardmetricsize(size) && f);
}

std::int16_t sizenumberfromtext(const std::string& text) {
  std::size_t first = 0, last = 0;
  trimmedbounds(text, first, last);
  std::string t = ucase(text.substr(first, last - first));
  // Fraction names are settled before any number is read, since the leading digit of 1/2" is not
  // its size number, 4.
  if (isfractionsizename(t)) return fractionsizenumber(t);
  if (t.size() > 1) {
    for (const char* cut : {"D", "E", "-"}) {
      const std::size_t at = instr(t, cut);
      // Cuts a suffix from its mark on, but only when something stands before it, so the sign of
      // "-5" survives.
      if (at >= 2) t = left(t, static_cast<std::int64_t>(at) - 1);
    }
  }
  double n = rounded(val(t));
  // "#5" is read again from its second character and gives 5.
  if (n == 0 && t.size() > 1 && t[0] == '#') n = rounded(val(mid(t, 2)));
  // Out of the 16-bit range on either side names no size.
  if (n > 32000 || n < -32768) return 0;
  return static_cast<std::int16_t>(n);
}

void buildfractionsizetable() {
  static const char* const fractions[] = {"1/4",   "3/8",   "1/2",   "5/8",   "3/4",  "7/8",
                                          "1",     "1 1/8", "1 1/4", "1 3/8", "1 1/2"};
  auto& t = crg.barsizetable;
  t = {};
  // The row number is the diameter in eighths of an inch: row 4 holds "4S" and 1/2". Rows 0 and 1
  // stay empty.
  for (int n = 2; n <= 12; ++n) {
    t[n][1] = std::to_string(n) + "S";
    t[n][2] = std::string(fractions[n - 2]) + "\"";
  }
}

flag isfractionsizename(const std::string& text) {
  // Blank text must leave first, or it would be compared with the empty cells of row 1, which have
  // the same trimmed size.
  if (isblankinplace(text)) return flagfalse;
  // Asked for every size that is read: only names as long as the text, trimmed, can match.
  const std::size_t size = trimmedsize(text);
  for (int n = 1; n <= 12; ++n)
    for (int c = 1; c <= 2; ++c) {
      const std::string& name = crg.barsizetable[n][c];
      if (trimmedsize(name) == size && sametextignorecase(name, text)) return flagtrue;
    }
  return flagfalse;
}

flag linesizeisfractionname(const store::barline& line) { return isfractionsizename(line.szgr); }

std::int16_t fractionsizenumber(const std::string& text) {
  const std::string t = ucase(trimvariant(text));
  // An S name gives its own number without a look at the table; an inch name gives the row where
  // it is found.
  if (!t.empty() && t.back() == 'S') return cint16(rounded(val(t)));
  for (int n = 2; n <= 12; ++n)
    if (sametextignorecase(crg.barsizetable[n][2], text)) return static_cast<std::int16_t>(n);
  return 0;
}

void convertsizestofractionnames(std::vector<store::barline>& lines) {
  if (!g().parmsline41) return;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string t = trimvariant(lines[i].szgr);
    if (t.empty() || (t.back() != 'S' && t.back() != 's')) continue;
    for (int n = 2; n <= 12; ++n) {
      if (sametextignorecase(crg.barsizetable[n][1], t)) {
        // Padded to 12 characters, so "4S" becomes 1/2" followed by blanks.
        lines[i].szgr = padright(crg.barsizetable[n][2], 12);
        break;
      }
    }
  }
}

std::string stripsizeunitsuffix(const std::string& text) {
  std::string t = replaceall(text, "mm", "");
  // A text of one character is kept, so a lone "m" is not emptied.
  if (t.size() >= 2) {
    const std::string r = rtrimblanks(t);
    if (!r.empty() && (r.back() == 'm' || r.back() == 'M')) t = r.substr(0, r.size() - 1);
  }
  return t;
}

std::string sizetextwithunit(const std::string& text) {
  std::string out;
  if (g().isimperialsizes) {
    const std::string t = trimvariant(text);
    out = (!t.empty() && t.back() == 'S') ? text : "#" + text;
  } else {
    out = text + "mm";
  }
  // Overrides the text built above. In hard metric mode "10" becomes "#10" with parmsline384, else
  // "10m" because the table lists 10, while "12" stays "12mm".
  if (g().parmsline384 && g().ishardmetricsizes)
    out = "#" + text;
  else if (ishardmetricsizeflagged(sizenumberfromtext(text), g().ishardmetricsizes))
    out = text + "m";
  if (g().iscustomertavish || g().iscustomerpellan) out = stripsizeunitsuffix(out);
  return out;
}

std::string sizetextbothunits(const std::string& text, flag bothunits) {
  // The text in one unit is the fallback, returned whenever the size has no partner in the other
  // system.
  std::string out = sizetextwithunit(text);
  if (g().pinfilevariant || !bothunits || g().ishardmetricsizes) return out;
  const double n = val(text);
  if (g().isimperialsizes) {
    if (sametextignorecase(text, "18J")) return "18J";
    const std::int16_t m = softmetricsizeforbar(cint16(rounded(n)));
    // The bar number comes first in both modes: imperial "5" and soft metric "16" both give
    // "5/16mm".
    if (m != 0) out = numtext(n) + "/" + numtext(m) + "mm";
  } else if (g().issoftmetricsizes) {
    // A size with a suffix has to be tried first, as the pair below is built from the number alone
    // and would lose the suffix.
    if (imperialsizewithsuffix(text, out)) return out;
    const std::int16_t b = sizenumbercurrentmode(n);
    if (b != 0) out = numtext(b) + "/" + numtext(n) + "mm";
  }
  return out;
}

std::string sizetextbothunitsprint(const std::string& text) {
  return sizetextbothunits(text, g().parmsline18);
}

// Needs all digits in front and something after them: in soft metric mode "16X" gives "#5X", while
// "16" and "X16" return false and leave out untouched.
flag imperialsizewithsuffix(const std::string& text, std::string& out) {
  const std::string d = numericcharsonly(text);
  if (d.empty() || d.size() >= text.size()) return flagfalse;
  if (!sametextignorecase(left(text, static_cast<std::int64_t>(d.size())), d)) return flagfalse;
  out = "#" + numtext(sizenumbercurrentmode(val(text))) + text.substr(d.size());
  return flagtrue;
}

std::string hardtosoftmetricsizetext(std::string& text, flag f) {
  if (!f) return text;
  const std::int16_t b = sizenumberformode(val(text), "H");
  if (b == 0) return text;
  text += "    ";
  // The size is taken as two characters wide and the rest is carried over: "15M" is bar 5, soft
  // metric 16, so "16M". The caller's text keeps the four added blanks.
  return numtext(softmetricsizeforbar(b)) + trimvariant(mid(text, 3));
}

}  // namespace core
