/*
 * Works on the bar lines behind entities picked in the drawing: one procedure writes a code into
 * their F (or REL) column, the other reports on them and leaves the lines as they are. Both pass
 * the picked entities to selectionlines, which gives back flags by call number and positions in
 * detailing::dg.linearray. The first sums up what was picked, asks its questions, and only then
 * writes the field and hands the touched call numbers to the callout hook. The second gathers
 * counts, weights and distinct field values into one message, and leaves the first line it met in
 * detailing::ag.dwgselectionfirstline.
 */
#include <algorithm>
#include <cmath>

#include "cad/selections/selections.h"
#include "cad/selections/selectionsupport.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/storestate.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";
const std::string rule(80, '_');

using detailing::ftorelcoltext;
using detailing::ftorelfieldtext;

// The position is used unchecked, and slot 0 of the array is no bar line, so callers skip anything
// below 1 before they come here.
store::barline& barat(std::int32_t p) { return detailing::dg.linearray[static_cast<std::size_t>(p)]; }

// Bare and black: coated "B", or uncoated in a release of black (or unnamed) material.
bool isblackline(const store::barline& l) {
  // The line's own coating decides first; the release's material is looked at only when the line
  // has none. A line with any coating other than "B" is therefore non-black even in a black
  // release.
  const std::string ep = core::ucase(core::trimvariant(l.ep));
  if (ep == "B") return true;
  if (!ep.empty()) return false;
  const std::string mat = core::ucase(core::trimvariant(store::stg.currelease.matcode));
  return mat.empty() || mat == "B";
}

// Either source is enough: the line's own coating or the material of the whole release.
bool isepoxyline(const store::barline& l) {
  return materials::isepoxycoating(l.ep) != 0 || materials::isepoxycoating(store::stg.currelease.matcode) != 0;
}

// The line's weight, 0 for a calculation function line (its bars are weighed as generated
// lines of their own).
double plainweight(store::barline& l) {
  return materials::linehasfunctioncode(l) ? 0 : lines::lineweightplain(l);
}

// rangeline joins this straight onto its words, so the blank before the number has to come from
// numstr; trimmed is for places where the number opens a line or a list item.
std::string spaced(std::int32_t n) { return core::numstr(n); }
std::string trimmed(std::int32_t n) { return core::trimvariant(core::numstr(n)); }
// weighttext puts its second unit system on a new paragraph; turning the breaks into blanks keeps
// both on one line, so the " = Weight of ..." label can follow.
std::string weightline(double pounds) { return core::replaceall(weighttext(pounds), "\n", " "); }

std::string rangeline(std::int32_t low, std::int32_t high) {
  return "The selected Lines fall into this range of Line Numbers:" + spaced(low) + " thru" + spaced(high);
}

// A list of items each followed by two blanks, cut with " and others . . ." once longer than 80.
struct cutlist {
  std::string text;
  bool cut = false;
  // The two trailing blanks count towards the length. Three-character items take 5 each, so 16 of
  // them make exactly 80 and stay uncut, and the 17th makes 85 and ends the list. With test false
  // an item may run past 80; the next tested one then cuts.
  void add(const std::string& item, bool test = true) {
    if (cut) return;
    text += item + "  ";
    if (test) checklength();
  }
  void checklength() {
    if (!cut && text.size() > 80) {
      text += " and others . . .";
      cut = true;
    }
  }
};

}  // namespace

