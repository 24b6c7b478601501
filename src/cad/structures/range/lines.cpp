// The bar lines of a range: each drawn piece's bars appended as generated lines, and at the
// end of the range the lines rebuilt, identical runs merged, lengths computed, bend types
// substituted, the grade carried over and the runs report written.
#include <algorithm>
#include <cmath>
#include <map>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/rangelabels.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "functions/engine/generatedlines.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

std::int32_t whole(double x) { return core::clng32(x); }

std::int32_t hookangle(std::int32_t kind) { return kind == 1 ? 180 : kind == 2 ? 135 : 90; }

// The placing note of a direction's first line: the order the runs are laid in and their spacing.
std::string placingnote(const rangstate& s, bool verticalruns) {
  // Order 3 reverses both directions, 1 only the vertical runs and 2 only the horizontal ones;
  // other values keep L-R and B-T.
  const std::int32_t order = s.input(26);
  std::string note;
  if (verticalruns) {
    note = order == 1 || order == 3 ? "Plc R-L @" : "Plc L-R @";
    note += " " + core::trimvariant(s.vertspacingtext);
    if (s.vertlapsneeded) note += " Lap " + core::trimvariant(s.vertlaptext);
  } else {
    note = order == 2 || order == 3 ? "Plc T-B @" : "Plc B-T @";
    note += " " + core::trimvariant(s.horzspacingtext);
    if (s.horzlapsneeded) note += " Lap " + core::trimvariant(s.horzlaptext);
  }
  return note;
}

// One physical bar of a piece. The default comparison is exact over length and both hooks, and
// equal neighbours become one line with a quantity.
struct bar {
  double length = 0, hook1 = 0, hook2 = 0;
  bool operator==(const bar&) const = default;
};

bool hastag(const store::barline& l, const char* tag) { return core::instr(l.structure, tag) != 0; }

}  // namespace

// A stub gives no lines. In imperial 5 is a stub and 6 is not; a length of zero or less is not one
// either, and cadprefline17 above 1 keeps them all.
bool rangstubpiece(double runlength) {
  if (cg.cadprefline17 > 1 || !(runlength > 0)) return false;
  return settings::gs.isimperiallengths ? runlength < 6 : runlength < 150;
}

