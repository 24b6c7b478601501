/*
 * Carries out changes to many bar list lines at once: deleting, multiplying or dividing counts,
 * setting field codes, changing mark prefixes, and replacing text in notes and comments. The range
 * commands share one frame: grouprange clamps the numbers, areyousure asks, the lines are checked
 * and changed, and closinggridstep puts the grid back on the first line. Lines live in
 * dg.linearray, counted from 1, and answers remembered between calls live in bk. Callouts on the
 * drawing are reached through bulkhooks; mark and text edits collect call numbers as flags so that
 * redrawing comes after the lines are final.
 */
#include "detailing/menus/bulk.h"

#include <algorithm>
#include <limits>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/calculators.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/bulksort.h"
#include "detailing/menus/menus.h"
#include "detailing/screenhooks.h"
#include "functions/engine/sort.h"
#include "lines/conflicts.h"
#include "lines/marks.h"
#include "platform/dialogs.h"

namespace detailing {

bulkhookset bulkhooks;

namespace {

const std::string crlf = "\r\n";

std::string num(std::int64_t n) { return core::numstr(static_cast<double>(n)); }

// No range check: indexes start at 1 and callers clamp them with grouprange or stay within dg.n().
// The reference does not outlive a change in the size of the list.
store::barline& line(std::int32_t i) { return dg.linearray[static_cast<std::size_t>(i)]; }

bool carriesplacedcallout(const store::barline& l) { return l.callno > 0 && l.calloutondrawing != 0; }

// The text with its trailing padding taken off.
std::string unpadded(const std::string& text) {
  std::size_t e = text.size();
  while (e > 0 && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
  return text.substr(0, e);
}

// Redoes the flagged callouts in call-number order; says once when there is no drawing.
void redoflaggedcallouts(const std::vector<std::int32_t>& flags) {
  bool told = false;
  for (std::size_t c = 1; c < flags.size(); ++c) {
    if (!flags[c]) continue;
    const int callno = static_cast<int>(c);
    // Set anew for each callout, since kinds differ, and reset to 0 after the loop so that later
    // redraws do not inherit the last value.
    bk.redocalloutlinebyline = bulkhooks.calloutkind(callno) == 6 ? -1 : 0;
    // The hook stands left of the && so that it runs for each flagged callout; only the message is
    // limited to once.
    if (!bulkhooks.CADeraseandredocallout(callno) && !told) {
      told = true;
      platform::msgbox(nodrawingcallouts, platform::okonly + platform::exclamation, "Callouts");
    }
  }
  bk.redocalloutlinebyline = 0;
}

void flagcallout(std::vector<std::int32_t>& flags, const store::barline& l) {
  if (!carriesplacedcallout(l)) return;
  const auto c = static_cast<std::size_t>(l.callno);
  // The call number is the index, so lines sharing a callout lead to one redraw. Call number 7 on
  // an empty list grows it to 8 entries, with entry 0 never set.
  if (flags.size() <= c) flags.resize(c + 1, 0);
  flags[c] = 1;
}

bool anyflag(const std::vector<std::int32_t>& flags) {
  return std::any_of(flags.begin(), flags.end(), [](std::int32_t f) { return f != 0; });
}

}  // namespace

void resetbulkstate() { bk = bulkstate{}; }

void resetbulkhooks() {
  bulkhooks = bulkhookset{};
}

namespace {
// Runs during static initialisation, which works because bulkhooks is defined above in the same
// file. Hooks must be filled after this point, since the reset wipes earlier ones.
const bool hooksready = (resetbulkhooks(), true);
}

// --- the shared frame ---

void grouprange(std::int32_t& startline, std::int32_t& endline) {
  // In a list of 120 lines, 0 to 500 becomes 1 to 120. The result can still be empty, as 1 to 0
  // for an empty list; loops then do nothing.
  if (startline < 1) startline = 1;
  if (endline > dg.n()) endline = dg.n();
}

bool areyousure(const std::string& title) {
  return platform::msgbox("Are you SURE", platform::yesno + platform::question + platform::defaultbutton2, title) ==
         platform::resyes;
}

std::string grouptitle(std::int32_t startline, std::int32_t endline) {
  return " Lines " + num(startline) + " thru" + num(endline);
}

void closinggridstep(std::int32_t startline) {
  if (startline > dg.n()) startline = dg.n();
  if (startline < 1) startline = 1;
  const int top = dg.vsbCurrenttopindex.value;
  if (samescreen(top, startline))
    showgridpageofindex(top);
  else
    dg.vsbCurrenttopindex.setvalue(pagestartofindex(startline));
  zactivaterowcol(gridrowofindex(startline), 9);
}

// --- deleting ---

void deletearraylinesask(std::int32_t startline, std::int32_t endline) {
  grouprange(startline, endline);
  const std::string title = "Delete Lines " + num(startline) + " thru" + num(endline);
  if (!areyousure(title)) return;
  const std::int32_t count = endline - startline + 1;
  const int stop = platform::yesno + platform::critical + platform::defaultbutton2;
  // The questions add up: 50 lines are confirmed once, 60 twice and 250 three times, each with No
  // as the default.
  if (count > 50) {
    core::playerrorsound();
    if (platform::msgbox("You are about to Delete" + num(count) + " lines!" + crlf + crlf + "Are you SURE you are SURE",
                         stop, title) != platform::resyes)
      return;
  }
  if (count > 200) {
    core::playerrorsound();
    core::playerrorsound();
    if (platform::msgbox("You are about to Delete" + num(count) + " lines!!!" + crlf + crlf +
                             "Are you SURE you are SURE you are SURE",
                         stop, title) != platform::resyes)
      return;
  }
  deletearraylinesandcallouts(startline, endline);
  closinggridstep(startline);
}

void deletearraylinesandcallouts(std::int32_t startline, std::int32_t endline) {
  grouprange(startline, endline);
  if (startline > endline) return;
  bool placed = false;
  // Callouts are handled before the lines go, since the hook is given line numbers. If it reports
  // failure the user is told, and the lines are deleted all the same.
  for (std::int32_t i = startline; i <= endline; ++i) placed = placed || carriesplacedcallout(line(i));
  if (placed && !bulkhooks.deletecalloutsfromdrawingorredoforlines(startline, endline))
    platform::msgbox(nodrawingcallouts, platform::okonly + platform::exclamation, "Callouts");
  deletearraylines(startline, endline);
}

// --- multiplying and dividing ---

namespace {

// The field question until X, R, Q; empty for C or the box's Cancel.
std::string askfield(bool mult) {
  const std::string op = mult ? "Multiply" : "Divide";
  const std::string prompt = crlf + "X = " + op + " TIMES (X field) rather than Quantity" + crlf + crlf + "R = " + op +
                             " REQUIRED rather than Quantity" + crlf + crlf + "Q = " + op + " QUANTITY" + crlf + crlf +
                             "C = CANCEL" + crlf + crlf + crlf + "Please enter your choice below (X or R or Q or C)" +
                             crlf + crlf;
  const std::string title = op + " TIMES (X field) or REQUIRED or Quantity";
  for (;;) {
    // The last answer is offered again as the default, even after a wrong one; cancelling clears
    // it.
    const std::string answer = core::ucase(core::trimvariant(platform::inputbox(prompt, title, bk.multiplydividechoice)));
    bk.multiplydividechoice = answer;
    if (answer == "X" || answer == "R" || answer == "Q") return answer;
    // C and the box's Cancel (the empty answer) both end the operation.
    if (answer == "C" || answer.empty()) {
      bk.multiplydividechoice.clear();
      return "";
    }
    core::playerrorsound();
  }
}

// Zero counts as a multiple of each factor. The factor must not be 0, which multiplydividelinesask
// rules out at its start.
bool wholemultiple(std::int64_t v, std::int64_t factor) { return v % factor == 0; }

std::int32_t quotient(std::int32_t v, std::int32_t factor) {
  // Called after the divisibility check, so the rounding only meets whole results.
  return static_cast<std::int32_t>(core::roundhalfeven(static_cast<double>(v) / factor));
}

void refuse(std::int32_t i, const std::string& what) {
  core::playerrorsound();
  platform::msgbox("Line" + num(i) + what + ". Must cancel.", platform::okonly, "");
}

}  // namespace

void multiplydividelinesask(std::int32_t startline, std::int32_t endline, std::int32_t factor, bool mult) {
  if (factor <= 0) {
    platform::msgbox("Invalid Factor. Must Cancel.", platform::okonly, "");
    return;
  }
  grouprange(startline, endline);
  if (!areyousure(grouptitle(startline, endline) + (mult ? ", Multiply" : ", Divide") + " by" + num(factor))) return;
  const std::string field = askfield(mult);
  if (field.empty()) return;
  const char f = field[0];
  if (mult) {
    // Every product is checked first: a group is changed whole or not at all.
    const auto grown = [&](std::int32_t v, bool countfield) -> std::int64_t {
      // A Times or Required value of 0 or less counts as one, so with factor 3 it becomes 3, where
      // 4 becomes 12; a quantity is multiplied as it stands. The 64-bit product lets the range
      // check see 4,000,000,000 from 2,000,000,000 times 2 instead of an overflow.
      if (countfield && v <= 0) return factor;
      return static_cast<std::int64_t>(v) * factor;
    };
    for (std::int32_t i = startline; i <= endline; ++i) {
      const auto& l = line(i);
      const std::int64_t p = f == 'X' ? grown(l.times, true) : f == 'R' ? grown(l.req, true) : grown(l.qty, false);
      if (p > std::numeric_limits<std::int32_t>::max() || p < std::numeric_limits<std::int32_t>::min()) {
        const std::string name = f == 'X' ? " Times value (X Field)" : f == 'R' ? " Required value" : " qty";
        return refuse(i, name + " multiplied by" + num(factor) + " is too large");
      }
    }
    for (std::int32_t i = startline; i <= endline; ++i) {
      auto& l = line(i);
      if (f == 'X') l.times = static_cast<std::int32_t>(grown(l.times, true));
      else if (f == 'R') l.req = static_cast<std::int32_t>(grown(l.req, true));
      else l.qty = static_cast<std::int32_t>(grown(l.qty, false));
    }
  } else {
    // The field that will be divided is the one checked, so no count is rounded away.
    const auto dividesreq = [&](const store::barline& l) {
      // R and Q are preferences: when the chosen field is zero or not a multiple, the other one is
      // used. Dividing by 4 with Q, quantity 8 becomes 2, while quantity 6 with 12 required leaves
      // the quantity and makes the required 3.
      if (f == 'R') return l.req != 0 && wholemultiple(l.req, factor);
      return !(l.qty != 0 && wholemultiple(l.qty, factor));
    };
    for (std::int32_t i = startline; i <= endline; ++i) {
      const auto& l = line(i);
      if (f == 'X') {
        if (!wholemultiple(l.times, factor))
          return refuse(i, " Times value (X Field) is not divisible by" + num(factor));
      } else if (!wholemultiple(dividesreq(l) ? l.req : l.qty, factor)) {
        return refuse(i, " qty is not divisible by" + num(factor));
      }
    }
    // dividesreq is asked again before its line is changed, so it picks the same field as in the
    // check.
    for (std::int32_t i = startline; i <= endline; ++i) {
      auto& l = line(i);
      if (f == 'X') l.times = quotient(l.times, factor);
      else if (dividesreq(l)) l.req = quotient(l.req, factor);
      else l.qty = quotient(l.qty, factor);
    }
  }
  closinggridstep(startline);
}

// --- F field codes ---

void SorTask(std::int32_t startline, std::int32_t endline, std::string& prefix, flag& add) {
  prefix = core::trimvariant(core::replaceall(prefix, " ", ""));
  const std::string code = prefix;
  // A code may have four characters when relmode() holds and two otherwise.
  const std::size_t most = relmode() ? 4 : 2;
  if (code.empty() || code.size() > most) {
    platform::msgbox(prefix + " is an Invalid Fab Code. Must cancel.", platform::okonly, "");
    return;
  }
  grouprange(startline, endline);
  if (!areyousure(grouptitle(startline, endline) + (add ? ", Add" : ", Remove") + " digit(s) " + code)) return;
  if (add) {
    bool replaceall = false;
    for (std::int32_t i = startline; i <= endline; ++i) {
      // The first line that already has a code triggers the one question, and its answer covers
      // the whole range. If no line has one, replaceall stays false and the empty fields are
      // filled without asking.
      if (relorfempty(line(i))) continue;
      const std::string prompt =
          ftorelfieldtext("WARNING: some of these line(s) already have an F field code" + crlf + crlf + crlf +
                          "YES = Replace any pre-existing F field codes with new code " + code + crlf + crlf +
                          "NO = Skip over existing codes, set only empty F field codes with " + code + crlf + crlf +
                          "CANCEL = Take no action at this point" + crlf + crlf);
      const auto answer = platform::msgbox(prompt, platform::yesnocancel + platform::exclamation + platform::defaultbutton2,
                                           grouptitle(startline, endline) + ", Add" + " letter " + code);
      if (answer == platform::rescancel) {
        platform::msgbox("Operation Cancelled: No Action Taken", platform::okonly, "F code replacement");
        return;
      }
      replaceall = answer == platform::resyes;
      break;
    }
    for (std::int32_t i = startline; i <= endline; ++i)
      if (replaceall || relorfempty(line(i))) setrelorffield(line(i), code);
  } else {
    for (std::int32_t i = startline; i <= endline; ++i) {
      auto& l = line(i);
      // Only an exact match of the whole code, ignoring case, is cleared: removing A leaves AB
      // alone. fab and relindex are both emptied, whichever mode is on.
      if (!core::sametextignorecase(core::trimvariant(relorftext(l)), code)) continue;
      l.fab = std::string(2, ' ');
      l.relindex = 0;
    }
  }
  closinggridstep(startline);
}

// --- mark prefixes ---

void markprefixask(std::int32_t startline, std::int32_t endline, std::string& prefix, flag& add,
                   bool lettertorightofsize) {
  prefix = core::ucase(core::trimvariant(core::replaceall(prefix, " ", "")));
  const std::size_t plen = prefix.size();
  if (plen == 0 || plen > 8) {
    platform::msgbox(prefix + " is an Invalid Prefix. Must cancel.", platform::okonly, "");
    return;
  }
  grouprange(startline, endline);
  if (!areyousure(grouptitle(startline, endline) + (add ? ", Add" : ", Remove") + " prefix " + prefix)) return;
  std::vector<std::int32_t> redo;
  const auto setmark = [](store::barline& l, const std::string& m) { l.mark = core::padright(m, 8); };
  if (add) {
    // Every mark is checked before any changes, so a long mark leaves the group as it was.
    for (std::int32_t i = startline; i <= endline; ++i) {
      // A two-character prefix leaves room for marks of up to 6, and one mark of 7 stops the whole
      // group. The length check above keeps 8 - plen from wrapping round.
      if (core::trimvariant(line(i).mark).size() > 8 - plen) {
        platform::msgbox("Line" + num(i) + " Mark with prefix would be longer than 8 characters. Must cancel.",
                         platform::okonly, "");
        return;
      }
    }
    const auto stilladd = [&](std::int32_t i, const std::string& m) {
      return platform::msgbox(m + " This mark already has the prefix " + prefix + crlf +
                                  "Do you still want to add the prefix to this line?",
                              platform::yesno + platform::question + platform::defaultbutton2,
                              "Line" + num(i) + " Mark Prefix already on line") == platform::resyes;
    };
    for (std::int32_t i = startline; i <= endline; ++i) {
      auto& l = line(i);
      const std::string m = core::trimvariant(l.mark);
      if (!m.empty()) {
        if (lettertorightofsize) {
          // If the size part of "5A1" is "5", rest is "A1" and prefix B gives "5BA1". An unchanged
          // length means there is no size part to put the prefix behind, and the mark stays as it
          // is.
          const std::string rest = lines::stripmarksizeprefix(m);
          if (rest.size() < m.size()) {
            const std::string size = m.substr(0, m.size() - rest.size());
            if (core::ucase(core::left(rest, static_cast<std::int64_t>(plen))) == prefix && !stilladd(i, m)) continue;
            setmark(l, size + prefix + rest);
          }
        } else {
          if (core::ucase(core::left(m, static_cast<std::int64_t>(plen))) == prefix && !stilladd(i, m)) continue;
          setmark(l, prefix + m);
        }
      }
      flagcallout(redo, l);
    }
  } else {
    for (std::int32_t i = startline; i <= endline; ++i) {
      auto& l = line(i);
      const std::string m = core::trimvariant(l.mark);
      std::string changed = m;
      if (lettertorightofsize) {
        const std::string rest = lines::stripmarksizeprefix(m);
        const std::size_t at = core::ucase(m).find(prefix);
        // p counts from 1, with 0 for not found. For "5B1" with size part "5" and prefix B it is
        // 2, so the pieces "5" and "1" join to "51". The upper bound keeps a mark that ends in the
        // letter, such as "5B", unchanged.
        const std::size_t p = at == std::string::npos ? 0 : at + 1;
        if (core::ucase(core::left(rest, 1)) == prefix && p >= 1 && p + 1 <= m.size())
          changed = m.substr(0, p - 1) + m.substr(p);
      } else if (m.compare(0, plen, prefix) == 0 && m.size() >= plen) {
        changed = m.substr(plen);
      }
      if (changed == m) continue;
      setmark(l, changed);
      flagcallout(redo, l);
    }
  }
  lines::markconflictscan(dg.linearray, startline, endline, false);
  if (anyflag(redo)) {
    platform::ui().hourglass(true);
    redoflaggedcallouts(redo);
    platform::ui().hourglass(false);
  }
  closinggridstep(startline);
  bk.redocalloutlinebyline = 0;
}

// --- find and replace ---

namespace {

// The field's text upper-cased with every occurrence replaced, unpadded.
std::string replacedtext(const std::string& field) {
  return core::replaceall(unpadded(core::ucase(field)), bk.findtext, bk.replacetext);
}

// Works only with an upper-case findtext, which the search sets before its first call.
bool holds(const std::string& field) { return core::ucase(field).find(bk.findtext) != std::string::npos; }

}  // namespace

void Findtextinnoteorcommentmaybereplace() {
  std::vector<std::int32_t> redo;
  bk.findtext = core::ucase(core::trimvariant(platform::inputbox(
      "Find text in Note or Comment, example: ties" + crlf + "Enter text to search for:", "Find text in Note or Comment",
      bk.findtext)));
  if (!core::isblanktext(bk.findtext)) {
    const std::string rq = "Enter text to Replace With" + crlf + "(empty means no text replacements will be made):";
    // The replacement keeps its case as typed, although the rest of the field becomes upper case.
    bk.replacetext = core::trimvariant(platform::inputbox(rq, rq, bk.replacetext));
    const bool replacing = !core::isblanktext(bk.replacetext);
    bool offered = false;
    for (;;) {
      std::int32_t i =
          core::sametextignorecase(bk.findtext, bk.lastfindtext) ? bk.lastfoundline + 1 : 1;
      bool jump = false, cancelled = false;
      for (; i <= dg.n(); ++i) {
        auto& l = line(i);
        const bool innote = holds(l.comment), incomment = holds(l.commentexpanded);
        if (!innote && !incomment) continue;
        core::beepunlesssoundsoff();
        const std::string go = "Do you want to go directly to Line" + num(i) + " ?";
        platform::msgboxresult answer;
        if (!replacing) {
          answer = platform::msgbox(bk.findtext + " is " + (offered ? "also " : "") + "found on Line" + num(i) + crlf +
                                        crlf + go + crlf,
                                    platform::yesnocancel, go);
        } else {
          // The field that holds the hit is the one replaced (both when both hold it).
          const std::string note = innote ? replacedtext(l.comment) : "";
          const std::string comment = incomment ? replacedtext(l.commentexpanded) : "";
          const std::string q = "Replace " + bk.findtext + " with " + bk.replacetext + " on Line" + num(i) + " ?";
          std::string prompt = q;
          if (note.size() > 30)
            prompt += crlf + crlf + "The Note is cut to 30 characters: " + note.substr(0, 30);
          if (comment.size() > 50)
            prompt += crlf + crlf + "The Comment is cut to 50 characters: " + comment.substr(0, 50);
          if (platform::msgbox(prompt, platform::yesno + platform::defaultbutton2, q) == platform::resyes) {
            // The fields are fixed at 30 and 50 characters: a 34-character result loses its last 4
            // in the note, shorter ones are padded.
            if (innote) l.comment = core::padright(note.substr(0, std::min<std::size_t>(note.size(), 30)), 30);
            if (incomment)
              l.commentexpanded = core::padright(comment.substr(0, std::min<std::size_t>(comment.size(), 50)), 50);
            flagcallout(redo, l);
            if (samescreen(dg.vsbCurrenttopindex.value, i)) showgridpageofindex(dg.vsbCurrenttopindex.value);
          }
          answer = platform::msgbox(go, platform::yesnocancel, go);
        }
        offered = true;
        // Cancel ends the search, Yes leaves the scan to go to the line, and No moves on to the
        // next hit.
        if (answer == platform::rescancel) {
          cancelled = true;
          break;
        }
        if (answer == platform::resyes) {
          jump = true;
          break;
        }
      }
      if (cancelled) {
        // Forgetting the place makes the next search for the same text start from the top.
        bk.lastfoundline = 0;
        bk.lastfindtext.clear();
        break;
      }
      if (!jump) {
        platform::msgbox("Text search: No" + std::string(offered ? " additional" : "") + " occurrences of " +
                             bk.findtext + " were found.",
                         platform::okonly, bk.findtext);
        bk.lastfoundline = 0;
        bk.lastfindtext.clear();
        break;
      }
      gridtakesfocus();
      zactivateindex(i, Leftmostcolpermode());
      // The place is stored so that the next round of the outer loop carries on after this line;
      // the dialog thus returns until Cancel or the end of the list.
      bk.lastfoundline = i;
      bk.lastfindtext = bk.findtext;
      core::waitseconds(0.5f);
    }
  }
  // Flags exist only where a replacement was accepted on a line with a placed callout, so the
  // drawing is asked about once, after the search. A blank search text ends up in the other branch
  // as well.
  if (anyflag(redo)) {
    const std::string t = "Do you want to automatically update these text callouts in the drawing?";
    if (platform::msgbox("You have just changed Text Callout(s) which are already in the drawing." + crlf + crlf + t +
                             crlf,
                         platform::yesno, t) == platform::resyes) {
      calculatorhooks.cadstatuspleasewait();
      platform::ui().hourglass(true);
      redoflaggedcallouts(redo);
      platform::ui().hourglass(false);
      core::playdonesound();
    }
  } else {
    core::playdonesound();
  }
  bk.redocalloutlinebyline = 0;
  gridtakesfocus();
}

}  // namespace detailing
