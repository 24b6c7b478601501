// The lines a detailing list run prints, and their regrouping by style.
#include "printing/detailinglist/dlselect.h"

#include <algorithm>

#include "bending/types/bendtypes.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/sort.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/detailinglist/dlstate.h"
#include "store/records.h"
#include "units/quantities.h"

namespace printing {

namespace {

// A fixed-width field of the record gets the text, blank padded or cut to its width.
void setfield(std::string& field, const std::string& text, std::size_t width) {
  // The length is clipped to the text's own size, so a short text is copied whole and the resize
  // then pads it. With width 4, "C" becomes "C" and three blanks, and a five-letter text loses its
  // last letter.
  field = text.substr(0, std::min(text.size(), width));
  field.resize(width, ' ');
}
constexpr std::size_t codewidth = 4, fabwidth = 2, notewidth = 30, expandedwidth = 50;

store::barline blankrecord() {
  store::barline b;
  store::clearbarline(b);
  return b;
}

// Weight for the selection's tests, asked of a copy so the line's own code stays as it is.
bool hasweight(const store::barline& line) {
  store::barline copy = line;
  return functions::linehasweight(copy);
}

// Tells whether the line would weigh something if it had a piece, so a bent line with quantity 0
// can still be recognised. The copy keeps the trial quantity out of the line.
bool withquantityone(const store::barline& line) {
  store::barline copy = line;
  copy.qty = 1;
  return hasweight(copy);
}

// Cuts the lines after their last non-blank one; one element always stays.
void cutafterlastused(std::vector<store::barline>& lines) {
  // The floor of 1 leaves indexes 0 and 1 in place even when every line is blank, so callers can
  // always read element 1.
  const std::size_t last = std::max<std::size_t>(store::lastusedbarline(lines), 1);
  lines.resize(last + 1);
}

bool picturepartner(const store::barline& line) {
  if (!functions::iscommentline(line)) return false;
  // The plain pair mark counts as a partner too, so a line marked as the second of one pair can
  // start the next pair. A mark followed by text does not match.
  const std::string t = core::ucase(core::trimvariant(line.commentexpanded));
  return t.empty() || t == dlpicturepairmark || t.rfind("@@@", 0) == 0;
}

}  // namespace

void dlselectlines() {
  const auto& gs = settings::gs;
  auto& c = dlchoices;
  auto& L = dlloc;
  std::vector<store::barline>& work = L.worklines;
  // Guarantees the unused index 0, so ubound is 0 rather than -1 for an empty list and the loops
  // below do not run.
  if (work.empty()) work.resize(1);
  const std::int32_t ubound = static_cast<std::int32_t>(work.size()) - 1;

  // 1. The range ends at the last line in use, and never outside the lines.
  const std::int32_t lastused = static_cast<std::int32_t>(store::lastusedbarline(work));
  if (lastused < c.lastprintline) c.lastprintline = static_cast<std::int16_t>(lastused);
  const std::int32_t first = std::max<std::int32_t>(c.firstprintline, 1);
  const std::int32_t last = std::min<std::int32_t>(c.lastprintline, ubound);

  // 2. Bending details: one question about bent lines without pieces.
  if (c.isbendingdetails) {
    // Stops at the first bent line that has no pieces but would weigh something with one, so the
    // question comes up once at most. This runs before the multipliers are folded below.
    for (std::int32_t i = first; i <= last; ++i) {
      const store::barline& line = work[static_cast<std::size_t>(i)];
      if (withquantityone(line) && bending::linehasbendtype(line) && core::linetotalpieces(line) == 0) {
        L.includeqty0 = core::toflag(
            platform::msgbox("Also Include those bent lines with QTY=0 ?",
                             platform::yesno + platform::question + platform::defaultbutton2,
                             "Bending Details") == platform::resyes);
        break;
      }
    }
  }

  // 3-4.
  std::vector<store::barline>& out = L.printlines;
  // Slot 1 exists from the start, even if no line is selected. The first line added overwrites it
  // and later ones are appended, so the list stays 1-based and out.back() is the line just added
  // in both cases.
  out.assign(2, store::barline{});
  L.printcount = 0;
  const bool cutsheetorironlist = gs.parmsline32b || dlrun.isironlist;
  const bool cutsheetvariant = gs.parmsline47 || gs.parmsline141 || gs.parmsline142;
  // The returned reference points into out and is valid only until the next add, which may move
  // the vector's elements.
  auto add = [&](const store::barline& line) -> store::barline& {
    ++L.printcount;
    if (L.printcount > 1) out.push_back(line);
    else out[1] = line;
    return out.back();
  };
  for (std::int32_t i = first; i <= last; ++i) {
    store::barline& line = work[static_cast<std::size_t>(i)];
    if (line.times < 1) line.times = 1;
    if (!(c.islabellist && gs.parmsline501)) {
      // Folds the repeat count into req: req 2 with times 3 becomes req 6 with times 1. As times
      // is then 1 in the work lines themselves, a second pass does not multiply again.
      line.req *= line.times;
      line.times = 1;
    }
    if (dlrun.isironlist && line.comment.find("XR") != std::string::npos) continue;
    // Set before the style filters below, so a labelled line that those filters drop still turns
    // the flag on.
    if (!core::isblanktext(line.detlabel)) L.haslabels = -1;
    if (c.isvarystrbarslist &&
        !(materials::isrebarsize(line) && !bending::linehasbendtype(line) && line.varygroup != 0))
      continue;
    if (c.isbendingdetails &&
        !(bending::linehasbendtype(line) && (hasweight(line) || (L.includeqty0 && withquantityone(line)))))
      continue;
    if (c.islabellist && !(hasweight(line) || functions::iscommentline(line))) continue;
    // Comes before the blank test, so that test sees the code field already emptied.
    if (line.code == "NONE") setfield(line.code, "", codewidth);
    if (store::islineblank(line)) {
      // Replaces the line in worklines as well, not just in the printed copy; code "C" makes it an
      // empty comment line.
      line = blankrecord();
      setfield(line.code, "C", codewidth);
    }
    store::barline& added = add(line);
    if (c.isbendingdetails) {
      // Changes only the copy in out; the work line keeps its quantity, fab and relindex. A line
      // let in with quantity 0 also becomes one piece here.
      added.qty = 1;
      setfield(added.fab, "", fabwidth);
      added.relindex = 0;
    }
    // The next line is read from the work lines, so it may lie beyond the chosen print range; i <
    // ubound keeps the index inside the vector.
    if (c.islabellist && added.noteonnextline && core::isblanktext(added.comment) && i < ubound)
      added.comment = work[static_cast<std::size_t>(i) + 1].comment;
    if (cutsheetorironlist) {
      if (!cutsheetvariant) {
        if (added.req >= 2) {
          // Moves the multiplier into the quantity: qty 5 with req 3 and times 1 becomes qty 15
          // with req and times 0. A req of 0 or 1 is left alone. The variant branch keeps qty and
          // req apart and only raises req to at least 1.
          added.qty = added.qty * added.req * added.times;
          added.req = 0;
          added.times = 0;
        }
      } else if (added.req < 1) {
        added.req = 1;
      }
    }
    if (gs.parmsline32b && !core::isblanktext(added.comment) && bending::hasdimsjohk(added)) {
      // The note moves to a line of its own right after the bar. It is copied before the bar's
      // field is blanked, and added must not be used after add(note), since the append can
      // invalidate it.
      store::barline note = blankrecord();
      note.comment = added.comment;
      setfield(out.back().comment, "", notewidth);
      add(note);
    }
  }

  // 5. Picture pairs of the 8.5 x 14 list.
  if (gs.parmsline32d) {
    const std::size_t n = out.size() - 1;
    for (std::size_t i = 1; i + 2 <= n; ++i) {
      if (!picturepartner(out[i]) || !picturepartner(out[i + 1])) continue;
      const std::string t = core::trimvariant(out[i].commentexpanded);
      std::string marked = dlpicturepairmark;
      // Text after the "@@@" prefix is kept behind the mark: "@@@ 12" becomes "@@ABCWXYZ@@12". The
      // second line of the pair gets the plain mark.
      if (core::ucase(t).rfind("@@@", 0) == 0) marked += core::trimvariant(t.substr(3));
      setfield(out[i].commentexpanded, marked, expandedwidth);
      setfield(out[i + 1].commentexpanded, dlpicturepairmark, expandedwidth);
    }
  }

  // 6. The iron list: the rebar sorted, then every other line of the release.
  if (dlrun.isironlist) {
    // Other materials are blanked rather than erased, so only rebar carries data into the sort;
    // blanks after the last used line are then cut.
    for (std::size_t i = 1; i < out.size(); ++i)
      if (!materials::isrebarsize(out[i])) out[i] = blankrecord();
    functions::sortaccumulatelines(out, 99);
    if (out.empty()) out.resize(1);
    cutafterlastused(out);
    // Reads worklines instead of out, so the print range and the "XR" test do not apply to these
    // lines. They keep their original order behind the sorted bars.
    for (std::size_t i = 1; i < work.size(); ++i)
      if (!materials::isrebarsize(work[i])) out.push_back(work[i]);
  }

  // 7. The bending details sorted and accumulated.
  if (c.isbendingdetails) {
    functions::sortaccumulatelines(out, 99);
    // Gives lastusedbarline a list with at least index 0 if the sort hands back an empty one.
    if (out.empty()) out.resize(1);
    cutafterlastused(out);
  }
}

}  // namespace printing
