// The first half of CADcreatecallouttxtfile: which bar lines of the range become working
// lines, how their quantities fold, how they are sorted and ordered; then the file is written.
#include <algorithm>
#include <string>

#include "bending/types/bendtypes.h"
#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutfile.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/selections/selections.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/sort.h"
#include "lines/compare.h"
#include "lines/linekinds.h"
#include "lines/marks.h"
#include "lines/relfield.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "units/quantities.h"

namespace cad {

namespace {

settings::settingsglobals& s() { return settings::gs; }
calloutchoicesrecord& ch() { return cs.calloutchoices; }
const std::string crlf = "\r\n";

// The hourglass for the length of the call, also when a step throws.
struct hourglass {
  hourglass() { platform::ui().hourglass(true); }
  ~hourglass() { platform::ui().hourglass(false); }
};

bool bent(const store::barline& l) { return bending::linehasbendtype(l); }

std::string ftext(const store::barline& l) { return core::ucase(core::trimvariant(lines::relorftext(l))); }

// "I", "M" or "B"; "" when the user cancels.
std::string asksizemode() {
  // Only the first letter of the answer counts, so "metric" is taken as M, and other answers are
  // asked again. An empty answer does not stop the schedule: the mode stays empty and the sizes
  // are written as they stand.
  const std::string prompt = "Rebar Sizes, show as: I=Imperial, M=Metric, B=Both" + crlf + "Now enter one of I/M/B : ";
  const std::string suggested = s().isimperiallengths ? "M" : "I";
  for (;;) {
    const std::string answer = core::ucase(core::left(core::trimvariant(platform::inputbox(
        prompt, "Bend Schedule Display Sizes Mode", suggested)), 1));
    if (answer.empty() || answer == "I" || answer == "M" || answer == "B") return answer;
  }
}

// Carries the state of one callout from selection to ordering. bars refers to the screen's live
// array, while w() holds copies, and it is those copies that folding, sorting and reversing
// change. The steps depend on each other: markallmarklines before select, select before fold, and
// fold before the sorts.
struct preparation {
  calloutwriteinput in;
  std::vector<store::barline>& bars = detailing::dg.linearray;
  std::int16_t format = cs.calloutformat;
  std::string fanswer;
  bool allmarklines = false;
  std::vector<std::int32_t> picked;
  bool usepicked = false;

  int upper() const { return static_cast<int>(bars.size()) - 1; }
  store::barline& bar(int i) { return bars[static_cast<std::size_t>(i)]; }
  workinglist& w() { return in.lines; }

  void take(const store::barline& l, int source) {
    store::barline copy = l;
    if (source > 0) copy.rcshoplen = source;
    w().push_back(copy);
  }

  // Stands in for a blank line: a comment record whose text is 50 blanks, so the callout keeps the
  // gap.
  static store::barline emptycommentrecord() {
    store::barline r;
    r.code = core::padright("C", 4);
    r.commentexpanded = std::string(50, ' ');
    return r;
  }

