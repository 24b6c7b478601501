// Varied lengths over two lines ("V" in Qty): the two lines above become the whole varying set.
#include <algorithm>

#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
#include "functions/varying/varybetween.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "lines/marks.h"
#include "platform/dialogs.h"

namespace detailing {

namespace {

using editing::lineat;

bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

// True when the two lines differ in more than their lengths and marks may, so that one set could
// not stand for both.
bool incompatible(const store::barline& a, const store::barline& b) {
  if (a.relindex != b.relindex) return true;
  if (!same(a.fab, b.fab) || !same(a.lab, b.lab) || !same(a.ep, b.ep)) return true;
  // 0 and 1 count as equal here and for times: 0 against 1 passes, 1 against 2 does not.
  if ((a.req > 1 || b.req > 1) && a.req != b.req) return true;
  if ((a.times > 1 || b.times > 1) && a.times != b.times) return true;
  // The quantities must agree and not be zero.
  if (a.qty != b.qty || a.qty == 0) return true;
  if (!same(a.szgr, b.szgr) || !same(a.typ, b.typ)) return true;
  // A function code on either line rules the pair out.
  return !core::isnoneorblank(a.code) || !core::isnoneorblank(b.code);
}

std::string question(bool imperial) {
  const std::string lf = "\n";
  if (imperial)
    return "Including the 2 previous lines in total," + lf + "Enter TOTAL LINES you expect from varying function" + lf +
           lf + "Example: along with the 2 previous lines, if you want 3 additional lines to be created, type: 5" + lf +
           lf + "Optionally, you can enter comma, variance for grouping lines" + lf + lf +
           "A grouping variance of 0-2, for example, gives you 3 inch 'gaps' in the taglength from one barline to the next" +
           lf + lf + "Example: for 5 total lines, 3 inch grouping variance, type:  5,0-3";
  return "Including the 2 previous lines in total," + lf + "Enter total lines you expect from varying function" + lf +
         "Ex: with 2 previous lines, 3 more will be created, type: 5" + lf +
         "Also enter comma, optional variance for grouping lines" + lf +
         "example for 5 lines, 75 mm grouping variance, type:  5,75";
}

}  // namespace

// Lines n-2 and n-1 are the two samples and n is the line with the V. False means only that n has
// no two lines above it or is outside the list; refusals and cancelled questions return true, with
// n unchanged.
bool variedlengths(int& n) {
  if (n < 3 || n > dg.n()) return false;
  const int a = n - 2, b = n - 1;
  const std::string title = "Varied Lengths Function";
  if (incompatible(lineat(a), lineat(b))) {
    platform::msgbox("These 2 lines are incompatible for Varied Lengths Function", platform::okonly, title);
    return true;
  }
  bool placeholder = false;
  if (core::isblanktext(lineat(a).mark)) {
    // A bent first line must bring its own mark; a straight one may be blank and gets a temporary
    // mark instead.
    if (bending::linehasbendtype(lineat(a))) {
      platform::msgbox("Mark On First Line Can Not Be Empty", platform::okonly, title);
      return true;
    }
    // The temporary mark sits in the open list itself, so each way out from here has to remove it:
    // dropplaceholder on the early exits, the deletion of the line on success.
    lineat(a).mark = core::padright("!@1", 8);
    placeholder = true;
  }
  const auto dropplaceholder = [&] {
    // Compared again before blanking, so that a mark which is no longer the placeholder is kept.
    if (placeholder && core::trimvariant(lineat(a).mark) == "!@1") lineat(a).mark = core::padright("", 8);
  };
  const bool imperial = settings::gs.isimperiallengths != 0;
  std::string previous;
  bool evenlyh = false, longestfirst = false, wholeinch = false, towardsshorter = true;
  std::int16_t total = 0, variance = 0;
  // The questions are repeated only for a total below 2, with the last answer offered as the
  // default.
  for (;;) {
    std::string answer = core::trimvariant(platform::inputbox(question(imperial), title, previous));
    previous = answer;
    // A plain count gets a variance of 0: "5" becomes "5,0" and passes the comma test below.
    if (!answer.empty() && answer.find(',') == std::string::npos) answer += ",0";
    const std::size_t p = answer.find(',');
    if (answer.empty() || p < 1 || p + 1 >= answer.size()) {
      dropplaceholder();
      showgridpageofindex(n);
      return true;
    }
    const std::string vb = "Varying Bars";
    const bool bent = bending::linehasbendtype(lineat(b));
    evenlyh = false;
    if (bent) {
      const std::string letters = core::ucase(bending::bendtypeletters(core::trimvariant(lineat(b).typ)));
      // Only a bend type with both H and K leaves a choice of which one to space evenly.
      if (letters.find('H') != std::string::npos && letters.find('K') != std::string::npos)
        evenlyh = platform::msgbox("Evenly space H (not K)", platform::yesno + platform::question, vb) == platform::resyes;
    }
    // Answering No to shortest first selects longest first.
    longestfirst = platform::msgbox("Shortest bars first", platform::yesno + platform::question, vb) != platform::resyes;
    wholeinch = false;
    if (bent && imperial)
      wholeinch = platform::msgbox("Round dimensions to whole inch",
                                   platform::yesno + platform::question + platform::defaultbutton2,
                                   vb) == platform::resyes;
    total = core::numtextint16(answer.substr(0, p));
    std::string vtext = answer.substr(p + 1);
    const std::int32_t v = lengthcalcwrap(vtext);
    // Limited before narrowing to 16 bits, where a larger value would wrap: 40000 becomes 32767.
    variance = static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
    towardsshorter = true;
    // The direction matters only when lines are grouped, so a variance of 0 skips the question.
    if (variance >= 1)
      towardsshorter = platform::msgbox("When grouping bars, group towards SHORTER bar",
                                        platform::yesno + platform::question, vb) == platform::resyes;
    if (total >= 2) break;
    core::playerrorsound();
    platform::msgbox("Your bar count must be at least 2!" + editing::crlf + editing::crlf + "Please try again!",
                     platform::okonly + platform::exclamation, vb);
    dropplaceholder();
    if (placeholder && core::isblanktext(lineat(a).mark)) lineat(a).mark = core::padright("!@1", 8);
  }
  // Switched on once the questions are over; both the failure exit and the normal end must switch
  // it off.
  platform::ui().hourglass(true);
  auto& w = dg.dwork;
  // Slot 0 is unused, so a total of 5 needs 6 slots. The samples go in as copies in 1 and 2, which
  // lets their lines be deleted later.
  w.assign(static_cast<std::size_t>(total) + 1, store::barline{});
  w[1] = lineat(a);
  w[2] = lineat(b);
  std::int16_t generated = 2;
  // The set gets a vary group that no line of the open list carries.
  functions::generatevaryingbars(core::toflag(wholeinch), core::toflag(longestfirst), core::toflag(evenlyh), total,
                                 variance, w, generated, core::toflag(towardsshorter), &dg.linearray);
  // Kept within the slots of w, because the iterator range below and the resize both rely on this
  // count.
  generated = static_cast<std::int16_t>(std::clamp<int>(generated, 0, static_cast<int>(w.size()) - 1));
  std::string message;
  std::vector<store::barline> set(w.begin(), w.begin() + generated + 1);
  // Checked before anything is deleted, so a mark conflict leaves the two samples and the V line
  // in the list.
  if (lines::markusedbyotherbar(set, dg.linearray, n, message)) {
    platform::msgbox("Mark =  " + message + editing::crlf + editing::crlf + "Conflicting Mark found elsewhere in bar list",
                     platform::okonly + platform::critical, "Varying Bars Failed");
    dropplaceholder();
    platform::ui().hourglass(false);
    showgridpageofindex(n);
    return true;
  }
  deletearraylines(a, n);
  // w is dg.dwork itself; slots beyond the generated count are cut off before the insert.
  w.resize(static_cast<std::size_t>(generated) + 1);
  // The temporary mark must not reach the list, so the marks of the whole set are blanked.
  if (placeholder)
    for (std::size_t k = 1; k < w.size(); ++k) w[k].mark = core::padright("", 8);
  insertarraylines(a);
  if (settings::gs.parmsline383 && generated >= 1) {
    for (int k = a; k <= a - 1 + generated && k <= dg.n(); ++k) {
      bool changed = false;
      lines::checkmarkofline(k, dg.linearray, changed);
    }
  }
  // With a = 3 and 5 lines generated, the set fills 3 to 7 and the cursor goes to 8, or to the
  // last line if the list ends sooner.
  const int current = std::min(a + generated, dg.n());
  zactivateindex(current, Leftmostcolpermode());
  platform::ui().hourglass(false);
  showgridpageofindex(current);
  // The row apply goes on at the line after the set: the edited line is gone, and its
  // epilogue rewriting a line of the set would take the cursor back onto it.
  n = current;
  return true;
}

}  // namespace detailing