// Lays the piece out as a first bar, the full stock bars and a short bar, then turns equal
// neighbours into lines. Without hooks or extensions, a first bar of 10, two of 40 and a short one
// of 15 give three lines: 1 of 10, 2 of 40, 1 of 15.
void rangappendpiecelines(rangstate& s, std::vector<store::barline>& newlines, double fullcount, double stock,
                          double shortlength, double firstbarlen, double sizenumber, double hook1, double hook2,
                          double startextension, double endextension, std::int32_t hookkind, bool hooksdiffer,
                          std::int32_t endhookkind, double runlength, double x1, double y1, double x2, double y2,
                          bool grouped) {
  // Row 0 is a placeholder: real lines start at 1, which lets 0 stand for no line elsewhere. It is
  // made even when a stub adds nothing.
  if (newlines.empty()) newlines.resize(1);
  if (rangstubpiece(runlength)) return;
  const double f = s.f;
  std::vector<bar> bars;
  if (firstbarlen > 0) bars.push_back({firstbarlen + startextension, 0, 0});
  const long full = fullcount > 0 ? std::lround(std::floor(fullcount)) : 0;
  for (long i = 0; i < full; ++i) bars.push_back({stock, 0, 0});
  if (shortlength > 0) bars.push_back({shortlength + endextension, 0, 0});
  if (bars.empty() && runlength > 0) bars.push_back({runlength, 0, 0});
  if (bars.empty()) return;
  // A hook makes an end bar unequal to its neighbours: three full bars with a hook at the start
  // give a line of 1 and a line of 2. A single bar is both front and back and takes both hooks.
  bars.front().hook1 = hook1;
  bars.back().hook2 = hook2;
  const std::int32_t startkind = hookkind, endkind = hooksdiffer ? endhookkind : hookkind;
  const store::barline& rangeline = s.call->editedline;
  const std::string size = core::padright(core::trimvariant(core::numtext(sizenumber)), 12);
  for (std::size_t i = 0; i < bars.size();) {
    std::size_t j = i + 1;
    while (j < bars.size() && bars[j] == bars[i]) ++j;
    const bar& b = bars[i];
    const std::int32_t quantity = static_cast<std::int32_t>(j - i);
    const bool straight = b.hook1 <= 0 && b.hook2 <= 0;
    std::string tags, note;
    // The flag is dropped after the first line, so later lines of the piece carry neither FV nor
    // the placing note. rangmergeidenticalruns looks for the FH mark, set in the same way, to find
    // where the horizontal runs begin.
    if (s.firstvertical) {
      tags += "FV";
      s.firstvertical = false;
      note = placingnote(s, true);
    }
    if (s.firsthorizontal) {
      tags += "FH";
      s.firsthorizontal = false;
      note = placingnote(s, false);
    }
    tags += s.horizontalphase ? "HH" : "VV";
    if (straight) tags += "ST";
    tags += "RN" + std::to_string(s.runcounter) + "#" + std::to_string(s.runlinenumber);
    const std::int32_t length = whole(b.length * f), h1 = whole(b.hook1 * f), h2 = whole(b.hook2 * f);
    if (startkind == endkind)
      functions::addhookedbarlinebycode(newlines, s.generatedcount, rangeline, quantity, length, note, h1, h2,
                                        static_cast<std::int16_t>(startkind), "");
    else
      functions::addhookedbarline(newlines, s.generatedcount, rangeline, quantity, length, note, h1, h2, "",
                                  hookangle(startkind), hookangle(endkind));
    // Fetched after the call and anew each time round, since adding a line can move the vector's
    // storage.
    store::barline& line = newlines[static_cast<std::size_t>(s.generatedcount)];
    line.szgr = size;
    line.structure = core::padright(core::left(tags, 15), 15);
    // A bent piece held back in its group collects its label too: where its line stays one of
    // its own, it is labelled as every bent piece is (one made one line with its group's first
    // draws none). A straight one held back is counted by its group's first piece's label.
    if (!grouped || !straight) {
      std::int16_t flagvalue = 0;
      std::string handle, label;
      if (!straight) {
        // Bent bars are labelled together once the range is drawn.
        cadmarklabeltext(core::flagtrue, core::flagtrue, x1, y1, x2, y2, label, flagvalue, s.call->callno, false, true,
                         s.spacing, s.bardiameter, 0, handle, quantity, core::flagfalse, 0, 0, core::flagfalse);
        line.k9 = ranglabelcount;
      } else if (i == 0) {
        // The first piece of a group of equal runs stands for all of them: its label counts the
        // bars drawn for the group, as its spacing label does ("7 @ 12""), not one run's.
        const std::int32_t drawn = quantity * std::max<std::int32_t>(1, sg.runcountdrawn);
        label = core::trimvariant(core::numtext(drawn)) + "-" + core::sizetextwithunit(core::trimvariant(size)) +
                " x " + core::trimvariant(core::formatlength(length));
        // Along the piece's first half, so that it stays clear of the spacing label at the middle.
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        cadmarklabeltext(core::flagfalse, core::flagtrue, x1, y1, mx, my, label, flagvalue, s.call->callno, false,
                         true, s.spacing, s.bardiameter, 0, handle, quantity, core::flagfalse, 0, 0,
                         core::flagfalse);
        s.piecelabel = handle;
        s.piecerow = s.generatedcount;
        s.piecex1 = x1, s.piecey1 = y1, s.piecex2 = x2, s.piecey2 = y2;
      }
    }
    i = j;
  }
}

// --- the merge of identical runs ---