  // Sends the lines of the range through a chain of tests, and a line leaves at the first one that
  // refuses or takes it. barrule is asked before commentrule, so no line is taken twice. Positions
  // outside the array are passed over.
  void select() {
    const int first = cs.calloutfirstline, last = cs.calloutlastline;
    const std::string fvalue = core::trimvariant(cs.calloutfvalue);
    bool skipnext = false;
    for (int i = first; i <= last; ++i) {
      if (i < 1 || i > upper()) continue;
      store::barline& l = bar(i);
      if (usepicked && std::find(picked.begin(), picked.end(), i) == picked.end()) continue;
      if (format == 8) {
        if (i == first) {
          if (i + 1 <= last && i + 1 <= upper() &&
              core::instr(bar(i + 1).commentexpanded, "splice has been grouped") > 0) {
            skipnext = true;
            in.groupedsplice = -1;
          }
          continue;
        }
        if (skipnext && i == first + 1) continue;
      }
      const bool comment = functions::iscommentline(l);
      const bool functionline = functions::linehasfunctioncode(l);
      if (functionline && !comment && core::isblanktext(l.comment)) continue;
      // With notes included, these lines are taken as they are. This comes before the F field
      // tests, so a filter on that field does not remove them.
      if (ch().includenotes && (lines::isnoteonlyline(l) || (functionline && !comment))) {
        take(l, 0);
        continue;
      }
      if (lines::islineblank(l)) {
        if (!ch().includecommentlines) continue;
        l.code = core::padright("C", 4);
        l.commentexpanded = std::string(50, ' ');
      }
      if (l.qty == -1) continue;
      if (!fvalue.empty()) {
        // An asterisk asks for the lines whose F field is empty; another value must match the
        // field, ignoring case.
        if (fvalue == "*") {
          if (!lines::relorfempty(l)) continue;
        } else if (ftext(l) != core::ucase(fvalue)) {
          continue;
        }
      }
      if (format == 2 && !fanswer.empty() && ftext(l) != core::ucase(fanswer)) continue;
      // A marked line without pieces is left out of a bend schedule, unless all the bent lines in
      // the range are of that kind.
      if (format == 2 && !allmarklines && !core::isblanktext(l.mark) && core::linetotalpieces(l) == 0) continue;
      if (barrule(l, i)) continue;
      commentrule(l, i);
    }
  }

  // Rule for bar lines; true when the line was taken.
  bool barrule(store::barline& l, int i) {
    const bool isbent = bent(l);
    // The weight test runs on a copy with quantity 1, so a line is not refused merely because its
    // quantity is 0.
    store::barline one = l;
    one.qty = 1;
    if (!(isbent && allmarklines) && !functions::linehasweight(one)) return false;
    const bool marked = !core::isblanktext(l.mark);
    // One matching reason is enough: a marked straight bar is taken when mark lines are included,
    // even with straight bars switched off.
    const bool taken = (isbent && allmarklines) || (marked && ch().includemarklines) ||
                       (isbent && ch().includebentbars) || (!isbent && ch().includestraightbars);
    if (!taken) return false;
    store::barline copy = l;
    // Such lines have no pieces of their own, so the copy is given a quantity of 1.
    if (isbent && allmarklines) copy.qty = 1;
    copy.rcshoplen = i;
    // One line with labor work is enough to give the whole table its PREP cell.
    if (lines::linehaslaborwork(l)) in.laborwork = -1;
    // The note may stand on the next bar line, also when that line is not in the callout.
    if (l.noteonnextline && core::isblanktext(l.comment) && i + 1 <= upper()) copy.comment = bar(i + 1).comment;
    w().push_back(copy);
    return true;
  }

  // Takes what barrule refused, if comment lines are included. Comment lines keep their text
  // without trailing blanks, blank lines become spacers, and a function-code line with a comment
  // becomes a fresh record holding that comment and its source position.
  void commentrule(store::barline& l, int i) {
    if (!ch().includecommentlines) return;
    if (functions::iscommentline(l)) {
      store::barline copy = l;
      copy.commentexpanded = core::trimrightnulsandblanks(l.commentexpanded);
      copy.rcshoplen = i;
      w().push_back(copy);
    } else if (lines::islineblank(l)) {
      store::barline r = emptycommentrecord();
      r.rcshoplen = i;
      w().push_back(r);
    } else if (functions::linehasfunctioncode(l)) {
      store::barline r = emptycommentrecord();
      if (!core::isblanktext(l.comment)) {
        r = store::barline{};
        r.comment = l.comment;
      }
      r.rcshoplen = i;
      w().push_back(r);
    }
  }

  // Looks at the bent lines of the range only. Three bent lines with marks and no pieces set
  // allmarklines; if one of them has pieces, or lacks a mark, it stays false. select and barrule
  // both read the result.
  void markallmarklines() {
    int marked = 0, other = 0;
    for (int i = cs.calloutfirstline; i <= cs.calloutlastline; ++i) {
      if (i < 1 || i > upper() || !bent(bar(i))) continue;
      if (!core::isblanktext(bar(i).mark) && core::linetotalpieces(bar(i)) == 0)
        ++marked;
      else
        ++other;
    }
    allmarklines = marked > 0 && other == 0;
  }

