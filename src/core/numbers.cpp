/*
 * Turns typed text into quantities, weights, whole numbers and dates, formats numbers for report
 * columns, and sorts texts and numbers. Dates go through parsedatetime, which cuts the text into
 * tokens, takes the time of day out and reads what is left as a date; the range test and the
 * display texts are built from its result, and the sort key from the MM/DD/YY text. Depending on
 * the function, unreadable text gives 0, an empty or unchanged text, or a conversionerror. The
 * formula quantity and the tons text also depend on settings::gs, so the same input can give
 * another result under other settings.
 */
#include "core/clock.h"
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

#include "core/basic.h"
#include "core/files.h"
#include "core/formula.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace core {

// --- quantities and weights ---

std::string quantitytext(std::string& quantity) {
  // Positions from instr count from 1, with 0 for no match. The search runs on the upper-cased
  // copy so that "x" and "X" both count, while the factors are cut from the text as typed.
  std::string u = ucase(quantity);
  std::size_t pos = instr(u, "X");
  if (pos == 0) pos = instr(u, "*");
  // A sign in first place has no left factor and is ignored. For "12x4" pos is 3, a is "12" and b
  // is "4", which gives "48"; in "2x3x4" b is "3x4", not a number, so the text is not multiplied
  // out.
  if (pos >= 2) {
    std::string a = left(quantity, static_cast<std::int64_t>(pos) - 1);
    std::string b = mid(quantity, pos + 1);
    if (isnumeric(a) && isnumeric(b)) quantity = numtext(val(a) * val(b));
  }
  // Refused whenever it reads as 100000 or more, also when the text only begins with the
  // number ("1E5", "150000 PCS"): the cell must never show a quantity the records cannot hold.
  if (val(quantity) >= quantitylimit) {
    quantity = "0";
    playerrorsound();
  }
  // Read again because the steps above may have rewritten quantity; a refused one is now "0" and
  // shows as "".
  double v = val(quantity);
  return v > 0 ? formatmask(v, "#####") + " " : std::string();
}

std::int32_t quantityfromformula(const std::string& text) {
  std::string t = trimvariant(text);
  double v = evaluateformula(t, dimvalues{});
  // The preference goes in before the rounding, so it can lift the result to the next whole
  // number. A slash anywhere in the text is enough to add it.
  if (t.find('/') != std::string::npos) v += settings::gs.parmsline466;
  // Rounds up: with a preference of 0, "10/4" gives 2.5 and becomes 3, while a whole result stays
  // as it is.
  if (v != std::floor(v)) v = std::floor(v) + 1;
  // Tested after the rounding, so 99999.5 has become 100000 and is refused too.
  if (v >= quantitylimit) {
    v = 0;
    playerrorsound();
  }
  return v > 0 ? static_cast<std::int32_t>(v) : 0;
}

std::string tonstext(std::int32_t pounds) {
  if (pounds == 0) return "";
  const bool negative = pounds < 0;
  // The sign is set aside and put back at the end, so both signs round alike: 3000 gives "2" and
  // -3000 gives "-2". Taking the absolute value as a double also covers the lowest 32-bit number,
  // which has no positive counterpart in that type.
  const double p = std::fabs(static_cast<double>(pounds));
  const double t = (p + 100) / 2000;
  std::string out;
  if (settings::gs.isestimatingmode && t < 10000) {
    out = trimblanks(formatmask(t, "######.0"));
  } else {
    // Rounds to the nearest ton with halves going up: 2900 pounds give 1 and 3000 give 2. Below
    // 1000 pounds the result is set to 1, so a weight that is not zero does not print as 0 tons.
    double whole = p >= 1000 ? std::floor((p + 1000) / 2000) : 1;
    out = numtext(whole);
  }
  return negative ? "-" + out : out;
}

// --- number formats ---

std::string formatnumbertext(const std::string& numbertext, const std::string& mask) {
  return formatmask(val(numbertext), mask);
}

std::string formatnumberright(const std::string& numbertext, const std::string& mask) {
  return padleft(formatnumbertext(numbertext, mask), mask.size());
}

