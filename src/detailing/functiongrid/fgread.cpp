// The dialogue of a function line with the grid (show, wait, read back, compute, draw), the
// function-code picker and the listing of a function line's generated lines.
#include <cmath>
#include <iomanip>
#include <sstream>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/comments.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/guidelines.h"
#include "detailing/topbuttons.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/engine/state.h"
#include "functions/inputs/structureprompts.h"
#include "functions/inputs/structurestore.h"
#include "lines/compare.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "units/lengths.h"
#include "units/quantities.h"

namespace detailing {

namespace {

std::string up(const std::string& s) { return core::ucase(core::trimvariant(s)); }
// The list counts from 1 and no range check is made here, so the index must already be known to
// lie between 1 and dg.n(). Resizing the list makes the returned reference invalid.
store::barline& lineof(int i) { return dg.linearray[static_cast<std::size_t>(i)]; }
bool closing() { return dg.detailingscreenclosing != 0 || fcg.screenclosing != 0; }

// The answers of the grid into line l; false at the first answer that cannot be stored, with
// its question in refused and the reason in why.
bool readanswers(store::barline& l, std::int16_t zcode, int count, bool clear, int& refused, std::string& why) {
  auto& g = fcg.zgridfcn;
  // Question number count is the "Act Y/N" cell, which is no input of the line, so the loop ends
  // one short of it.
  for (int q = 1; q <= count - 1; ++q) {
    const auto [row, col] = zgridfcncellof(q);
    const std::string answer = core::trimvariant(g.celltext(row, col));
    const std::int16_t type = fcg.fprompttype[static_cast<std::size_t>(q)];
    functions::inputs::storeresult r;
    if (functions::structurequestioncount(zcode) > 0) {
      r = functions::storestructureinput(l, zcode, q, type, answer);
    } else if (q <= 49) {
      r = functions::inputs::storefunctioninput(l, zcode, q, type, answer);
    }
    if (!r.ok) {
      refused = q;
      why = r.message;
      return false;
    }
    // setactivetext writes to the active cell, so the cell has to be activated first. The trial
    // pass runs with clear false, which leaves the typed text in the grid for correction.
    if (clear) {
      g.setactivecell(row, col);
      g.setactivetext("");
    }
  }
  return true;
}

}  // namespace

// Runs one dialogue from the prompts to the drawing and stays in the wait loop while the detailer
// types. The answers are read twice, first into a copy to find one that does not fit, then into
// the line itself. An index outside 1 to dg.n() or a code without questions ends it before the
// grid is configured.
void zgridfcnfunctioninputsgetmodifyandcompute(int arrayindex, bool sizechanged) {
  if (arrayindex < 1 || arrayindex > dg.n()) return;
  std::int16_t zcode = 0;
  {
    std::string code = lineof(arrayindex).code;
    functions::lookupfunctioncode(code, zcode);
    lineof(arrayindex).code = core::padright(core::left(code, 4), 4);
  }
  int count = 0;
  zgridfcnsetupprompts(zcode, count, fcg.fprompttype, fcg.fpromptlabel);
  // Element 0 of the prompt arrays is unused, so count questions need count + 1 elements: 12
  // questions need a size of at least 13.
  if (count < 1 || count + 1 > static_cast<int>(fcg.fpromptlabel.size())) return;
  if (zcode == functions::inputs::panlindex) functions::panelprompts2(fcg.fpromptlabel, lineof(arrayindex).dim[9] == 1);
  if (const int dq = functions::drawchoicequestion(zcode); dq > 0) {
    // A stored -1 or -2 means that the drawing already made the element (the end of this function
    // negates the choice), so the question gets a label for that state instead of its usual
    // prompt.
    const std::int32_t d = lineof(arrayindex).dfinputs[static_cast<std::size_t>(dq)];
    if (d == -1 || d == -2) fcg.fpromptlabel[static_cast<std::size_t>(dq)] = functions::drawchoicelabel(zcode, d);
  }
  fcg.fpromptlabel[static_cast<std::size_t>(count)] = "Act Y/N";
  // What an earlier dialogue made is no news while this one waits.
  fcg.notice.clear();
  fcg.noticewithdrawn = true;
  fcg.editedline = lineof(arrayindex);
  fcg.editedlineindex = arrayindex;
  zgridfcnconfigure(zcode, fcg.fprompttype, fcg.fpromptlabel, arrayindex, sizechanged, false);
  if (dg.zgrid.activerow() == 1) Topbuttonshide();
  if (dg.popupmode && functions::traitsofindex(zcode).page) {
    // The page layout needs a taller popup: the terms after gridrect.top add up to about 7851
    // twips.
    dg.form.height = dg.gridrect.top + 0.3 * 1440 + 21 + 26 * 1440 * 4.94 / 25;
  }
  zordertext(false);
  fcg.zorder = 0;
  fcg.zgridfcn.setfocus();
  // The running total stays on screen while the grid waits: it counts the release's lines as
  // they stand now, the ones typed since it was last shown included.
  cmdtotwtrefreshsub();

  std::string acttext;
  for (;;) {
    // Cleared before waiting, because a focus loss left over from an earlier round would end the
    // wait at once. zgridfcn_LostFocus is the grid's event for the end of editing, and a closing
    // screen ends the wait too.
    fcg.tfzgridfcndone = 0;
    while (!fcg.tfzgridfcndone && !closing()) functiongridhooks.waitpass();
    fcg.tfzgridfcndone = 0;
    // When the screen closes, the typed answers are dropped: nothing has been stored in the line
    // yet, and neither the computing nor the drawing below is reached.
    if (closing()) {
      fcg.zgridfcn.setvisible(false);
      fcg.editedlineindex = 0;
      return;
    }
    if (count - 1 > static_cast<int>(fcg.fprompttype.size()) - 1) return;
    // Every answer is tried on a copy first: a refused one is shown and left in its cell for
    // the detailer to correct, and nothing of the line changes until all of them fit.
    store::barline trial = lineof(arrayindex);
    int refused = 0;
    std::string why;
    if (readanswers(trial, zcode, count, false, refused, why)) break;
    core::playerrorsound();
    platform::msgbox(why, platform::okonly + platform::exclamation, "Function Input");
    // The cursor goes back to the refused cell and the grid takes the focus again, so the next
    // round of the loop waits for the corrected answer.
    const auto [row, col] = zgridfcncellof(refused);
    fcg.zgridfcn.setactivecell(row, col);
    fcg.zgridfcn.setfocus();
  }
  Topbuttonsshow();
  // The regeneration below can delete and insert lines of the list, so the steps after it look the
  // line up again through lineof instead of using this reference.
  store::barline& l = lineof(arrayindex);
  int refused = 0;
  std::string why;
  // The same cells have just been accepted on the copy, so the result is not checked here. This
  // pass also empties the cells, which makes them ready for the next dialogue.
  readanswers(l, zcode, count, true, refused, why);
  {
    const auto [row, col] = zgridfcncellof(count);
    auto& g = fcg.zgridfcn;
    // The "Act Y/N" cell is the last question. On one row it is row 1, column count. In the page
    // layout the values stand in the even columns, 25 to a column: a count of 40 gives row 15 of
    // column 4, and an element with 75 questions ends at row 25 of column 6.
    const int r = fcg.tfzgridfcnstructure ? (functions::structurequestioncount(zcode) == 75 ? 25 : count - 25) : 1;
    const int c = fcg.tfzgridfcnstructure ? (functions::structurequestioncount(zcode) == 75 ? 6 : 4) : count;
    (void)row;
    (void)col;
    g.setactivecell(r, c);
    acttext = core::trimvariant(g.activetext());
    g.setactivetext("");
  }
  // Done after the answers are stored and before the computing, so that the generation sees the
  // defaults. They are applied even when the line is not computed.
  if (up(l.code) == "RANG") functions::inputs::applyrangdefaults(l);
  // Just the first letter counts and its case does not matter, so "y" and "Yes" both compute. A
  // blank cell does not.
  if (up(core::left(acttext, 1)) == "Y") {
    // The regeneration says on the status line what it made, or that it kept the old lines.
    zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(arrayindex);
  } else {
    // Leaving the grid stores the answers; only Y computes, and the detailer is told so.
    fcg.notice = "No lines generated for the " + core::trimvariant(l.code) + " function on line " +
                 std::to_string(arrayindex) + ": \"Act Y/N\" was not answered Y. Its answers are kept.";
  }
  fcg.zgridfcn.setvisible(false);
  fcg.editedlineindex = 0;
  if (dg.popupmode) barpopupsetformandgridheights();
  // The element is drawn in the drawing when its draw choice asks for it; the choice reads as
  // drawn (negative) only once the drawing made it, so a failed pick can be asked for again.
  if (arrayindex > dg.n()) return;
  // The line goes to the drawing with the slot its code is read as here.
  const functions::codedline at = functions::codedlineat(dg.linearray, arrayindex);
  int dq = at.traits().drawchoice;
  // Zero means that no drawing is asked for and a negative choice that it is already drawn. Both
  // skip the pick.
  if (dq > 0 && lineof(arrayindex).dfinputs[static_cast<std::size_t>(dq)] <= 0) dq = 0;
  if (dq > 0) {
    const std::int32_t d = lineof(arrayindex).dfinputs[static_cast<std::size_t>(dq)];
    if (d == 1) cq.pickedfunctioncode = "D";
    if (d == 2) cq.pickedfunctioncode = "DD";
    // The hook's true result is what turns the choice negative, for example 2 into -2. The index
    // is tested once more after the call, before the line is written to.
    if (functiongridhooks.cadpickstructure(at) && arrayindex <= dg.n()) {
      lineof(arrayindex).dfinputs[static_cast<std::size_t>(dq)] = -d;
    }
  }
}

// --- the function-code picker ---

void lstFunctioncodes_GotFocus() { fcg.functionlistleft = 0; }
// Ends the picker's wait as abandoned, with no row chosen.
void lstFunctioncodes_LostFocus() { fcg.functionlistleft = -1; }

// Selecting a row is all that happens here: the wait loop of zpickfunctioncode finds the selected
// row on its next pass and takes it as the choice.
void lstFunctioncodes_Click(int row) {
  if (row < 0 || row >= static_cast<int>(fcg.lstselected.size())) return;
  fcg.lstselected[static_cast<std::size_t>(row)] = !fcg.lstselected[static_cast<std::size_t>(row)];
}

// The right button picks the row under the pointer and also asks for its guidelines, which
// zpickfunctioncode shows once the code is known. The row comes from dividing y by the row height:
// at 196.875 a row, y = 500 gives 2.54 and so row 2. An empty or flat list is turned away first,
// which also keeps the division from meeting zero.
void lstFunctioncodes_MouseDown(int button, int, double, double y) {
  if (button != 2 || fcg.lstrows.empty() || fcg.lstrect.height <= 0) return;
  const double rowheight = fcg.lstrect.height / static_cast<double>(fcg.lstrows.size());
  const int row = static_cast<int>(std::floor(y / rowheight));
  fcg.guidelineswanted = -1;
  if (row >= 0 && row < static_cast<int>(fcg.lstselected.size())) fcg.lstselected[static_cast<std::size_t>(row)] = true;
}

// Tries the typed code against the table, then as an abbreviation, and opens the list when neither
// gives an index. On return code holds up to four capital letters and scode the table index.
void zpickfunctioncode(std::string& code, std::int16_t& scode) {
  // The wait below lets events run, so a second call can arrive while the list is open. It returns
  // at once with code and scode unchanged.
  if (fcg.pickerbusy) return;
  fcg.pickerbusy = -1;
  fcg.lstabandoned = false;
  if (closing()) {
    fcg.lstvisible = false;
    fcg.pickerbusy = 0;
    return;
  }
  const auto& table = functions::fg.functioncodes;
  auto entry = [&](int k) { return k >= 0 && k < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(k)] : std::string(); };
  const std::string typed = up(code);
  int index = 0;
  // Shorter entries skip the comparison with the table's four-letter codes and are left to the
  // abbreviation lookup.
  if (typed.size() >= 3) {
    for (int k = 1; k <= functions::lastfunctioncode; ++k) {
      const std::string e = core::trimrightnulsandblanks(core::ucase(core::left(entry(k), 4)));
      if (!e.empty() && e == typed) {
        index = k;
        break;
      }
    }
  }
  if (index == 0) index = functions::functioncodefromabbreviation(code);
  if (index == 0) {
    fcg.lstfont = "courier";
    // The heading takes row 0, so a row's number in the list equals the index of its code in the
    // table.
    fcg.lstrows.assign(1, "See MANUAL Det Functions - RT Click for Guidelines");
    for (int k = 1; k <= functions::lastfunctioncode; ++k) fcg.lstrows.push_back(entry(k));
    fcg.lstselected.assign(fcg.lstrows.size(), false);
    // The height is proportional to the row count, and lstFunctioncodes_MouseDown divides it back
    // to find a row. 40 rows give 7875 twips.
    fcg.lstrect.height = static_cast<double>(fcg.lstrows.size()) * 196.875;
    fcg.lstvisible = true;
    // Without this reset a focus loss from before the list opened would count as leaving it.
    fcg.functionlistleft = 0;
    if (fcg.listshownorhidden) fcg.listshownorhidden();
    for (;;) {
      functiongridhooks.waitpass();
      // Tested before the selection, so a pass in which the list is both clicked and left counts
      // as abandoned. Index 1 then yields an empty code, and lstabandoned tells the caller that
      // nobody chose it.
      if (fcg.functionlistleft || closing()) {
        fcg.functionlistleft = 0;
        fcg.lstabandoned = true;
        index = 1;
        break;
      }
      int found = -1;
      for (std::size_t r = 0; r < fcg.lstselected.size(); ++r) {
        if (fcg.lstselected[r]) {
          found = static_cast<int>(r);
          break;
        }
      }
      if (found >= 0) {
        index = found;
        break;
      }
    }
  }
  code = core::ucase(core::left(entry(index), 4));
  // An empty row (RANG outside the drawing product) names no code: taken as NONE.
  if (index >= 2 && core::isblanktext(code)) index = 1;
  // Index 1 stands for no function: the caller gets an empty code together with scode 1.
  if (index == 1) code.clear();
  scode = static_cast<std::int16_t>(index);
  if (fcg.guidelineswanted) {
    fcg.guidelineswanted = 0;
    if (!core::isblanktext(code)) functioncodeguidelines(code);
  }
  const bool wasshown = fcg.lstvisible;
  fcg.lstvisible = false;
  fcg.pickerbusy = 0;
  if (wasshown) if (fcg.listshownorhidden) fcg.listshownorhidden();
}

