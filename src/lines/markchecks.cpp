// The mark checks made when a line has been entered or generated.
#include <utility>

#include "bending/types/bendtypes.h"
#include "core/files.h"
#include "core/text.h"
#include "lines/compare.h"
#include "lines/marks.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"

namespace lines {

namespace {

const std::string crlf = "\r\n";
const std::string forthisrun =
    "For the duration of this TRILK 97 session (until you exit TRILK 97):" + crlf + crlf;

bool blank(const std::string& s) { return core::isblanktext(s) != 0; }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

// A Yes/No question with No the default that changes a choice for the rest of the run.
bool askforrun(const std::string& question, const std::string& title) {
  // No is the default button, so pressing Enter by habit does not change a setting for the rest of
  // the run.
  return platform::msgbox(forthisrun + question,
                          platform::yesno + platform::defaultbutton2,
                          title) == platform::resyes;
}

std::string blankedlike(const std::string& field) { return std::string(field.size(), ' '); }

// The fields that do not decide whether two entered lines carry the same bar.
void clearforidentity(store::barline& l) {
  // Text is blanked to its own length and numbers are zeroed in both lines of a pair, so
  // differences in these fields vanish. Size, bend type and dimensions stay and decide. The
  // varying group stays too, because the caller treats it by a setting of its own.
  l.adde = blankedlike(l.adde);
  l.structure = blankedlike(l.structure);
  l.line = 0;
  l.req = 0;
  l.times = 0;
  l.estmult = 0;
  l.plusminus = blankedlike(l.plusminus);
  l.qty = 0;
  l.mark = blankedlike(l.mark);
  l.comment = blankedlike(l.comment);
  l.commentexpanded = blankedlike(l.commentexpanded);
  l.noteonnextline = 0;
  l.detlabel = blankedlike(l.detlabel);
  l.code = blankedlike(l.code);
  l.cutlen = 0;
}

const char* nextmarkprompt() {
  return "The letter N means next Mark within this bar size,\r\n"
         "for example 601 602 401 402 403 etc.\r\n\r\n"
         "The letters NN means next Mark ignoring bar size,\r\n"
         "for example 601 402 503 304\r\n\r\n"
         "If you want to generate the Next Mark for this line,\r\n\r\n"
         "then type N or NN below:";
}

}  // namespace

// Works in two stages. First it looks for another line with the same bar and offers to take over
// its mark; the first such line ends the search, whatever the answer. If the mark is still empty,
// the second stage may generate the next mark. changed is only ever set to true here, so the
// caller has to initialize it.
void checkmarkofline(std::int32_t n, std::vector<store::barline>& lines, bool& changed) {
  if (n < 1 || static_cast<std::size_t>(n) >= lines.size()) return;
  auto& gs = settings::gs;
  auto& rc = lg.runchoices;
  const auto at = [&lines](std::int32_t i) -> store::barline& {
    return lines[static_cast<std::size_t>(i)];
  };
  // A working copy whose mark and comment are cleared during the search, so the messages below
  // read the mark from at(n) and not from c.
  store::barline c = at(n);
  const bool markblank = blank(c.mark);
  // Leaves before both stages, so with the empty mark checks off no next mark is offered either.
  if (markblank && rc.emptymarkchecksoff) return;
  if (!markblank && !gs.parmsline186) return;
  // A line with neither bend type nor mark has nothing to check.
  if (!bending::linehasbendtype(c) && markblank) return;
  // When the search finds a line for this mark, the line is taken as settled and no identical bar
  // is looked for.
  if (!markblank && findnextlinewithmark(c.mark, n, lines, 1) != 0) return;

  // Read before the loop because c.varygroup may be set to 0 while the first pair is compared, and
  // later pairs still need the real group for the note.
  const std::int32_t ownvarygroup = at(n).varygroup;
  const auto upper = static_cast<std::int32_t>(lines.size()) - 1;
  for (std::int32_t i = 1; i <= upper; ++i) {
    if (i == n) continue;
    const store::barline& line = at(i);
    if (!bending::linehasbendtype(line) && blank(line.mark)) continue;
    if (line.varygroup != 0 && !gs.parmsline383) continue;
    if (!same(line.szgr, c.szgr)) continue;
    if (blank(line.mark)) continue;

    store::barline o = line;
    clearforidentity(c);
    clearforidentity(o);
    int groupnote = 0;
    // 1 means two different groups, 2 means only one line is in a group. Own group 3 against 5
    // gives 1, and 0 against 5 gives 2.
    if (ownvarygroup != line.varygroup) groupnote = (ownvarygroup != 0 && line.varygroup != 0) ? 1 : 2;
    // With this setting on, the group must not keep equal bars apart, so it is zeroed on both
    // sides and only mentioned in the report.
    if (gs.parmsline383) {
      c.varygroup = 0;
      o.varygroup = 0;
    }
    std::string message;
    // All three results are kept, since the way the bars match decides below which dimensions must
    // be swapped.
    const bool tie = sametierotated(c, o, message);
    const bool hooked = samehookedbarreversed(c, o);
    const bool sameline = samelineignoringfrel(c, o);
    if (!tie && !hooked && !sameline) continue;

    std::string report = "Line " + core::numstr(n) + " is Identical to the " +
                         (bending::linehasbendtype(line) ? "Bent" : "Straight Marked") +
                         " Bar on Line" + core::numstr(i) + ".";
    if (groupnote == 1)
      report += crlf + crlf + "Note: These 2 lines belong to different Varying Groups!" + crlf;
    else if (groupnote == 2)
      report += crlf + crlf + "Note: One of these lines is in a Varying Group, the other is not!" + crlf;

    const std::string m = blank(at(n).mark) ? "<EMPTY>" : core::trimvariant(at(n).mark);
    const bool empty = m == "<EMPTY>";
    bool yes;
    // An empty mark is filled silently once the user has chosen so; parmsline457 skips the
    // question for marked lines as well.
    if ((empty && rc.matchmarkwithoutasking) || gs.parmsline457) {
      yes = true;
    } else {
      core::playdonesound();
      yes = platform::msgbox(report + crlf + crlf + "Do you want to Change the Mark on Line" +
                                 core::numstr(n) + " From " + m + " To " + core::trimvariant(line.mark) + "?",
                             platform::yesno + platform::defaultbutton2,
                             "Identical Line found with Different Mark") == platform::resyes;
    }
    if (yes) {
      if (gs.parmsline457) core::beepunlesssoundsoff();
      changed = true;
      store::barline& target = at(n);
      target.mark = line.mark;
      // The bars matched only as a rotated tie or a reversed hooked bar, so the dimensions are
      // exchanged to read the same way round as on the line whose mark is taken over.
      if (tie) {
        std::swap(target.dim[2], target.dim[3]);
        std::swap(target.dim[4], target.dim[5]);
      }
      if (hooked) std::swap(target.dim[1], target.dim[7]);
      // A comment already on the line is kept; only a blank one is filled from the other line.
      if (blank(target.comment)) target.comment = line.comment;
      if (empty && !rc.matchmarkwithoutasking &&
          askforrun("Do you want to set an Empty Mark to a matching mark WITHOUT ASKING",
                    "AUTOMATICALLY Replace Empty Marks with matching mark?"))
        rc.matchmarkwithoutasking = true;
    } else if (!empty) {
      if (askforrun("Do you want to Turn OFF checking of same bars with different marks",
                    "Same bar found, different Marks"))
        gs.parmsline186 = 0;
    } else {
      if (askforrun("Do you want to Turn OFF the setting of <Empty> Marks for new lines?",
                    "Replace Empty Marks"))
        rc.emptymarkchecksoff = true;
    }
    // A line that has a mark by now is finished, also when the user refused to change it. Only a
    // line still without one leaves the loop for the next mark stage.
    if (!blank(at(n).mark)) return;
    break;
  }

  const store::barline fresh = at(n);
  if (!gs.parmsline605 || rc.nextmarkoff || !blank(fresh.mark) || !bending::linehasbendtype(fresh))
    return;
  // N is the starting default. Later the last answer is offered again, and it is also the one used
  // once asking is turned off.
  if (blank(rc.nextmarkanswer)) rc.nextmarkanswer = "N";
  if (!rc.nextmarkwithoutasking) {
    const std::string answer =
        platform::inputbox(nextmarkprompt(), "Mark is EMPTY on line" + core::numstr(n), rc.nextmarkanswer);
    rc.nextmarkanswer = core::ucase(core::trimvariant(answer));
  }
  if (rc.nextmarkanswer == "N" || rc.nextmarkanswer == "NN") {
    changed = true;
    // N passes true and counts within the bar size, NN passes false. The result is cut to 8
    // characters.
    at(n).mark = core::left(nextmarkforline(lines, n, rc.nextmarkanswer == "N"), 8);
    if (gs.parmsline355 && !blank(at(n).mark))
      at(n).mark = markfrommarkstyle(lines, n, gs.isimperiallengths);
    if (!rc.nextmarkwithoutasking && !rc.nextmarkquestionasked) {
      if (askforrun("Do you want to set the Empty Mark of new lines WITHOUT ASKING",
                    "AUTOMATICALLY Replace Empty Marks with Next Mark?"))
        rc.nextmarkwithoutasking = true;
      // Set after either answer, so this question comes up once per run at most.
      rc.nextmarkquestionasked = true;
    }
  } else if (askforrun("Do you want to Turn OFF the setting of <Empty> Marks with the Next Mark?",
                       "Turn OFF Generate Next Mark?")) {
    rc.nextmarkoff = true;
  }
}

bool markusedbyotherbar(const std::vector<store::barline>& newlines,
                        const std::vector<store::barline>& existing, std::int32_t linenumber,
                        std::string& message) {
  for (std::size_t k = 1; k < newlines.size(); ++k) {
    const store::barline& fresh = newlines[k];
    if (blank(fresh.mark)) continue;
    for (std::size_t j = 1; j < existing.size(); ++j) {
      const auto jj = static_cast<std::int32_t>(j);
      if (jj == linenumber || jj == linenumber - 1 || jj == linenumber - 2) continue;
      const store::barline& old = existing[j];
      if (!same(fresh.mark, old.mark)) continue;
      // One mark, one bar: another size under the same mark is a conflict as much as another
      // bend type or other dimensions.
      if (!same(fresh.typ, old.typ) || !samedimensions(fresh, old) || !same(fresh.szgr, old.szgr)) {
        // The first conflict ends the search and is the one named. Without a conflict the message
        // is left as the caller passed it.
        message = core::trimvariant(old.mark) + " on line" + core::numstr(jj);
        return true;
      }
    }
  }
  return false;
}

}  // namespace lines
