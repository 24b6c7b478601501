// The stages of the ordinary columns: Code (the function-code resolution), Qty (formula and
// calculator), size and grade, bend type, mark with the copy from a line of the same mark, tag
// and cut length, labor, coating and the recut columns.
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/formula.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridscreen.h"
#include "functions/engine/calcpopup.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "lines/marks.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace detailing::editing {

namespace {

std::string upper(const std::string& t) { return core::ucase(core::trimvariant(t)); }
std::string tv(const std::string& t) { return core::trimvariant(t); }

// After a refused change the stored field has been put back, so the row must be refilled from the
// line array or the grid would go on showing the refused entry.
void waitthenrewrite(int index) {
  core::waitseconds(0.2f);
  arraylinetogridrow(index);
  core::waitseconds(0.2f);
}

}  // namespace

// --- Code ---

outcome codecolumn(rowcall& c) {
  const int i = c.index;
  dg.leavecellbusy = -1;
  auto& l = lineat(i);
  // A blank code skips the pick and leaves entry at 0. The conversion warning below is then passed
  // over, and codecolumnstage still runs with the old code.
  std::int16_t entry = 0;
  std::string code = tv(l.code);
  if (!core::isnoneorblank(code)) {
    zpickfunctioncode(code, entry);
    // A code list left without a choice keeps the code the line had: blanking it would drop
    // the line's function with its answers.
    if (fcg.lstabandoned && !core::isblanktext(c.oldcode)) {
      l.code = c.oldcode;
      arraylinetogridrow(i);
      dg.leavecellbusy = 0;
      return outcome::noepilogue;
    }
    // The code field has a fixed width of four: longer text is cut and shorter text is filled with
    // blanks.
    l.code = core::padright(core::left(code, 4), 4);
    arraylinetogridrow(i);
  }
  // The warning is for a real bar line only: it has pieces and a size and had no code before this
  // entry. The first and the last line of the grid, and estimating mode, go without it. The second
  // button is the default, so pressing Enter by habit does not erase the bar.
  if (!settings::gs.isestimatingmode && entry >= 2 && i > 1 && i < dg.n()) {
    if (core::linetotalpieces(l) != 0 && !core::isblanktext(l.szgr) && core::isblanktext(c.oldcode)) {
      core::playerrorsound();
      const std::string what = entry == functions::inputs::commentindex ? "Comment" : "Function";
      const auto answer = platform::msgbox(
          "Careful: If you answer Yes, the barline will be erased!" + crlf + crlf +
              "Warning: You are about to convert this valid bar line into a " + what + " code line!",
          platform::yesno + platform::defaultbutton2 + platform::critical,
          "Barline is about to be changed to a function code or comment");
      if (answer != platform::resyes) {
        // The condition above required a blank old code, so writing four blanks is the same as
        // restoring it.
        l.code = core::padright("", 4);
        waitthenrewrite(i);
        return outcome::epilogue;
      }
    }
  }
  return codecolumnstage(i, c.text, entry, c.oldcode) ? outcome::epilogue : outcome::noepilogue;
}

// --- Qty ---

outcome qtycolumn(rowcall& c) {
  // Typed commands go first, because a command must not be read as a quantity. Results 1 and 2
  // mean the entry is finished, with and without the epilogue; any other result falls through to
  // the formula.
  const int done = qtycommands(c.index, c.text);
  if (done == 1) return outcome::epilogue;
  if (done == 2) return outcome::noepilogue;
  const std::string t = tv(c.text);
  // Text that is neither a numeric formula nor CALC leaves the quantity as it stands here.
  if (core::isnumericformula(t)) {
    lineat(c.index).qty = core::quantityfromformula(t);
  } else if (core::ucase(t) == "CALC") {
    functions::calcpopup();
  }
  return outcome::epilogue;
}

// --- Sz/Gr ---

