/*
 * Gives marks to the lines just generated from one function line of the list. The marker picks a
 * path by the function code: structure elements get panel numbers or next free marks, other codes
 * one shared mark or a numbered series, in one pass or two. Outside panel numbering and lap pairs,
 * a marked line then goes through the matching step, which may swap in the mark of an identical
 * existing line and spreads the mark to identical later lines. The function line in the list may
 * be changed on the way and is put back at the end.
 */
#include "functions/engine/markgenerated.h"

#include <array>
#include <map>
#include <string>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "lines/compare.h"
#include "lines/marks.h"
#include "platform/dialogs.h"
#include "settings/parms.h"
#include "units/sizes.h"

namespace functions {

namespace {

using lines_t = std::vector<store::barline>;

// Marks are stored at a fixed width of 8: longer text is cut, shorter text padded with blanks.
std::string markfield(const std::string& m) { return core::padright(core::left(m, 8), 8); }
bool blankmark(const store::barline& l) { return core::isblanktext(core::trimrightnulsandblanks(l.mark)); }
double sizevalue(const std::string& szgr) { return core::val(core::trimvariant(szgr)); }

// The copies the matching step compares: what differs between a new line and the line it
// would take the mark of, without making another bar, is blanked.
store::barline matchcopy(const store::barline& l, bool withheader) {
  // The header fields are blanked only against existing lines, which may come from another
  // function line. New lines are compared with each other with fab, relindex and cutlen still in
  // place.
  store::barline c = l;
  if (withheader) {
    c.fab = core::padright("", c.fab.size());
    c.relindex = 0;
    c.cutlen = 0;
  }
  c.req = 0;
  c.times = 0;
  c.estmult = 0;
  c.qty = 0;
  c.mark = core::padright("", 8);
  c.comment = core::padright("", 30);
  c.structure = core::padright("", 15);
  c.k9 = 0;
  return c;
}

// The list's marked lines by the fields samebarline compares exactly (tag length and the
// dimensions), each bucket in list order: a new line checks only its bucket and still finds
// the first match of the list.
using matchkey = std::array<std::int32_t, 13>;
// Element 0 is the tag length, 1 to 12 the dimensions. matchcopy leaves these fields alone, so a
// raw list line and a blanked copy of the same bar get the same key. A field that samebarline does
// not compare exactly must stay out of it, or matches would be missed.
matchkey keyof(const store::barline& l) {
  matchkey k{};
  k[0] = l.taglen;
  for (std::size_t i = 1; i <= 12; ++i) k[i] = l.dim[i];
  return k;
}

// The numeric value of a mark's digits as the consecutive series reads them.
std::string numbertext(const std::string& digits, std::int32_t n) {
  // Counts on from the given digits and keeps their width: "05" with n = 3 gives 5 + 3 - 1 = 7,
  // padded to "07"; "9" with n = 2 grows to "10".
  std::string t = core::numtext(core::val(digits) + n - 1);
  if (t.size() < digits.size()) t = core::right("00000000" + t, static_cast<std::int64_t>(digits.size()));
  return t;
}

std::string withoutall(const std::string& text, const std::string& part) {
  return part.empty() ? text : core::replaceall(text, part, "");
}

bool isletter(char c) { return c >= 'A' && c <= 'Z'; }

// Gives the nth mark of a series that starts at m, leaving the prefix alone and raising only the
// digits. For "B512", if stripmarksizeprefix turns "512" into "12", p is "5", the digits are "12",
// and n = 3 gives "B514".
std::string consecutivemark(const std::string& m, std::int32_t n) {
  if (m.empty()) return m;
  const char first = core::ucase(m.substr(0, 1))[0];
  if (isletter(first)) {
    const std::string r = m.substr(1);
    const std::string p = core::trimvariant(withoutall(r, lines::stripmarksizeprefix(r)));
    const std::string d = core::mid(m, p.size() + 2);
    return m.substr(0, 1) + p + numbertext(d, n);
  }
  // The same for a mark that does not start with a letter, where a letter may follow the prefix;
  // that letter is written back in upper case.
  const std::string p = core::trimvariant(withoutall(m, lines::stripmarksizeprefix(m)));
  const std::string c = core::ucase(core::mid(m, p.size() + 1, 1));
  if (!c.empty() && isletter(c[0])) return p + c + numbertext(core::mid(m, p.size() + 2), n);
  return p + numbertext(core::mid(m, p.size() + 1), n);
}

struct marker {
  std::int32_t index;
  lines_t& newlines;
  lines_t& list;
  // Inputs and code are read from this copy, because run may overwrite the size of the line in the
  // list.
  store::barline functionline;  // as it was on entry
  std::string code;
  // While matching is true and asked false, the question is still open. A "no" clears matching, so
  // no further existing lines are searched.
  bool matching = true;
  bool asked = false;
  bool indexed = false;
  std::map<matchkey, std::vector<std::int32_t>> listindex;
  std::vector<std::int32_t> replaced;  // lines whose composed mark did not fit

