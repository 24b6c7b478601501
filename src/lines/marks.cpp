/*
 * Takes bar marks apart into size prefix, letters, running number and suffixes, and builds new
 * marks from those parts. marknumber strips the size prefix and then lets markdigitrun find the
 * number, which leans on letterendposition and stripcoatingdashsuffix. nextmarkforline first asks
 * markfrommarkstyle for a mark and otherwise looks through the lines for the highest running
 * number. Positions in a mark count from 1, so that 0 can mean none. Results depend on the shared
 * settings::gs and, for coating letters, on the current release in store::stg.
 */
#include "lines/marks.h"

#include <cctype>

#include "bending/types/bendclass.h"
#include "bending/types/bendtypes.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "materials/materials.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace lines {

namespace {

bool blank(const std::string& s) { return core::isblanktext(s) != 0; }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }
std::string numbertext(double v) { return core::numtext(v); }
std::int16_t len16(const std::string& s) { return static_cast<std::int16_t>(s.size()); }

// The leading number of a text (a letter gives 0).
double leadingvalue(const std::string& s) { return core::val(s); }

bool holdsblockcode(const std::string& mark) {
  const std::string m = core::ucase(mark);
  for (const char* code : {"GB", "CB", "EB", "DB"})
    if (m.find(code) != std::string::npos) return true;
  return false;
}

// The size text of a line: the number of an alternate (fraction) size name, else its size text.
std::string linesizetext(const store::barline& line) {
  if (core::linesizeisfractionname(line)) return numbertext(core::fractionsizenumber(line.szgr));
  return line.szgr;
}

bool endswithcoatingletter(const std::string& s, const char* letters) {
  if (s.empty()) return false;
  // toupper is only defined for unsigned char values, and a plain char may be negative.
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.back())));
  for (const char* p = letters; *p; ++p)
    if (*p == c) return true;
  return false;
}

}  // namespace

// --- reading marks ---

std::string stripmarksizeprefix(const std::string& mark) {
  const std::string t = core::trimleftnulsandblanks(mark);
  const auto& gs = settings::gs;
  if (gs.issoftmetricsizes) return core::mid(t, 3);
  double v = leadingvalue(core::left(t, 1));
  // A first digit of 1 to 5 counts as the start of a two-digit size: 1501 and 901 both give 01.
  if (gs.ishardmetricsizes) return core::mid(t, (v >= 1 && v <= 5) ? 3 : 2);
  // A leading 1 has to be read with its next character: 1001 gives 10 and leaves 01, while 1A05
  // still gives 1 and comes back as passed.
  if (v == 1) v = leadingvalue(core::left(t, 2));
  if (v < 2) return mark;
  return core::mid(t, v >= 10 ? 3 : 2);
}

// Searches backwards from the last but one character, so a letter at the very end does not count:
// 6A03 gives 3, 601E gives 0. The suffix is cut from the end of a copy, so the position also holds
// in the uncut mark.
std::int16_t letterendposition(const std::string& mark) {
  std::string m = core::trimvariant(mark);
  stripcoatingdashsuffix(m);
  if (m.size() < 2) return 0;
  for (std::size_t pos = m.size() - 1; pos >= 1; --pos) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m[pos - 1])));
    if (c >= 'A' && c <= 'Z') return static_cast<std::int16_t>(pos + 1);
  }
  return 0;
}

void markdigitrun(std::string& mark, std::int16_t& first, std::int16_t& last) {
  mark = core::trimvariant(mark);
  first = 0;
  last = 0;
  const std::int16_t p = letterendposition(mark);
  if (p > 0) {
    if (static_cast<std::size_t>(p) <= mark.size()) {
      // After a letter the part runs to the end of the mark, coating letter or dash suffix
      // included: 6A03E gives 3 to 5. marknumber copes with this because it reads just the leading
      // number.
      first = p;
      last = len16(mark);
    }
    return;
  }
  for (std::size_t i = 1; i <= mark.size(); ++i) {
    if (core::isdigitchar(mark.substr(i - 1, 1))) {
      if (first == 0) first = static_cast<std::int16_t>(i);
      last = static_cast<std::int16_t>(i);
    } else if (first != 0) {
      break;
    }
  }
}