std::string formatnumberwidth(double x, std::int16_t w) {
  // A width of zero or less counts as 0, which keeps a negative number from turning into a huge
  // unsigned size.
  const std::size_t width = w > 0 ? static_cast<std::size_t>(w) : 0;
  if (!std::isfinite(x)) return std::string(width, ' ');
  // The power is taken in floating point, so wide columns right-align like narrow ones.
  if (w > 1 && x >= tenpower(w)) {
    // The mask is one character shorter than the column to leave room for the "M". For w = 6 it is
    // "#.000", so 1234567 becomes "1.235M", exactly six characters.
    std::string mask = leftbounded("#." + std::string(width, '0'), w - 1);
    std::string m = formatmask(x / 1000000, mask) + "M";
    if (m.size() <= width) return m;
    // More than one digit before the point makes the text too long, so decimals are cut off, not
    // rounded again: 12345678 in six columns is first "12.346M" and then "12.34M". If the point
    // itself lies too far right, cutting would lose whole digits, so the long text is returned.
    std::size_t point = instr(m, ".");
    if (point >= 2 && point <= width - 1) return left(m, w - 1) + "M";
    return m;
  }
  // Decimals are dropped downward, so 7.9 shows as 7 and -1.5 as -2. Negative numbers come here
  // whatever their size, since the test for millions looks at large positive values.
  return padleft(numtext(std::floor(x)), width);
}

// --- whole numbers from typed text, range tests ---

std::int16_t textint16upto32000(const std::string& value) {
  // This test comes before the check for a number, so a text that merely begins with a value above
  // 32000 gives 0 instead of an exception.
  if (val(value) > 32000) return 0;
  std::int16_t out = 0;
  if (!isnumeric(value) || !tryint16(val(value), out))
    throw conversionerror("not a whole number from -32768 to 32000: \"" + value + "\"");
  return out;
}

std::int16_t numtextint16(const std::string& value) {
  if (!isnumeric(value)) return 0;
  double v = val(value);
  // The bounds lie inside the 16-bit range, so the conversion below cannot overflow.
  if (v < -32000 || v > 32000) return 0;
  return cint16(v);
}

std::int32_t numtextint32(const std::string& value) {
  if (!isnumeric(value)) return 0;
  double v = val(value);
  if (v < -2000000000.0 || v > 2000000000.0) return 0;
  return clng32(v);
}

flag withinonetocount(std::int16_t index, std::int32_t count) {
  return toflag(index > 0 && index <= count);
}

flag isbetween(double value, double a, double b) {
  return toflag((value >= a && value <= b) || (value >= b && value <= a));
}

flag isdivisible(std::int32_t a, std::int32_t b) {
  // The test for 0 must come first, as a remainder by 0 is undefined. The 64-bit operand does the
  // same service for the lowest 32-bit number with b = -1, whose quotient does not fit 32 bits.
  return toflag(b != 0 && static_cast<std::int64_t>(a) % b == 0);
}

std::int32_t roundupmultiple(std::int32_t a, std::int32_t b) {
  if (a <= 0 || b <= 0) return a;
  if (b >= a) return b;
  if (a % b == 0) return a;
  // For a = 7 and b = 3 the whole quotient is 2, so the result is 3 * 3 = 9. The product is taken
  // as a double because it can exceed 32 bits when a is near the upper limit.
  return clng32(static_cast<double>(b) * (a / b + 1));
}

// --- dates ---