// Every question comes before the loop that writes, so leaving at any of the cancel points keeps
// all lines unchanged. The counts made in the first pass decide which questions are asked: the
// black or non-black one only for a mixed selection, the overwrite one only when some field is
// already filled.
void zsetfcolfromcadscreen() {
  // A list that cannot be saved (view only, or held by the database) is not changed either.
  if (detailing::refusedreadonly()) return;
  const std::string title = ftorelcoltext("Set F column from Cad Screen selection");
  std::vector<entity*> selected;
  if (!selectonscreen(selected)) {
    core::playerrorsound();
    platform::msgbox("No Bars Selected!", platform::okonly, title);
    return;
  }
  selectionbusy busy;
  std::vector<std::int32_t> flags(2, 0), listed(1, 0);
  selectionlines(selected, flags, listed);
  std::int32_t total = 0, setalready = 0, black = 0, nonblack = 0, low = 0, high = 0;
  double setweight = 0, allweight = 0;
  for (std::size_t k = 1; k < listed.size(); ++k) {
    const std::int32_t p = listed[k];
    if (p < 1) continue;
    store::barline& l = barat(p);
    ++total;
    const double w = plainweight(l);
    if (!detailing::relorfempty(l)) {
      ++setalready;
      setweight += w;
    }
    (isblackline(l) ? black : nonblack) += 1;
    allweight += w;
    // Zero means no line seen yet, which works because real positions start at 1. Both ends are
    // tracked because the list is in call number order, not line order.
    if (low == 0 || p < low) low = p;
    high = std::max(high, p);
  }

  std::string summary;
  if (setalready > 0) {
    summary += ftorelcoltext("Warning: Some of the Lines you selected have the F column set already!") + crlf + crlf;
    summary += trimmed(setalready) + ftorelcoltext(" = Lines you selected with the F column set already") + crlf + crlf;
    summary += weightline(setweight) + ftorelcoltext(" = Weight of Lines you selected with F column set already") +
               crlf + crlf;
    summary += rule + crlf + crlf + crlf;
  }
  summary += trimmed(total) + " = Total Lines you selected" + crlf + crlf;
  summary += rangeline(low, high) + crlf + crlf;
  summary += weightline(allweight) + " = Weight of All Lines you selected" + crlf;
  const int icon = setalready > 0 ? platform::exclamation : 0;
  if (platform::msgbox(summary, platform::okcancel + icon, title) == platform::rescancel) {
    platform::msgbox("Procedure canceled", platform::okonly, title);
    return;
  }

  // Choice 1 takes every line, and it stands when the selection is all of one kind and the
  // question is skipped.
  int choice = 1;
  if (black > 0 && nonblack > 0) {
    const std::string prompt =
        "Some of the Lines you selected are Black (uncoated) and some are Non-Black rebar" + crlf + crlf +
        trimmed(black) + " = Lines you selected which are Black" + crlf + crlf + trimmed(nonblack) +
        " = Lines you selected which are Non-Black" + crlf + crlf + crlf + "1) Select ALL bars" + crlf + crlf +
        "2) Select ONLY BLACK (uncoated) bars" + crlf + crlf + "3) Select ONLY NON-BLACK bars" + crlf + crlf +
        "4) CANCEL" + crlf + crlf + crlf + "Enter your choice 1-4 below" + crlf + crlf;
    for (;;) {
      // The answer is rounded before it is tested, a half going to the even number: 2.5 counts as
      // 2, while 3.5 becomes 4 and cancels. Anything outside 1 to 4 sounds the error and asks
      // again.
      choice = static_cast<int>(core::roundhalfeven(core::val(platform::inputbox(prompt, "Black OR Non-Black?", "1"))));
      if (choice >= 1 && choice <= 4) break;
      core::playerrorsound();
    }
    if (choice == 4) {
      platform::msgbox("Procedure canceled", platform::okonly, title);
      return;
    }
  }

  const bool rel = detailing::relmode();
  // The same procedure serves both columns; the mode sets the length limit here as well as the
  // wording of the prompt and the error.
  const std::size_t longest = rel ? 4 : 2;
  const std::string prompt =
      (rel ? std::string("Enter from one to four characters to be set in the REL column.")
           : ftorelcoltext("Enter one or two characters to be set in the F column.")) +
      crlf + crlf + "These characters will be set in all lines you selected." + crlf + crlf +
      "Enter characters below (or leave empty to cancel):" + crlf + crlf;
  std::string chars;
  for (;;) {
    // Trimming comes before both tests, so an entry of blanks cancels and outer blanks do not
    // count towards the limit.
    chars = core::ucase(core::trimvariant(platform::inputbox(prompt, title, "")));
    if (chars.empty()) {
      platform::msgbox("Procedure canceled", platform::okonly, title);
      return;
    }
    if (chars.size() <= longest) break;
    core::playerrorsound();
    platform::msgbox(chars +
                         (rel ? " is an Invalid REL column setting (1-4 characters required)"
                              : " is an Invalid F column setting (1-2 characters required)") +
                         crlf + crlf + "Please try again",
                     platform::okonly, title);
  }

  // Staying false is harmless when no field was filled, since the write loop then finds nothing to
  // pass over. The question defaults to No, so a hasty Enter keeps existing values.
  bool overwrite = false;
  if (setalready > 0) {
    const std::string question =
        ftorelcoltext("Since some of the Lines you selected have the F column set already,") + crlf + crlf +
        ftorelcoltext("do you want to change the F col in those lines, resetting it to: ") + chars + crlf + crlf;
    overwrite = platform::msgbox(question, platform::yesno + platform::defaultbutton2, title) == platform::resyes;
  }
  const int colour = detailing::actionhooks.zcolorask(
      ftorelcoltext("You can Color the drawing objects for every Callout referenced by any of the lines of which "
                    "you're setting the F Col."),
      title);

  // Indexed by call number and grown on demand: a line of call 7 resizes it to 8 slots and sets
  // slot 7. Lines without a call number get the field but flag no callout.
  std::vector<std::int32_t> changed(2, 0);
  for (std::size_t k = 1; k < listed.size(); ++k) {
    const std::int32_t p = listed[k];
    if (p < 1) continue;
    store::barline& l = barat(p);
    if ((choice == 2 && !isblackline(l)) || (choice == 3 && isblackline(l))) continue;
    // Tested before the write, so without consent a filled field keeps its value and its callout
    // is not flagged on that line's account.
    if (!overwrite && !detailing::relorfempty(l)) continue;
    detailing::setrelorffield(l, chars);
    if (l.callno > 0) {
      if (changed.size() <= static_cast<std::size_t>(l.callno)) changed.resize(static_cast<std::size_t>(l.callno) + 1, 0);
      changed[static_cast<std::size_t>(l.callno)] = 1;
    }
  }
  // Called once after the loop, so the hook gets the complete set of flags and the lines already
  // hold their new values.
  detailing::actionhooks.zcolororjustupdatecallouts(changed, colour);
  detailing::showgridpageofindex(detailing::dg.vsbCurrenttopindex.value);
  platform::msgbox("Procedure Successfully Completed", platform::okonly, title);
}