void rangmergeidenticalruns(std::vector<store::barline>& lines, std::vector<std::size_t>* rows) {
  // Merges neighbouring runs with the same lines into the first of them by raising its req. Row 0
  // is the placeholder and n the last real row. If rows is given it gets, for each old row, its
  // new one, or 0 if the row was dropped.
  const std::size_t n = lines.size() > 0 ? lines.size() - 1 : 0;
  // Where each row goes: into itself, or into the row of the group it merges into.
  std::vector<std::size_t> into(n + 1);
  for (std::size_t i = 0; i <= n; ++i) into[i] = i;
  if (rows) *rows = into;
  if (n == 0) return;
  if (n == 1 && core::isblanktext(lines[1].szgr) && lines[1].qty == 0) return;
  std::size_t first = 0;
  for (std::size_t i = 1; i <= n && first == 0; ++i)
    if (hastag(lines[i], "FH")) first = i;
  const std::string note1 = lines[1].comment;
  lines[1].comment = store::cleartext(30);
  std::string notef;
  if (first >= 1) {
    notef = lines[first].comment;
    lines[first].comment = store::cleartext(30);
  }
  // The same bar entered end for end takes one form: only lines of one tag length are compared.
  std::map<std::int32_t, std::vector<std::size_t>> bytaglength;
  for (std::size_t i = 1; i <= n; ++i)
    if (bending::linehasbendtype(lines[i])) bytaglength[lines[i].taglen].push_back(i);
  for (auto& [taglength, rows] : bytaglength) {
    for (std::size_t a = 0; a + 1 < rows.size(); ++a)
      for (std::size_t b = a + 1; b < rows.size(); ++b) {
        store::barline& li = lines[rows[a]];
        store::barline& lj = lines[rows[b]];
        // Once the two count as the same bar, the later one takes the type and dimensions of the
        // earlier, so the comparison of whole runs below sees a single form.
        if (!barlinessame(li, lj)) continue;
        lj.typ = li.typ;
        for (std::size_t k = 1; k <= 12; ++k) lj.dim[k] = li.dim[k];
      }
  }
  // Each range (vertical, horizontal): groups of lines by run number, consecutive alike groups
  // merged into the first.
  auto mergerange = [&](std::size_t from, std::size_t to) {
    // Also catches the empty stretch when the first FH line is row 1 and the vertical part would
    // run from 1 to 0.
    if (from < 1 || from > to) return;
    struct group {
      std::int32_t run;
      std::size_t first, last;
    };
    std::vector<group> groups;
    for (std::size_t i = from; i <= to;) {
      const std::int32_t r = rangehashnumber(lines[i]);
      // One line without a run number leaves the whole stretch unmerged; nothing in it has been
      // changed yet at this point.
      if (r <= 0) return;
      std::size_t j = i;
      while (j + 1 <= to && rangehashnumber(lines[j + 1]) == r) ++j;
      groups.push_back({r, i, j});
      i = j + 1;
    }
    for (std::size_t g = 0; g + 1 < groups.size();) {
      const std::size_t count = groups[g].last - groups[g].first + 1;
      std::int32_t c = 0;
      std::size_t next = g + 1;
      for (std::size_t h = g + 1; h < groups.size(); ++h) {
        next = h;
        // Groups are compared line by line in order, and only neighbours merge: runs A A B A give
        // A twice, then B, then A again, because next becomes the first group that differs.
        if (groups[h].last - groups[h].first + 1 != count) break;
        bool same = true;
        for (std::size_t k = 0; k < count && same; ++k)
          same = barlinessame(lines[groups[g].first + k], lines[groups[h].first + k]) != 0;
        if (!same) break;
        ++c;
        for (std::size_t k = groups[h].first; k <= groups[h].last; ++k) {
          // Quantity 0 marks the line for removal below. Its target is the line at the same place
          // in group g, which is not itself merged into another, so one lookup in into is enough.
          lines[k].qty = 0;
          into[k] = groups[g].first + (k - groups[h].first);
        }
        next = h + 1;
      }
      if (c > 0)
        for (std::size_t k = groups[g].first; k <= groups[g].last; ++k) {
          if (lines[k].req == 0) lines[k].req = 1;
          // With c 2, three runs in all, a req of 2 becomes 6; a req of 0 counts as 1 and becomes
          // 3.
          lines[k].req *= c + 1;
        }
      g = next;
    }
  };
  if (first == 0) {
    mergerange(1, n);
  } else {
    mergerange(1, first - 1);
    mergerange(first, n);
  }
  std::vector<store::barline> kept(1);
  kept.reserve(n + 1);
  std::vector<std::size_t> at(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i)
    if (lines[i].qty > 0) {
      at[i] = kept.size();
      kept.push_back(std::move(lines[i]));
    }
  lines = std::move(kept);
  // Rows merged away follow their target: if row 5 went into row 2 and row 2 is still second, both
  // map to 2.
  if (rows)
    for (std::size_t i = 1; i <= n; ++i) (*rows)[i] = at[into[i]];
  if (lines.size() > 1) lines[1].comment = note1;
  for (std::size_t i = 2; i < lines.size(); ++i)
    if (hastag(lines[i], "FH")) {
      lines[i].comment = notef;
      break;
    }
}

