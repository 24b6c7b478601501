// Copy, move and multiple copy of a range of lines to the line where the command was typed.
// Copies never share a callout or a function group with their source lines; a move takes whole
// callouts only.
#include <algorithm>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "functions/engine/functioncodes.h"
#include "lines/compare.h"
#include "lines/grouping.h"
#include "platform/dialogs.h"
#include "units/quantities.h"

namespace detailing {

namespace {

using editing::crlf;
using editing::lineat;

std::string up(const std::string& t) { return core::ucase(core::trimvariant(t)); }

// Fractions are dropped, not rounded, so "12.7" gives 12. Empty text gives 0.
std::int32_t wholeof(const std::string& t) {
  const std::string s = core::trimvariant(t);
  if (s.empty()) return 0;
  return static_cast<std::int32_t>(core::wholepart(core::val(s)));
}

}  // namespace

// Returns false, with the cell untouched, when the text is not a copy or move command. Once C or M
// is recognised it returns true on every path, also after a cancel or refusal, and finish empties
// the cell so that the command letter does not remain as data.
bool copymovelines(int index, std::string& celltext) {
  std::string t = up(celltext);
  // A leading apostrophe is ignored, so 'C works like C.
  if (!t.empty() && t[0] == '\'') t = t.substr(1);
  if (t != "C" && t != "M") return false;
  dg.leavecellbusy = -1;
  bool move = t == "M";
  std::string word = move ? "Move" : "Copy";
  const auto finish = [&] {
    celltext.clear();
    return true;
  };
  const std::string firstline = "Enter start line, end line to " + word + " (separate with comma)" + crlf +
                                "OR enter just a line number, if only 1 line";
  std::string prompt = firstline;
  if (!move)
    prompt += crlf + crlf + "For MULTIPLE COPIES, in the box enter only: MC" + crlf + crlf +
              "Add REV to reverse the order of the lines as they are copied";
  std::string answer = core::ucase(platform::inputbox(prompt, word + " Lines Function", ""));
  bool multiple = false, reverse = false;
  std::int32_t decrease = 0;
  std::vector<std::int32_t> timeslist;
  // Typing MC always means copying, even if the command started as a move.
  if (core::trimvariant(answer).rfind("MC", 0) == 0) {
    move = false;
    const std::string prompt2 =
        firstline + crlf + crlf +
        "Follow this with MC then the X field (Times multiplier) DECREASE for the existing lines, followed by" + crlf +
        "the Times multiplier for each new group of lines" + crlf + crlf +
        "This example makes 3 new copies of lines 122 thru 134, and DECREASES the Times multiplier" + crlf +
        "of the Original lines by 10, and sets the Times multiplier value on the 3 new groups to 2 and 5 and 3" + crlf +
        "122,134 MC -10,2,5,3" + crlf + crlf + "The following makes 2 new copies of lines 122 thru 134," + crlf +
        "and sets the Times of the 2 new groups to 5 and 3" + crlf + "122,134 MC 5,3";
    answer = core::ucase(platform::inputbox(prompt2, "MULTIPLE COPY Lines Function", ""));
    const std::size_t mc = answer.find("MC");
    if (mc != std::string::npos && answer.find("REV") == std::string::npos) {
      // For "122,134 MC -10,2,5,3" the rest is "-10,2,5,3". Its first piece is negative and
      // becomes the decrease; 2, 5 and 3 become the Times of three new groups; and the answer is
      // cut back to "122,134". Without a negative first piece all the numbers are group values. At
      // most 40 pieces are read.
      const std::string rest = core::trimvariant(answer.substr(mc + 2));
      std::vector<std::string> pieces;
      std::size_t start = 0;
      while (start <= rest.size() && pieces.size() < 40 && !rest.empty()) {
        const std::size_t comma = rest.find(',', start);
        pieces.push_back(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      std::size_t from = 0;
      if (!pieces.empty() && core::val(pieces[0]) < 0) {
        decrease = wholeof(pieces[0]);
        from = 1;
      }
      for (std::size_t k = from; k < pieces.size(); ++k) timeslist.push_back(wholeof(pieces[k]));
      if (timeslist.empty()) {
        core::playerrorsound();
        // An empty answer turns into a bare comma below and fails the position test there, which
        // ends the command. A cancelled input box leaves by the same way.
        answer.clear();
      } else {
        answer = core::trimvariant(answer.substr(0, mc));
        multiple = true;
      }
    }
  }
  if (answer.find("REV") != std::string::npos) {
    // The word is taken out before the line numbers are read, for a move as well, although only a
    // copy is reversed.
    answer = core::replaceall(answer, "REV", "");
    if (!move) {
      reverse = true;
      word += " (reverse order)";
    }
  }
  // One number stands for a range of one line: "7" is read as "7,7".
  if (answer.find(',') == std::string::npos) answer = answer + "," + answer;
  const std::size_t comma = answer.find(',');
  if (comma < 1 || comma + 1 >= answer.size()) return finish();
  int first = wholeof(answer.substr(0, comma));
  int last = wholeof(answer.substr(comma + 1));
  // The range is held inside the grid: with 200 lines, "0,500" becomes 1 to 200. A start beyond
  // the end is not corrected here but stops the command after the question.
  first = std::max(first, 1);
  last = std::max(last, 1);
  last = std::min(last, dg.n());
  // A block cannot be moved into itself. A copy may have its target inside the range.
  if (move && index >= first && index <= last) {
    platform::msgbox("Not able to move these lines to line" + core::numstr(index), platform::okonly, "Move Lines");
    return finish();
  }
  if (move) {
    for (int j = first; j <= last; ++j) {
      const std::int16_t callno = lineat(j).callno;
      if (callno == 0) continue;
      // A moved line keeps its callout number, so the callout must lie wholly within the range;
      // otherwise its lines would be torn apart. Number 0 means no callout.
      if (lastorfirstlineofcallout(callno, true) < first || lastorfirstlineofcallout(callno, false) > last) {
        core::playerrorsound();
        platform::msgbox("Not able to move just part of existing callout #" + core::numstr(callno), platform::okonly,
                         "Move Lines");
        return finish();
      }
    }
  }
  const std::int32_t amount = -decrease;
  if (multiple && decrease < 0) {
    for (int j = first; j <= last; ++j) {
      // Every original must keep a Times of at least 1. With a decrease of 10, a value of 11
      // passes and 10 is refused. The whole range is tested before anything is changed, so a
      // refusal leaves no half-reduced lines.
      if (lineat(j).times > amount) continue;
      core::playerrorsound();
      platform::msgbox("Multiple Copy process cancelled!" + crlf + crlf + "The Times value on line" + core::numstr(j) +
                           " is" + core::numstr(lineat(j).times) + " Times" + crlf + crlf +
                           "This Times value can not be decreased by" + core::numstr(amount),
                       platform::okonly + platform::exclamation, "Multiple Copy Lines Failed");
      return finish();
    }
  }
  const int groups = multiple ? static_cast<int>(timeslist.size()) - 0 : 1;
  std::string title, question;
  if (multiple) {
    title = "Make" + core::numstr(groups) + " Copies of pre-existing lines" + core::numstr(first) + " thru" +
            core::numstr(last) + " To line" + core::numstr(index);
    question = title + crlf + crlf;
    if (decrease < 0)
      question += "Note: This will decrease the Times value in the original lines by" + core::numstr(amount) + crlf + crlf;
    question += "Are you SURE";
  } else {
    title = "Are you SURE";
    question = word + " Lines" + core::numstr(first) + " thru" + core::numstr(last) + " to Line" + core::numstr(index);
  }
  if (platform::msgbox(question, platform::yesno + platform::question, title) != platform::resyes) return finish();
  if (first < 1 || last < first) return finish();
  platform::ui().hourglass(true);
  const int len = last - first + 1;
  auto& w = dg.dwork;
  w.assign(static_cast<std::size_t>(groups * len + 1), store::barline{});
  auto slot = [&](int g, int j) -> store::barline& { return w[static_cast<std::size_t>((g - 1) * len + j)]; };
  for (int g = 1; g <= groups; ++g) {
    for (int j = 1; j <= len; ++j) {
      store::barline& c = slot(g, j);
      c = lineat(first + j - 1);
      // A moved line keeps callout and group. A copy is cleared of both, and the zeros also tell
      // the numbering below which lines still need a number.
      if (!move) {
        functions::clearlinecalloutfields(c, -1);
        c.callno = 0;
        c.functiongroup = 0;
      }
      if (multiple) {
        c.times = timeslist[static_cast<std::size_t>(g - 1)];
        // The originals are reduced during the first group only; otherwise they would lose the
        // amount once for each group.
        if (decrease < 0 && g == 1) lineat(first + j - 1).times -= amount;
      }
    }
  }
  if (!move) {
    // New numbers start above the highest in use. Lines that shared a callout in the source share
    // one new number within each group. With a highest number of 20, a callout copied twice
    // becomes 21 in the first group and 22 in the second.
    std::int32_t high = callnohigh();
    for (int g = 1; g <= groups; ++g) {
      for (int j = 1; j <= len; ++j) {
        const std::int16_t source = lineat(first + j - 1).callno;
        if (source == 0 || slot(g, j).callno != 0) continue;
        const auto number = static_cast<std::int16_t>(++high);
        for (int j2 = j; j2 <= len; ++j2)
          if (lineat(first + j2 - 1).callno == source && slot(g, j2).callno == 0) slot(g, j2).callno = number;
        // The callout table is indexed by number, so it is extended to hold the new one.
        if (static_cast<int>(cq.callouts.size()) <= number) cq.callouts.resize(static_cast<std::size_t>(number) + 1);
      }
    }
    std::int32_t highgroup = core::highestfunctiongroupno(dg.linearray);
    for (int g = 1; g <= groups; ++g) {
      for (int j = 1; j <= len; ++j) {
        const std::int16_t source = lineat(first + j - 1).functiongroup;
        // Only a calculation function line can start a new group number, but the number then goes
        // to every later line of the same source group in that copy.
        if (source == 0 || slot(g, j).functiongroup != 0 || !functions::iscalcfunctionline(slot(g, j))) continue;
        const auto number = static_cast<std::int16_t>(++highgroup);
        for (int j2 = j; j2 <= len; ++j2)
          if (lineat(first + j2 - 1).functiongroup == source && slot(g, j2).functiongroup == 0)
            slot(g, j2).functiongroup = number;
      }
    }
    const store::barline& target = lineat(index);
    for (std::size_t k = 1; k < w.size(); ++k) {
      // Filled lines that had no callout each get a number of their own, while blank lines stay at
      // 0. All copies, blank ones included, take fab and relindex from the target line, which is
      // read before the insertion shifts it.
      if (w[k].callno == 0 && !lines::islineblank(w[k])) {
        w[k].callno = static_cast<std::int16_t>(++high);
        if (static_cast<int>(cq.callouts.size()) <= high) cq.callouts.resize(static_cast<std::size_t>(high) + 1);
      }
      w[k].fab = target.fab;
      w[k].relindex = target.relindex;
    }
  }
  if (reverse) lines::regrouplinesbynumber(w);
  // Counted after the reordering, from the list that is really inserted.
  const int inserted = static_cast<int>(w.size()) - 1;
  insertarraylines(index);
  int target = std::min(index, dg.n());
  if (move) {
    if (target > last) deletearraylines(first, last);
    else deletearraylines(first + inserted, last + inserted);
  }
  // A move has just shortened the grid again, so the target is limited a second time before the
  // cursor is placed.
  target = std::min(target, dg.n());
  core::waitseconds(0.15f);
  if (!samescreen(target, dg.vsbCurrenttopindex.value)) showgridpageofindex(pagestartofindex(target));
  showgridpageofindex(target);
  zactivaterowcol(gridrowofindex(target), 9);
  platform::ui().hourglass(false);
  return finish();
}

}  // namespace detailing
