// The varying set between two lines and its even increments.
#include "functions/varying/varybetween.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <unordered_set>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/compare.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Slots of H, K and R in the dimension array, where slot 0 is unused.
constexpr std::size_t H = 10, K = 11, R = 12;

std::string trimmedtype(const store::barline& l) { return core::trimvariant(l.typ); }

// Draws a vary group number from 1 to 1000000, never 0, because 0 marks a line without a group.
// varygroupdraw replaces the generator when it is set, which makes the numbers predictable.
std::int32_t drawgroup() {
  if (varygroupdraw) return varygroupdraw();
  static std::mt19937 rng(static_cast<std::mt19937::result_type>(
      std::random_device{}() ^ static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));
  return std::uniform_int_distribution<std::int32_t>(1, 1000000)(rng);
}

// The part of a line that the interpolation works on. load() and store() are its only ways in and
// out, so fields not listed here stay as they are in the target line.
struct workingline {
  std::int32_t qty = 0, taglen = 0, cutlen = 0, k9 = 0;
  std::string szgr, mark, markexists, typ;
  bool bent = false;
  std::array<std::int32_t, 13> dim{};
};

workingline load(const store::barline& l) {
  workingline w;
  w.qty = l.qty;
  w.szgr = l.szgr;
  w.taglen = l.taglen;
  w.cutlen = l.cutlen;
  w.mark = l.mark;
  w.markexists = l.markexists;
  w.typ = l.typ;
  w.k9 = l.k9;
  w.bent = !core::isblanktext(l.typ);
  // A straight bar keeps all dimensions at 0, and store() writes those zeros back.
  if (w.bent) w.dim = l.dim;
  return w;
}

void store(workingline w, store::barline& l) {
  if (w.taglen == 0 && w.cutlen > 0) {
    // A line given only its cut length: a straight bar is as long as its cut, a bent one gets
    // its tag length from its shape.
    w.taglen = w.bent ? bending::taglengthwrap(core::trimvariant(w.typ), w.dim, w.szgr) : w.cutlen;
  }
  // Straight bars are always cut to their tag length; a bent one takes it only when it has no cut
  // length of its own.
  if (!w.bent || (w.cutlen == 0 && w.taglen > 0)) w.cutlen = w.taglen;
  l.qty = w.qty;
  l.szgr = w.szgr;
  l.taglen = store::roundtaglengths() ? core::roundtoinchnearest(w.taglen) : w.taglen;
  l.cutlen = store::roundcutlengths() ? core::roundtoinchnearest(w.cutlen) : w.cutlen;
  l.k9 = w.k9;
  l.mark = w.mark;
  l.markexists = w.markexists;
  l.typ = w.typ;
  l.dim = w.dim;
}

// Rounds half to even and gives 0 for values that are not finite or do not fit, since converting
// those to an integer would be undefined.
std::int32_t storedint(double x) {
  const double r = core::roundhalfeven(x);
  if (!std::isfinite(r) || r > INT32_MAX || r < INT32_MIN) return 0;
  return static_cast<std::int32_t>(r);
}

}  // namespace

// --- even increments ---

flag parseevenincrements(const std::string& given) {
  evenincrements.fill(0);
  flag entered = 0;
  std::string answer = core::ucase(core::trimvariant(given));
  if (answer.empty()) return 0;
  if (answer.back() != ',') answer += ',';
  for (std::int16_t k = 1; k <= 12; ++k) {
    const std::string field = core::trimvariant(core::commafield(answer, k));
    const std::size_t p = field.find('=');
    if (p == std::string::npos || p + 1 >= field.size()) continue;
    const std::int16_t slot = bending::dimensionletterindex(field.substr(0, 1));
    std::string value = core::trimvariant(field.substr(p + 1));
    std::int32_t fraction = 0;
    if (value.find("1/2") != std::string::npos) fraction = 2;
    else if (value.find("1/4") != std::string::npos) fraction = 1;
    else if (value.find("3/4") != std::string::npos) fraction = 3;
    // The fraction has been noted, so its text is removed; otherwise val would read its digits as
    // part of the whole inches.
    value = core::replaceall(core::replaceall(core::replaceall(value, "1/2", ""), "1/4", ""), "3/4", "");
    const std::int32_t increment = storedint(core::val(value) * 4 + fraction);
    if (increment > 0) {
      if (slot >= 1 && slot <= 12) evenincrements[static_cast<std::size_t>(slot)] = increment;
      entered = -1;
    }
  }
  return entered;
}

