/*
 * Turns a function line into its generated bar lines and keeps the groups, marks, labels and call
 * numbers that tie them together. A run takes the old derived lines out of dg.linearray, generates
 * the new set into dg.dwork, settles its marks and numbers there and inserts it right after the
 * function line. When the generation fails or throws, the old lines are put back. The helpers
 * share those two lists, which count from 1 with element 0 unused. A function line and its derived
 * lines carry the same functiongroup, and 0 means no group.
 */
#include "detailing/functionlines/functionlines.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "bending/lengths/linelengths.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "functions/engine/engine.h"
#include "functions/foundations/foundations.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/engine/markgenerated.h"
#include "functions/engine/state.h"
#include "lines/compare.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "units/quantities.h"

namespace detailing {

functionlineshookset functionlineshooks;

void resetfunctionlineshooks() { functionlineshooks = functionlineshookset{}; }

namespace {

namespace in = functions::inputs;

store::barline& at(int i) { return dg.linearray[static_cast<std::size_t>(i)]; }

bool groupgapisblank(const store::barline& l) { return l.functiongroup == 0 && lines::islineblank(l); }

bool markedcode(std::int16_t c) { return functions::traitsofindex(c).marked; }

bool structurecode(std::int16_t c) { return functions::traitsofindex(c).structureelement; }

store::barline withoutquantity(const store::barline& l) {
  store::barline c = l;
  c.qty = 0;
  return c;
}

// Both sides are compared as copies with the quantity set to 0, so two lines that differ just in
// their number of pieces count as the same bar.
bool samebarapartfromquantity(const store::barline& a, const store::barline& b) {
  store::barline ca = withoutquantity(a), cb = withoutquantity(b);
  return lines::samebarline(ca, cb);
}

// Element 0 and one blank line: code that reads dg.dwork[1] finds an element even when nothing was
// generated.
void onlyoneemptyline() { dg.dwork.assign(2, store::barline{}); }

bool isplainbarline(const store::barline& l) {
  const std::string code = core::ucase(core::trimvariant(l.code));
  return (code.empty() || code == "NONE") && !functions::iscommentline(l);
}

}  // namespace

// Takes a line of a group in startline and returns the group's first and last line. It also
// changes the list, since blank lines in a short gap are given the group's number. With an index
// out of range or a line without a group it returns false and leaves both arguments alone.
bool functiongroupptrsidentify(int& startline, int& endline) {
  const int n = dg.n();
  if (startline < 1 || startline > n) return false;
  const std::int16_t g = at(startline).functiongroup;
  if (g == 0) return false;
  int first = startline;
  while (first > 1 && at(first - 1).functiongroup == g) --first;
  int last = first;
  for (int k = first + 1; k <= n;) {
    const std::int16_t gk = at(k).functiongroup;
    if (gk == g) {
      last = k++;
      continue;
    }
    if (gk != 0) break;
    // A gap: only blank lines may join the group, and the group must go on within 5 lines.
    int next = 0;
    for (int j = k; j <= std::min(n, k + 5); ++j) {
      if (at(j).functiongroup > 0) {
        next = j;
        break;
      }
      if (!groupgapisblank(at(j))) break;
    }
    if (next == 0 || at(next).functiongroup != g) break;
    for (int j = k; j < next; ++j) at(j).functiongroup = g;
    k = next;
  }
  startline = first;
  endline = last;
  return true;
}

// Gives the groups new numbers in the order they first appear: 12, 7, 12 becomes 2, 4, 2. Lines
// without a group stay at 0.
void renumberfunctiongroups(std::vector<store::barline>& list) {
  std::map<std::int16_t, std::int16_t> renumbered;
  std::size_t groups = 0;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i].functiongroup != 0 && renumbered.emplace(list[i].functiongroup, 0).second) ++groups;
  // Steps of 2 are kept as long as the numbers fit into 16 bits with room for another group, which
  // holds up to 16381 groups. Beyond that the step is 1.
  const int step = groups * 2 + 4 <= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()) ? 2 : 1;
  int next = 2;
  for (std::size_t i = 1; i < list.size(); ++i) {
    std::int16_t& g = list[i].functiongroup;
    if (g == 0) continue;
    // A new number of 0 in the map means that the group has not been met yet in this pass.
    std::int16_t& to = renumbered[g];
    if (to == 0) {
      to = static_cast<std::int16_t>(next);
      next += step;
    }
    g = to;
  }
}

