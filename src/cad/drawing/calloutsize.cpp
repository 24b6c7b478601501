/*
 * Rewrites pieces of callout text between imperial and metric forms and for the CAD text font,
 * reading the job settings in settings::gs and the CAD preferences in cg. sizegradetext chains two
 * steps: barsizeunitstext converts the size, then coatingsuffixtext appends to it. convertnotetext
 * runs the three find functions in loops: a finder reports a span and a value, and splice puts the
 * converted piece in that span. Positions are 1-based while start counts the characters to skip,
 * so passing a found position as start resumes just behind it.
 */
#include "cad/drawing/calloutsize.h"

#include <string>

#include "cad/drawing/cadprefs.h"
#include "core/text.h"
#include "data/records.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

settings::settingsglobals& s() { return settings::gs; }

// A plain range test is defined for negative char values too, which std::isdigit is not.
bool isdigit1(char c) { return c >= '0' && c <= '9'; }

// Character at a 1-based position; NUL outside the text.
char at(const std::string& t, std::int64_t p) {
  // The NUL is no digit, so the scanners can look before the first or past the last character
  // without a bounds check of their own.
  if (p < 1 || p > static_cast<std::int64_t>(t.size())) return '\0';
  return t[static_cast<std::size_t>(p - 1)];
}

std::int32_t len(const std::string& t) { return static_cast<std::int32_t>(t.size()); }

// The fraction character of one, two or three quarters; "" for another digit.
const std::string& fractionchar(char digit) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  switch (digit) {
    case '1': return cg.cadprefline6;
    case '2': return cg.cadprefline7;
    case '3': return cg.cadprefline8;
    default: return none;
  }
}

// A preference counts only when it is exactly one character and not blank, so a longer fraction
// code never matches here.
bool isfractionchar(char c) {
  for (const std::string* f : {&cg.cadprefline6, &cg.cadprefline7, &cg.cadprefline8})
    if (f->size() == 1 && (*f)[0] == c && c != '\0' && c != ' ') return true;
  return false;
}

// T with positions p1 to p2 (1-based, both included) replaced by the piece.
std::string splice(const std::string& t, std::int32_t p1, std::int32_t p2, const std::string& piece) {
  // With "a 12 b", positions 3 to 4 and the piece "300" this gives "a 300 b".
  return core::left(t, p1 - 1) + piece + core::mid(t, static_cast<std::size_t>(p2) + 1);
}

}  // namespace

std::string barsizecallouttext(const std::string& size) {
  const std::int16_t n = core::sizenumberfromtext(size);
  store::barline probe;
  probe.szgr = core::trimvariant(size);
  if (core::isblanktext(size) || lines::ismeshline(probe) || materials::linematerialindex(probe)) return size;
  const bool alternate = core::isfractionsizename(size) != 0;
  std::string r;
  if (!s().parmsline384 && core::ishardmetricsizeflagged(n, s().ishardmetricsizes))
    r = size + "m";
  else if (alternate)
    r = size;
  else
    r = "#" + size;
  // The suffix goes on whichever form was built above, so a hard metric size that is also an
  // alternate name gets both endings.
  if (alternate) {
    if (core::instr(core::ucase(cg.cadtextstyle), "ARIAL") > 0)
      r += static_cast<char>(216);
    else
      r += "SM";
  }
  return r;
}

std::string barsizeunitstext(const std::string& size) {
  if (!detailing::dg.reversesizemode) return size;
  if (!materials::materialisrebar(size) || core::isfractionsizename(size)) return size;
  const std::string t = core::trimvariant(size);
  if (!core::isnumeric(t)) return size;
  if (s().isimperialsizes) {
    const std::int16_t m = core::softmetricsizeforbar(core::cint16(core::val(t)));
    if (m == 0) return size;  // a bar number without a metric name stays as it is
    return s().parmsline384 ? "#" + std::to_string(m) : std::to_string(m) + "m";
  }
  const std::int16_t bar = core::sizenumbercurrentmode(t);
  if (bar == 0) return size;
  return "#" + std::to_string(bar);
}