// Clears the table only when it is going to ask. Whoever calls it must go by entered, as the table
// may still hold the increments of an earlier set.
void evenincrementsask(const store::barline& line, flag& entered) {
  entered = 0;
  if (!bending::linehasbendtype(line) || !settings::gs.parmsline356) return;
  evenincrements.fill(0);
  const std::string crlf = "\r\n";
  auto br = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += crlf;
    return s;
  };
  const std::string prompt = "Enter Imperial increments,  examples follow:" + br(2) +
                             "When you are specifying more than one, separate with comma(s)" + br(2) +
                             "Allowable fractions are: 1/2 or 1/4 or 3/4" + br(3) +
                             "the following makes B increment in 1/2 inch increments" + br(2) + "B=1/2" + br(3) +
                             "in the following: A increments 1.5 inches, B 1 inch, G 2 inches" + br(2) +
                             "A= 1  1/2 , B=1 , G=2 " + br(4);
  const std::string answer = platform::inputbox(prompt, "Varying Bars Even Increments Feature", "");
  if (core::isblanktext(answer)) return;
  entered = parseevenincrements(answer);
}

void evenincrementsadjust(std::vector<store::barline>& lines, std::int32_t count, flag longestfirst) {
  if (count < 1 || static_cast<std::int32_t>(lines.size()) <= count) return;
  const bool metric = settings::gs.ismetriclengths != 0;
  store::barline& base = lines[static_cast<std::size_t>(longestfirst ? count : 1)];
  const store::barline& first = lines[1];
  const store::barline& last = lines[static_cast<std::size_t>(count)];
  for (std::int32_t i = 2; i <= count - 1; ++i) {
    store::barline& l = lines[static_cast<std::size_t>(i)];
    if (!bending::linehasbendtype(l)) continue;
    for (std::size_t j = 1; j <= 12; ++j) {
      if (l.dim[j] <= 0 || evenincrements[j] <= 0) continue;
      // Done once, on the first inner line, so that later lines build on the same base. The base
      // moves up to the next quarter inch: 1000 is 157.48 quarters and grows to 1004, the first
      // value past 158.
      if (metric && i == 2) {
        const double t = std::floor(base.dim[j] * 0.03937 * 4) + 1;
        while (base.dim[j] * 0.03937 * 4 < t) ++base.dim[j];
      }
      double offset = static_cast<double>(evenincrements[j]) * (longestfirst ? count - i : i - 1);
      // Turns quarter inches into whole millimetres, rounding up: an offset of 2 is 12.7 and
      // becomes 13.
      if (metric) offset = std::floor(offset * 25.4 / 4 + 1);
      // A dimension may shrink while the bar grows, so the direction comes from comparing the two
      // ends, seen from the base line.
      const bool subtract = (!longestfirst && first.dim[j] > last.dim[j]) || (longestfirst && first.dim[j] < last.dim[j]);
      l.dim[j] = storedint(base.dim[j] + (subtract ? -offset : offset));
    }
  }
  // The lengths still belong to the old dimensions and are computed anew for each changed line.
  for (std::int32_t i = 2; i <= count - 1; ++i) {
    store::barline& l = lines[static_cast<std::size_t>(i)];
    if (!bending::linehasbendtype(l)) continue;
    std::int16_t status = 0;
    bending::computetagcutlengths(l, status);
  }
}