  std::int32_t count() const { return static_cast<std::int32_t>(newlines.size()) - 1; }
  store::barline& line(std::int32_t i) { return newlines[static_cast<std::size_t>(i)]; }
  int in(int k) const { return functionline.dfinputs[static_cast<std::size_t>(k)]; }
  bool is(const char* c) const { return code == c; }

  // Straight bars are marked only with setting 505. A line that already took a mark from an
  // earlier identical line is passed over, so it uses up no number.
  bool eligible(const store::barline& l) const {
    return blankmark(l) && (bending::linehasbendtype(l) || settings::gs.parmsline505);
  }

  // The next free mark of the list for a line of new line i's size, or of the new lines when
  // that is higher. The list gets a blank line of that size for the look-up, taken away again
  // on every path.
  std::string nextfreemark(std::int32_t i) {
    // push_back may reallocate the list, so no reference or pointer into it may be used across a
    // call to this method.
    std::string m1;
    {
      store::barline probe;
      probe.szgr = line(i).szgr;
      list.push_back(probe);
      struct popper {
        lines_t& l;
        ~popper() { l.pop_back(); }
      } pop{list};
      m1 = core::trimvariant(lines::nextmarkforline(list, static_cast<std::int32_t>(list.size()) - 1, true));
    }
    // Marks given so far in this run are in the new lines, not in the list, so both are asked.
    // With 12 from the list and 14 from the new lines the result is 14; on equal values the list's
    // mark is kept.
    const std::string m2 = core::trimvariant(lines::nextmarkforline(newlines, i, true));
    return core::val(m1) < core::val(m2) ? m2 : m1;
  }

  // A composed mark that does not fit its field takes the next free mark instead.
  std::string fitted(const std::string& composed, std::int32_t i) {
    // "ABC123-10" has 9 characters, so it is replaced and its line number kept for the message at
    // the end.
    if (core::trimvariant(composed).size() <= 8) return composed;
    replaced.push_back(i);
    return nextfreemark(i);
  }

  // Built once, at the first search that gets as far as the list. It holds positions instead of
  // pointers, since the list may be reallocated by the look-up of a free mark.
  void buildindex() {
    indexed = true;
    for (std::size_t k = 1; k < list.size(); ++k)
      if (!blankmark(list[k])) listindex[keyof(list[k])].push_back(static_cast<std::int32_t>(k));
  }

  // The first existing line carrying the same bar: the old derived lines first, then the list.
  const store::barline* firstmatch(const store::barline& a) {
    for (std::size_t k = 1; k < markstate.functionlines.size(); ++k) {
      const store::barline& e = markstate.functionlines[k];
      if (blankmark(e)) continue;
      store::barline ca = a, cb = matchcopy(e, true);
      if (lines::samebarline(ca, cb)) return &e;
    }
    if (!indexed) buildindex();
    const auto it = listindex.find(keyof(a));
    if (it == listindex.end()) return nullptr;
    for (const std::int32_t k : it->second) {
      const store::barline& e = list[static_cast<std::size_t>(k)];
      store::barline ca = a, cb = matchcopy(e, true);
      if (lines::samebarline(ca, cb)) return &e;
    }
    return nullptr;
  }