std::string sizegradetext(const std::string& coating, const std::string& size) {
  std::string t = core::trimvariant(barsizeunitstext(size));
  // The sign goes before the suffix is added: "#16" with coating "EP" becomes "16E". A lone "#" is
  // kept.
  if (t.size() > 1 && t[0] == '#') t = t.substr(1);
  return coatingsuffixtext(coating, t);
}

std::string coatingsuffixtext(const std::string& coating, const std::string& size) {
  if (core::isblanktext(size)) return size;
  const std::string code = core::ucase(core::trimvariant(coating));
  std::string suffix;
  if (code == "10" || code == "7" || code == "E" || code == "EP")
    suffix = "E";
  else if (code == "GA")
    suffix = "G";
  else if (code == "SS")
    suffix = "SS";
  else if (code == "W")
    suffix = "W";
  else if (code == "FX")
    suffix = "F";
  else if (code == "FR")
    suffix = "FR";
  else
    return size;
  return core::trimrightnulsandblanks(size) + suffix;
}

std::string fractionstocadcodes(const std::string& text) {
  if (core::instr(text, "%%") == 0) return text;
  std::string t = core::replaceall(text, "1/4%%", cg.cadprefline6);
  t = core::replaceall(t, "1/2%%", cg.cadprefline7);
  return core::replaceall(t, "3/4%%", cg.cadprefline8);
}

std::string dimensiontextcad(const std::string& text) {
  if (!cg.cadprefline5) return text;
  const std::string t = core::rtrimblanks(text);
  const std::int32_t p = static_cast<std::int32_t>(core::instr(t, "-"));
  const std::string trimmed = core::trimblanks(t);
  if (p == 0) return trimmed;
  // Exactly two inch digits and one quarter digit must follow the dash. In "5-032" the dash is at
  // p = 2 and the length is 5 = p + 3, so 03 is the inches and the last 2 stands for two quarters.
  if (len(t) != p + 3) return trimmed;
  if (p >= 2) {
    const char before = at(t, p - 1);
    if (before != ' ' && !isdigit1(before)) return trimmed;
  }
  if (!isdigit1(at(t, p + 1)) || !isdigit1(at(t, p + 2))) return trimmed;
  const int inches = (at(t, p + 1) - '0') * 10 + (at(t, p + 2) - '0');
  if (inches > 11) return trimmed;
  const std::string& f = fractionchar(at(t, p + 3));
  if (f.empty() || core::isblanktext(f)) return trimmed;
  // Built from t, which lost only its trailing blanks, so leading blanks survive here, unlike in
  // the trimmed returns above.
  std::string r = core::left(t, p + 2);
  const bool nomarker = !cg.isintellicadhost && core::val(cg.acadclasssuffix) >= 0.2;
  if (!nomarker) r += "%%";
  return r + f;
}

std::string dimensiontextmarked(const std::string& text) {
  if (!cg.cadprefline138) return text;
  const std::string u = core::ucase(text);
  if (u.find('D') != std::string::npos || u.find('E') != std::string::npos || core::isblanktext(text))
    return text;
  if (core::parselengthinunit(text, core::flagtrue) <= 0) return text;
  std::string t = core::rtrimblanks(text);
  bool marker = false;
  // The percent signs would upset the length test below, so they are taken out and remembered for
  // the fraction.
  if (t.find('%') != std::string::npos) {
    t = core::replaceall(t, "%", "");
    marker = true;
  }
  const std::int32_t p = static_cast<std::int32_t>(core::instr(t, "-"));
  if (p == 0) return t;
  std::string feet;
  // Zero feet are left out, so "0-06" yields only the inch part.
  if (p >= 2 && core::val(core::left(t, p - 1)) > 0) feet = core::left(t, p - 1) + "'";
  std::string fraction;
  if (len(t) == p + 3) {
    const char last = at(t, p + 3);
    std::string f;
    if (isfractionchar(last))
      f = std::string(1, last);
    else if (!core::isblanktext(fractionchar(last)))
      f = fractionchar(last);  // a quarter digit not yet written as its character
    if (!f.empty()) fraction = std::string(" ") + (marker ? "%%" : "") + f;
  }
  // Takes at most two characters after the dash: "12-062" has p = 3, so "06" is read as 6 and the
  // final 2 has already become the fraction.
  const std::int32_t inches = core::clng32(core::wholepart(core::val(core::mid(t, static_cast<std::size_t>(p) + 1, 2))));
  std::string inch = std::to_string(inches);
  // The blank keeps the inch part two characters wide, so 6 and 11 line up.
  if (inches < 10) inch = " " + inch;
  return feet + inch + fraction + "\"";
}