outcome sizeentry(rowcall& c) {
  const int i = c.index;
  auto& l = lineat(i);
  {
    const std::string t = upper(c.text);
    // At least one character must precede the P, so a lone P is treated as ordinary size text. The
    // pick may rewrite c.text, which the lookups below then use.
    if (t.size() >= 2 && t.back() == 'P') {
      c.text = t;
      sizepickfromdrawing(i, c.text);
    }
  }
  if (settings::gs.parmsline162) {
    c.text = tv(c.text);
    if (!eds.lstMats.empty()) {
      std::string item;
      // The list index can lie outside the list when nothing is selected; item then stays empty
      // instead of reading past the end.
      if (eds.lstMatsindex >= 0 && eds.lstMatsindex < static_cast<int>(eds.lstMats.size()))
        item = eds.lstMats[static_cast<std::size_t>(eds.lstMatsindex)];
      // An empty cell takes the list item only when the list was really clicked. The next test
      // accepts typed text that is the beginning of the selected item, ignoring case, so "1" fits
      // an item starting with "10". The first six characters of the item become the size.
      if (core::isblanktext(c.text) && eds.matlistclicked) c.text = tv(item);
      if (!core::isblanktext(c.text) &&
          core::sametextignorecase(c.text, core::leftbounded(item, static_cast<std::int32_t>(c.text.size()))))
        l.szgr = core::padright(tv(core::left(item, 6)), 12);
    } else {
      const auto& table = materials::mg.sizegradetable;
      // Without a list the whole text must equal a table entry, apart from case and outer blanks.
      // The search starts at entry 1 and stops at the first match; with no match the size already
      // in the line goes on to the check below.
      for (std::size_t e = 1; e < table.size(); ++e) {
        if (upper(table[e][1]) == upper(c.text) && !upper(c.text).empty()) {
          l.szgr = core::padright(tv(table[e][1]), 12);
          break;
        }
      }
    }
    // The click counts for one entry only. Left set, it would fill the next empty size cell from
    // the list.
    eds.matlistclicked = 0;
  }
  // Aliases are replaced before the check, and again on the key size the check hands back, so the
  // line holds the final name in its twelve-character field.
  l.szgr = core::padright(materials::sizealias(tv(l.szgr)), 12);
  std::string size = tv(l.szgr), keysize;
  if (materials::validatesizetext(size, keysize)) {
    if (!core::isblanktext(keysize)) {
      l.szgr = core::padright(materials::sizealias(tv(keysize)), 12);
      arraylinetogridrow(i);
    }
  } else {
    dg.cancelnextleave = -1;
    core::playerrorsound();
    platform::msgbox("Material Code " + core::padright(l.szgr, 12) + " Not Found", platform::okonly, "");
    l.szgr = core::padright("", 12);
    return outcome::epilogue;
  }
  // A line with a bend type loses its cut length when the size is entered, because the length
  // belonged to the bend at the former size. The flag marks the bent line as changed.
  if (!core::isblanktext(l.typ)) {
    l.cutlen = 0;
    eds.bentlinechanged = -1;
  }
  if (materials::linehasfunctioncode(l)) {
    std::string code = l.code;
    if (!functions::traitsofindex(functions::functioncodeindex(code)).page) {
      // A function line without a page of its own has its stock and lap inputs set to zero, since
      // they went with the previous size. Only positions 1 to 49 are accepted as input slots.
      if (const int k = Zgridfcncodestockorlapptr(i, true); k > 0 && k < 50) l.dfinputs[static_cast<std::size_t>(k)] = 0;
      if (const int k = Zgridfcncodestockorlapptr(i, false); k > 0 && k < 50) l.dfinputs[static_cast<std::size_t>(k)] = 0;
      // The working copy is taken after the two inputs are cleared; taken earlier, it would carry
      // the old stock and lap values into the computation. The line is handled completely by that
      // call, so the epilogue is left out.
      eds.fcnline = l;
      eds.fcnlineindex = i;
      zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(i);
      return outcome::noepilogue;
    }
  }
  return outcome::epilogue;
}

// --- Typ ---

namespace {

// The old numeric names of the S and T families: 51 is S1, 617 is T17. A number in neither
// letter range (60 among them) keeps its digits.
std::string letternameof(const std::string& typ) {
  // The number decides the family, but only the first character of the text is exchanged for the
  // letter. So 510 becomes S10 and 623 becomes T23, while 513 is in no range and is returned
  // unchanged.
  const std::int16_t n = core::numtextint16(core::uptolastdigit(typ));
  std::string letter;
  if ((n >= 51 && n <= 59) || (n >= 510 && n <= 512) || n == 519) letter = "S";
  else if ((n >= 61 && n <= 69) || (n >= 610 && n <= 612) || (n >= 617 && n <= 627)) letter = "T";
  if (letter.empty()) return typ;
  const std::string t = tv(typ);
  return letter + t.substr(1);
}

}  // namespace