std::int32_t marknumber(const std::string& mark) {
  // The size prefix must go before the digits are looked for, or 602 would count as 602 and not as
  // 2.
  std::string t = stripmarksizeprefix(core::ucase(core::trimvariant(mark)));
  std::int16_t first = 0, last = 0;
  markdigitrun(t, first, last);
  if (first == 0) return 0;
  return core::clng32(leadingvalue(core::mid(t, static_cast<std::size_t>(first),
                                             static_cast<std::size_t>(last - first + 1))));
}

std::int16_t lengthbeforedash(const std::string& mark) {
  const std::size_t d = core::instr(mark, "-");
  return d > 0 ? static_cast<std::int16_t>(d - 1) : len16(mark);
}

void stripcoatingdashsuffix(std::string& mark) {
  if (blank(mark) || mark.size() < 3) return;
  const std::size_t d = core::instr(mark, "-");
  if (d < 3) return;
  // In 601E-2 the dash is at 5, so 5 - 2 = 3 characters stay and the letter goes together with the
  // dash. 601-2 has no letter there and stays whole.
  if (endswithcoatingletter(mark.substr(0, d - 1), "EGSWF")) mark = core::left(mark, static_cast<std::int64_t>(d) - 2);
}

std::string zeropadmark(const std::string& mark) {
  std::string t = core::trimvariant(mark);
  if (t.find('-') != std::string::npos) {
    const std::int16_t a = lengthbeforedash(t);
    // Zeros go in only when there is text on both sides of the dash. B1-5 has 4 characters and so
    // gets 8 - 4 = 4 zeros.
    if (a > 0 && t.size() > static_cast<std::size_t>(a) + 1) {
      const std::int64_t zeros = 8 - static_cast<std::int64_t>(t.size());
      t = core::left(t, a) + "-" + std::string(zeros > 0 ? static_cast<std::size_t>(zeros) : 0, '0') +
          core::mid(t, static_cast<std::size_t>(a) + 2);
    }
  }
  return core::padright(t, 8);
}

std::string addcoatingtomark(const std::string& mark, const store::barline& line) {
  const std::string relcode = store::stg.currelease.matcode;
  const std::string relname = core::ucase(materials::coatingnamefromcode(relcode));
  const bool variant = settings::gs.isvariant101 != 0;
  bool allowed;
  // A release coating named PRE-BENT takes letters only with isvariant101 set; any other takes
  // them unless it is epoxy, which needs isvariant101 too.
  if (relname.find("PRE-BENT") != std::string::npos)
    allowed = variant;
  else
    allowed = variant || !materials::isepoxycoating(relcode);
  if (!allowed) return mark;

  const std::string ep = core::ucase(core::trimvariant(line.ep));
  std::string letter, check;
  if (ep.rfind('E', 0) == 0 || relname.find("EPOXY") != std::string::npos) {
    letter = check = "E";
  } else {
    struct row {
      const char* starts;
      const char* letter;
      const char* suppress;
      const char* check;
    };
    // The first row whose starts text begins ep wins. Its letter is left out when the release code
    // equals suppress.
    static const row table[] = {{"G", "G", "GA", "G"},  {"SS", "S", "SS", "S"},
                                {"W", "W", "W", "W"},   {"FX", "F", "FX", "F"},
                                {"F2", "F2", "F2", "F"}, {"F4", "F4", "F4", "F"},
                                {"FR", "FR", "FR", "FR"}};
    const row* hit = nullptr;
    for (const row& r : table)
      if (ep.rfind(r.starts, 0) == 0) {
        hit = &r;
        break;
      }
    if (hit == nullptr) return mark;
    if (same(relcode, hit->suppress)) return mark;
    letter = hit->letter;
    check = hit->check;
  }
  const std::string t = core::trimvariant(mark);
  // A mark that already carries its letters keeps them once: "601FR" stays "601FR".
  const std::string upper = core::ucase(t);
  // The full comparison is needed for the two-character letters. The one-character test against
  // check also leaves 601F alone when the line would add F2.
  const bool endsletter = upper.size() >= letter.size() &&
                          upper.compare(upper.size() - letter.size(), letter.size(), letter) == 0;
  if (endsletter || same(core::right(t, 1), check)) return mark;
  return t + letter;
}

