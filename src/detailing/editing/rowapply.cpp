// The row apply: one entry for every committed cell, its guards, the normalising of the text,
// the change test, the store, the dispatch by column and the common epilogue.
#include <algorithm>
#include <cmath>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/calculators.h"
#include "detailing/comments.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/editing/stages.h"
#include "lines/releaseweight.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"
#include "units/lengths.h"

namespace detailing {

editinghookset editinghooks;

void reseteditingstate() { eds = editingstate{}; }

namespace editing {

const std::string crlf = "\r\n";

int rowonpage(int index) {
  if (!samescreen(index, dg.vsbCurrenttopindex.value)) return 0;
  const int row = gridrowofindex(index);
  return row >= 1 && row <= dg.rowsperpage ? row : 0;
}

void setcell(rowcall& c, const std::string& text) {
  c.text = text;
  if (const int row = rowonpage(c.index)) dg.zgrid.setcelltext(row, c.col, text);
}

bool cadprefyes(int n) {
  if (!settings::prefscreenhooks.cadparmslines) return false;
  auto& lines = settings::prefscreenhooks.cadparmslines();
  if (n < 1 || n >= static_cast<int>(lines.size())) return false;
  return core::sametextignorecase(core::mid(lines[static_cast<std::size_t>(n)], 41), "Y") != 0;
}


void clearlinecalloutfields(store::barline& l, bool clearf) {
  l.callno = 0;
  l.functiongroup = 0;
  l.calloutondrawing = 0;
  l.cadentityhandle = core::padright("", 8);
  if (const std::int16_t q = functions::traitsofcode(l.code).drawchoice; q > 0) l.dfinputs[static_cast<std::size_t>(q)] = 0;
  if (clearf) {
    l.fab = core::padright("", 2);
    l.relindex = 0;
  }
}

namespace {

bool ismultipliercolumn(int col) { return col == timescolfcn() || col == reqcolfcn() || col == colqty; }

std::string upper(const std::string& t) { return core::ucase(core::trimvariant(t)); }

// Lengths, weight and the lines with the same mark after a completed edit; then the rows.
void epilogue(rowcall& c) {
  const int i = c.index;
  if (i >= 1 && i <= dg.n()) {
    auto& l = lineat(i);
    std::int16_t failed = 0;
    bending::computetagcutlengths(l, failed);
    windpierspiral(i);
    store::barline weighed = l;
    l.lineweightlbs = static_cast<std::int32_t>(core::roundhalfeven(lines::lineweight(weighed)));
  }
  std::vector<int> samemark(26, 0);
  if (eds.bentlinechanged) {
    if (cadprefyes(97)) dg.bentmarkschanged = -1;
    eds.bentlinechanged = 0;
    if (i >= 1 && i <= dg.n() && !core::isblanktext(lineat(i).mark)) {
      dg.leavecellbusy = -1;
      int start = 1;
      const std::string mark = lineat(i).mark;
      changematchingmarklines(mark, i, dg.linearray, start, eds.changedmatchingmark);
      dg.leavecellbusy = 0;
      if (!eds.changedmatchingmark.empty()) {
        // The lines that took the edited data weigh by their own pieces.
        for (int k = 1; k <= dg.n(); ++k) {
          if (k == i || core::trimvariant(lineat(k).mark) != core::trimvariant(mark)) continue;
          store::barline weighed = lineat(k);
          lineat(k).lineweightlbs = static_cast<std::int32_t>(core::roundhalfeven(lines::lineweight(weighed)));
        }
      }
      bool found = false;
      samemarkonpage(i, found, samemark);
    }
  }
  bool noteskipped = false;
  if (!settings::gs.parmsline282 && i >= 1 && i <= dg.n()) {
    auto& l = lineat(i);
    if (!core::isblanktext(l.comment) && bending::hasdimsjohk(l)) {
      const std::string note = l.comment;
      l.comment = core::padright("", 30);
      l.noteonnextline = -1;
      const int n = dg.n();
      int count = n + 1;
      resetarraytotallines(count);
      for (int k = n; k >= i + 1; --k) lineat(k + 1) = lineat(k);
      store::barline fresh;
      store::clearbarline(fresh);
      fresh.comment = note;
      lineat(i + 1) = fresh;
      if (i + 1 >= 2) setsomefieldssameaslineabove(i + 1);
      renumberlines();
      core::beepunlesssoundsoff();
      showgridpageofindex(i);
      if (i + 1 == dg.n()) eds.nextactivateindex = i + 2;
      noteskipped = true;
    }
  }
  if (!noteskipped) {
    if (c.pageredisplay) {
      showgridpageofindex(i);
    } else {
      for (std::size_t k = 1; k < samemark.size() && samemark[k] != 0; ++k) arraylinetogridrow(samemark[k]);
      arraylinetogridrow(i);
    }
  }
  dg.leavecellbusy = 0;
  if (c.zoomrequested && i >= 1 && i <= dg.n()) {
    editinghooks.zoomcallout(lineat(i).callno);
  }
  c.zoomrequested = false;
  cmdtotwtrefreshsub();
}

// Steps 9 to 15: the stages by column, in their order.
outcome dispatch(rowcall& c) {
  const int i = c.index, col = c.col;
  if (ismultipliercolumn(col) && core::left(upper(c.text), 2) == "SS") {
    spanspacingentry(c);
    return outcome::epilogue;
  }
  // The store.
  {
    auto& l = lineat(i);
    const bool hasfunction = materials::linehasfunctioncode(l);
    if (hasfunction && col == colcode && core::sametextignorecase(c.text, l.code)) return outcome::noepilogue;
    const std::string u = upper(c.text);
    // A dimension is parsed by its own stage from the text; storing it here first would only
    // sound the parser's error on shorthands such as 12D.
    const bool dimension = col >= coldima && col <= coldimr;
    if (u != "'C" && u != "'M" && !dimension && !c.wholeline) {
      gridcelltoarray(i, col);
      if (c.text.find('\\') != std::string::npos) {
        arraycelltogrid(i, col);
        if (const int row = rowonpage(i)) c.text = dg.zgrid.celltext(row, col);
      }
    }
    c.enteredmark = core::trimvariant(lineat(i).mark);
  }
  if (col == colcode && codequickentries(c)) return outcome::epilogue;
  if (col == Epcolindex() && upper(c.text) == "G") lineat(i).ep = "GA";
  if (col == colcode) return codecolumn(c);
  if (col == colqty) return qtycolumn(c);
  if (col == collabor) laborentry(c);
  else if (col == Epcolindex()) coatingentry(c);
  else if (col == colrecut || col == colshipqty || col == colshiplen) recutentry(c);
  else if (col == colsize) return sizeentry(c);
  else if (col == coltyp) bendtypeentry(c);
  else if (col == colmark) markentry(c);
  else if (col == coltag || col == colcut) lengthentry(c);
  else if (col >= coldima && col <= coldimr) dimensionentry(c);
  return outcome::epilogue;
}

}  // namespace
}  // namespace editing

void aroweditedperformallchanges(int index, int col) {
  using namespace editing;
  // The Qty commands that hand the quantity to a calculator start from the quantity the line
  // had before this edit; the store step replaces it.
  cq.oldqty = index >= 1 && index <= dg.n() ? lineat(index).qty : 0;
  eds.releasechanged = -1;
  eds.mustchangemark = 0;
  dg.copiedfromsamemark = 0;
  if (dg.lenmodereversed || dg.formunloading) return;
  if (index == dg.n() + 1) {
    int count = index;
    resetarraytotallines(count);
  }
  // The engine never writes outside the list.
  if (index < 1 || index > dg.n()) return;
  if (col == colcomment) {
    // The comment box's commit: its text becomes the comment line's (not while a leave-line
    // check runs), and the focus goes back to the grid.
    if (!dg.inleavingline && iscommentline(lineat(index))) Savecommentexpanded(gridrowofindex(index));
    dg.zgrid.setfocus();
    return;
  }
  rowcall c;
  c.index = index;
  c.col = col;
  auto& l = lineat(index);
  c.oldqty = l.qty;
  c.oldcode = l.code;
  c.oldtyp = l.typ;
  if (col == colwholeline) {
    c.col = coldima;
    c.wholeline = true;
    c.text = core::trimvariant(core::formatlength(l.dim[1]));
    if (const int row = rowonpage(index)) dg.zgrid.setcelltext(row, coldima, c.text);
  } else {
    if (col < 1 || col > slotcount) return;
    c.text = core::trimrightnulsandblanks(zcelltext(gridrowofindex(index), col));
    commonshorthands(c);
    if (!Zcellchanged(c.text, index, col)) {
      gridcelltoarray(index, col);
      arraycelltogrid(index, col);
      if (col != coltag && col != colcut) return;
      std::string t = c.text;
      const std::int32_t value = lengthcalcwrap(t);
      const bool weight = core::ucase(core::left(core::trimvariant(c.text), 1)) == "W";
      if (!((value != 0 && eds.lastkeycode == 0) || weight)) return;
    }
  }
  // A function line takes no quantity, tag length, mark or bend type of its own; its size may
  // only be cleared.
  if (materials::linehasfunctioncode(lineat(index))) {
    const int cc = c.col;
    const bool blanksize = cc == colsize && core::isblanktext(c.text);
    if ((cc == colqty || cc == colsize || cc == coltag || cc == colmark || cc == coltyp) && !blanksize) {
      arraycelltogrid(index, cc);
      if (!core::isblanktext(c.text)) core::playerrorsound();
      return;
    }
  }
  if (dispatch(c) == outcome::epilogue) epilogue(c);
}

std::int32_t lengthcalcwrap(std::string& text) {
  // "--" in any length cell opens the length calculator (which may measure in the drawing);
  // every other text is read here, in the job's unit: reading needs no drawing.
  if (text.find("--") != std::string::npos) return lengthcalculatoropen(text);
  return core::parselengthinunit(text, settings::gs.isimperiallengths);
}

std::string releaseweighttext(std::vector<store::barline>& list) { return lines::releaseweighttext(list); }

void cmdtotwtrefreshsub() {
  eds.totalweighttext = releaseweighttext(dg.linearray);
  dg.controls["txtTotalweight"].caption = eds.totalweighttext;
  dg.totalweightstale = 0;
}

void runningtotalifstale() {
  if (dg.totalweightstale) cmdtotwtrefreshsub();
}

void reseteditinghooks() { editinghooks = editinghookset{}; }


}  // namespace detailing