void bendtypeentry(rowcall& c) {
  const int i = c.index;
  auto& l = lineat(i);
  if (core::sametextignorecase(l.typ, "?")) {
    dg.leavecellbusy = -1;
    l.typ = core::padright("", 3);
    // The previous choice is cleared before the chart opens. Closing the chart without choosing
    // then leaves an empty type and ends the entry, with lengths and dimensions untouched.
    eds.chosenbendtype.clear();
    editinghooks.showbendtypeschart();
    if (core::isblanktext(eds.chosenbendtype)) return;
    l.typ = core::padright(core::left(tv(eds.chosenbendtype), 3), 3);
  }
  // With this setting an FB line keeps both lengths and marks them as entered. Every other type
  // drops its cut length, and its tag length too unless parmsline181 is on and the tag is not
  // zero.
  if (core::sametextignorecase(l.typ, "FB") && settings::gs.parmsline337) {
    l.taglenentered = 1;
    l.cutlenentered = 1;
  } else {
    eds.bentlinechanged = -1;
    if (settings::gs.parmsline181 && l.taglen != 0) {
      l.taglenentered = 1;
    } else {
      l.taglen = 0;
      l.taglenentered = 0;
    }
    l.cutlen = 0;
    l.cutlenentered = 0;
  }
  l.typ = core::padright(core::left(letternameof(l.typ), 3), 3);
  if (i >= 2 && tv(l.typ) == ".") l.typ = lineat(i - 1).typ;
  // The question is asked only when something would be lost: the old type was filled in, the new
  // one differs, and at least one dimension is above zero.
  if (!settings::gs.isestimatingmode && cadprefyes(98) && i >= 2 && i < dg.n() && !core::isblanktext(c.oldtyp) &&
      !core::sametextignorecase(c.oldtyp, l.typ) && anydimensionabovezero(l)) {
    core::playerrorsound();
    const std::string text = "Warning: You are about to change this bend type from " + tv(c.oldtyp) + " to " + tv(l.typ);
    const auto answer = platform::msgbox(
        text + crlf + crlf + "Careful: If you answer Yes, the bend type will be changed and bend dimensions erased!",
        platform::yesno + platform::defaultbutton2 + platform::critical, text);
    if (answer != platform::resyes) {
      l.typ = c.oldtyp;
      waitthenrewrite(i);
      return;
    }
  }
  // Dimensions belong to the bend type, so all twelve are cleared once the type is accepted. A
  // refused change returns above and keeps them. Slots count from 1.
  for (std::size_t k = 1; k <= 12; ++k) l.dim[k] = 0;
  l.typ = core::padright(core::left(core::validfilename(l.typ), 3), 3);
}

// --- Mark ---

namespace {

void copyfromsamemark(rowcall& c) {
  const int i = c.index;
  if (core::isblanktext(c.enteredmark)) return;
  // The search gives a line number, with 0 for no other line of this mark.
  const int k = lines::findnextlinewithmark(c.enteredmark, i, dg.linearray, 1);
  if (k == 0) return;
  core::playdonesound();
  if (settings::gs.parmsline51) {
    const std::string data = Markdata(k);
    // No is the default button unless parmsline256 is set. A refusal sends the cursor to the cut
    // length column and raises mustchangemark, because the same mark would otherwise stand for two
    // different bars.
    const auto answer = platform::msgbox(
        "Copy from Line #" + core::numstr(k) + "?" + crlf + data,
        platform::yesno + platform::question + (settings::gs.parmsline256 ? 0 : platform::defaultbutton2),
        "MARK " + tv(c.enteredmark));
    if (answer != platform::resyes) {
      zactivateindex(i, colcut);
      eds.mustchangemark = -1;
      return;
    }
    dg.copiedfromsamemark = -1;
  }
  // This must be a copy, not a reference: the assignment below overwrites the whole line.
  // Position, callout, drawing handle, function group, quantities and comment belong to this line
  // and are put back from it; the rest, such as size, type and dimensions, comes from the line
  // found.
  const store::barline own = lineat(i);
  auto& l = lineat(i);
  l = lineat(k);
  l.fab = own.fab;
  l.relindex = own.relindex;
  l.callno = own.callno;
  l.calloutondrawing = own.calloutondrawing;
  l.cadentityhandle = own.cadentityhandle;
  l.functiongroup = own.functiongroup;
  l.detlabel = own.detlabel;
  l.line = own.line;
  l.qty = own.qty;
  l.req = own.req;
  l.times = own.times;
  l.comment = own.comment;
  if (settings::gs.parmsline44) {
    bool nonote = false;
    // With parmsline44 on, the comment just restored is replaced by the chosen note, cut to thirty
    // characters. When no note is chosen the cursor goes to column 22.
    const std::string note = choosematchingmarknote(i, dg.linearray, nonote);
    lineat(i).comment = core::padright(note, 30);
    if (nonote) zactivateindex(i, 22);
  }
}

}  // namespace