// --- the rebuild ---

std::string rangrunsreporttext(const rangstate& s) {
  const std::string crlf = "\r\n";
  std::string report;
  if (cg.cadprefline86) {
    if (s.vertruns > 0) {
      report += std::to_string(s.vertruns) + " Vertical Runs" + crlf;
      // The second count appears only when there are more pieces than runs: 12 runs in 15 pieces
      // give both lines, 12 in 12 only the first.
      if (s.vertpieces > s.vertruns)
        report += std::to_string(s.vertpieces) + " Vertical Runs (considering openings)" + crlf;
    }
    if (s.horzruns > 0) {
      if (s.vertruns > 0) report += crlf + crlf;
      report += std::to_string(s.horzruns) + " Horizontal Runs" + crlf;
      if (s.horzpieces > s.horzruns)
        report += std::to_string(s.horzpieces) + " Horizontal Runs (considering openings)" + crlf;
    }
    if (s.vertruns < 1 && s.horzruns < 1) report.clear();
  }
  // Runs whose crossings could not be paired are always named: their bars need a look.
  if (!s.problems.empty()) {
    if (!report.empty()) report += crlf;
    report += "Please check these runs in the drawing:" + crlf;
    for (const std::string& p : s.problems) report += p + crlf;
  }
  return report;
}

