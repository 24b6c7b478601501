// Editing a cell of the function grid: the checks, expansions and dependent cells; the keys,
// the focus and the lookups of cells by their captions.
#include <cmath>
#include <iomanip>
#include <sstream>

#include "bending/lengths/hookshorthand.h"
#include "bending/types/hooklengths.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/guidelines.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/laps.h"
#include "functions/inputs/params.h"
#include "functions/inputs/structureprompts.h"
#include "functions/macros/macrolines.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace detailing {

namespace {

const std::string crlf2 = "\r\n\r\n";

std::string up(const std::string& s) { return core::ucase(core::trimvariant(s)); }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }
// Passes only when strtod consumes the whole trimmed text: "12.5" and "1e2" count as numbers,
// "12a" and blank text do not.
bool isnumeric(const std::string& s) {
  const std::string t = core::trimvariant(s);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}
// In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t roundeven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

void setcell(int row, int col, const std::string& t) { fcg.zgridfcn.setcelltext(row, col, t); }

// Brings a stock or lap table value into the length unit in use when bar sizes and lengths follow
// different systems. Metric sizes with imperial lengths turn 1000 mm into 157.48 quarter inches,
// stored as 157; imperial sizes with metric lengths turn 100 quarter inches into 635 mm. When the
// two settings agree the value passes unchanged.
std::int32_t converted(std::int32_t v) {
  double d = v;
  if (settings::gs.ishardmetricsizes && settings::gs.isimperiallengths) {
    d = d * 4 * 0.03937;
  } else if (!settings::gs.ishardmetricsizes && settings::gs.ismetriclengths) {
    d = d / 4 * 25.4;
  }
  return roundeven(d);
}

void critical(const std::string& text, const std::string& title) {
  core::playerrorsound();
  platform::msgbox(text, platform::okonly + platform::critical, title);
}

}  // namespace