// Offers another try until something is picked or the user declines, then makes one pass over the
// lines for the figures and builds the three lists afterwards. Function lines count in the totals
// and add their field values, but carry no weight.
void Dwgselshowcallnoslinenosfnos() {
  const std::string title =
      ftorelfieldtext("Show all call numbers, line numbers and F field values for a Cad Screen selection");
  // Cleared before picking, so giving up leaves 0 rather than the line of an earlier selection.
  detailing::ag.dwgselectionfirstline = 0;
  std::vector<entity*> selected;
  for (;;) {
    if (selectonscreen(selected)) break;
    core::playerrorsound();
    if (platform::msgbox("No Bars Selected!" + crlf + crlf + "Try to select Again?", platform::yesno, title) !=
        platform::resyes)
      return;
  }
  selectionbusy busy;
  std::vector<std::int32_t> flags(2, 0), listed(1, 0);
  selectionlines(selected, flags, listed);
  std::int32_t total = 0, setcount = 0, low = 0, high = 0;
  double setweight = 0, allweight = 0, epoxyweight = 0;
  std::vector<std::string> fvalues(1);
  for (std::size_t k = 1; k < listed.size(); ++k) {
    const std::int32_t p = listed[k];
    if (p < 1) continue;
    store::barline& l = barat(p);
    ++total;
    // This is the first line in list order, which belongs to the lowest call number that has
    // lines; with 10, 11, 4 it is 10, although the lowest line number is 4.
    if (detailing::ag.dwgselectionfirstline == 0) detailing::ag.dwgselectionfirstline = p;
    const bool function = materials::linehasfunctioncode(l);
    const double w = function ? 0 : lines::lineweightplain(l);
    if (!detailing::relorfempty(l)) {
      ++setcount;
      setweight += w;
      const std::string value = core::trimvariant(detailing::relorftext(l));
      // Values differing only in case count as one, and the spelling met first is the one shown.
      const bool known = std::any_of(fvalues.begin(), fvalues.end(),
                                     [&](const std::string& f) { return core::sametextignorecase(f, value); });
      if (!known) fvalues.push_back(value);
    }
    if (!function) {
      allweight += w;
      if (isepoxyline(l)) epoxyweight += w;
    }
    if (low == 0 || p < low) low = p;
    high = std::max(high, p);
  }

  cutlist fs, calls, nums;
  for (std::size_t k = 1; k < fvalues.size(); ++k)
    if (!core::isblanktext(fvalues[k])) fs.add(core::trimvariant(fvalues[k]));
  // The index is the call number, so the list comes out ascending. A linked call number is flagged
  // even when it has no bar lines.
  for (std::size_t n = 1; n < flags.size(); ++n)
    if (flags[n] > 0) calls.add(trimmed(static_cast<std::int32_t>(n)));
  // Neighbouring entries that rise by one are joined: 10, 11, 4 is written as "10-11  4". A run
  // may cross from one call number to the next, and the walk stops as soon as the list is cut.
  for (std::size_t k = 1; k < listed.size() && !nums.cut;) {
    if (listed[k] < 1) {
      ++k;
      continue;
    }
    std::size_t last = k;
    while (last + 1 < listed.size() && listed[last + 1] == listed[last] + 1) ++last;
    if (last > k) {
      // A run is written whole; the length is looked at with the next single line.
      nums.add(trimmed(listed[k]) + "-" + trimmed(listed[last]), false);
    } else {
      nums.add(trimmed(listed[k]));
    }
    k = last + 1;
  }

  std::string report = ftorelfieldtext("F field values are:   ") + fs.text + crlf + crlf;
  report += "Call numbers are :   " + calls.text + crlf + crlf;
  report += "Line numbers are:   " + nums.text + crlf + crlf;
  report += rule + crlf + crlf + crlf;
  if (setcount > 0) {
    report += trimmed(setcount) + ftorelcoltext(" = Lines you selected with the F column set") + crlf + crlf;
    report += weightline(setweight) + ftorelcoltext(" = Weight of Lines you selected with F column set") + crlf + crlf;
    report += rule + crlf + crlf + crlf;
  }
  report += trimmed(total) + " = Total Lines you selected" + crlf + crlf;
  report += rangeline(low, high) + crlf + crlf;
  report += weightline(allweight) + " = Weight of All Lines in these call numbers" + crlf;
  if (epoxyweight > 0) report += crlf + "EPOXY = " + weightline(epoxyweight) + crlf;
  platform::msgbox(report, platform::okonly, title);
  updateselected(selected);
}

}  // namespace cad