// Order matters: rows are copied and merged first, because the line numbers, lengths and size
// suffixes are worked out on what is left; bend types are exchanged only after the lengths are
// computed. newlines is replaced by the result.
void rangrebuildlines(rangstate& s, std::vector<store::barline>& newlines) {
  const store::barline& edited = s.call->editedline;
  const bool imperial = settings::gs.isimperiallengths != 0;
  std::vector<store::barline> kept(1);
  // Where each row of newlines ends up, so that the pieces without a label are told by their lines.
  std::vector<std::size_t> keptrow(newlines.size(), 0);
  for (std::size_t i = 1; i < newlines.size(); ++i) {
    const store::barline& g = newlines[i];
    if (g.qty <= 0) continue;
    keptrow[i] = kept.size();
    store::barline w;
    w.fab = edited.fab;
    w.lab = edited.lab;
    w.ep = edited.ep;
    w.req = edited.req;
    w.times = edited.times;
    w.relindex = edited.relindex;
    w.callno = edited.callno;
    w.functiongroup = edited.functiongroup;
    w.k9 = g.k9;
    w.qty = g.qty;
    w.szgr = g.szgr;
    w.typ = g.typ;
    for (std::size_t k = 1; k <= 12; ++k) w.dim[k] = g.dim[k];
    w.taglen = imperial ? core::roundtowholeinchifset(g.taglen) : g.taglen;
    if (materials::isrebarsize(w) && !bending::linehasbendtype(w) && settings::gs.parmsline362) bending::roundlinetotens(w);
    w.comment = g.comment;
    w.structure = g.structure;
    kept.push_back(std::move(w));
  }
  newlines = std::move(kept);
  std::vector<std::size_t> mergedrow;
  rangmergeidenticalruns(newlines, &mergedrow);
  const bool splicenote = newlines.size() > 1 && s.endsplicegrouped;
  std::vector<std::int32_t> unlabelled;
  std::vector<std::pair<std::int32_t, std::string>> listed;  // each with its line (0: none)
  for (std::size_t i = 0; i < s.unlabelledrows.size(); ++i) {
    const std::int32_t r = s.unlabelledrows[i];
    const std::size_t k = r > 0 && static_cast<std::size_t>(r) < keptrow.size() ? keptrow[static_cast<std::size_t>(r)] : 0;
    const std::size_t m = k > 0 && k < mergedrow.size() ? mergedrow[k] : 0;
    // The merged row is counted from the range line's own index, plus one if the splice note goes
    // in ahead of the bars. With lineindex 10, row 3 and a note the number is 14. The note is
    // inserted further down, so the shift has to be added by hand.
    const std::int32_t line = m > 0 ? s.call->lineindex + static_cast<std::int32_t>(m) + (splicenote ? 1 : 0) : 0;
    if (m > 0) unlabelled.push_back(line);
    if (i < s.unlabelledtexts.size() && !s.unlabelledtexts[i].empty()) listed.emplace_back(line, s.unlabelledtexts[i]);
  }
  if (splicenote) {
    store::barline note;
    note.code = core::padright("C", 4);
    note.commentexpanded = core::padright("End splice has been grouped, Adjust Laps as needed.", 50);
    note.callno = edited.callno;
    note.functiongroup = edited.functiongroup;
    newlines.insert(newlines.begin() + 1, note);
  }
  for (std::size_t i = 1; i < newlines.size(); ++i) {
    std::int16_t error = 0;
    bending::computetagcutlengths(newlines[i], error, 0, 0);
  }
  // Comes after the lengths because it moves dimensions between fields and renames types;
  // computetagcutlengths sees the forms the lines had before the exchange.
  cadbendsubstitute(newlines);

  // The range line's grade goes with every line's own size.
  [&] {
    // The lambda runs at once, so that each return leaves only the grade step. A range size text
    // of 5X gives size 5 and suffix X, and a line of size 4 becomes 4X. Where the text does not
    // begin with the bare number, the suffix cannot be told and the lines stay as they are.
    const std::string grade = core::trimvariant(materials::gradecode(materials::materialnamefor(edited.szgr)));
    if (core::isblanktext(grade)) return;
    const std::string size = core::trimvariant(core::numtext(core::sizenumberfromtext(edited.szgr)));
    if (core::isblanktext(size)) return;
    if (!core::sametextignorecase(core::leftbounded(edited.szgr, static_cast<std::int32_t>(size.size())), size)) return;
    const std::string suffix = core::trimvariant(core::mid(edited.szgr, size.size() + 1));
    if (core::isblanktext(suffix)) return;
    for (std::size_t i = 1; i < newlines.size(); ++i)
      newlines[i].szgr = core::padright(core::left(core::trimvariant(newlines[i].szgr) + suffix, 12), 12);
  }();
  sg.rangrunsreport = rangrunsreporttext(s);
  // The labels left out are listed beside the structure, so that each is in the drawing; a list
  // with no room is said too.
  const int inlist = listed.empty() ? 0 : ranglistunlabelled(s, listed, s.unlabelledheight) ? 1 : -1;
  sg.rangunlabelled = rangunlabellednote(static_cast<std::int32_t>(s.unlabelledrows.size()), unlabelled, inlist);
  sg.rangcrossed = rangcrossednote(s.crossedearlier);
  // A header with no clear place by its outline stands at its corner over what is there.
  std::string header = s.headerunplaced ? "The header found no clear place by its outline" : "";
  std::string spacings = rangunsaidspacingnote(s.unsaidspacings);
  // Each note that has text is added after the runs report, with an empty line between if
  // something stands there already.
  for (const std::string* note : {&sg.rangunlabelled, &sg.rangcrossed, &spacings, &header})
    if (!note->empty()) {
      if (!sg.rangrunsreport.empty()) sg.rangrunsreport += "\r\n";
      sg.rangrunsreport += *note + "\r\n";
    }
}

std::string rangunsaidspacingnote(const std::vector<std::string>& spacings) {
  if (spacings.empty()) return "";
  std::string note = spacings.size() == 1 ? "1 way's spacing has no label: " : std::to_string(spacings.size()) + " ways' spacings have no label: ";
  for (std::size_t i = 0; i < spacings.size(); ++i) note += (i ? ", " : "") + spacings[i];
  return note;
}

std::string rangcrossednote(const std::vector<std::string>& texts) {
  if (texts.empty()) return "";
  std::string note = std::to_string(texts.size()) +
                     (texts.size() == 1 ? " label drawn before is crossed by its bars: " : " labels drawn before are crossed by its bars: ");
  for (std::size_t i = 0; i < texts.size(); ++i) note += (i ? ", " : "") + texts[i];
  return note;
}