void dworksetderivedindicatorandcallno(std::int16_t zcallno) {
  // The next group is the highest plus 2, which no longer fits into 16 bits once the highest
  // passes 32765. The list is then renumbered first, which brings the highest down.
  if (core::highestfunctiongroupno(dg.linearray) > std::numeric_limits<std::int16_t>::max() - 2)
    renumberfunctiongroups(dg.linearray);
  const auto group = static_cast<std::int16_t>(core::highestfunctiongroupno(dg.linearray) + 2);
  for (std::size_t i = 1; i < dg.dwork.size(); ++i) {
    dg.dwork[i].functiongroup = group;
    dg.dwork[i].callno = zcallno;
  }
}

bool zdworkhasmatchinglines() {
  const std::size_t m = dg.dwork.size();
  for (std::size_t i = 1; i < m; ++i)
    for (std::size_t j = i + 1; j < m; ++j)
      if (samebarapartfromquantity(dg.dwork[i], dg.dwork[j])) return true;
  return false;
}

// The first of several like bars takes their whole quantity and the others drop out: 4 and 6
// pieces become one line of 10. The quantities already counted are set to 0 in the copy, so a
// later twin sums to 0 and is left out. A line that had no quantity and no twin goes the same way,
// while comment lines stay.
void zaccumulatematchinglinesindwork() {
  if (dg.dwork.size() < 2) return;
  std::vector<store::barline> copy = dg.dwork;
  std::vector<store::barline> kept(1);
  for (std::size_t i = 1; i < dg.dwork.size(); ++i) {
    store::barline l = dg.dwork[i];
    if (!functions::iscommentline(l)) {
      std::int64_t sum = 0;
      for (std::size_t j = 1; j < copy.size(); ++j)
        if (!functions::iscommentline(copy[j]) && samebarapartfromquantity(l, copy[j])) {
          sum += copy[j].qty;
          copy[j].qty = 0;
        }
      // The sum runs in 64 bits and is capped at 2147483647 instead of overflowing the quantity
      // field.
      l.qty = sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : static_cast<std::int32_t>(sum);
      if (l.qty == 0) continue;
    }
    kept.push_back(l);
  }
  // With nothing left a blank line is kept, because later code reads dg.dwork[1].
  if (kept.size() < 2) kept.emplace_back();
  dg.dwork = std::move(kept);
}