// --- the set ---

flag dimensionmayvary(flag holdk, std::int16_t k, const store::barline& a, const store::barline& b) {
  if (k < 1 || k > 12) return 0;
  const std::size_t s = static_cast<std::size_t>(k);
  const std::string t = trimmedtype(a);
  if (!bending::bendtypestandardcode(t) || a.dim[s] == b.dim[s]) return -1;
  static const char* always[] = {"14", "19", "22", "22A", "23", "23A", "S12", "S16", "48"};
  for (const char* x : always)
    if (t == x) return -1;
  if (t == "9") return (s == 9 || s == H) ? 0 : -1;
  if (holdk && s == K && a.dim[H] != 0) return 0;
  if (!holdk && s == H && a.dim[K] != 0) return 0;
  return -1;
}

// Replaces the two given lines, work[1] and work[2], by a set of up to n lines running from one to
// the other. It interpolates, groups by variance, drops lines without quantity, then gives marks,
// a group number and lengths, and last applies the requested order and rounding. outcount is the
// number of lines in work, also when it returns false.
bool generatevaryingbars(flag wholeinch, flag longestfirst, flag evenlyh, std::int16_t& n, std::int16_t& variance,
                         std::vector<store::barline>& work, std::int16_t& outcount, flag towardsshorter,
                         const std::vector<store::barline>* list) {
  if (work.size() < 3) {
    outcount = static_cast<std::int16_t>(work.size() > 1 ? work.size() - 1 : 0);
    return false;
  }
  // n - 1 is the divisor of the steps, so one line would divide by zero.
  if (n < 2) {
    // Steps over fewer than two lines cannot be formed.
    outcount = 2;
    return false;
  }
  if (static_cast<std::int32_t>(work.size()) < n + 1) work.resize(static_cast<std::size_t>(n) + 1);
  flag entered = 0;
  evenincrementsask(work[1], entered);

  // If H or K is the same in both bars, that one stays fixed and the other is left out, whatever
  // evenlyh asks.
  flag holdk = evenlyh;
  if (holdk && work[1].dim[K] > 0 && work[1].dim[K] == work[2].dim[K]) holdk = 0;
  else if (!holdk && work[1].dim[H] > 0 && work[1].dim[H] == work[2].dim[H]) holdk = -1;

  // Copies in the order given: the swap below, and then the generated lines, overwrite both. They
  // also serve to restore the input when the set comes out empty.
  const store::barline savedabove = work[1], savedvary = work[2];
  std::string mark1 = core::trimvariant(work[1].mark), mark2 = core::trimvariant(work[2].mark);
  const bool mark2blank = mark2.empty();

  bool exchanged = false;
  // The set is always built from the shorter bar up; at equal tag lengths the smaller R goes
  // first. The marks follow the bars only when the second has one, so a lone mark on the first
  // line stays the first mark.
  if (work[1].taglen > work[2].taglen || (work[1].taglen == work[2].taglen && work[1].dim[R] > work[2].dim[R])) {
    std::swap(work[1], work[2]);
    exchanged = true;
    if (!mark2blank) {
      mark1 = core::trimvariant(work[1].mark);
      mark2 = core::trimvariant(work[2].mark);
    }
  }

  // Takes a bar's end values, working out a missing tag length from its shape. Writing that back
  // matters because every generated line is loaded from work[1] again.
  auto endvalues = [](store::barline& l, workingline& w) {
    w = load(l);
    if (w.taglen == 0) {
      w.taglen = bending::taglengthwrap(trimmedtype(l), w.dim, w.szgr);
      l.taglen = w.taglen;
    }
  };
  workingline start, end;
  endvalues(work[1], start);
  endvalues(work[2], end);

  // Tag lengths of 1000 and 2200 with n 4 give steps of 400: 1000, 1400, 1800, 2200.
  const double steps = 1.0 / (n - 1);
  const double cutstep = (static_cast<double>(end.cutlen) - start.cutlen) * steps;
  const double tagstep = (static_cast<double>(end.taglen) - start.taglen) * steps;
  std::array<double, 13> dimstep{};
  for (std::size_t s = 1; s <= 12; ++s) dimstep[s] = (static_cast<double>(end.dim[s]) - start.dim[s]) * steps;

  std::int32_t count = 0;
  for (std::int32_t j = 0; j <= n - 1; ++j) {
    // Quantity, size and type of every line come from the shorter bar. From the second pass on,
    // work[2] is overwritten, which is why the far end's values were copied before the loop.
    workingline w = load(work[1]);
    if (j >= 1) {
      w.taglen = storedint(start.taglen + j * tagstep);
      w.cutlen = storedint(start.cutlen + j * cutstep);
      for (std::size_t s = 1; s <= 12; ++s) {
        // The last line takes all its dimensions, including the one left out of the lines between.
        if (w.bent && (dimstep[s] == 0 || j == n - 1 ||
                       dimensionmayvary(holdk, static_cast<std::int16_t>(s), work[1], work[2]) == -1))
          w.dim[s] = static_cast<std::int32_t>(std::floor(start.dim[s] + j * dimstep[s]));
        else
          w.dim[s] = 0;
      }
    }
    store::barline& target = work[static_cast<std::size_t>(j + 1)];
    store(w, target);
    count = j + 1;
    // Entered increments take the place of rounding to tens, which would undo them.
    if (!entered && settings::gs.parmsline197) bending::roundlinetotens(target);
  }

  // Grouping by the variance.
  auto rounded = [](std::int32_t t) { return store::roundtaglengths() ? core::roundtoinchnearest(t) : t; };
  // Compares tag lengths as they will be shown, rounded if that is set. A variance of 0 or less
  // switches the grouping off.
  auto close = [&](std::int32_t a, std::int32_t b) {
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(rounded(work[static_cast<std::size_t>(a)].taglen)) -
                                      rounded(work[static_cast<std::size_t>(b)].taglen));
    return variance > 0 && d <= variance;
  };
  auto q = [&](std::int32_t i) -> std::int32_t& { return work[static_cast<std::size_t>(i)].qty; };
  // A line hands its quantity to a near neighbour and drops out. With 1000 to 1400 in steps of
  // 100, variance 100 and one bar each, grouping to the shorter gives 2, 0, 2, 0, 1, and to the
  // longer 1, 0, 2, 0, 2. The loop bounds keep the bar at the opposite end from being merged.
  if (towardsshorter) {
    for (std::int32_t i = 1; i <= count - 2; ++i)
      if (q(i) > 0)
        for (std::int32_t m = i + 1; m <= count - 1; ++m)
          if (close(i, m)) {
            q(i) += q(m);
            q(m) = 0;
          }
  } else {
    for (std::int32_t i = count; i >= 3; --i)
      if (q(i) > 0)
        for (std::int32_t m = i - 1; m >= 2; --m)
          if (close(i, m)) {
            q(i) += q(m);
            q(m) = 0;
          }
  }
  if (count >= 2) {
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(rounded(work[static_cast<std::size_t>(count)].taglen)) -
                                      rounded(work[static_cast<std::size_t>(count - 1)].taglen));
    if (d == 0 && lines::samedimensions(work[static_cast<std::size_t>(count)], work[static_cast<std::size_t>(count - 1)])) {
      q(count) = q(count - 1);
      q(count - 1) = 0;
    }
  }

  // Element 0 is a placeholder, as lines are counted from 1.
  std::vector<store::barline> kept(1);
  for (std::int32_t i = 1; i <= count; ++i)
    if (q(i) > 0) kept.push_back(work[static_cast<std::size_t>(i)]);
  if (kept.size() < 2) {
    // No line keeps a quantity: the two given lines stay as they were.
    work.assign(3, store::barline{});
    work[1] = savedabove;
    work[2] = savedvary;
    outcount = 2;
    platform::msgbox("The varying set has no quantity: the shorter bar has none." "\r\n\r\n" "Nothing was changed.",
                     platform::okonly + platform::exclamation, "Varying Bars");
    return false;
  }
  work = std::move(kept);
  outcount = static_cast<std::int16_t>(work.size() - 1);
  const std::int32_t k = outcount;

  // Marks are given after the grouping so that they run over the lines that remain; a mark is held
  // in 8 characters.
  for (std::int32_t i = 1; i <= k; ++i) {
    std::string result;
    varyingmark(mark1, mark2, i, k, result, n);
    work[static_cast<std::size_t>(i)].mark = core::padright(core::left(result, 8), 8);
  }

  // One vary group number that no other line of the list carries.
  std::unordered_set<std::int32_t> used;
  // Without a list there is nothing to compare with, and the first number drawn is used. After
  // 10000 redraws the last number is taken even if it is in use.
  if (list)
    for (std::size_t i = 1; i < list->size(); ++i)
      if ((*list)[i].varygroup != 0) used.insert((*list)[i].varygroup);
  std::int32_t g = drawgroup();
  for (int tries = 0; used.count(g) != 0 && tries < 10000; ++tries) g = drawgroup();
  for (std::int32_t i = 1; i <= k; ++i) {
    store::barline& l = work[static_cast<std::size_t>(i)];
    // Shared fields come from the line given first, whether or not it was the shorter one.
    l.varygroup = g;
    l.fab = savedabove.fab;
    l.lab = savedabove.lab;
    l.ep = savedabove.ep;
    l.relindex = savedabove.relindex;
    l.req = savedabove.req;
    l.times = savedabove.times;
    l.estmult = savedabove.estmult;
    l.code = savedabove.code;
    l.comment = core::padright("", 30);
  }
  // The two notes stay with their bars, so a swap is undone here; lines between have none. If only
  // one line is left, the second assignment decides.
  work[1].comment = exchanged ? savedvary.comment : savedabove.comment;
  work[static_cast<std::size_t>(k)].comment = exchanged ? savedabove.comment : savedvary.comment;

  for (std::int32_t i = 1; i <= k; ++i) {
    store::barline& l = work[static_cast<std::size_t>(i)];
    std::int16_t status = 0;
    bending::computetagcutlengths(l, status);
    if (!bending::linehasbendtype(l)) l.cutlen = 0;
  }

  // Turns the set round once marks and notes are in place. When the second mark was blank, the
  // marks are put back in their old order, so they still count up from the top; otherwise they
  // travel with their bars.
  if (longestfirst && k >= 2) {
    std::vector<std::string> marks;
    for (std::int32_t i = 1; i <= k; ++i) marks.push_back(work[static_cast<std::size_t>(i)].mark);
    std::reverse(work.begin() + 1, work.end());
    if (mark2blank)
      for (std::int32_t i = 1; i <= k; ++i) work[static_cast<std::size_t>(i)].mark = marks[static_cast<std::size_t>(i - 1)];
  }

  // Comes before the even increments, which then start from whole-inch dimensions.
  if (wholeinch)
    for (std::int32_t i = 1; i <= k; ++i) {
      store::barline& l = work[static_cast<std::size_t>(i)];
      if (!bending::linehasbendtype(l)) continue;
      for (std::size_t s = 1; s <= 12; ++s)
        if (l.dim[s] > 0) l.dim[s] = core::roundtoinchnearest(l.dim[s]);
    }

  // Needs the final order, since longestfirst tells it which end holds the shortest bar.
  if (bending::linehasbendtype(work[1]) && entered) evenincrementsadjust(work, k, longestfirst);

  for (std::int32_t i = 1; i <= k; ++i)
    work[static_cast<std::size_t>(i)].callno = settings::gs.cadproductmode ? savedabove.callno : 0;
  return true;
}

}  // namespace functions