  // False when the user cancelled.
  bool askfvalue() {
    // Compares the F field of the lines in the range and asks only when they differ: A, A, B leads
    // to the question, A, A, A does not. The answer ALL leaves fanswer empty, which means no
    // filter; an empty answer cancels the schedule.
    std::string firstf;
    bool differ = false, any = false;
    for (int i = cs.calloutfirstline; i <= cs.calloutlastline; ++i) {
      if (i < 1 || i > upper()) continue;
      const std::string f = ftext(bar(i));
      if (!any) {
        firstf = f;
        any = true;
      } else if (f != firstf) {
        differ = true;
      }
    }
    if (!differ) return true;
    const std::string prompt = lines::ftorelfieldtext("In this range of lines is more than one F field value") +
                               crlf + crlf + "If you want this Bend Schedule to include" + crlf + crlf +
                               lines::ftorelfieldtext("only those lines with a particular F field value,") + crlf +
                               crlf + lines::ftorelfieldtext("then enter that F field value below:") + crlf + crlf;
    const std::string answer = core::trimvariant(
        platform::inputbox(prompt, lines::ftorelfieldtext("Bend Schedule for a particular F field value?"), "ALL"));
    if (answer.empty()) {
      core::beepunlesssoundsoff();
      return false;
    }
    if (!core::sametextignorecase(answer, "ALL")) fanswer = answer;
    return true;
  }

  // Reduces qty, req and times to the fields the format will show. If a line totals 60 pieces with
  // times 2 and a times column is wanted, qty becomes 30 and times stays 2; without that column
  // qty is 60. It runs before the sorts, so they work on the folded quantities.
  void fold() {
    const bool times = ch().includetimesfield != 0;
    // Formats that print the counts separately keep them as entered: 3, 4 with its required-count
    // column, 5 with the times field, and 8. Asking for sorted lines folds them all the same.
    const bool runs = ch().sortlines || !(format == 3 || (format == 4 && !in.dropreqcolumn) || format == 8 ||
                                          (format == 5 && times));
    if (!runs) return;
    for (std::size_t k = 1; k < w().size(); ++k) {
      store::barline& l = w()[k];
      // This must come before the total is taken, so that a times count which is neither shown nor
      // wanted in the quantity drops out.
      if (!(ch().includetimesinqty || times || (format == 2 && ch().includeweight))) l.times = 0;
      if (!(format == 9 || (format == 6 && (cg.cadprefline11 || cg.cadprefline12)))) {
        l.qty = core::clng32(core::linetotalpieces(l));
        if (format == 2 && ch().includeweight) {
          l.times = 0;
          l.req = 0;
        } else {
          if (times && l.times > 0) l.qty = core::clng32(static_cast<double>(l.qty) / l.times);
          l.req = 0;
          // The times count is now part of qty, so it is cleared here to keep it from being
          // counted again.
          if (ch().includetimesinqty && !times) l.times = 0;
        }
      }
      if (format == 2) {
        l.fab = store::cleartext(2);
        l.relindex = 0;
        // A bend schedule line goes into the sort with a quantity of at least 1.
        if (l.qty == 0) l.qty = 1;
      }
    }
  }

  // Sorts the lines before the first FH line and those from it onward separately, then joins them,
  // so no line moves from one group to the other.
  void sortformat8groups() {
    int fh = 0;
    for (std::size_t i = 1; i < w().size(); ++i)
      if (core::instr(w()[i].structure, "FH") > 0) {
        fh = static_cast<int>(i);
        break;
      }
    const int count = static_cast<int>(w().size()) - 1;
    auto sortgroup = [&](int a, int b) {
      workinglist g(1);
      if (a > b) return g;
      for (int i = a; i <= b; ++i) g.push_back(w()[static_cast<std::size_t>(i)]);
      // The group's first line supplies the title comment, and its structure holds the tag by
      // which the writer finds the second group. Sorting may bring another line to the top, so
      // both are saved and put on whichever line ends up first.
      const std::string note = g[1].comment, structure = g[1].structure;
      functions::sortaccumulatelines(g, 99);
      if (g.size() > 1) {
        g[1].comment = note;
        g[1].structure = structure;
      }
      return g;
    };
    const workinglist g1 = sortgroup(1, fh == 0 ? count : fh - 1);
    const workinglist g2 = fh == 0 ? workinglist(1) : sortgroup(fh, count);
    workinglist all(1);
    all.insert(all.end(), g1.begin() + 1, g1.end());
    all.insert(all.end(), g2.begin() + 1, g2.end());
    w() = all;
  }

