// Matching-line search, totals and mark renaming.
#include "detailing/searches.h"

#include <string>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "lines/compare.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/quantities.h"

namespace detailing {

namespace {

const std::string crlf = "\r\n";
const std::string twolines = crlf + crlf;
std::string lead(double n) { return core::numstr(n); }

// Size must agree in both searches; the second test is the mark, ignoring case, or an exactly
// equal tag length with no tolerance.
bool matches(const store::barline& x, const store::barline& ref, bool bymark) {
  if (!core::sametextignorecase(x.szgr, ref.szgr)) return false;
  return bymark ? core::sametextignorecase(x.mark, ref.mark) != 0 : x.taglen == ref.taglen;
}

// Changes the caller's title even when the answer is No, because renamemark builds its own title
// by replacing the wording put in here, so this must run first. "Search for matching Mark A1"
// becomes "Add total Quantity of bars with Mark A1".
void totals(const store::barline& ref, bool bymark, std::string& title) {
  title = core::replaceall(title, "Search for matching", "Add total Quantity of bars with");
  if (platform::msgbox(title, platform::yesno + platform::defaultbutton2, title) != platform::resyes) return;
  double total = 0;
  for (int i = 1; i <= dg.n(); ++i) {
    const auto& x = dg.linearray[static_cast<std::size_t>(i)];
    // The clicked line matches itself and is counted: 10 pieces there and 5 on one other match
    // give 15.
    if (matches(x, ref, bymark)) total = core::roundhalfeven(total + core::linetotalpieces(x));
  }
  platform::msgbox("The " + core::mid(title, 5) + " follows:" + twolines + "Total Quantity =" + lead(total),
                   platform::okonly, title);
}

void renamemark(int matchline, const store::barline& ref, const std::string& totalstitle) {
  const std::string title = core::replaceall(totalstitle, "Add total Quantity of bars with",
                                             "For all matching mark lines, Rename the following mark: ");
  if (platform::msgbox(title, platform::yesno + platform::defaultbutton2, title) != platform::resyes) return;
  const std::string oldmark = core::trimvariant(dg.linearray[static_cast<std::size_t>(matchline)].mark);
  const std::string asktitle = "Rename mark " + oldmark + ": Enter new mark below";
  const std::string prompt = asktitle + twolines + "Careful! This will rename ALL occurrences of this mark" + crlf +
                             "throughout this barlist" + twolines + "Click Cancel if you're not sure!";
  // The mark field holds 8 characters: the new mark is cut first, so that the check below
  // compares the mark the lines will really carry.
  const std::string newmark = core::left(core::ucase(core::trimvariant(platform::inputbox(prompt, asktitle, ""))), 8);
  // Stays 0 after an empty mark, a read-only refusal or a clash; the closing message then reports
  // 0 and the grid page is not shown again.
  int count = 0;
  if (!newmark.empty() && !refusedreadonly()) {
    bool clash = false;
    store::barline a = dg.linearray[static_cast<std::size_t>(matchline)];
    // Works on a copy and blanks what may differ between lines sharing a mark: quantities, comment
    // and the mark itself. Strings keep their length, so only the remaining fields can make two
    // lines unequal.
    auto plain = [](store::barline l) {
      l.req = l.times = 0;
      l.qty = 0;
      l.comment = std::string(l.comment.size(), ' ');
      l.mark = std::string(l.mark.size(), ' ');
      return l;
    };
    store::barline pa = plain(a);
    // The whole list is checked before any line is written, so a clash leaves every mark as it
    // was. Lines of any size count here, since a different size under the new mark is itself a
    // clash.
    for (int j = 1; j <= dg.n(); ++j) {
      const auto& x = dg.linearray[static_cast<std::size_t>(j)];
      if (!core::sametextignorecase(x.mark, newmark)) continue;
      store::barline px = plain(x);
      if (lines::samebarline(px, pa)) continue;
      core::playerrorsound();
      platform::msgbox("Renaming Canceled!" + twolines + "On line " + std::to_string(j) + ", Mark " + newmark +
                           " was found, but the barline is different from Mark " + oldmark,
                       platform::critical, title);
      clash = true;
      break;
    }
    if (!clash) {
      for (int j = 1; j <= dg.n(); ++j) {
        auto& x = dg.linearray[static_cast<std::size_t>(j)];
        // ref has to be a copy, not a reference into the list: once its own line was renamed, the
        // old mark would be gone and later lines would no longer match.
        if (!core::sametextignorecase(x.szgr, ref.szgr) || !core::sametextignorecase(x.mark, ref.mark)) continue;
        x.mark = core::padright(newmark, x.mark.size());
        ++count;
      }
    }
  }
  platform::msgbox("Total Lines with Mark Renamed to " + newmark + " = " + std::to_string(count), platform::okonly, title);
  if (count > 0) showgridpageofindex(dg.vsbCurrenttopindex.value);
}

}  // namespace

bool matchinglinesearch(int row, int col) {
  const int clicked = indexofgridrow(row);
  if (clicked < 1 || clicked > dg.n()) return true;
  const store::barline ref = dg.linearray[static_cast<std::size_t>(clicked)];
  const bool bymark = col == 20;
  std::string title = bymark ? "Search for matching Mark " + core::trimvariant(ref.mark)
                             : "Search for matching bar size = " + core::trimvariant(ref.szgr) + " and Length = " +
                                   core::trimvariant(core::formatlength(ref.taglen));
  // A blank mark would match every unmarked line of the same size, so the search ends before it
  // starts.
  if (bymark && core::isblanktext(ref.mark)) {
    core::playerrorsound();
    zactivateindex(clicked, col);
    return true;
  }
  // Set only after the early returns; each exit below has to clear it again.
  ag.rightclickbusy = -1;
  bool found = false;
  for (int i = 1; i <= dg.n(); ++i) {
    if (i == clicked || !matches(dg.linearray[static_cast<std::size_t>(i)], ref, bymark)) continue;
    found = true;
    core::beepunlesssoundsoff();
    zactivateindex(i, col);
    const std::string text = "Match found on Line" + lead(i) + crlf + twolines +
                             "YES = CONTINUE searching for additional matches" + twolines +
                             "NO = End this search, Highlighting this Matching LINE" + lead(i) + twolines +
                             "CANCEL = End this search, optionally total matching bars or change mark, then return to "
                             "your ORIGINAL LINE" +
                             lead(clicked) + twolines;
    const auto answer = platform::msgbox(text, platform::yesnocancel, title);
    if (answer == platform::resyes) continue;
    // No keeps the match as the current line, so this path skips the return to the clicked cell.
    if (answer == platform::resno) {
      ag.rightclickbusy = 0;
      return false;
    }
    totals(ref, bymark, title);
    if (bymark) renamemark(i, ref, title);
    break;
  }
  // Answering Yes to the last match also ends the loop, but found is set, so no message appears
  // and no total is offered.
  if (!found) platform::msgbox("No Match Found", platform::okonly, title);
  zactivateindex(clicked, col);
  ag.rightclickbusy = 0;
  return true;
}

}  // namespace detailing
