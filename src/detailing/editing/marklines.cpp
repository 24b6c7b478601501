// Lines with the same mark kept in step, the fields a new line takes from the line above, and
// the text describing a line's bend data for the copy question.
#include "bending/types/bendletters.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"
#include "lines/compare.h"
#include "lines/marks.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "settings/parms.h"

namespace detailing {

using editing::crlf;

// Carries data from one bar line to others: from an edited line to those sharing its mark, and
// from the nearest bar line above to a new one. The mark functions work on a list passed in, the
// others on the open grid; both count lines from 1, so 0 can mean "none found".
// setsomefieldssameaslineabove notes in dg.copiedabove what Rq and X were before and after the
// copy, and rangkeepsitsownmultipliers uses that note to undo it if the line turns out to be a
// range. The note covers one line only, the last one handled.
void changematchingmarklines(const std::string& mark, int edited, std::vector<store::barline>& list, int& start,
                             std::string& changedmark) {
  changedmark.clear();
  if (core::isblanktext(mark)) return;
  const int last = static_cast<int>(list.size()) - 1;
  if (edited < 1 || edited > last) return;
  const std::string trimmed = core::trimvariant(mark);
  bool asked = false, changeall = false;
  for (;;) {
    const int k = lines::findnextlinewithmark(mark, edited, list, start);
    if (k == 0) return;
    // Asked once, and only after a matching line has been found; the answer then holds for all
    // further matches.
    if (!asked) {
      asked = true;
      const bool matches = core::markmatchessize(list[static_cast<std::size_t>(edited)]) != 0;
      std::string question = "Change ALL data on EVERY OTHER LINE matching mark " + trimmed + " to match LINE" +
                             core::numstr(edited) + "?";
      int style = platform::yesno + platform::exclamation;
      if (!matches) {
        question += crlf + crlf + "Mark does Not Match the Size on Line" + core::numstr(edited) +
                    "! -- Suggest you CHOOSE NO!!";
        style += platform::defaultbutton2;
      }
      if (matches || settings::gs.parmsline120) {
        changeall = platform::msgbox("Note: This will alter ALL matching lines!" + crlf + crlf + question, style,
                                     "Change ALL Matching Mark Lines -- Mark " + trimmed) == platform::resyes;
      }
    }
    if (!changeall) {
      if (settings::gs.parmsline120) {
        platform::msgbox("Other line(s) with Mark " + trimmed + " now have DIFFERENT DATA!" + crlf + crlf +
                             "You must change the mark on LINE" + core::numstr(edited) + " NOW!!",
                         platform::okonly + platform::critical,
                         "Line" + core::numstr(edited) + " -- You MUST Change Mark " + trimmed);
      }
      // One mark must not stand for two different bars, so a refusal takes the mark off the edited
      // line. This can only happen on the first pass, before any other line was altered, and
      // changedmark stays empty.
      list[static_cast<std::size_t>(edited)].mark = core::padright("Changeme", 8);
      return;
    }
    const store::barline kept = list[static_cast<std::size_t>(k)];
    auto& l = list[static_cast<std::size_t>(k)];
    // The whole line is overwritten, then what belongs to the line itself is put back from kept:
    // its number, quantities, note and callout. A field missing from the list below is taken from
    // the edited line, so a new per-line field in barline has to be added here.
    l = list[static_cast<std::size_t>(edited)];
    l.line = kept.line;
    l.fab = kept.fab;
    l.relindex = kept.relindex;
    l.qty = kept.qty;
    l.req = kept.req;
    l.times = kept.times;
    l.estmult = kept.estmult;
    l.comment = kept.comment;
    l.callno = kept.callno;
    l.calloutondrawing = kept.calloutondrawing;
    l.cadentityhandle = kept.cadentityhandle;
    l.detlabel = kept.detlabel;
    changedmark = mark;
    // The changed line still carries the mark; without moving start past it, the search would find
    // it again and never end.
    start = k + 1;
  }
}

// Gathers the differing notes of all lines with the edited line's mark and lets the user pick one.
// An empty result with nonote false means there was nothing to choose from; with nonote true the
// user decided on no note.
std::string choosematchingmarknote(int edited, std::vector<store::barline>& list, bool& nonote) {
  nonote = false;
  const int last = static_cast<int>(list.size()) - 1;
  if (edited < 1 || edited > last) return "";
  const std::string mark = core::trimvariant(list[static_cast<std::size_t>(edited)].mark);
  std::vector<std::string> notes;
  auto visit = [&](int k) {
    const auto& l = list[static_cast<std::size_t>(k)];
    if (!core::sametextignorecase(l.mark, mark)) return;
    const std::string note = core::trimvariant(l.comment);
    if (note.empty()) return;
    for (const auto& n : notes)
      if (core::sametextignorecase(n, note)) return;
    notes.push_back(note);
  };
  // The edited line comes first, then the lines above from near to far, then those below. Choice
  // 1, the default in the box, is therefore the line's own note if it has one.
  for (int k = edited; k >= 1; --k) visit(k);
  for (int k = edited + 1; k <= last; ++k) visit(k);
  if (notes.empty()) return "";
  // A single note is returned unasked only when the edited line has a note, which must then be
  // this one. If its own note is blank, the user is still asked whether to take the other line's.
  if (notes.size() == 1 && !core::isblanktext(list[static_cast<std::size_t>(edited)].comment)) return notes[0];
  std::string choices;
  for (std::size_t n = 0; n < notes.size(); ++n) choices += std::to_string(n + 1) + "    " + notes[n] + crlf;
  core::waitseconds(0.35f);
  core::beepunlesssoundsoff();
  const std::string answer = platform::inputbox(
      choices + crlf + crlf + "Matching mark lines have different Notes" + crlf + crlf +
          "Press Enter to accept the default choice below." + crlf + "For No Note, enter 0 or click Cancel." + crlf +
          crlf + "Please Enter your choice of Note below:",
      "Select Note for Matching Mark", "1");
  // The answer's leading digits are the choice ("1.5" chooses note 1); none gives 0, no note.
  const std::string t = core::trimvariant(answer);
  // Stopping once choice exceeds the number of notes keeps long input from overflowing: with 3
  // notes, "12345" stops at 12, which is out of range and means no note.
  std::size_t choice = 0, k = 0;
  while (k < t.size() && t[k] >= '0' && t[k] <= '9' && choice <= notes.size()) choice = choice * 10 + static_cast<std::size_t>(t[k++] - '0');
  if (choice >= 1 && choice <= notes.size()) return notes[choice - 1];
  nonote = true;
  return "";
}

namespace {

// The one-time question whether a comment or blank line between turns off the copying of fields
// from the bar line above.
void askcopyacrosscomments() {
  if (!settings::parmstext(581).empty()) return;
  core::beepunlesssoundsoff();
  const auto answer = platform::msgbox(
      "TrilkCAD can copy fields such as EP, F or REL, RQ, X (Times) from the most recently entered barline to "
      "the new upcoming barline." + crlf + crlf +
          "However, there are comment and/or blank line(s) between the upcoming barline and the most recently "
          "entered barline." + crlf + crlf + crlf +
          "Do you want to set the TRILK 97 Preference on line 581 so that an intervening comment line will TURN "
          "OFF the copying of fields from barlines above?",
      platform::yesno + platform::defaultbutton2, "Copy Fields from prior barline");
  const bool yes = answer == platform::resyes;
  settings::setparmsvalue(581, yes ? "Y" : "N");
  platform::msgbox(yes ? "TRILK 97 Setup Preference on line 581 has just been set for you to: Y"
                       : "The TRILK 97 Setup Preference on line 581 has just been set for you to: N",
                   platform::okonly, "Setup Preference 581 has just been set for you");
  settings::writeparmsfile();
  settings::refreshparmsettings();
  core::waitseconds(0.5f);
}

}  // namespace

void setsomefieldssameaslineabove(int index) {
  // Emptied before the early returns, so that no record of an earlier line survives when nothing
  // is copied.
  dg.copiedabove = {};
  if (index <= 1 || index > dg.n()) return;
  int source = 0;
  bool passed = false;
  for (int k = index - 1; k >= 1; --k) {
    const auto& l = editing::lineat(k);
    if (iscommentline(l) || lines::islineblank(l)) {
      passed = true;
      continue;
    }
    source = k;
    break;
  }
  if (source == 0) return;
  // Must come before the test for Y, since the answer given here already decides about this line.
  if (passed && settings::parmstext(581).empty()) askcopyacrosscomments();
  if (passed && core::sametextignorecase(settings::parmstext(581), "Y")) return;
  const auto& from = editing::lineat(source);
  auto& l = editing::lineat(index);
  l.ep = from.ep;
  l.fab = from.fab;
  l.relindex = from.relindex;
  // Nor from a range: its own Rq and X are its own, and its generated lines' Rq counts the runs
  // it drew, no multiplier a further line should take over.
  bool rang = core::sametextignorecase(l.code, "RANG") != 0;
  for (int k = source; k >= 1 && !rang; --k) {
    const auto& s = editing::lineat(k);
    if (k < source && s.functiongroup != from.functiongroup) break;
    rang = core::sametextignorecase(core::trimvariant(s.code), "RANG") != 0;
    if (from.functiongroup == 0 || (!core::isblanktext(s.code) && !iscommentline(s))) break;
  }
  // A structure's generated line may hold in its Rq the structure's own count of its positions
  // (a block wall's bar positions): the multiplier a further line takes over is the one the
  // detailer gave the structure's function line.
  const auto isfunction = [](store::barline l) { return functions::iscalcfunctionline(l); };
  std::int32_t req = from.req;
  // If the group has no function line above the source, the source's own Rq is used.
  if (from.functiongroup != 0 && !isfunction(from))
    for (int k = source - 1; k >= 1 && editing::lineat(k).functiongroup == from.functiongroup; --k)
      if (isfunction(editing::lineat(k))) {
        req = editing::lineat(k).req;
        break;
      }
  // The line's own Rq and X must be recorded before the next lines overwrite them.
  dg.copiedabove = {index, 0, 0, l.req, l.times};
  if (!core::sametextignorecase(settings::parmstext(182), "N") && !rang) l.req = req;
  if (!core::sametextignorecase(settings::parmstext(389), "N") && !rang) l.times = from.times;
  dg.copiedabove.req = l.req;
  dg.copiedabove.times = l.times;
}

void rangkeepsitsownmultipliers(int index) {
  auto& c = dg.copiedabove;
  if (index < 1 || index > dg.n() || c.index != index) return;
  auto& l = editing::lineat(index);
  // Only what still stands as it was copied: an Rq or X typed since is the detailer's own.
  if (l.req == c.req) l.req = c.ownreq;
  if (l.times == c.times) l.times = c.owntimes;
  // Clearing the record keeps a second call from undoing a value typed later that happens to equal
  // the copied one.
  c = {};
}

// Builds the text from the grid's own cell texts, so lengths read as they do on screen. Blank
// columns are left out, and a column that is neither the type nor a dimension appears without a
// heading.
std::string Markdata(int index) {
  if (index < 1 || index > dg.n()) return "";
  std::string text = crlf + "LEN     " + gridcelltextbycolumn(index, editing::coltag) + crlf + crlf;
  for (int col = 21; col <= 36; ++col) {
    const std::string t = gridcelltextbycolumn(index, col);
    if (core::isblanktext(t)) continue;
    std::string prefix;
    if (col == editing::coltyp) prefix = "TYPE    ";
    else if (col >= editing::coldima) prefix = "Dim " + bending::dimensionletter(static_cast<std::int16_t>(col - 24)) + "   ";
    text += prefix + t + crlf + crlf;
  }
  return text;
}

}  // namespace detailing