  // Format 6 is never sorted, and format 8 has its own group sort. A bend schedule with at least
  // two lines may then be sorted again by mark number, if the user agrees.
  void sortlines() {
    if (!ch().sortlines || format == 6 || format == 8) return;
    functions::sortaccumulatelines(w(), format == 5 ? 99 : 97);
    if (format != 2 || w().size() <= 2) return;
    int ones = 0;
    for (std::size_t i = 1; i < w().size(); ++i) {
      const std::string mark = core::trimvariant(w()[i].mark);
      const std::int32_t number = mark.empty() ? 0 : lines::marknumber(mark);
      // The numeric sort is offered only when every line has a mark with a number and at most one
      // of those numbers is 1.
      if (number == 0) return;
      if (number == 1) ++ones;
    }
    if (ones > 1) return;
    const std::string prompt = "The Marks in this list seem to have been created using the 'NN' next mark feature" +
                               crlf + crlf + "Do you want to sort the Marks numerically (ignoring size) Y/N: ";
    if (platform::msgbox(prompt, platform::yesno + platform::defaultbutton2, "Ascending Sort by Mark Value") !=
        platform::resyes)
      return;
    std::vector<std::pair<std::string, store::barline>> keyed;
    for (std::size_t i = 1; i < w().size(); ++i) {
      const std::string mark = core::trimvariant(w()[i].mark);
      const std::size_t p = mark.find('-');
      std::string key;
      if (p != std::string::npos && p > 0 && p + 1 < mark.size() && w()[i].varygroup != 0)
        key = std::to_string(lines::marknumber(mark.substr(0, p))) + "." + mark.substr(p + 1);
      else
        key = std::to_string(lines::marknumber(mark));
      // The keys are compared as text, so they are filled with zeros to 8 characters: 2 and 10
      // become 00000002 and 00000010 and stay in that order, while unpadded "10" would sort before
      // "2".
      key = core::right("00000000" + key, 8);
      keyed.emplace_back(key, w()[i]);
    }
    // Stable, so lines with equal keys keep the order the earlier sort gave them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    workinglist sorted(1);
    for (auto& k : keyed) sorted.push_back(k.second);
    w() = sorted;
  }