// --- the generated lines ---

std::string generatedlinesfilepath() { return settings::gs.tempfilepath; }

namespace {

// Columns count from 1. Characters beyond the end of the row are dropped, and so are those left of
// column 1, whose index wraps round to a huge value. The row therefore keeps its length.
void place(std::string& row, const std::string& text, int column) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(column - 1) + i;
    if (at < row.size()) row[at] = text[i];
  }
}
// The last character lands on endcolumn: "1250 LB" ending at 78 starts at column 72.
void placeending(std::string& row, const std::string& text, int endcolumn) {
  place(row, text, endcolumn - static_cast<int>(text.size()) + 1);
}
std::string wholetext(double v) {
  const auto w = static_cast<std::int64_t>(std::trunc(v));
  return (w >= 0 ? " " : "") + std::to_string(w);
}
// Shows up to four decimals without trailing zeros: 1.5 gives "1.5", and 2 goes from "2.0000" to
// "2".
std::string masked(double v) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(4) << v;
  std::string s = out.str();
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void showgeneratedlines(const store::barline& fl, const std::vector<store::barline>& lines, const std::string& title,
                        bool show) {
  double mult = 1, req = 1, times = 1;
  // A zero field counts as 1, so factor cannot become zero and the division by it further down is
  // sound. Outside estimating mode factor stays 1.
  if (settings::gs.isestimatingmode) {
    mult = fl.estmult == 0 ? 1 : fl.estmult;
    req = fl.req == 0 ? 1 : fl.req;
    times = fl.times == 0 ? 1 : fl.times;
  }
  const double factor = mult * req * times;
  const bool kg = settings::gs.pinfilevariant != 0;
  const std::string unit = kg ? "KG" : "LB";
  const double unitfactor = kg ? 0.45359237 : 1;
  std::vector<std::string> rows;
  double total = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline l = lines[i];
    std::string row(78, ' ');
    if (functions::iscommentline(l)) {
      place(row, l.commentexpanded, 1);
      rows.push_back(row);
      continue;
    }
    const double q = settings::gs.isestimatingmode ? l.qty : core::linetotalpieces(l);
    if (q != 0) place(row, std::to_string(static_cast<std::int64_t>(std::llround(q))), 1);
    const bool rebar = materials::isrebarsize(l);
    place(row, (rebar ? "#" : "") + core::trimvariant(l.szgr), 8);
    placeending(row, core::trimvariant(core::formatlength(l.taglen)), 22);
    if (rebar) place(row, core::isblanktext(l.typ) ? "STR" : core::trimvariant(l.typ), 28);
    place(row, core::trimvariant(l.comment), show ? 36 : 34);
    double w = lines::lineweight(l) * unitfactor;
    // The viewer form lists weights for a single set and gives the multiplied total in the last
    // row. With Mult 2 and Required 3 a line of 600 LB shows as 100 LB, and the last row reads
    // "Total = 600 LB" beside the 100 LB.
    if (show) w /= factor;
    const std::string wt = wholetext(w) + " " + unit;
    if (show) {
      placeending(row, wt, 78);
    } else {
      place(row, wt, 67);
    }
    // The sum takes the unrounded weight while the row shows a truncated one. Two rows of 10.6
    // read 10 each, but the total reads 21.
    total += w;
    rows.push_back(row);
  }
  if (show) {
    rows.emplace_back(78, ' ');
    std::string row(78, ' ');
    if (factor != 1) {
      std::string t;
      if (mult != 1) t += "Mult = " + masked(mult);
      if (req != 1) t += "   Required = " + std::to_string(static_cast<std::int64_t>(std::trunc(req)));
      if (times != 1) t += "   Times = " + std::to_string(static_cast<std::int64_t>(std::trunc(times)));
      t += "   Total = " + std::to_string(static_cast<std::int64_t>(std::trunc(total * factor))) + " " + unit;
      placeending(row, core::trimvariant(t), 61);
    }
    placeending(row, wholetext(total) + " " + unit, 78);
    rows.push_back(row);
  }
  if (!platform::writelines(generatedlinesfilepath(), rows).ok) {
    platform::msgbox("The listing could not be written to " + generatedlinesfilepath(),
                     platform::okonly + platform::exclamation, "Derived Barlines");
    return;
  }
  if (show) functiongridhooks.showviewer(generatedlinesfilepath(), title);
}