  // Has two parts: the first may replace the line's mark by that of an existing identical bar, the
  // second copies the resulting mark to later new lines. The second part runs even when matching
  // is off.
  void matchstep(std::int32_t i) {
    if (matching) {
      const store::barline a = matchcopy(line(i), true);
      if (const store::barline* e = firstmatch(a)) {
        if (!asked) {
          asked = true;
          matching = platform::msgbox(
                         "An automatically generated new Line is Identical to a Pre-existing Mark.\r\n\r\n"
                         "Do you want to Change ALL new Lines to match Pre-existing Marks?",
                         platform::yesno, "New Line matched Pre-existing Line - Match Marks?") == platform::resyes;
        }
        if (matching) line(i).mark = e->mark;
      }
    }
    if (blankmark(line(i))) return;
    store::barline a = matchcopy(line(i), false);
    for (std::int32_t j = i + 1; j <= count(); ++j) {
      store::barline ca = a, cb = matchcopy(line(j), false);
      if (lines::samebarline(ca, cb)) line(j).mark = line(i).mark;
      // A bar that is the same when turned end for end also takes the mark.
      if (lines::samehookedbarreversed(a, cb)) line(j).mark = line(i).mark;
    }
  }

  // Tells whether the lines of a pass all get the same mark instead of a numbered series. Setting
  // 505 rules that out for every code.
  bool sharedmark() const {
    bool on = false;
    if (traitsofcode(code).onemark) {
      on = true;
    } else if (is("LINE")) {
      // Only two positive, different values ask for a series: 12 and 18 do, 12 and 0 do not.
      on = !(in(7) > 0 && in(8) > 0 && in(7) != in(8));
      if (in(12) == 1) {
        on = true;
        // With input 12 at 1 the mark is shared unless the first line and at least one later line
        // have a bend type.
        if (count() >= 2 && bending::linehasbendtype(newlines[1]))
          for (std::int32_t j = 2; j <= count() && on; ++j)
            if (bending::linehasbendtype(newlines[static_cast<std::size_t>(j)])) on = false;
      }
    } else if (is("GRID") || is("GRIX")) {
      const bool gridrule = (in(6) == 0 && in(7) == 0) || (in(8) == 0 && in(9) == 0);
      if (is("GRID")) {
        on = gridrule;
      } else {
        // Here another size in input 10 also allows a shared mark, but unequal positive values in
        // inputs 6 and 7, or in 8 and 9, override both reasons.
        on = (in(10) > 0 && in(10) != core::sizenumberfromtext(functionline.szgr)) || gridrule;
        if (in(6) > 0 && in(7) > 0 && in(6) != in(7)) on = false;
        if (in(8) > 0 && in(9) > 0 && in(8) != in(9)) on = false;
      }
    }
    return on && !settings::gs.parmsline505;
  }

  void generalpass(bool shared) {
    store::barline& fl = list[static_cast<std::size_t>(index)];
    const double size = sizevalue(fl.szgr);
    std::int32_t n = 0;
    std::string m;
    bool started = false;
    for (std::int32_t i = 1; i <= count(); ++i) {
      // Lines of another size are left for the second pass, which runs with that size in the
      // function line.
      if (!(eligible(line(i)) && sizevalue(line(i).szgr) == size)) continue;
      if (!started) {
        started = true;
        m = core::trimvariant(lines::nextmarkforline(list, index, true));
      }
      if (m.empty()) return;
      ++n;
      const bool dashed = !shared && !settings::gs.cadprefsline45;
      // From mark "12" a shared pass gives "12" to each line, the dashed form "12-1", "12-2", and
      // the consecutive form counts the digits of the mark itself upwards.
      std::string mark = shared ? m : (settings::gs.cadprefsline45 ? consecutivemark(m, n) : m + "-" + core::numtext(n));
      mark = fitted(mark, i);
      const std::string t = core::trimvariant(mark);
      // A bar followed by its "LAP ... ABOVE" partner forms a pair under one number, such as
      // "5-1A" and "5-1B". A length below 8 leaves room for the letter, and the extra step of i
      // keeps the partner from being numbered again.
      if (dashed && is("DNUT") && i + 1 <= count() && t.size() < 8) {
        const std::string next = core::ucase(line(i + 1).comment);
        if (next.find("LAP") != std::string::npos && next.find("ABOVE") != std::string::npos) {
          line(i).mark = markfield(t + "A");
          line(i + 1).mark = markfield(t + "B");
          ++i;
          continue;
        }
      }
      if (settings::gs.parmsline355) mark = lines::addcoatingtomark(mark, functionline);
      line(i).mark = markfield(mark);
      matchstep(i);
    }
  }