// Gives a new line another mark when the list already uses its mark for a different bar. A mark
// shared by equal bars stays as it is.
void renumberclashingmarks(std::vector<store::barline>& list, std::vector<store::barline>& newlines) {
  std::map<std::string, std::vector<std::size_t>> bymark;
  for (std::size_t k = 1; k < list.size(); ++k) {
    const std::string m = core::trimvariant(list[k].mark);
    if (!m.empty()) bymark[m].push_back(k);
  }
  for (std::size_t i = 1; i < newlines.size(); ++i) {
    store::barline& l = newlines[i];
    const std::string m = core::trimvariant(l.mark);
    const auto it = bymark.find(m);
    if (m.empty() || it == bymark.end()) continue;
    bool clash = false;
    for (const std::size_t k : it->second) {
      store::barline a = l, b = list[k];
      for (store::barline* c : {&a, &b}) {
        // These fields do not make a different bar, so they are levelled in both copies before the
        // comparison.
        c->qty = 0;
        c->req = 0;
        c->times = 0;
        c->estmult = 0;
        c->comment = core::padright("", 30);
        c->fab = core::padright("", c->fab.size());
        c->relindex = 0;
      }
      if (!lines::samebarline(a, b)) clash = true;
    }
    if (!clash) continue;
    // The series: the mark without its trailing digits.
    std::size_t digits = m.size();
    while (digits > 0 && m[digits - 1] >= '0' && m[digits - 1] <= '9') --digits;
    const std::string prefix = m.substr(0, digits);
    // The highest number of the series is looked up among marks with the same prefix and nothing
    // but digits after it. For a clashing A7 in a list with A7, A12 and AB3 that is 12, as AB3
    // does not belong, and the new mark is A13.
    double highest = 0;
    for (const auto& [mark, where] : bymark) {
      if (mark.size() <= prefix.size() || mark.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string tail = mark.substr(prefix.size());
      if (tail.find_first_not_of("0123456789") == std::string::npos) highest = std::max(highest, core::val(tail));
    }
    const std::string renumbered = prefix + core::numtext(highest + 1);
    // The mark field holds 8 characters, so a longer mark is not used and the line keeps its old
    // one.
    if (renumbered.size() > 8) continue;
    l.mark = core::padright(renumbered, 8);
    bymark[renumbered];  // in the series from now on

  }
}

// Recomputes the tag length and cut length of a T99 line within a group and returns true when it
// did. A tag length that was typed in is left alone, as is a line that is itself the first of its
// group.
bool windpierspiral(int index) {
  if (index < 2 || index > dg.n()) return false;
  store::barline& l = at(index);
  if (l.functiongroup == 0 || l.taglenentered != 0 || !core::sametextignorecase(core::trimvariant(l.typ), "T99"))
    return false;
  // The group's first line is its function line.
  int first = index;
  while (first > 1 && at(first - 1).functiongroup == l.functiongroup) --first;
  std::int32_t tag = 0;
  if (first == index || !functions::drilledpierspiraltaglength(at(first), l, tag)) return false;
  l.taglen = tag;
  // The cut length from the kept tag length, as for a typed one.
  l.taglenentered = -1;
  std::int16_t failed = 0;
  bending::computetagcutlengths(l, failed);
  l.taglenentered = 0;
  return true;
}

std::int16_t Callnohigh() { return static_cast<std::int16_t>(callnohigh()); }

// The highest numeric label among plain bar lines, or 0 when there is none. Function lines,
// comment lines and labels that do not convert are passed over.
std::int32_t Labelnohigh() {
  std::int32_t h = 0;
  for (std::size_t i = 1; i < dg.linearray.size(); ++i) {
    const store::barline& l = dg.linearray[i];
    if (!isplainbarline(l)) continue;
    std::int32_t v = 0;
    if (core::tryint32(core::val(core::trimvariant(l.detlabel)), v)) h = std::max(h, v);
  }
  return h;
}

// Replaces the derived lines of the function line at index and returns true once the new set is in
// the list. On a refusal it reports the reason, restores the old state and returns false.
bool zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(int index) {
  if (index < 1 || index > std::numeric_limits<std::int16_t>::max()) return false;
  if (dg.n() < index) dg.linearray.resize(static_cast<std::size_t>(index) + 1);

  std::string code = at(index).code;
  std::int16_t c = 0;
  functions::lookupfunctioncode(code, c);
  at(index).code = core::padright(code, 4);
  // Taken after the code was looked up and padded, so restoring the line keeps that form of the
  // code.
  const store::barline before = at(index);

  // The old derived lines come out of the list (kept to take their marks over, and to be put
  // back when no new set can be made).
  std::vector<store::barline> oldlines(1);
  int first = index, last = index;
  if (at(index).functiongroup != 0 && functiongroupptrsidentify(first, last)) {
    // Only lines after the function line are its derived lines.
    for (int k = index + 1; k <= last; ++k) oldlines.push_back(at(k));
    if (last > index) deletearraylines(index + 1, last);
  }
  functions::markstate.functionlines = oldlines.size() > 1 ? oldlines : std::vector<store::barline>(2);

  bool committed = false;
  // Puts the function line back as it was and inserts the old derived lines again through
  // dg.dwork, whose contents are lost by this.
  auto restore = [&] {
    if (committed) return;
    at(index) = before;
    if (oldlines.size() > 1) {
      dg.dwork = oldlines;
      insertarraylines(index + 1);
    }
    functions::markstate.functionlines.assign(2, store::barline{});
  };

  try {
    // The line leaves its old group here and joins the new one once the derived lines have their
    // number.
    at(index).functiongroup = 0;
    onlyoneemptyline();
    double weight = 0;
    const functions::generationresult result = functions::generatefunctionbars(at(index), dg.dwork, weight);
    if (!result.ok) {
      restore();
      onlyoneemptyline();
      fcg.notice = "No lines generated for the " + core::trimvariant(code) + " function on line " +
                   std::to_string(index) + "; the lines it had are kept.";
      core::playerrorsound();
      platform::msgbox("The lines of this function could not be generated.\r\n\r\n" + code + " on line " +
                           core::numtext(index) + ": " + result.reason,
                       platform::okonly + platform::critical, "Function Lines");
      return false;
    }
    // Runs before the marks are compared, so the renumbering judges the bars as this hook leaves
    // them.
    functionlineshooks.cadbendsubstitute(dg.dwork);
    renumberclashingmarks(dg.linearray, dg.dwork);
    if (structurecode(c)) at(index).szgr = core::padright("", 12);
    if (c == in::panlindex && zdworkhasmatchinglines()) zaccumulatematchinglinesindwork();
    dg.zgrid.setfocus();
    // A line that already has a call number keeps it when it is computed again.
    if (at(index).callno == 0) at(index).callno = static_cast<std::int16_t>(Callnohigh() + 1);
    dworksetderivedindicatorandcallno(at(index).callno);
    // The function line takes the number of its first derived line, so that
    // functiongroupptrsidentify finds them as one group on the next run.
    at(index).functiongroup = dg.dwork[1].functiongroup;
    if (markedcode(c)) {
      functions::markgeneratedlines(index, dg.dwork, dg.linearray);
      if (c == in::panlindex) functions::fg.structurelines = dg.dwork;
    }
    functions::markstate.functionlines.assign(2, store::barline{});
    if (core::sametextignorecase(at(index).cadautolabelfcnco, "T")) {
      // The old derived lines are already out of the list, so their labels do not push the count
      // up. If the highest remaining label is 12, the new rebar lines get 13, 14 and so on.
      std::int32_t label = Labelnohigh();
      for (std::size_t i = 1; i < dg.dwork.size(); ++i)
        if (materials::isrebarsize(dg.dwork[i])) dg.dwork[i].detlabel = core::padright(core::numtext(++label), 4);
    }
    functionlineshooks.cadrangstocklengths(at(index), dg.dwork);
  } catch (...) {
    // An exception leaves the list as it was before the run and still reaches the caller.
    restore();
    throw;
  }
  committed = true;

  const bool rang = c == in::rangindex;
  // A function that made nothing leaves no empty line in its group for the scans to pass over.
  const bool nothing = dg.dwork.size() == 2 && store::islineblank(dg.dwork[1]);
  const int inserted = nothing ? 0 : static_cast<int>(dg.dwork.size()) - 1;
  int made = 0;
  // Blank lines within the set are inserted but not counted in the message.
  for (int k = 1; k <= inserted; ++k) made += store::islineblank(dg.dwork[static_cast<std::size_t>(k)]) ? 0 : 1;
  dg.skipsingleblankinsert = -1;
  insertarraylines(index + 1);
  // The status line says what this run made, in place of what any earlier one said.
  const std::string what = " for the " + core::trimvariant(code) + " function on line " + std::to_string(index) + ".";
  fcg.notice = made == 0 ? "No lines generated" + what
                         : std::to_string(made) + (made == 1 ? " line" : " lines") + " generated" + what;
  showgridpageofindex(index);
  if (dg.n() >= index + inserted + 1) {
    zactivateindex(index + inserted + 1, Leftmostcolpermodeminus());
  } else {
    if (rang) dg.skipsingleblankinsert = -1;
    onlyoneemptyline();
    insertarraylines(dg.n() + 1);
    zactivateindex(dg.n(), Leftmostcolpermodeminus());
    setsomefieldssameaslineabove(dg.n());
    arraylinetogridrow(dg.n());
  }
  return true;
}


}  // namespace detailing