void markentry(rowcall& c) {
  const int i = c.index;
  auto& l = lineat(i);
  const flag imperial = settings::gs.isimperiallengths;
  if (settings::gs.markstyle >= 1 && core::sametextignorecase(c.text, "-"))
    l.mark = core::padright(core::left(lines::markfrommarkstyle(dg.linearray, i, imperial), 8), 8);
  if (settings::gs.parmsline123) {
    if (core::sametextignorecase(c.text, "N"))
      l.mark = core::padright(core::left(lines::nextmarkforline(dg.linearray, i, true), 8), 8);
    else if (core::sametextignorecase(c.text, "NN"))
      l.mark = core::padright(core::left(lines::nextmarkforline(dg.linearray, i, false), 8), 8);
  }
  // Here a mark of the line is always rebuilt by the mark style, whatever was typed. The entered
  // mark is renewed with it, since the search for a line of the same mark uses that value.
  if (settings::gs.parmsline355 && !core::isblanktext(l.mark)) {
    lineat(i).mark = core::padright(core::left(lines::markfrommarkstyle(dg.linearray, i, imperial), 8), 8);
    c.enteredmark = tv(lineat(i).mark);
  }
  auto& m = lineat(i);
  if (settings::gs.parmsline14 && materials::isrebarsize(m) && !core::markmatchessize(m)) {
    core::playerrorsound();
    const std::string br = crlf + crlf;
    const std::string prompt = "Mark " + tv(m.mark) + " does not match size " + tv(m.szgr) + br +
                               "Do you want to Turn Mark Checking Off?" + br + "N = DO NOT Turn Mark Checking Off" +
                               br + "Y = Turn Mark Checking Off for now" + br +
                               "S = Change Size to Match the Mark in this line" + br +
                               "M = Change Mark to Match the Size in this line";
    std::string answer;
    // The box returns only with one of the four letters. An empty answer counts as N, so leaving
    // the box erases the mark.
    for (;;) {
      answer = upper(platform::inputbox(prompt, "Mark does not match size", "N"));
      if (answer.empty()) answer = "N";
      if (answer == "N" || answer == "Y" || answer == "S" || answer == "M") break;
      core::playerrorsound();
    }
    if (answer == "Y") {
      // This switches the setting itself off, so later lines are not checked either. The mark
      // stays and the copy step still runs.
      settings::gs.parmsline14 = 0;
    } else if (answer == "N") {
      dg.cancelnextleave = -1;
      core::playerrorsound();
      platform::msgbox("Erasing invalid mark " + core::padright(m.mark, 8) + " You must re-enter mark!",
                       platform::okonly, "WARNING: Erasing Mark");
      m.mark = core::padright("", 8);
      return;
    } else if (answer == "M") {
      // The size number replaces the size prefix of the mark: if stripping 4A01 leaves A01, size 5
      // gives 5A01.
      const std::string number = core::trimvariant(std::to_string(core::sizenumberfromtext(m.szgr)));
      m.mark = core::padright(core::left(number + lines::stripmarksizeprefix(tv(m.mark)), 8), 8);
    } else {
      const std::string mark = tv(m.mark);
      // The reverse direction: removing the stripped mark from the whole mark leaves the size
      // digits. They go in front of whatever follows the bare size in the size field, so the grade
      // survives. With mark 4A01 and a size whose bare part is 5, only that 5 turns into 4.
      const std::string digits = core::replaceall(mark, lines::stripmarksizeprefix(mark), "");
      const std::string size = tv(m.szgr);
      const std::string sizepart = tv(materials::sizewithoutgrade(size));
      if (!sizepart.empty()) {
        const std::size_t at = size.find(sizepart);
        const std::string rest = at == std::string::npos ? "" : size.substr(at + sizepart.size());
        m.szgr = core::padright(core::left(digits + rest, 12), 12);
      }
    }
  }
  copyfromsamemark(c);
}

// --- TagLen and CutLen ---