std::string calloutpiecewrap(flag convert, const std::string& text) {
  if (convert && !core::isblanktext(text)) return convertnotetext(text);
  return text;
}

void findinchvalue(std::int32_t start, const std::string& text, std::int32_t& p1, std::int32_t& p2,
                   std::int32_t& value) {
  p1 = p2 = value = 0;
  if (!(start + 1 < len(text))) return;
  const std::string sub = core::mid(text, static_cast<std::size_t>(start) + 1);
  const std::int32_t q = static_cast<std::int32_t>(core::instr(sub, "\""));
  if (q == 0) return;
  if (!isdigit1(at(sub, q - 1)) && !isdigit1(at(sub, q - 2))) return;
  // b is the nearest blank before the inch sign, or 1 when there is none. For the text at 12" max
  // with start 0, q is 6 and b is 3, so p1 = 3, p2 = 6 and the value is read from the characters
  // between, " 12".
  std::int32_t b = 1;
  for (std::int32_t i = q - 1; i >= 1; --i)
    if (at(sub, i) == ' ') {
      b = i;
      break;
    }
  p1 = b + start;
  p2 = q + start;
  value = core::clng32(core::val(core::mid(text, static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1))));
}

void findspacingvalue(std::int32_t start, const std::string& text, std::int32_t& p1, std::int32_t& p2,
                      std::int32_t& value) {
  p1 = p2 = value = 0;
  if (!(start + 1 < len(text))) return;
  const std::string sub = core::mid(text, static_cast<std::size_t>(start) + 1);
  const std::int32_t a = static_cast<std::int32_t>(core::instr(sub, "@"));
  const std::int32_t l = static_cast<std::int32_t>(core::instr(core::ucase(sub), "LAP"));
  if (a == 0 && l == 0) return;
  std::int32_t from;
  // Whichever marker comes first decides where the digit search begins: one character on for "@",
  // three for "LAP".
  if (a > 0 && (l == 0 || a < l))
    from = a + 1;
  else
    from = l + 3;
  std::int32_t first = 0;
  for (std::int32_t i = from; i <= len(sub); ++i)
    if (isdigit1(at(sub, i))) {
      first = i;
      break;
    }
  if (first == 0) return;
  std::int32_t last = first;
  while (isdigit1(at(sub, last + 1))) ++last;
  if (last == first) return;  // a single digit is no spacing
  // Both ends belong to the number: "#5@12" with start 0 gives p1 = 4 and p2 = 5, hence the + 1 in
  // the length below.
  p1 = first + start;
  p2 = last + start;
  value = core::parselength(core::mid(text, static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1 + 1)));
}

void findfeetinchvalue(std::int32_t start, const std::string& text, std::int32_t& p1, std::int32_t& p2,
                       std::int32_t& value) {
  p1 = p2 = value = 0;
  std::string w;
  // Works on a copy in which fraction characters are quarter digits again, so parselength sees
  // plain digits. Dropping percent signs shifts positions, so p1 and p2 refer to this copy and not
  // to text.
  for (char c : text) {
    if (c == '%') continue;
    if (!cg.cadprefline6.empty() && c == cg.cadprefline6[0] && isfractionchar(c))
      w += '1';
    else if (!cg.cadprefline7.empty() && c == cg.cadprefline7[0] && isfractionchar(c))
      w += '2';
    else if (!cg.cadprefline8.empty() && c == cg.cadprefline8[0] && isfractionchar(c))
      w += '3';
    else
      w += c;
  }
  if (!(start + 1 < len(w))) return;
  // The added blanks guarantee that both scans below meet a character that ends the value, even at
  // the edges of the text.
  const std::string sub = " " + core::mid(w, static_cast<std::size_t>(start) + 1) + " ";
  const std::int32_t d = static_cast<std::int32_t>(core::instr(sub, "-"));
  if (d == 0) return;
  if (!isdigit1(at(sub, d - 1))) return;
  const char after = at(sub, d + 1);
  if (!isdigit1(after) && !(after != '\0' && isdigit1(at(sub, d + 2)))) return;
  auto partofvalue = [&](char c) { return isdigit1(c) || c == '-'; };
  std::int32_t b = 0;
  for (std::int32_t i = d - 1; i >= 1; --i)
    if (!partofvalue(at(sub, i))) {
      b = i;
      break;
    }
  std::int32_t e = len(sub);
  for (std::int32_t i = d + 1; i <= len(sub); ++i)
    if (!partofvalue(at(sub, i))) {
      e = i - 1;
      break;
    }
  // The blank in front of sub shifts its indexes by one. In "lap 2-06 min" with start 0, b is 5
  // and e is 9, so p1 = 5 is the digit 2 and p2 = 9 is the position just after the value.
  p1 = b + start;
  p2 = e + start;
  value = core::parselength(core::mid(w, static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1)));
}