std::string varygroupheading(const std::vector<store::barline>& lines, std::int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) >= lines.size()) return "VARY GROUP FOLLOWS";
  const store::barline& head = lines[static_cast<std::size_t>(n)];
  if (blank(head.mark)) return "VARY GROUP FOLLOWS";
  std::size_t last = static_cast<std::size_t>(n);
  // Stops at the first line with another size or group, so a later run of the same group does not
  // extend the heading.
  for (std::size_t j = last + 1; j < lines.size(); ++j) {
    if (!same(lines[j].szgr, head.szgr) || lines[j].varygroup != head.varygroup) break;
    last = j;
  }
  return "VARY GROUP " + core::trimvariant(head.mark) + " TO " + core::trimvariant(lines[last].mark);
}

bool isvarygroupstart(const std::vector<store::barline>& lines, std::int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) >= lines.size()) return false;
  const auto i = static_cast<std::size_t>(n);
  if (lines[i].varygroup == 0) return false;
  if (n == 1) return true;
  return lines[i - 1].varygroup != lines[i].varygroup;
}

std::int32_t findnextlinewithmark(const std::string& mark, std::int32_t current,
                                  const std::vector<store::barline>& lines, std::int32_t start) {
  const std::string m = core::trimvariant(mark);
  if (m.empty()) return 0;
  for (std::int32_t i = start < 1 ? 1 : start; static_cast<std::size_t>(i) < lines.size(); ++i)
    if (i != current && core::trimvariant(lines[static_cast<std::size_t>(i)].mark) == m) return i;
  return 0;
}

// --- automatic marks ---

std::string markfrommarkstyle(std::vector<store::barline>& lines, std::int32_t n,
                              flag imperiallengths) {
  if (n < 1 || static_cast<std::size_t>(n) >= lines.size()) return "";
  const store::barline& line = lines[static_cast<std::size_t>(n)];
  const auto& gs = settings::gs;
  std::string mark = line.mark;
  if (core::trimvariant(mark) == "-") mark.clear();

  if (gs.markstyle == 1 && imperiallengths && line.taglen > 0 && line.taglen < 4800 &&
      materials::isrebarsize(line) && !bending::linehasbendtype(line) &&
      !core::linesizeisfractionname(line)) {
    // Brings the feet to two digits: 5-06 has its dash at 2, gets one zero, and with size 5 in
    // front becomes 505-06.
    std::string t = core::trimvariant(core::formatlengthinunit(line.taglen, -1));
    const std::size_t d = core::instr(t, "-");
    if (d == 0)
      t = "000" + t;
    else if (d < 3)
      t = std::string(3 - d, '0') + t;
    mark = core::left(numbertext(leadingvalue(line.szgr)), 2) + t;
  }

  if (gs.markstyle == 2 && !holdsblockcode(mark) &&
      (bending::isarcorstype(core::trimvariant(line.typ)) || bending::istbtype(core::trimvariant(line.typ))) &&
      line.dim[3] > 0 && line.dim[2] > 0) {
    const auto leg = [](std::int32_t d) {
      // The leg is rounded while still in quarter inches and then divided by 4: 28 quarters give
      // 7, padded to 07.
      const std::int32_t q = materials::roundtoinchnearest(core::lengthinquarterinches(d));
      return core::right("00" + numbertext(core::roundhalfeven(q / 4.0)), 2);
    };
    mark = numbertext(core::sizenumberfromtext(line.szgr)) + "T" + leg(line.dim[2]) + leg(line.dim[3]);
  }

  if (gs.parmsline355) mark = addcoatingtomark(mark, line);
  return core::left(core::trimvariant(mark), 8);
}

