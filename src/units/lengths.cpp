#include "units/lengths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/files.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace core {

namespace {

const settings::settingsglobals& gs() { return settings::gs; }

// Every occurrence replaced once, left to right; the scan goes on behind the replacement.
std::string replaceplain(const std::string& text, const std::string& search,
                         const std::string& replacement) {
  if (search.empty()) return text;
  std::string out;
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(search, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += replacement;
    pos = hit + search.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// A whole number written with the "#" pattern: its digits, nothing at all for 0.
std::string hashes(std::int64_t n) { return n == 0 ? std::string() : std::to_string(n); }

// The "00" pattern: at least two digits; a negative number keeps its sign in front.
std::string twodigits(std::int64_t n) {
  std::string d = std::to_string(n < 0 ? -n : n);
  if (d.size() < 2) d.insert(0, 2 - d.size(), '0');
  return n < 0 ? "-" + d : d;
}

// The "\-00" pattern: a minus sign, then the number with "00" (its own sign before that).
std::string dashtwodigits(std::int64_t n) {
  std::string d = std::to_string(n < 0 ? -n : n);
  if (d.size() < 2) d.insert(0, 2 - d.size(), '0');
  return (n < 0 ? "--" : "-") + d;
}

// Overwrites up to count characters from the 1-based position start, never growing the text.
void overwrite(std::string& text, std::size_t start, std::size_t count, const std::string& with) {
  if (start < 1 || start > text.size()) return;
  std::size_t n = std::min({count, with.size(), text.size() - (start - 1)});
  text.replace(start - 1, n, with, 0, n);
}

// A step of the parser that does not fit 32 bits counts as 0.
std::int32_t rounded32or0(double x) {
  std::int32_t v = 0;
  return tryint32(x, v) ? v : 0;
}

// Decimal feet in quarter-inches, to the nearest quarter or whole inch (halves up).
std::int32_t decimalfeetquarters(const std::string& text) {
  double x = val(text);
  double q = gs().parmsline267 ? wholepart(x * 4 * 12 + 0.5) : wholepart(x * 12 + 0.5) * 4;
  return rounded32or0(q);
}

// The imperial length field. The display form cuts a text longer than 6 characters outside
// estimating mode (from 100 feet on); texts that are read back as a length (typed decimal feet
// or inches rewritten by the parser) must not lose the quarter or the inches that the cut drops,
// so they are written whole.
std::string feetinchfield(std::int32_t length, bool cut) {
  if (length == 0) return std::string();
  const bool estimating = gs().isestimatingmode != 0;
  std::size_t w = estimating ? 5 : 3;
  const std::int64_t L = length;
  const std::int64_t q = L % 4;
  const std::int64_t i = (L - q) / 4;
  const std::int64_t n = i % 12;
  const std::int64_t f = i / 12;
  if (!estimating) w = f < 100 ? 2 : (f < 1000 ? 3 : 4);

  std::string t = padleft(hashes(f), w) + dashtwodigits(n) + (q != 0 ? hashes(q) : " ");
  if (cut && !estimating) {
    std::string trimmed = trimblanks(t);
    if (trimmed.size() > 6) t = left(trimmed, 6);
  }
  if (f == 0 && gs().parmsline137 && contains(t, " -")) t = replaceplain(t, " -", "0-");
  if (gs().iscustomermirandole) t = blankinchleadingzero(t);
  return t;
}

// Steps after the square form: rejected letters, "+", then the unit's own reading.
std::int32_t parseplain(std::string& text, flag imperial) {
  if (text.find_first_of("EeDd") != std::string::npos) {
    playerrorsound();
    text = "0";
  }
  if (gs().parmsline180) text = replaceplain(text, "+", ".");

  if (imperial) {
    std::size_t p = instr(text, ".");
    // Decimal feet need a digit behind the point. The point's place is compared with the last
    // character that is not a blank, so that a leading blank (" 5.5") does not make 5.5 feet
    // read as 5 feet 5 inches.
    const std::size_t lastchar = text.find_last_not_of(' ') + 1;  // 0 for a blank text
    if (gs().parmsline158 && isnumeric(text) && p > 0 && p < lastchar) {
      text = decimalfeettolengthtext(text);
      p = 0;
    }
    if (p == 0) p = instr(text, "-");
    std::int32_t inches = 0;
    if (p > 0) {
      inches = rounded32or0(val(left(text, static_cast<std::int64_t>(p) - 1)) * 12 +
                            val(mid(text, p + 1, 2)));
    } else {
      inches = rounded32or0(val(text) * 12);
    }
    std::int32_t quarters = 0;
    if (p > 0 && text.size() == p + 3) quarters = rounded32or0(val(right(text, 1)));
    std::int64_t total = static_cast<std::int64_t>(inches) * 4 + quarters;
    if (total < INT32_MIN || total > INT32_MAX) return 0;
    return static_cast<std::int32_t>(total);
  }

  if (contains(text, ".")) return rounded32or0(val(text) * 1000);
  std::int32_t mm = rounded32or0(val(text));
  if (gs().isvariant101 && gs().isestimatingmode && mm >= 1 && mm <= 99) mm *= 1000;
  return mm;
}

}  // namespace

// --- parsing ---

std::int32_t parselengthinunit(std::string& text, flag imperial) {
  if (text.empty()) return 0;
  std::string upper = ucase(text);
  if (!contains(upper, "SQ")) return parseplain(text, imperial);

  text = replaceplain(upper, "SQ", "");
  double v = parseplain(text, imperial);
  // A negative area has no side: no length.
  if (v <= 0) return 0;
  if (imperial) return rounded32or0(wholepart(std::sqrt(v / 48) * 48 + 0.5));
  return rounded32or0(std::sqrt(v));
}

std::int32_t parselengthinunit(const std::string& text, flag imperial) {
  std::string copy = text;
  return parselengthinunit(copy, imperial);
}

std::int32_t parselength(std::string& text) {
  return parselengthinunit(text, gs().isimperiallengths);
}

std::int32_t parselength(const std::string& text) {
  std::string copy = text;
  return parselengthinunit(copy, gs().isimperiallengths);
}

// Feet-inches whatever the job's unit: the value is quarter-inches, and the parser reads the
// text back as feet-inches.
std::string decimalfeettolengthtext(const std::string& text) {
  return feetinchfield(decimalfeetquarters(text), false);
}

// Callers read the new text back in the job's unit, so in metric lengths the inches are written
// as millimetres: their quarter-inches written as they stand would read as millimetres (18
// inches as 72 mm).
std::string inchtexttolengthtext(std::string& text) {
  if (!contains(text, "\"")) return text;
  const std::int32_t quarters = rounded32or0(wholepart(val(text) * 4));
  if (gs().isimperiallengths) {
    text = feetinchfield(quarters, false);
  } else if (quarters == 0) {
    text = std::string();
  } else {
    const std::string mm = std::to_string(quarterinchestomm(quarters));
    const std::size_t width = gs().isestimatingmode ? 8 : 6;
    text = mm.size() < width ? padleft(mm, width) : mm;
  }
  return text;
}

std::int32_t eighthsdifference(double exactmm, std::string& text, flag hasquarterdigit) {
  std::string s = text;
  if (hasquarterdigit) {
    std::string t = trimvariant(text);
    std::size_t p = instr(t, "-");
    if (p > 0 && t.size() == p + 3) s = left(t, static_cast<std::int64_t>(t.size()) - 1);
  } else {
    for (const std::string* f : {&gs().parmsline4, &gs().parmsline5, &gs().parmsline6}) {
      if (!isblanktext(*f)) s = replaceplain(s, *f, "");  // a blank one means none
    }
  }
  std::string probe = s;
  std::int32_t q = parselengthinunit(probe, flagtrue);
  double e = wholepart((exactmm - q * 25.4 / 4) / 25.4 * 8 + 0.5);
  if (e == 1 || e == 3 || e == 5 || e == 7) {
    text = s;
    return static_cast<std::int32_t>(e);
  }
  return 0;
}

// --- formatting ---

std::string formatlengthinunit(std::int32_t length, flag imperial) {
  if (length == 0) return std::string();
  if (!imperial) return padleft(std::to_string(length), gs().isestimatingmode ? 8 : 6);
  return feetinchfield(length, true);
}

std::string formatlength(std::int32_t length) {
  return formatlengthinunit(length, gs().isimperiallengths);
}

std::string formatlengthotherunit(std::int32_t length, flag convert) {
  if (!convert) return formatlength(length);
  if (gs().isimperiallengths) return formatlengthinunit(clng32(length * 25.4 / 4), flagfalse);
  return formatlengthinunit(clng32(length * 4.0 * 0.03937), flagtrue);
}

std::string formatlengthotherunitrounded(std::int32_t length, flag convert) {
  if (convert && gs().ismetriclengths && store::roundtaglengths()) {
    std::int32_t q = roundquarterstoinch(clng32(length * 4.0 * 0.03937), flagtrue, flagfalse);
    return formatlengthinunit(q, flagtrue);
  }
  return formatlengthotherunit(length, convert);
}

std::string formatmmasfeetinches(std::int32_t mm) {
  // Rounded as in imperial mode (two or three quarters up) whatever the current unit.
  std::int32_t q = roundquarterstoinch(clng32(mm * 4.0 * 0.03937), flagtrue, flagfalse);
  return formatlengthinunit(q, flagtrue);
}

std::string formatlengthwholeinches(std::int32_t length) {
  if (gs().isimperiallengths && length % 4 == 0) return std::to_string(length / 4) + "\"";
  return formatlength(length);
}

namespace {
std::string inchesform(std::int32_t length, std::int32_t limit, bool fractions) {
  std::string t = formatlength(length);
  if (!gs().isimperiallengths || length >= limit) return t;
  if (length % 4 == 0) return std::to_string(length / 4) + "\"";
  if (!fractions) return t;
  std::string f = quarterdigittofraction(t);
  return std::to_string(static_cast<std::int64_t>(wholepart(length / 4.0))) + right(f, 1) + "\"";
}
}  // namespace

std::string formatlengthorinches(std::int32_t length) {
  return inchesform(length, 196, gs().parmsline548 != 0);
}

std::string formatlengthshortinches(std::int32_t length) { return inchesform(length, 148, true); }

std::string metrestext6(double mm) {
  if (mm == 0) return std::string(6, ' ');
  return padleft(formatmask(mm / 1000, "##.000"), 6);
}

std::string quarterdigittofraction(const std::string& text) {
  std::string s = trimrightnulsandblanks(text);
  std::size_t p = instr(s, "-");
  if (p == 0 || s.size() != p + 3) return s;
  const std::string* f = nullptr;
  switch (s.back()) {
    case '1': f = &gs().parmsline5; break;
    case '2': f = &gs().parmsline4; break;
    case '3': f = &gs().parmsline6; break;
    default: break;
  }
  if (f && !f->empty() && !isblanktext(*f)) return left(s, static_cast<std::int64_t>(p) + 2) + *f;
  return s;
}

std::string blankinchleadingzero(const std::string& text) { return replaceplain(text, "-0", "- "); }

std::string feetinchmarktext(const std::string& text) {
  std::string s = quarterdigittofraction(trimvariant(text));
  std::size_t p = instr(s, "-");
  if (p > 0 && mid(s, p, 2) == "-0") s = left(s, static_cast<std::int64_t>(p)) + mid(s, p + 2);
  p = instr(s, "-");
  if (p > 0) s = left(s, static_cast<std::int64_t>(p) - 1) + "'" + trimvariant(mid(s, p)) + "\"";
  return replaceplain(s, "-00\"", "-0\"");
}

void wholeinchesfeettext(std::int32_t inches, std::string& out) {
  std::int64_t f = static_cast<std::int64_t>(wholepart(inches / 12.0));
  std::int64_t r = inches - 12 * f;
  std::string inch = right(std::to_string(r), 2);
  if (val(inch) == 0) inch = " 0";
  std::string t = trimleftnulsandblanks(std::to_string(f) + "-" + inch);
  if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
  out = t;
}

void halfinchesfeettext(std::int32_t halfinches, std::string& out) {
  wholeinchesfeettext(static_cast<std::int32_t>(wholepart(halfinches / 2.0)), out);
  if (halfinches < 2400 && halfinches % 2 != 0) out += " 1/2";
}

void fractionlengthfield(std::int32_t quarters, std::string& out) {
  if (quarters >= 4800) {
    std::string t;
    halfinchesfeettext(quarters / 2, t);
    out = padright(t, 9);
    return;
  }
  if (quarters == 0) {
    out = std::string(9, ' ');
    return;
  }
  std::string t = "  -      ";
  const std::int32_t r = quarters % 4;
  const std::int32_t i = (quarters - r) / 4;
  const std::int32_t n = i % 12;
  const std::int32_t f = i / 12;
  if (f > 9) {
    overwrite(t, 1, 2, twodigits(f));
  } else {
    overwrite(t, 2, 1, std::to_string(f));
  }
  overwrite(t, 4, 2, twodigits(n));
  if (r == 1 || r == 3) {
    overwrite(t, 7, 1, std::to_string(r));
    overwrite(t, 8, 2, "/4");
  } else if (r == 2) {
    overwrite(t, 7, 3, "1/2");
  }
  out = t;
}

void quarterlengthfield(std::int32_t quarters, std::string& out) {
  if (quarters == 0) {
    out = std::string(6, ' ');
    return;
  }
  std::string field;
  fractionlengthfield(quarters, field);
  std::string t;
  if (quarters < 4800) {
    std::int64_t d = quarters - 4 * static_cast<std::int64_t>(wholepart(quarters / 4.0));
    t = left(field, 5) + (d > 0 ? std::to_string(d) : " ");
    for (std::size_t k : {4u, 5u}) {
      if (t.size() >= k && t[k - 1] == ' ') t[k - 1] = '0';
    }
  } else {
    t = left(field, 6);
    for (std::size_t k : {5u, 6u}) {
      if (t.size() >= k && t[k - 1] == ' ') t[k - 1] = '0';
    }
  }
  out = t;
}

void fixedlengthfield(std::int32_t quarters, std::string& out) {
  if (quarters == 0) {
    out = std::string(7, ' ');
    return;
  }
  std::string t;
  quarterlengthfield(quarters, t);
  t = replaceplain(t, "-", "");
  if (t.size() >= 3 && t[2] == ' ') t[2] = '0';
  out = t + (quarters < 4800 ? "  " : " ");
}

// --- conversions and rounding ---

std::int32_t quarterinchestomm(std::int32_t quarters) { return clng32(quarters / 0.15748); }

std::int32_t mmtoquarterinches(std::int32_t mm) { return clng32(mm * 4.0 * 0.03937); }

std::int32_t lengthinquarterinches(std::int32_t length) {
  return gs().isimperiallengths ? length : mmtoquarterinches(length);
}

std::int32_t lengthfromquarterinches(const std::int32_t& quarters) {
  return gs().isimperiallengths ? quarters : quarterinchestomm(quarters);
}

std::int32_t lengthininchesormm(const std::int32_t& length) {
  if (gs().ismetriclengths) return length;
  return clng32(length / 4.0);
}

std::int32_t lengthinfeet(const std::int32_t& length, const flag& imperial) {
  if (imperial) return clng32(length / 48.0);
  return static_cast<std::int32_t>(intdiv(mmtoquarterinches(length), 48) + 1);
}

double bardiameterlength(std::int16_t size) {
  if (gs().isimperiallengths) {
    if (gs().ishardmetricsizes) return size * 0.03937 * 4;
    if (gs().issoftmetricsizes) return sizenumbercurrentmode(static_cast<double>(size)) / 8.0 * 4;
    return size / 8.0 * 4;
  }
  if (!gs().issoftmetricsizes && !gs().ishardmetricsizes) return softmetricsizeforbar(size);
  return size;
}

std::int32_t roundtowholeinchifset(std::int32_t length) {
  return store::roundtaglengths() ? roundtoinchnearest(length) : length;
}

std::int32_t roundlengthbyfootrules(std::int32_t length) {
  const auto& g = gs();
  if ((!g.parmsline42 && !g.parmsline43) || g.ismetriclengths) return roundtowholeinchifset(length);
  const std::int64_t b = 4 * static_cast<std::int64_t>(wholepart(length / 4.0));
  const std::int64_t i = b / 4;
  const std::int64_t f = static_cast<std::int64_t>(wholepart(i / 12.0));
  std::int64_t n = i - 12 * f;
  if (g.parmsline42) {
    if (n == 11) n = 12;
    else if (n == 1) n = 0;
  }
  std::int64_t r = n * 4 + f * 48;
  if (!g.parmsline43) r += length - b;
  return clng32(static_cast<double>(r));
}

std::int32_t roundquarterstoinch(std::int32_t length, flag force, flag up) {
  if (!force && gs().ismetriclengths) return length;
  std::int64_t len = length;
  std::int64_t w = static_cast<std::int64_t>(wholepart(static_cast<double>(len) / 4.0));
  std::int64_t r = len - 4 * w;
  std::int64_t out = 4 * w;
  if (up ? r >= 1 : r >= 2) out += 4;
  if (out > INT32_MAX) out -= 4;  // stays a valid length at the top of the range
  return static_cast<std::int32_t>(out);
}

std::int32_t roundtoinchnearest(const std::int32_t& length) {
  return roundquarterstoinch(length, 0, 0);
}

std::int32_t roundtoinchup(const std::int32_t& length) {
  return roundquarterstoinch(length, 0, -1);
}

std::string lengthunitmark() { return gs().isimperiallengths ? "\"" : "mm"; }

std::string lengthunitsuffix() { return gs().isimperiallengths ? "" : "mm"; }

std::string weightunitlabel(const flag& otherunit) {
  bool imperial = gs().isimperiallengths != 0;
  if (otherunit) imperial = !imperial;
  return imperial ? "(LBS)" : "(KG)";
}

}  // namespace core