// Takes the cell's new text through the checks and expansions in t, and writes t back near the
// end. A check that rejects an entry must therefore clear t, or the rejected text would return to
// the cell. The arguments come as column then row, while the grid's own calls take row then
// column.
void zgridfcn_Change(int col, int row) {
  auto& g = fcg.zgridfcn;
  g.setactivecell(row, col);
  std::string t = g.celltext(row, col);
  // This is a copy: the bar size put into l.szgr further down steers the expansions of this one
  // edit and leaves fcg.editedline as it was.
  store::barline l = fcg.editedline;
  const std::string code = l.code.substr(0, std::min<std::size_t>(4, l.code.size()));
  functions::gridcells cells(g);
  const int k = zgridfcnquestionat(col, row);
  // The prompt arrays count from 1 and their last entry is the confirmation cell, so this is both
  // the highest question number and the number of that cell.
  const int count = static_cast<int>(fcg.fprompttype.size()) - 1;

  functions::checkparametercell(t, l, col, row);

  // Column 6, row 12 is question 62 of the page. Its answer decides the captions, so they are
  // rebuilt at once. The prompts-only call returns before the cell values are filled, so the
  // answers on screen stay and the line index of 0 is never used to fetch a line.
  if (code == "PANL" && col == 6 && row == 12) {
    if (same(t, "?")) {
      std::string text;
      noticepanelzones(text);
    }
    functions::panelprompts2(fcg.fpromptlabel, same(t, "1"));
    zgridfcnconfigure(20, fcg.fprompttype, fcg.fpromptlabel, 0, false, true);
  }
  // Question 26 takes a whole number from 0 to 3, or the value already stored. A text such as
  // "2.0" is normalised to "2" and "0" becomes empty. With "2.5" v stays at -1, which brings the
  // message unless -1 is what the line holds.
  if (code == "RANG" && col == 4 && row == 1) {
    std::int32_t v = -1;
    if (isnumeric(t) && std::floor(core::val(t)) == core::val(t)) {
      t = std::to_string(static_cast<std::int64_t>(std::floor(core::val(t))));
    }
    if (same(t, "0")) t.clear();
    if (core::trimvariant(t).empty() || (isnumeric(t) && std::floor(core::val(t)) == core::val(t))) {
      v = static_cast<std::int32_t>(std::floor(core::val(t)));
    }
    if (!(v == l.dfinputs[26] || (v >= 0 && v <= 3))) {
      critical(up(t) + " is an Invalid R-L/T-B input." + crlf2 + "Allowable RANG R-L/T-B input values are:" + crlf2 +
                   "1 = R-L" + crlf2 + "2 = T-B" + crlf2 + "3 =R-L and T-B" + crlf2 + "empty or zero = L-R and B-T" +
                   crlf2,
               "Invalid L-R/T-B input");
      t.clear();
    }
  }
  // A traits value of 0 means the function has no layers question, hence the test before the
  // comparison. An entry of 8 passes and 9 is refused.
  if (const int layers = functions::traitsofcode(code).layersquestion; layers > 0 && k == layers) {
    if (core::val(t) > 8) {
      critical("Layers can not exceed the value: 8" + crlf2 + "Please re-enter the value for Layers",
               "Invalid value for: Layers");
      t.clear();
      setcell(row, col, "");
    }
  }
  if (code == "CIRC" && k == 8) {
    const double v = core::val(t);
    if (v != 0 && v != 2) {
      critical("Each way value must be either: zero or two" + crlf2 + "Please re-enter the value for E.W.",
               "Invalid value for: E.W. (each way)");
      t.clear();
      setcell(row, col, "");
    }
  }
  // Question 25 is the bend type. A stored value typed again, or an empty or zero entry, skips the
  // check, so leaving the cell alone raises no message.
  if (code == "RANG" && col == 2 && row == 25) {
    const std::int32_t bt = roundeven(core::val(t));
    const bool unchanged = bt == l.dfinputs[25] || (bt == 0 && (core::trimvariant(t).empty() || isnumeric(t)));
    if (!unchanged) {
      if (bt != 1 && bt != 2 && bt != 8 && bt != 24 && bt != 18 && bt != 17 && bt != 20) {
        critical(up(t) + " is an Invalid RANG Bend type." + crlf2 + "Allowable RANG Bend types are: 1,2,8,24,18,17,20.",
                 "Invalid RANG Bend Type");
        t.clear();
      } else {
        // The warning looks at the answers stored in the line, questions 20 to 24, and not at the
        // texts now in the grid. The accepted bend type stays in t in either case.
        for (int i = 20; i <= 24; ++i) {
          if (l.dfinputs[static_cast<std::size_t>(i)] == 0) continue;
          core::beepunlesssoundsoff();
          platform::msgbox(std::to_string(bt) + ": RANG Bend type takes precedence." + crlf2 +
                               "Therefore, your hook type and opening hooks entries will be overridden!",
                           platform::okonly + platform::exclamation, "RANG Bend Type takes precedence");
        }
      }
    }
  }
  // A changed length in question 6 is copied to questions 7 to 10, provided the line holds zero in
  // those four. One stored nonzero value among them is enough to stop the copying.
  if (up(core::left(code, 3)) == "RTI" && k == 6) {
    std::string typed = g.celltext(row, col);
    const std::int32_t c = lengthcalcwrap(typed);
    if (c != l.dfinputs[6] && l.dfinputs[7] == 0 && l.dfinputs[8] == 0 && l.dfinputs[9] == 0 && l.dfinputs[10] == 0) {
      for (int i = 7; i <= 10; ++i) setcell(1, i, core::formatlength(c));
    }
  }
  const bool rowlayout = !fcg.tfzgridfcnstructure;
  // Dependent cells are reached by question number through zgridfcncellof, so the rules below work
  // in the one-row grid and on the page alike.
  auto celltextof = [&](int q) {
    const auto [r, c] = zgridfcncellof(q);
    return g.celltext(r, c);
  };
  auto setcellof = [&](int q, const std::string& text) {
    const auto [r, c] = zgridfcncellof(q);
    g.setcelltext(r, c, text);
  };
  // A new width bar size proposes its own stock and lap. Table columns 1 and 2 go to questions 12
  // and 13, and a size with no table row leaves both cells as they are.
  if (code == "GRIX" && k == 10 && rowlayout) {
    const double v = core::val(g.celltext(row, col));
    if (v != l.dfinputs[10]) {
      const std::int16_t r = core::stocklaprow(static_cast<std::int16_t>(v));
      if (r > 0) {
        for (int i = 1; i <= 2; ++i) {
          setcellof(11 + i, core::formatlength(converted(store::stg.stocklaptable[static_cast<std::size_t>(r)]
                                                                                 [static_cast<std::size_t>(i)])));
        }
      }
    }
  }
  // From question 8 on, the entries belong to the width bars, so their size replaces the line's
  // main size before the hook and lap expansions below read it. The RANG and OCTA or HEXA rules
  // that follow do the same for vertical bars and edge bars.
  if (code == "GRIX" && k >= 8 && core::val(celltextof(10)) > 0) l.szgr = core::padright(celltextof(10), 12);
  if (code == "RANG" && (k == 6 || k == 7 || k == 23) && core::val(celltextof(8)) > 0) {
    l.szgr = core::padright(celltextof(8), 12);
  }
  if ((code == "OCTA" || code == "HEXA") && k == 10 && core::val(celltextof(8)) > 0) {
    l.szgr = core::padright(celltextof(8), 12);
  }
  // Changing the edge bar size refreshes the edge lap in question 10 from table column 2. It is
  // skipped when the size equals the stored one, so a lap typed by hand survives re-entering the
  // same size.
  if (code == "OCTA" && k == 8) {
    const double v = core::val(g.celltext(row, col));
    const std::int16_t r = core::stocklaprow(static_cast<std::int16_t>(v));
    if (v != l.dfinputs[8] && r > 0) {
      setcellof(10, core::formatlength(converted(store::stg.stocklaptable[static_cast<std::size_t>(r)][2])));
    }
  }
  // An entry starting with a decimal point is a fraction and is turned into hundredths: ".5"
  // becomes "50". Fifteen digits hide the binary remainder, so ".29" gives "29" and not
  // 28.999999999999996.
  if (code == "BEAM" && col == 4 && row == 1 && core::left(up(t), 1) == ".") {
    std::ostringstream out;
    out << std::setprecision(15) << core::val(t) * 100;
    t = out.str();
  }
  // A hook code or a minus in one of the six lengths also settles question 12. The answer is 2 for
  // S135, for a size number up to 3, or if 2 is there already; otherwise it is 3. S90 with size
  // number 5 and an empty question 12 thus gives 3.
  if (code == "MLEN" && k >= 4 && k <= 9) {
    const std::string ut = up(t);
    if (ut == "S90" || ut == "S135" || ut == "S180" || ut == "-") {
      const bool two = ut == "S135" || core::sizenumberfromtext(l.szgr) <= 3 || same(celltextof(12), "2");
      setcellof(12, two ? "2" : "3");
    }
  }
  g.setactivecell(row, col);
  const bool confirmation = k == count;
  // The confirmation cell and positions outside the questions get type -1, which keeps them out of
  // the conversions below.
  const std::int16_t type =
      !confirmation && k >= 1 && k < count ? fcg.fprompttype[static_cast<std::size_t>(k)] : static_cast<std::int16_t>(-1);
  // Lengths pass several stages in a fixed order: shorthand, then minus or suffix codes, then lap
  // codes, then spacing, then formatting. The formatting must come last because the earlier stages
  // look for codes that it would no longer leave readable.
  if (type == 0) {
    const std::string typed = core::trimvariant(g.celltext(row, col));
    std::string kept = t;
    t = bending::lengthshorthand(t, l, 0);
    // The suffix is read from the cell's own text because t has already been through the
    // shorthand. A D needs at least one character before it, while a lone L is enough. For D the
    // text from before the shorthand is restored and expanded instead.
    const bool d = typed.size() >= 2 && (typed.back() == 'D' || typed.back() == 'd');
    const bool f = !typed.empty() && (typed.back() == 'L' || typed.back() == 'l');
    if (typed == "-" || d || f) {
      if (d) t = kept;
      t = functions::expandparametercelltext(l, cells, d ? -1 : 0, t, 0, 0, f ? -1 : 0);
      // A minus that the expansion leaves standing is replaced by a hook length for the bar size
      // in l.szgr.
      if (core::trimvariant(t) == "-") {
        t = core::formatlength(
            bending::hooklength(1, "2", static_cast<std::int16_t>(roundeven(core::val(l.szgr))), false));
      }
    }
    // Coating on either the line or the current release selects the epoxy variant. If the
    // expansion yields nothing usable, the saved code goes through the shorthand once more with
    // its last argument set.
    if (functions::islapcode(t)) {
      kept = t;
      const bool epoxy = materials::isepoxycoating(l.ep) || materials::isepoxycoating(store::stg.currelease.matcode);
      t = functions::expandparametercelltext(l, cells, 0, t, -1, epoxy ? -1 : 0, 0);
      if (core::isblanktext(t) || core::trimvariant(t) == "-") t = bending::lengthshorthand(kept, l, -1);
    }
    t = functions::spacingforquantity(l, cells, t);
    g.setactivecell(row, col);
    const std::string tt = core::trimvariant(t);
    const bool bracketed = tt.size() >= 2 && tt.front() == '[' && tt.back() == ']';
    // A bracketed text is the entry form of a negative value, accepted in certain slots. It skips
    // the length conversion and keeps its brackets, matching how displaytext shows a stored
    // negative. In other slots a bracketed text goes through the ordinary conversion.
    if (bracketed && functions::inputs::bracketnegativeslot(functions::functioncodeindex(l.code), k)) {
      std::string inner = core::replaceall(core::replaceall(t, "[", ""), "]", "");
      t = "[" + core::trimvariant(core::rightalign7chars(inner)) + "]";
    } else if (!core::trimvariant(t).empty()) {
      t = core::rightalign7chars(core::formatlength(lengthcalcwrap(t)));
    }
  } else if (type == 3 || type == 4) {
    t = up(t);
  } else if (type >= 0) {
    const std::string ut = up(t);
    if (ut == "SS" || ut == "SSP") {
      std::string spacing, size = l.szgr;
      t = editinghooks.spanspacing(t, spacing, size);
    }
  }
  // setactivetext writes to whichever cell is active, so the edited cell is selected again just
  // before it.
  g.setactivecell(row, col);
  g.setactivetext(t);
  // Quantity and the pair of span and spacing exclude each other. Typing a quantity empties span
  // and spacing, and typing one of those empties the quantity. Blank text clears nothing, and a
  // function lacking one of the three captions is left alone.
  if (rowlayout && fcg.editedlineindex != 0) {
    std::int16_t span = 0, spacing = 0, qty = 0;
    Zgridfcncodespanspacingqtyptr(fcg.editedlineindex, span, spacing, qty);
    if (span > 0 && spacing > 0 && qty > 0 && !core::isblanktext(t)) {
      if (k == qty) {
        setcell(1, span, "");
        setcell(1, spacing, "");
      } else if (k == span || k == spacing) {
        setcell(1, qty, "");
      }
    }
  }
  // "Y": the function line's callout (its outline and runs too) is redone when the line is left.
  if (l.callno != 0 && same(t, "Y")) fcg.redocallnofcn = dg.pendingcallno = l.callno;
  // The focus handler is called directly, so a typed confirmation marks the editing as done here,
  // unless the length calculator is open.
  if (confirmation) {
    dg.zgrid.setfocus();
    zgridfcn_LostFocus();
  }
}