void DetEstfcncomputeandshowgeneratedbarlines(int arrayindex) {
  if (arrayindex < 1 || arrayindex > dg.n()) return;
  store::barline& l = lineof(arrayindex);
  dg.dwork.assign(2, store::barline{});
  // The lines of a RANG are not generated for the listing: the stored ones that follow it in the
  // same group are copied. Other codes are generated afresh into a local set. An empty result
  // leaves the one blank line in dwork.
  if (up(l.code) == "RANG") {
    std::vector<store::barline> set(1);
    for (int i = arrayindex + 1; i <= dg.n() && lineof(i).functiongroup == l.functiongroup; ++i) {
      set.push_back(lineof(i));
    }
    if (set.size() > 1) dg.dwork = set;
  } else {
    std::vector<store::barline> set;
    double weight = 0;
    if (functions::generatefunctionbars(l, set, weight).ok && set.size() > 1) dg.dwork = set;
  }
  const int n = static_cast<int>(dg.dwork.size()) - 1;
  const int a = dg.zgrid.activerow();
  const int rpp = settings::gs.gridrowsperpage >= 25 && settings::gs.gridrowsperpage <= 50 ? settings::gs.gridrowsperpage : 25;
  const double t = dg.form.top;
  fcg.viewerwidth = dg.form.width;
  fcg.viewerleft = dg.form.left;
  fcg.viewerfitheight = true;
  fcg.viewerenterexit = true;
  double top = 0;
  // The viewer opens below the active row, or above it when the listing would run past the page
  // and there is room. With the form at 0, 5 lines and 25 rows a page, row 10 gives 3916.8, while
  // row 20 gives 3346.56 because 20 + 7 exceeds 25. A listing longer than a page starts at 0.
  if (n <= rpp) {
    top = (a * 1.98 + 6.5) * 144 + t + 129.6;
    if (a + n + 2 > rpp) {
      const double above = ((a - (n + 2)) * 1.98 - 1.6) * 144 + t - 129.6;
      if (above > 0) top = above;
    }
  }
  fcg.viewertop = top;
  const std::string title =
      core::trimvariant(l.code) + " function on line " + std::to_string(arrayindex) + " -- Derived Barlines Follow";
  showgeneratedlines(l, dg.dwork, title, true);
  // The placement belongs to this listing alone, and the viewer is modal, so it can be cleared as
  // soon as the call returns.
  fcg.viewertop = fcg.viewerleft = fcg.viewerwidth = 0;
  fcg.viewerfitheight = fcg.viewerenterexit = false;
}

// --- install ---

void installfunctiongrid() {
  auto& g = fcg.zgridfcn;
  // The grid reports row then column, while the handler takes column then row.
  g.edited = [](int row, int col) { zgridfcn_Change(col, row); };
  g.keydown = [](int& key, int shift) { zgridfcn_KeyDown(key, shift); };
  g.keypress = [](int& ascii) { zgridfcn_KeyPress(ascii); };
  g.lostfocus = [] { zgridfcn_LostFocus(); };
  g.setvisible(false);
}

}  // namespace detailing