  void structuremarks() {
    if (is("PANL")) {
      const std::string id = lineinputfieldtext(functionline);
      if (!core::isblanktext(id)) {
        const std::string option = core::ucase(core::trimvariant(settings::parmsvalue(560)));
        bool automark = option == "Y";
        if (option == "A")
          automark = platform::msgbox("Do you want to Automark this panel using the ID number: " + id,
                                      platform::yesno, "Panel ID Automark?") == platform::resyes;
        if (automark) {
          for (std::size_t k = 1; k < list.size(); ++k) {
            if (static_cast<std::int32_t>(k) == index) continue;
            const store::barline& other = list[k];
            if (core::sametextignorecase(other.code, "PANL") && core::sametextignorecase(lineinputfieldtext(other), id)) {
              core::playerrorsound();
              platform::msgbox("Automark failed! A previous panel has this same ID number: " + id,
                               platform::okonly + platform::critical, "Panel ID Automark Failed");
              // An ID used by another panel ends the marking altogether, with no fallback to free
              // marks.
              return;
            }
          }
          std::int32_t n = 0;
          for (std::int32_t i = 1; i <= count(); ++i) {
            // Comment lines take no number, so ID "W3" gives "W3-1", "W3-2" without gaps.
            if (iscommentline(line(i))) continue;
            ++n;
            line(i).mark = markfield(fitted(core::trimvariant(id) + "-" + core::numtext(n), i));
          }
          return;
        }
      }
    }
    for (std::int32_t i = 1; i <= count(); ++i) {
      if (!eligible(line(i))) continue;
      // The mark has to be stored before the next turn, because nextfreemark finds the marks
      // already given by looking at the new lines.
      line(i).mark = markfield(nextfreemark(i));
      matchstep(i);
    }
  }

  void run() {
    const codetraits& traits = traitsofcode(code);
    // Setting both flags skips the search and the question; identical new lines still share a
    // mark.
    if (!traits.matchesmarks) {
      matching = false;
      asked = true;
    }
    const bool s505 = settings::gs.parmsline505 != 0;
    // A code whose bars are straight unless hooked marks them only when a hook is given.
    if (traits.markhooks[0] > 0 && !s505) {
      // The entries of markhooks are input numbers, with 0 for an unused place. If all the hook
      // inputs are 0, the lines stay unmarked.
      bool hooked = false;
      for (const std::int8_t q : traits.markhooks)
        if (q > 0 && in(q) != 0) hooked = true;
      if (!hooked) return;
    }
    if (traits.structureelement) {
      structuremarks();
      return;
    }
    const bool shared = sharedmark();
    generalpass(shared);
    // The bars the other way have a size of their own: they are marked in a second pass.
    if (traits.secondsize == 0) return;
    store::barline& fl = list[static_cast<std::size_t>(index)];
    // The second pass takes its size from the function line in the list, so the other size is
    // written there for the time being. Lines marked in the first pass are no longer eligible.
    fl.szgr = core::padright(core::numtext(in(traits.secondsize)), 12);
    generalpass(shared);
  }
};

}  // namespace

void markgeneratedlines(std::int32_t index, std::vector<store::barline>& newlines, std::vector<store::barline>& list) {
  struct restore {
    std::vector<store::barline>& list;
    std::int32_t index;
    store::barline copy;
    // Runs on every way out, exceptions included: it puts the function line back and empties the
    // old derived lines, so they cannot be matched by a later call.
    ~restore() {
      if (index >= 1 && static_cast<std::size_t>(index) < list.size()) list[static_cast<std::size_t>(index)] = copy;
      markstate.functionlines.assign(2, store::barline{});
    }
  };
  if (index < 1 || static_cast<std::size_t>(index) >= list.size() || newlines.size() < 2) {
    markstate.functionlines.assign(2, store::barline{});
    return;
  }
  restore guard{list, index, list[static_cast<std::size_t>(index)]};
  // The initialisers follow the order of the members, so a member added to marker must be added
  // here in the same place. The code is trimmed and in upper case because is() compares exactly.
  marker m{index, newlines, list, guard.copy, core::ucase(core::trimvariant(guard.copy.code)), true, false, false, {}, {}};
  m.run();
  if (!m.replaced.empty()) {
    std::string which;
    for (const std::int32_t i : m.replaced) which += (which.empty() ? "" : ", ") + core::numtext(i);
    platform::msgbox("These generated lines got the next free mark, since their own mark would not fit in 8 "
                     "characters: " + which,
                     platform::okonly + platform::information, "Marks of Generated Lines");
  }
}

}  // namespace functions