void zgridfcn_KeyDown(int& key, int) {
  auto& g = fcg.zgridfcn;
  const int c = g.activecol(), r = g.activerow();
  namespace gk = platform::gridkeys;
  // Enter on "Act Y/N" left empty ends the editing as a typed answer there does: Enter walks
  // the cells to the last one and then leaves, as in the main grid, instead of doing nothing.
  const int count = static_cast<int>(fcg.fprompttype.size()) - 1;
  if (key == gk::enter && count >= 1 && zgridfcnquestionat(c, r) == count && g.visible() && !fcg.tfzgridfcndone) {
    key = 0;
    dg.zgrid.setfocus();
    zgridfcn_LostFocus();
    return;
  }
  if (!fcg.tfzgridfcnstructure) return;
  // Up in the first row of an answer column goes to the foot of the previous one, from question 51
  // to 50 or from 26 to 25. Enter and Down make the opposite step. A key set to 0 counts as used.
  if (key == gk::up && r == 1 && c == 6) {
    key = 0;
    g.setactivecell(25, 4);
  } else if (key == gk::up && r == 1 && c == 4) {
    key = 0;
    g.setactivecell(25, 2);
  } else if ((key == gk::enter || key == gk::down) && r == 25 && c == 4) {
    key = 0;
    if (g.maxcols() >= 6) {
      g.setactivecell(1, 6);
    } else {
      // The narrow page ends with its confirmation cell: Enter there ends the editing.
      dg.zgrid.setfocus();
      zgridfcn_LostFocus();
    }
  } else if ((key == gk::enter || key == gk::down) && r == 25 && c == 2) {
    key = 0;
    g.setactivecell(1, 4);
  }
}