void lengthentry(rowcall& c) {
  const int i = c.index;
  auto& l = lineat(i);
  const std::string t = tv(c.text);
  // A tag length may be given as a weight, W and a number. The material's weight per unit must be
  // known and not zero, since it is the divisor; otherwise the text goes on to the ordinary length
  // reading.
  if (c.col == coltag && t.size() >= 2 && core::ucase(t.substr(0, 1)) == "W") {
    const std::string u = core::ucase(t);
    const std::int16_t m = materials::materialindexbysize(tv(l.szgr));
    if (m > 0 && materials::mg.materials[static_cast<std::size_t>(m)].lbsperunit != 0) {
      const double lbs = core::val(u.substr(1));
      // Imperial lengths count quarter inches, 48 to the foot. W100 at 1 lb per foot gives 4800,
      // which is 100 feet. With K or KG the figure is divided by 0.4536 and becomes 10582. For
      // metric lengths 25.4 / 4 turns quarter inches into millimetres, so 4800 becomes 30480.
      double tag = core::roundhalfeven(lbs * 48 / materials::mg.materials[static_cast<std::size_t>(m)].lbsperunit);
      if (core::right(u, 1) == "K" || core::right(u, 2) == "KG") tag = core::roundhalfeven(tag / 0.4536);
      if (settings::gs.ismetriclengths) tag = core::roundhalfeven(tag * 25.4 / 4);
      bool toolong = false;
      if (settings::gs.ismetriclengths) toolong = tag >= 1000000;
      else toolong = std::floor(tag / 48) >= 10000;
      // The limits are 1000000 in metric and 10000 feet in imperial. The second test keeps the
      // value within 32 bits before the cast below.
      if (toolong || std::fabs(tag) > 2147483647.0) {
        core::beepunlesssoundsoff();
        tag = 0;
      }
      l.taglen = static_cast<std::int32_t>(tag);
      dg.leavecellbusy = -1;
      arraylinetogridrow(i);
      // The weight text is replaced by the finished length, from the grid cell or, when the line
      // is not on the page, by formatting it. The reading below would otherwise see the W text.
      if (const int row = rowonpage(i)) c.text = dg.zgrid.celltext(row, c.col);
      else c.text = core::trimvariant(core::formatlength(l.taglen));
    }
  }
  std::string text = c.text;
  const std::int32_t v = lengthcalcwrap(text);
  // Only the entered flag is set here; a text that comes to zero counts as not entered.
  if (c.col == coltag) l.taglenentered = v != 0 ? -1 : 0;
  else l.cutlenentered = v != 0 ? -1 : 0;
  eds.bentlinechanged = -1;
}

// --- L, Ep, recut ---

void laborentry(rowcall& c) {
  auto& l = lineat(c.index);
  l.lab = core::padright(core::left(materials::sizealias(tv(l.lab)), 2), 2);
  std::string lab = tv(l.lab);
  // Labor codes are looked up in the same way as sizes. An empty code is allowed; an unknown one
  // is erased and the next leave is cancelled.
  if (!lab.empty() && !materials::issizeknown(lab)) {
    dg.cancelnextleave = -1;
    core::playerrorsound();
    platform::msgbox("Labor Code " + core::padright(l.lab, 2) + " Not Found", platform::okonly, "");
    l.lab = core::padright("", 2);
    return;
  }
  eds.bentlinechanged = -1;
}

void coatingentry(rowcall& c) {
  auto& l = lineat(c.index);
  // No exception is made here for an empty field: isknowncoatingcode alone decides what passes.
  if (!materials::isknowncoatingcode(l.ep)) {
    dg.cancelnextleave = -1;
    core::playerrorsound();
    const std::string code = tv(l.ep);
    platform::msgbox(code + " is Not a Valid EP Field entry" + crlf + crlf + "Please correct this entry!",
                     platform::okonly + platform::exclamation, code + " is Invalid");
    l.ep = core::padright("", 2);
    return;
  }
  eds.bentlinechanged = -1;
}

void recutentry(rowcall& c) {
  auto& l = lineat(c.index);
  if (c.col == colrecut) {
    // In the recut column only R has an effect, clearing k9 and the shop length. An entry in any
    // other column handled here sets the recut code to I.
    if (upper(c.text) == "R") {
      l.k9 = 0;
      l.rcshoplen = 0;
    }
  } else {
    l.rccode = "I";
  }
}

}  // namespace detailing::editing