std::string convertnotetext(const std::string& note) {
  std::string t = core::trimvariant(note);
  // A blank note comes back unchanged, while any other note loses its outer blanks.
  if (t.empty()) return note;
  std::int32_t p1 = 0, p2 = 0, v = 0;
  if (s().isimperiallengths) {
    std::int32_t start = 0;
    for (int pass = 0; pass < 21; ++pass) {
      findinchvalue(start, t, p1, p2, v);
      if (p1 == 0 || p2 == 0 || v == 0) break;
      start = p1;
      // 12 inches give 304.8, stored as 305 mm.
      const std::int32_t mm = core::clng32(v * 25.4);
      const std::string mmtext = core::trimblanks(core::formatlengthinunit(mm, core::flagfalse));
      const std::string piece = s().parmsline384 ? "#" + mmtext : core::trimblanks(mmtext + "m");
      t = splice(t, p1, p2, piece);
    }
    start = 0;
    for (int pass = 0; pass < 21; ++pass) {
      findfeetinchvalue(start, t, p1, p2, v);
      if (p1 != 0 && p2 != 0 && v != 0) {
        start = p1;
      } else if (p1 == 0) {
        // With nothing found, the scan moves to just behind the first dash of the whole text,
        // which skips a dash that belongs to no length. Later misses return to that same place, so
        // the pass limit is what ends the loop while a dash remains.
        start = static_cast<std::int32_t>(core::instr(t, "-"));
        if (start == 0) break;
        continue;
      }
      std::string piece;
      if (v > 0) {
        // p1 and p2 were measured without percent signs, so t must lose them too before splice
        // uses those positions.
        t = core::replaceall(t, "%", "");
        // v counts quarter inches: 2-06 is 120 quarters, and 120 * 25.4 / 4 gives 762 mm. A
        // fraction of a millimetre is cut off, not rounded.
        piece = core::trimblanks(core::formatlengthinunit(
            core::clng32(core::wholepart(v * 25.4 / 4)), core::flagfalse));
        // splice also replaces the character at p2, the one after the value, and the blank in this
        // ending takes its place.
        if (core::trimblanks(t).size() >= 8) piece += "m ";
      }
      t = splice(t, p1, p2, piece);
    }
  } else {
    std::int32_t start = 0;
    for (int pass = 0; pass < 21; ++pass) {
      findspacingvalue(start, t, p1, p2, v);
      if (p1 == 0 || p2 == 0 || v < 1) break;
      // Millimetres become quarter inches: 300 * 0.03937 * 4 is 47.244, so q is 47 before
      // roundquarterstoinch adjusts it.
      std::int32_t q = core::clng32(v * 0.03937 * 4);
      q = core::roundquarterstoinch(q, core::flagtrue, core::flagfalse);
      const std::string piece = core::trimblanks(core::formatlengthinunit(q, core::flagtrue));
      t = splice(t, p1, p2, piece);
      // Resumes behind the inserted piece, using its new length, so its own digits are not taken
      // for another spacing.
      start = p1 - 1 + len(piece);
      if (start >= len(t)) break;
    }
  }
  return t;
}

}  // namespace cad