void zgridfcn_KeyPress(int& ascii) {
  auto& g = fcg.zgridfcn;
  if (ascii == '?' && core::trimvariant(fcg.editedline.code) == "MACR" && g.activecol() == 5 && g.activerow() == 1) {
    // The note routine takes a 16-bit key by reference, so the code goes through a local and its
    // result is copied back.
    std::int16_t key = static_cast<std::int16_t>(ascii);
    functions::showmacronote(g, fcg.editedline, key);
    ascii = key;
  }
  if (ascii == '+' && !settings::gs.parmsline180) ascii = 0;
}

// While the length calculator is open, losing the focus is not the end of the editing: the focus
// is pulled back and the done flag stays untouched.
void zgridfcn_LostFocus() {
  if (fcg.lencalcopen) {
    fcg.zgridfcn.setfocus();
    return;
  }
  fcg.tfzgridfcndone = -1;
}

// The three results are written only for captions that are found, so callers set them to 0 first.
// The search is case-sensitive and a later match replaces an earlier one. As a side effect the
// shared prompt arrays are refilled for the code of the given line.
void Zgridfcncodespanspacingqtyptr(int index, std::int16_t& spanptr, std::int16_t& spacingptr, std::int16_t& qtyptr) {
  if (index <= 0 || index > dg.n()) return;
  std::string code = dg.linearray[static_cast<std::size_t>(index)].code;
  int count = 0;
  zgridfcnsetupprompts(functions::functioncodeindex(code), count, fcg.fprompttype, fcg.fpromptlabel);
  for (int k = 1; k <= count && k < static_cast<int>(fcg.fpromptlabel.size()); ++k) {
    const std::string& lab = fcg.fpromptlabel[static_cast<std::size_t>(k)];
    if (lab.find("Span") != std::string::npos) spanptr = static_cast<std::int16_t>(k);
    if (lab.find("Spacing") != std::string::npos) spacingptr = static_cast<std::int16_t>(k);
    if (lab.find("Qty") != std::string::npos) qtyptr = static_cast<std::int16_t>(k);
  }
}

// Returns the first matching question, or 0. For code index 2 the stock search stops at "Stock",
// question 4, before it reaches "StkRnd" at 11. This also refills the shared prompt arrays.
std::int16_t Zgridfcncodestockorlapptr(int index, bool stocknotlap) {
  if (index <= 0 || index > dg.n()) return 0;
  std::string code = dg.linearray[static_cast<std::size_t>(index)].code;
  int count = 0;
  const std::int16_t zcode = functions::functioncodeindex(code);
  zgridfcnsetupprompts(zcode, count, fcg.fprompttype, fcg.fpromptlabel);
  if (functions::traitsofindex(zcode).questions == 0) return 0;  // no prompt page: NONE, C, unknown
  for (int k = 1; k <= count && k < static_cast<int>(fcg.fpromptlabel.size()); ++k) {
    const std::string lab = core::ucase(fcg.fpromptlabel[static_cast<std::size_t>(k)]);
    if (stocknotlap ? (lab.find("STOCK") != std::string::npos || lab.find("STK") != std::string::npos)
                    : lab.find("LAP") != std::string::npos) {
      return static_cast<std::int16_t>(k);
    }
  }
  return 0;
}

}  // namespace detailing