  void reverseifasked(const std::string& code) {
    if (!calloutreverseorderoflines(code) || w().size() <= 1) return;
    // A comment line at the top stays there while the rest turns round: comment, a, b, c becomes
    // comment, c, b, a.
    const auto from = functions::iscommentline(w()[1]) ? w().begin() + 2 : w().begin() + 1;
    if (from < w().end()) std::reverse(from, w().end());
  }
};

}  // namespace

void CADcreatecallouttxtfile(std::string& activatethisafter, flag& tfsuccess, std::vector<std::int32_t>& mcallnos) {
  std::vector<std::string> rows;
  CADcreatecallouttxtfile(activatethisafter, tfsuccess, mcallnos, rows);
}

// Runs the preparation in order, has the writer make the rows, and writes them to the file. An
// early return leaves tfsuccess at 0 and rowswritten empty, so the caller can tell that there is
// nothing to place. Some returns follow a cancelled question; calloutnolinetaken is set only when
// the selection found no line.
void CADcreatecallouttxtfile(std::string& activatethisafter, flag& tfsuccess, std::vector<std::int32_t>& mcallnos,
                             std::vector<std::string>& rowswritten) {
  rowswritten.clear();
  calloutnolinetaken = false;
  preparation p;
  std::string code;
  // The code of the range's first line decides about the reversed order at the end, after sorting
  // may have moved that line.
  if (cs.calloutfirstline >= 1 && cs.calloutfirstline <= p.upper())
    code = core::trimvariant(p.bar(cs.calloutfirstline).code);
  hourglass busy;
  tfsuccess = 0;
  activatethisafter.clear();
  const std::string path = callouttxtpath();
  // The earlier file goes first, so a cancelled or empty callout does not leave old rows behind
  // for the placer.
  if (core::fileexists(path)) (void)platform::deletefile(path);
  if (cs.calloutformat == 0) return;

  // True when the callout's length unit differs from the program's, or when the screen shows
  // lengths reversed. Imperial callout lengths in a metric setting convert; the same unit on both
  // sides without the reversed mode does not.
  p.in.convert = core::toflag((cs.calloutimperiallengths != 0) != (s().isimperiallengths != 0) ||
                              detailing::dg.lenmodereversed != 0);
  if (p.format == 2 && p.in.convert) p.in.sizemode = asksizemode();
  if (p.format == 2 && core::isblanktext(cs.calloutfvalue) && !ch().selectbendschedlines && !p.askfvalue()) return;
  if (ch().selectbendschedlines) {
    p.picked.assign(1, 0);
    zonscreenselectcalloutbarlines(p.picked);
    p.usepicked = true;
    bendschedulepickedlines.assign(1, 0);
    bendschedulepickedlines.insert(bendschedulepickedlines.end(), p.picked.begin(), p.picked.end());
    detailing::dg.zgrid.setfocus();
  }
  // Shortens the shared range itself, so later users of calloutlastline see the corrected end too.
  if (cs.calloutlastline > p.upper()) cs.calloutlastline = static_cast<std::int16_t>(p.upper());
  if (p.format == 2) p.markallmarklines();
  p.select();
  if (p.w().size() <= 1) {
    calloutnolinetaken = true;
    if (p.format == 2) platform::msgbox("No Bent Bars For Bend Schedule", platform::okonly, "TrilkCAD Callout");
    return;
  }
  for (std::size_t k = 1; k < p.w().size(); ++k) {
    p.w()[k].comment = fractionstocadcodes(p.w()[k].comment);
    p.w()[k].commentexpanded = fractionstocadcodes(p.w()[k].commentexpanded);
  }
  // Has to be settled before fold, which sets req to 0 and itself asks whether the column is
  // dropped. One line with req above 1 keeps the column for the whole callout.
  if (p.format == 4 && !ch().includetimesfield && cg.cadprefline127) {
    bool anyreq = false;
    for (std::size_t k = 1; k < p.w().size(); ++k) anyreq = anyreq || p.w()[k].req > 1;
    p.in.dropreqcolumn = core::toflag(!anyreq);
  }
  p.fold();
  if (p.format == 8 && ch().sortlines) p.sortformat8groups();
  p.sortlines();
  p.reverseifasked(code);

  const std::vector<std::string> rows = callouttxtrows(p.in, mcallnos);
  std::string bytes;
  for (const std::string& row : rows) bytes += row + crlf;
  const platform::fileresult written = platform::writeall(path, bytes);
  if (!written) {
    // No file to place: the command must not go on as if the callout had been written.
    platform::msgbox("The callout file could not be written:" + crlf + written.error, platform::exclamation,
                     "TrilkCAD Callout");
    return;
  }
  // Success and the returned rows are set only once the file is on disk.
  tfsuccess = -1;
  rowswritten = rows;

  if (p.format == 2 && cg.cadprefline97) {
    detailing::dg.bentmarkschanged = 0;
    detailing::dg.dwgsettings[3] = "Bend Schedule has been done";
    // Passes the bar list's file name in capitals without its ending: job1.det becomes JOB1.
    putdwgsettings(core::replaceall(core::ucase(store::filenamefrompath(detailing::dg.curbarlistpath)), ".DET", ""));
  }
  // Bend schedules record no call numbers, so they get a message of their own. Other callouts name
  // the first number in the list, even when their lines hold several.
  if (p.format == 2)
    notifysoundmessage("Bend Schedule");
  else if (!mcallnos.empty())
    notifysoundmessage("Create Call #" + std::to_string(mcallnos.front()));
  activatethisafter = core::findwindowtitle("IntelliCAD", "AutoCAD");
}

}  // namespace cad