std::string nextmarkforline(std::vector<store::barline>& lines, std::int32_t n, bool samesize) {
  if (n < 1 || static_cast<std::size_t>(n) >= lines.size()) return "";
  const auto& gs = settings::gs;
  // Where the style does not apply, markfrommarkstyle hands back the line's own mark, so a line
  // that already has one keeps it here.
  if (gs.markstyle > 0) {
    const std::string styled = markfrommarkstyle(lines, n, gs.isimperiallengths);
    if (!blank(styled)) return styled;
  }
  const std::string sizetext = linesizetext(lines[static_cast<std::size_t>(n)]);
  const double sizevalue = leadingvalue(sizetext);

  std::int32_t highest = 0;
  std::size_t best = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (static_cast<std::int32_t>(i) == n) continue;
    store::barline& other = lines[i];
    // Under style 1 the marks of straight bars are made of size and length, and their digits must
    // not pass for running numbers.
    if (gs.markstyle == 1 && !bending::linehasbendtype(other)) continue;
    std::string m = core::trimvariant(other.mark);
    stripcoatingdashsuffix(m);
    if (gs.markstyle == 2 && !blank(other.mark)) {
      // A mark that the style itself would give is no running number.
      const std::string saved = other.mark;
      // The mark is emptied for this call because markfrommarkstyle falls back on it; left in
      // place, a mark outside the style would match itself and be skipped. It must be put back, as
      // the lines belong to the caller.
      other.mark = store::cleartext(8);
      const std::string styled = markfrommarkstyle(lines, static_cast<std::int32_t>(i), gs.isimperiallengths);
      other.mark = saved;
      if (same(styled, saved)) continue;
    }
    if (holdsblockcode(m)) continue;
    if (samesize && leadingvalue(linesizetext(other)) != sizevalue) continue;
    const std::int32_t number = marknumber(other.mark);
    // Strictly greater, so among equal numbers the first line serves as the pattern for the new
    // mark.
    if (number > highest) {
      highest = number;
      best = i;
    }
  }
  const std::string sizenumber = numbertext(sizevalue);
  if (highest == 0) return sizenumber + "01";

  std::string last = core::trimvariant(lines[best].mark);
  stripcoatingdashsuffix(last);
  if (gs.parmsline355 && endswithcoatingletter(last, "EGSWF")) last.pop_back();

  std::string digits = last;
  std::int16_t first = 0, lastpos = 0;
  markdigitrun(digits, first, lastpos);
  // For 6A03 the prefix is 6A; for 601 the digit run starts at 1 and covers the size, so the
  // prefix is empty.
  std::string prefix = first > 1 ? core::left(digits, first - 1) : "";
  if (!samesize) {
    const std::string bare = stripmarksizeprefix(prefix);
    // Swaps the old size for the new one: 6A becomes 4A on a line of size 4.
    if (!blank(bare)) prefix = sizenumber + bare;
  }
  const std::string next = numbertext(highest + 1);

  if (letterendposition(last) > 0) {
    std::string m = prefix + next;
    // Compares the widths without their sizes. From 10A09 to size 4, A10 is as wide as A09, so
    // 4A10 is returned; filling to the old full width would give 4A010.
    if (!samesize && stripmarksizeprefix(m).size() >=
                         static_cast<std::size_t>(lengthbeforedash(stripmarksizeprefix(last))))
      return m;
    const std::int16_t width = lengthbeforedash(last);
    // Keeps the old width where the number leaves room: 6A03 leads to 6A04, while 6A99 grows to
    // 6A100.
    if (len16(m) < width) m = prefix + std::string(static_cast<std::size_t>(width - len16(m)), '0') + next;
    return m;
  }

  std::string tail = lastpos > 0 ? core::mid(digits, static_cast<std::size_t>(lastpos) + 1) : "";
  if (!tail.empty() && tail[0] == '-') tail.erase(0, 1);
  const std::string body = core::trimblanks(prefix) + next + core::trimblanks(tail);
  // k is the number of zeros between size and number. After 601 it is 3 - 1 - 1 = 1, giving 602;
  // after 699 it is negative and the mark grows to 6100.
  std::int32_t k = lengthbeforedash(last) - len16(sizenumber) - len16(body);
  if (!samesize) {
    const std::string a = numbertext(core::sizenumberfromtext(lines[best].szgr));
    const std::string b = numbertext(core::sizenumberfromtext(sizenumber));
    // Makes up for a size with more or fewer digits: from 601 to size 10, k = 3 - 2 - 1 = 0 gains
    // 1 and gives 1002.
    if (a.size() != b.size()) k += len16(b) - len16(a);
  }
  std::string mark = sizenumber + std::string(k > 0 ? static_cast<std::size_t>(k) : 0, '0') + body;
  if (gs.parmsline355) {
    mark = core::ucase(core::trimvariant(mark));
    if (mark.size() > 1 && endswithcoatingletter(mark, "EGSW")) mark.pop_back();
  }
  return mark;
}

}  // namespace lines