namespace {

const std::array<const char*, 12> monthnames = {"January", "February", "March",     "April",
                                                "May",     "June",     "July",      "August",
                                                "September", "October", "November", "December"};
// Sunday stands first because longdatetimetext indexes this list with the C weekday number, where
// Sunday is 0.
const std::array<const char*, 7> weekdaynames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

// For numbers, text keeps the digits as typed, leading zeros included. The number of digits
// decides whether a number can be a year and how fullyear reads it, which value alone could not
// tell.
struct token {
  enum kind { number, word, colon } k;
  std::string text;
  int value = 0;
};

int currentyear() {
  return localnow().tm_year + 1900;
}

// 1..12 for a month name or an abbreviation of at least three letters; 0 otherwise.
int monthfromword(const std::string& w) {
  // Two letters can fit several months ("JU", "MA"), while three settle on one. The word must be
  // in upper case already, as parsedatetime supplies it; longer beginnings such as "SEPT" match
  // too.
  if (w.size() < 3) return 0;
  for (std::size_t i = 0; i < monthnames.size(); ++i) {
    std::string name = ucase(monthnames[i]);
    if (w.size() <= name.size() && name.compare(0, w.size(), w) == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool validdate(int y, int m, int d) {
  // The range tests come before the casts to unsigned, and ok() then checks the day against the
  // length of the month, leap years included.
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  using namespace std::chrono;
  return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

int fullyear(const token& t) {
  // The digit count decides, not the value: "05" is 2005, but "005" stays year 5, which validdate
  // then refuses.
  if (t.text.size() <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

// Counts days from 1970-01-01, negative before it, and ignores the time of day. The date must be
// valid, as the ones from parsedatetime are.
long daynumber(const datetime& d) {
  using namespace std::chrono;
  sys_days s = year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)},
                              day{static_cast<unsigned>(d.day)}};
  return static_cast<long>(s.time_since_epoch().count());
}

std::string twodigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::optional<datetime> parsedatetime(const std::string& text) {
  std::string s = ucase(trimvariant(text));
  if (s.empty()) return std::nullopt;
  std::vector<token> toks;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') {
      std::size_t j = i;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      std::string digits = s.substr(i, j - i);
      // No part of a date has more than four digits; the limit also keeps std::stoi within the
      // range of int.
      if (digits.size() > 4) return std::nullopt;
      toks.push_back({token::number, digits, std::stoi(digits)});
      i = j;
    } else if (c >= 'A' && c <= 'Z') {
      std::size_t j = i;
      while (j < s.size() && s[j] >= 'A' && s[j] <= 'Z') ++j;
      toks.push_back({token::word, s.substr(i, j - i)});
      i = j;
    } else if (c == ':') {
      toks.push_back({token::colon, ":"});
      ++i;
    } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ') {
      // Separators leave no token, so they may be mixed or left out beside letters: "15MAR98"
      // gives the same tokens as "15-Mar-98". A "-" is therefore not a minus sign.
      ++i;
    } else {
      return std::nullopt;
    }
  }

  datetime out;
  // The time of day: h:mm[:ss] or h alone before AM/PM.
  bool hastime = false;
  // Looks for the first number followed by a colon and a number, or by AM or PM. In "3/15/98 2 PM"
  // the numbers 3, 15 and 98 are passed over and 2 is the hour.
  for (std::size_t i = 0; i < toks.size() && !hastime; ++i) {
    if (toks[i].k != token::number) continue;
    std::size_t j = i + 1;
    int h = toks[i].value, mi = 0, se = 0;
    bool colon = j + 1 < toks.size() && toks[j].k == token::colon && toks[j + 1].k == token::number;
    if (colon) {
      mi = toks[j + 1].value;
      j += 2;
      if (j + 1 < toks.size() && toks[j].k == token::colon && toks[j + 1].k == token::number) {
        se = toks[j + 1].value;
        j += 2;
      }
    }
    bool ampm = j < toks.size() && toks[j].k == token::word && (toks[j].text == "AM" || toks[j].text == "PM");
    if (!colon && !ampm) continue;
    if (ampm) {
      if (h < 1 || h > 12) return std::nullopt;
      // The remainder turns 12 into 0 before the afternoon is added: 12 AM is hour 0, 12 PM is 12
      // and 2 PM is 14.
      h = h % 12 + (toks[j].text == "PM" ? 12 : 0);
      ++j;
    }
    if (h > 23 || mi > 59 || se > 59) return std::nullopt;
    out.hour = h;
    out.minute = mi;
    out.second = se;
    // Removes the time tokens i up to but not including j, so that the date rules below see date
    // parts alone. The loop ends right after, since hastime stops it.
    toks.erase(toks.begin() + static_cast<std::ptrdiff_t>(i), toks.begin() + static_cast<std::ptrdiff_t>(j));
    hastime = true;
  }

  std::vector<token> nums;
  int monthword = 0;
  for (const auto& t : toks) {
    if (t.k == token::colon) return std::nullopt;
    if (t.k == token::number) {
      nums.push_back(t);
    } else {
      int m = monthfromword(t.text);
      // A word that is no month refuses the whole text, and so does a second month. A weekday name
      // counts as such a word, so the output of longdatetimetext cannot be read back here.
      if (m == 0 || monthword != 0) return std::nullopt;
      monthword = m;
    }
  }

  int y = 0, m = 0, d = 0;
  if (monthword) {
    m = monthword;
    if (nums.size() == 2) {
      // Four digits or a value above 31 cannot be a day, so that number is the year: "1998 Mar 15"
      // and "Mar 15 1998" give the same date.
      if (nums[0].text.size() == 4 || nums[0].value > 31) {
        y = fullyear(nums[0]);
        d = nums[1].value;
      } else {
        d = nums[0].value;
        y = fullyear(nums[1]);
      }
    } else if (nums.size() == 1) {
      // A month with a year alone stands for its first day: "Mar 1998" is March 1, 1998, while
      // "Mar 15" is that day in the current year.
      if (nums[0].value > 31 || nums[0].text.size() == 4) {
        y = fullyear(nums[0]);
        d = 1;
      } else {
        d = nums[0].value;
        y = currentyear();
      }
    } else {
      return std::nullopt;
    }
  } else if (nums.size() == 3) {
    if (nums[0].text.size() == 4 || nums[0].value > 31) {
      y = fullyear(nums[0]);
      m = nums[1].value;
      d = nums[2].value;
    } else {
      m = nums[0].value;
      d = nums[1].value;
      y = fullyear(nums[2]);
    }
  } else if (nums.size() == 2) {
    m = nums[0].value;
    // "3/98" is March 1, 1998, but "3/31" is March 31 of the current year, because 31 can still be
    // a day.
    if (nums[1].value > 31 || nums[1].text.size() == 4) {
      y = fullyear(nums[1]);
      d = 1;
    } else {
      d = nums[1].value;
      y = currentyear();
    }
  } else if (nums.empty() && hastime) {
    // A time alone stands on the first day of the old date count.
    y = 1899;
    m = 12;
    d = 30;
  } else {
    return std::nullopt;
  }
  // "15/3/98" arrives as month 15 and day 3 and becomes March 15. With both above 12 nothing is
  // exchanged, and validdate refuses the date.
  if (m > 12 && d <= 12) std::swap(m, d);
  if (!validdate(y, m, d)) return std::nullopt;
  out.year = y;
  out.month = m;
  out.day = d;
  return out;
}

std::string datetextmmddyy(const std::string& text) {
  auto d = parsedatetime(text);
  if (!d) return "";
  std::string y;
  // The century is lost here. From year 2100 on the difference has three digits, so the text grows
  // beyond the eight characters that datesortkey expects.
  if (d->year >= 2000) y = twodigits(d->year - 2000);
  else if (d->year >= 1900) y = twodigits(d->year - 1900);
  else y = twodigits(d->year);
  return twodigits(d->month) + "/" + twodigits(d->day) + "/" + y;
}

std::string normalizedatetext(const std::string& text) {
  if (startswithnondigit(text)) return trimvariant(text);
  return datetextmmddyy(text);
}

std::string datesortkey(const std::string& text) {
  std::string d = trimvariant(datetextmmddyy(text));
  // Eight characters mean MM/DD/YY. Moving the year to the front lets a plain text comparison
  // follow time order, since month and day have two digits. Years 91 to 99 get "19" and 00 to 90
  // get "20"; a text that is no date gives an empty key.
  if (!isblanktext(d) && d.size() == 8) {
    std::string yy = d.substr(6, 2);
    return (val(yy) > 90 ? "19" : "20") + yy + d.substr(0, 6);
  }
  return d;
}

flag dateinrange(const std::string& date, const std::string& start, const std::string& end) {
  auto d = parsedatetime(date);
  // Returns before start and end are checked, so bad bounds raise no exception when the date
  // itself cannot be read.
  if (!d) return flagfalse;
  auto s = parsedatetime(start);
  auto e = parsedatetime(end);
  if (!s) throw conversionerror("not a date: \"" + start + "\"");
  if (!e) throw conversionerror("not a date: \"" + end + "\"");
  long n = daynumber(*d);
  return toflag(n >= daynumber(*s) && n <= daynumber(*e));
}

std::string longdatetimetext(const std::string& text) {
  auto d = parsedatetime(text);
  if (!d) return text;
  using namespace std::chrono;
  sys_days s = year_month_day{year{d->year}, month{static_cast<unsigned>(d->month)},
                              day{static_cast<unsigned>(d->day)}};
  unsigned wd = weekday{s}.c_encoding();
  // Hours 0 and 12 both show as 12, and 14 as 02. A date typed without a time has hour 0 and shows
  // "12:00 AM".
  int h12 = d->hour % 12 == 0 ? 12 : d->hour % 12;
  return std::string(weekdaynames[wd]) + ", " + std::string(monthnames[d->month - 1]).substr(0, 3) +
         " " + std::to_string(d->day) + " " + std::to_string(d->year) + " " + twodigits(h12) + ":" +
         twodigits(d->minute) + " " + (d->hour < 12 ? "AM" : "PM");
}

// --- sorting ---

namespace {

bool outoforder(const std::string& tj, const std::string& tk, bool ascending, bool blankslast) {
  if (blankslast && ascending) {
    // The later text is tested first, so two blanks count as in order and are not exchanged.
    if (isblanktext(tk)) return false;
    if (isblanktext(tj)) return true;
  }
  int cmp;
  // Without a point the comparison is by text, so "9" goes behind "10"; "9.5" and "10" compare by
  // value, which puts 9.5 first.
  if (isnumeric(tj) && isnumeric(tk) &&
      (tj.find('.') != std::string::npos || tk.find('.') != std::string::npos)) {
    double a = val(tj), b = val(tk);
    cmp = a < b ? -1 : a > b ? 1 : 0;
  } else {
    cmp = tj.compare(tk);
  }
  // Equal texts count as in order in both directions, so they cause no exchange.
  return ascending ? cmp > 0 : cmp < 0;
}

}  // namespace

void sortstrings(std::vector<std::string>& texts, std::vector<std::int32_t>& index, flag ascending,
                 flag blankslast) {
  // Also keeps size() - 1 below from wrapping round on an empty vector.
  if (texts.size() < 2) return;
  shellsort(
      texts.size() - 1,
      [&](std::size_t j, std::size_t k) { return outoforder(texts[j], texts[k], ascending != 0, blankslast != 0); },
      [&](std::size_t j, std::size_t k) {
        // shellsort passes k as the larger position, so testing k covers j as well.
        if (k < index.size()) std::swap(index[j], index[k]);
        std::swap(texts[j], texts[k]);
      });
}

void sortlist(std::vector<std::string>& texts, std::vector<std::int32_t>& index, flag ascending) {
  sortstrings(texts, index, ascending, flagfalse);
}

// By value, negative numbers included: sorting the numbers as right-aligned texts would put a
// negative whole number behind every non-negative one (the minus sign follows the blank in code
// order), which no caller wants.
void sortdoublearray(std::vector<double>& numbers, flag ascending) {
  // Element 0 is not sorted, so at least three elements are needed for there to be two to compare.
  // The test also keeps begin() + 1 valid for an empty vector.
  if (numbers.size() < 3) return;
  if (ascending)
    std::sort(numbers.begin() + 1, numbers.end());
  else
    std::sort(numbers.begin() + 1, numbers.end(), [](double a, double b) { return a > b; });
}

}  // namespace core