std::string rangunlabellednote(std::int32_t pieces, const std::vector<std::int32_t>& lines, int listed) {
  if (pieces <= 0) return "";
  std::vector<std::int32_t> sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::string note = std::to_string(pieces) + (pieces == 1 ? " piece has no label" : " pieces have no label");
  if (!sorted.empty()) {
    note += sorted.size() == 1 ? ": line " : ": lines ";
    for (std::size_t i = 0; i < sorted.size(); ++i) note += (i ? ", " : "") + std::to_string(sorted[i]);
  }
  if (listed > 0) note += " (listed beside the structure)";
  if (listed < 0) note += " (no room for their list beside the structure)";
  return note;
}

// --- bend types and notes ---

void cadbendsubstitute(std::vector<store::barline>& lines) {
  constexpr std::size_t A = 1, B = 2, C = 3, D = 4, G = 7;
  auto is = [](const store::barline& l, const char* type) { return core::sametextignorecase(l.typ, type); };
  auto settype = [](store::barline& l, const std::string& type) { l.typ = core::padright(type, 3); };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& l = lines[i];
    if (cg.cadprefline45) l.comment = core::ucase(l.comment);
    if (cg.cadprefline56) l.comment = store::cleartext(30);
  }
  if (settings::gs.iscustomerpeloqua) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      store::barline& l = lines[i];
      // A type 2 missing A or G becomes 2A, with the value it still has moved to A. With both
      // present it stays.
      if (is(l, "2") && !(l.dim[A] != 0 && l.dim[G] != 0)) {
        if (l.dim[A] == 0) std::swap(l.dim[A], l.dim[G]);
        settype(l, "2A");
        continue;
      }
      if (is(l, "17") && !(l.dim[B] != 0 && l.dim[D] != 0)) {
        if (l.dim[B] == 0) std::swap(l.dim[B], l.dim[D]);
        // A single value is now in B, and the order of the copies counts: B goes to A before C
        // overwrites it. B 0, C 100, D 6 ends as A 6, B 100, G 0.
        l.dim[A] = l.dim[B];
        l.dim[G] = l.dim[D];
        l.dim[B] = l.dim[C];
        l.dim[C] = l.dim[D] = 0;
        settype(l, "2A");
      }
    }
  }
  if (cg.cadprefline58) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      store::barline& l = lines[i];
      const bool two = is(l, "2"), eight = is(l, "8");
      if (!two && !eight) continue;
      // Each line is guarded by its own hooks: a bar without both cannot take the other form.
      if (cg.cadprefline78 && (l.dim[A] == 0 || l.dim[G] == 0)) continue;
      settype(l, two ? "17" : "20");
      // Moved from the far end back, so that nothing is overwritten before it is read: A 6, B 100,
      // G 8 becomes B 6, C 100, D 8.
      l.dim[D] = l.dim[G];
      l.dim[C] = l.dim[B];
      l.dim[B] = l.dim[A];
      l.dim[A] = l.dim[G] = 0;
    }
  }
}

// --- shipping stock only ---

void cadrangstocklengths(const store::barline& rangeline, std::vector<store::barline>& lines) {
  std::vector<std::string> kept;
  cadrangstocklengths(rangeline, lines, kept);
}

std::string rangkeptsizesnote(const std::vector<std::string>& keptsizes) {
  if (keptsizes.empty()) return "";
  std::string note = "Shipped as cut bars, no stock line stands for them:";
  for (std::size_t i = 0; i < keptsizes.size(); ++i) note += (i ? ", " : " ") + core::sizetextwithunit(keptsizes[i]);
  return note;
}

