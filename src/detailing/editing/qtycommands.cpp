// The Qty column commands in their order: vary groups (VSET, VSETX), the line above or below
// (LL, NL), the stock quantity and quantity calculators (QS, Q), span and spacing, copy and move,
// varied lengths (V) and the pop-up macro (MA).
#include <cmath>

#include "bending/types/envelope.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/calculators.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/functioncodes.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/quantities.h"

namespace detailing {

namespace {

using editing::lineat;

// Trimmed and upper-cased, so the commands match in whatever case or padding they were typed: " ll
// " is read as LL.
std::string up(const std::string& t) { return core::ucase(core::trimvariant(t)); }

// A line number typed into a vary group question: 0 when empty, not a number or above 32000.
std::int32_t linenumberanswer(const std::string& prompt, const std::string& title) {
  // A cancelled or blank box fails the numeric test; a number the conversion refuses arrives as an
  // exception. Both end as 0.
  const std::string answer = core::trimvariant(platform::inputbox(prompt, title, ""));
  if (!core::isnumeric(answer)) return 0;
  try {
    return core::textint16upto32000(answer);
  } catch (...) {
    return 0;
  }
}

void varygroup(bool clear) {
  const std::string title = clear ? "Set Lines as NOT a Vary Group" : "Set Lines as a Vary Group";
  const std::int32_t first = linenumberanswer("Vary Group: Starting Line Number", title);
  const std::int32_t last = linenumberanswer("Vary Group: Ending Line Number", title);
  core::setlinesgroupnumber(dg.linearray, first, last, clear ? -1 : 0);
  core::playdonesound();
}

// The line above (delta -1) or below (+1) copied over the line.
void copyneighbour(int index, int delta) {
  const int from = index + delta;
  store::barline copy = lineat(from);
  copy.line = lineat(from).line - delta;
  // The call-out, its drawing handle and the draw choice belong to the neighbour's own bars, so
  // the copy drops them; the 0 keeps its F field and REL number.
  functions::clearlinecalloutfields(copy, 0);
  lineat(index) = copy;
  showgridpageofindex(index);
}

}  // namespace

// Asks for "span,spacing" and puts the resulting bar count in the line's quantity. A cell text
// ending in P, such as SSP, first measures the span between two picked points.
void qtyspanspacing(int index, const std::string& text) {
  if (index < 1 || index > dg.n()) return;
  std::string defaultanswer;
  if (!up(text).empty() && up(text).back() == 'P') {
    double p1[2] = {0, 0}, p2[2] = {0, 0};
    if (picktwopoints(p1, p2, "SPAN: Pick the First of your 2 points", "SPAN: Pick the Second of your 2 points")) {
      const std::int32_t span = inchestostoredlength(bending::distance2d(p1[0], p1[1], p2[0], p2[1]));
      // Offered without blanks and with the comma already there, so the user only adds the
      // spacing. A failed pick leaves the default empty and the question is still asked.
      if (span > 0) defaultanswer = core::replaceall(core::formatlength(span), " ", "") + ",";
    }
  }
  const std::string answer =
      platform::inputbox(functions::spanspacinghelptext(), "Span/Spacing Function", defaultanswer);
  const std::size_t comma = answer.find(',');
  // Text is needed on both sides of the comma: a cancelled box, ",12" or "20-0," leaves the
  // quantity as it was.
  if (comma == std::string::npos || comma < 1 || comma + 1 >= answer.size()) return;
  std::string spantext = answer.substr(0, comma);
  const std::int32_t span = lengthcalcwrap(spantext);
  const std::string u = core::ucase(answer);
  // With an @ or R the whole answer, span text included, goes to the spacing-list counter;
  // otherwise the part after the comma is one single spacing.
  if (u.find('@') != std::string::npos || u.find('R') != std::string::npos) {
    if (core::countoccurrences(answer, "@") <= 9) {
      lineat(index).qty = functions::barcountfromspacings(answer, span);
    } else {
      platform::msgbox("Too many @ signs, 9 maximum", platform::okonly, "Span/Spacing");
    }
    return;
  }
  std::string spacingtext = answer.substr(comma + 1);
  core::inchtexttolengthtext(spacingtext);
  const std::int32_t spacing = lengthcalcwrap(spacingtext);
  lineat(index).qty = functions::barsinspan(span, spacing);
}

// Returns 0 when the text is no finished command here, 1 when it was carried out and 2 when V
// lacks two lines above. VSET and VSETX also end in 0, although their questions were asked. V can
// move index to another line.
int qtycommands(int& index, std::string& celltext) {
  if (index < 1 || index > dg.n()) return 0;
  const std::string t = up(celltext);
  if (t == "VSET") varygroup(false);
  if (t == "VSETX") varygroup(true);
  if (t == "LL" && index >= 2) {
    copyneighbour(index, -1);
    return 1;
  }
  if (t == "NL" && index < dg.n()) {
    copyneighbour(index, +1);
    return 1;
  }
  if (t == "QS") {
    // The row apply has already stored the typed text as the quantity, so the calculator starts
    // from the saved oldqty. The result comes back in the same field, and an untouched field
    // therefore restores the old quantity.
    cq.qtycalctotalquantity = cq.oldqty;
    stockqtycalc(lineat(index));
    lineat(index).qty = cq.qtycalctotalquantity;
    return 1;
  }
  if (t == "Q") {
    // Cleared first, so that a declined or failed pick does not hand the calculator an earlier
    // area.
    cq.qtycalcpickedlength = 0;
    cq.qtycalcpickedwidth = 0;
    const auto answer = platform::msgbox("Pick Area from CAD Drawing?", platform::yesno + platform::defaultbutton2,
                                         "Quantity Calculator");
    if (answer == platform::resyes) {
      std::int32_t length = 0, width = 0;
      if (codeqtyhooks.qtycalcpickarea(length, width)) {
        cq.qtycalcpickedlength = length;
        cq.qtycalcpickedwidth = width;
      }
    }
    cq.qtycalctotalquantity = cq.oldqty;
    cq.qtycalcformtop = dg.form.top + 0.7 * 1440;
    cq.qtycalcformleft = dg.form.left + 3.45 * 1440;
    calculatorhooks.showqtycalc();
    lineat(index).qty = cq.qtycalctotalquantity;
    return 1;
  }
  if (t.rfind("SS", 0) == 0) {
    qtyspanspacing(index, t);
    return 1;
  }
  std::string command = t;
  // The apostrophe is optional: 'C and C both copy. The row apply skips its cell store for 'C and
  // 'M.
  if (!command.empty() && command[0] == '\'') command = command.substr(1);
  if (command == "C" || command == "M") {
    copymovelines(index, celltext);
    return 1;
  }
  if (command == "V") return variedlengths(index) ? 1 : 2;
  if (command == "MA") {
    popupmacro(index);
    return 1;
  }
  return 0;
}

}  // namespace detailing