// Replaces the cut bars by whole stock bars to match their weight: lines are weighed into two
// buckets, each weight is turned into a length and that into a number of bars. At an early return
// lines is left as it was, and keptsizes is empty.
void cadrangstocklengths(const store::barline& rangeline, std::vector<store::barline>& lines,
                         std::vector<std::string>& keptsizes) {
  keptsizes.clear();
  if (!core::sametextignorecase(rangeline.code, "RANG") || rangeline.dfinputs[27] != 1) return;
  std::int32_t s1 = rangeline.dfinputs[2], s2 = rangeline.dfinputs[10];
  if (s1 <= 0 && s2 <= 0) return;
  // Either stock length stands in for the other when one is missing; both are above 0 from here
  // on, which the divisions below need.
  if (s2 <= 0) s2 = s1;
  if (s1 <= 0) s1 = s2;
  const std::int32_t z1 = core::sizenumberfromtext(rangeline.szgr);
  const std::int32_t z2 = rangeline.dfinputs[8] != 0 ? rangeline.dfinputs[8] : z1;
  const std::int32_t only = rangeline.dfinputs[17];
  double w1 = 0, w2 = 0;
  // Which stock line each generated line is weighed into (0: none).
  std::vector<int> bucket(lines.size(), 0);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline l = lines[i];
    const double w = lines::lineweight(l);
    if (!(w > 0)) continue;
    const std::int32_t z = core::sizenumberfromtext(lines[i].szgr);
    if (z == z1) {
      // The second character of the tag tells the direction: FV and VV have V there, FH and HH
      // have H.
      const bool vertical = core::mid(lines[i].structure, 2, 1) == "V";
      // Bars of one size are split by direction only if both directions ship and their stock
      // lengths differ; otherwise they share bucket 1.
      bucket[i] = only == 0 && z1 == z2 && s1 != s2 && vertical ? 2 : 1;
    } else if (z == z2) {
      bucket[i] = 2;
    }
    if (bucket[i] == 1) w1 += w;
    if (bucket[i] == 2) w2 += w;
  }
  if (w1 <= 0 && w2 <= 0) return;
  auto lengthof = [](double w, const std::string& size) -> double {
    const std::int16_t m = materials::materialindexbysize(size);
    // A length of 0 means the weight cannot be turned into bars; the count is then 0 and the lines
    // are kept as cut bars.
    if (m <= 0) return 0;
    const double perunit = materials::mg.materials[static_cast<std::size_t>(m)].lbsperunit;
    if (!(perunit > 0)) return 0;
    double length = 48 * w / perunit;
    if (settings::gs.ismetriclengths) length *= 25.4 / 4;
    return length;
  };
  const std::string t1 = core::trimvariant(rangeline.szgr);
  const std::string t2 = z1 == z2 ? t1 : core::trimvariant(core::numtext(z2));
  // Vertical runs only ship at the vertical stock length.
  const std::int32_t stock1 = only == 1 ? s2 : s1;
  std::int32_t n1 = 0, n2 = 0;
  // Rounded up to whole bars, less a hair for rounding noise: 3.2 gives 4, while 3.0000000001
  // gives 3 and not 4.
  if (w1 > 0) n1 = static_cast<std::int32_t>(std::ceil(lengthof(w1, t1) / stock1 - 1e-9));
  if (w2 > 0) n2 = static_cast<std::int32_t>(std::ceil(lengthof(w2, t2) / s2 - 1e-9));
  if (n1 <= 0 && n2 <= 0) return;
  // Bars no stock line stands for (a third size, or a size whose weight gives no length) stay
  // as they are, after the stock lines.
  std::vector<store::barline> others;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const bool covered = (bucket[i] == 1 && n1 > 0) || (bucket[i] == 2 && n2 > 0);
    // Lines without a size or a quantity, such as a comment line, are not carried over.
    if (!covered && lines[i].qty > 0 && !core::isblanktext(lines[i].szgr)) {
      others.push_back(lines[i]);
      const std::string size = core::trimvariant(lines[i].szgr);
      if (std::find(keptsizes.begin(), keptsizes.end(), size) == keptsizes.end()) keptsizes.push_back(size);
    }
  }
  std::vector<store::barline> out(1);
  auto stockline = [&](std::int32_t qty, std::int32_t taglen, const std::string& size, const std::string& note) {
    store::barline l;
    l.qty = qty;
    l.taglen = taglen;
    l.szgr = core::padright(core::left(size, 12), 12);
    l.comment = core::padright(note, 30);
    l.fab = rangeline.fab;
    l.lab = rangeline.lab;
    l.ep = rangeline.ep;
    l.callno = rangeline.callno;
    l.functiongroup = rangeline.functiongroup;
    l.relindex = rangeline.relindex;
    out.push_back(l);
  };
  if (n1 > 0) {
    std::string note = "Stock for Horz runs";
    if (only == 1) note = "Stock for Vert runs";
    else if (only == 0 && z1 == z2 && s1 == s2) note = "Stock for Horz & Vert";
    stockline(n1, stock1, t1, note);
  }
  if (n2 > 0) stockline(n2, s2, t2, "Stock for Vert runs");
  for (store::barline& l : others) out.push_back(std::move(l));
  lines = std::move(out);
}

}  // namespace cad
