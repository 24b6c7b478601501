// The pop-up macro formula ("MA" in Qty): a quantity, a size and a formula typed in one box are
// evaluated through a scratch line of the macros table and a temporary MACR line, and the
// generated lines replace the edited line.
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"

namespace detailing {

namespace {

using editing::crlf;
using editing::lineat;

// Evaluates a typed formula by lending it to the regular macro engine. The formula goes into this
// slot of the macros table under the ID "50", a temporary MACR line asking for that ID generates
// the bars into dg.dwork, and the table is restored straight afterwards. The generated bars then
// take over the edited line's release, label and multiplier fields and replace it in the grid.
// Those fields must be read before the edited line is deleted.
constexpr std::size_t scratch = 50;

std::string macroline(std::size_t k) {
  auto& m = store::stg.macrolines;
  return k < m.size() ? m[k] : std::string();
}

std::string macroprompt() {
  const bool imperial = settings::gs.isimperiallengths != 0;
  const std::string ask = "Enter Qty, Size, Formula (separate with commas)";
  const std::string example = "example: 22,4,S90+1.33X[23-6]+48D";
  std::string p = ask + crlf + example + crlf + crlf;
  for (std::size_t k = 13; k <= 28; ++k) {
    std::string text;
    if ((k == 19 && !imperial) || (k == 20 && imperial)) {
      text = imperial ? "IMPERIAL File: ALL lengths are assumed to be IMPERIAL"
                      : "METRIC File: ALL lengths are assumed to be METRIC";
    } else if (k < 23) {
      text = core::trimvariant(core::left(macroline(k), 40));
      if (k == 22) text = core::replaceall(text, "of Macro", "of Pop-Up Macro");
    } else if (k <= 27) {
      text = core::trimvariant(core::left(macroline(k), 40));
      // Shows the table's length variables as lengths written out in brackets, the form used in
      // the pop-up: L3 becomes [39-03].
      for (char d = '1'; d <= '5'; ++d)
        text = core::replaceall(text, std::string("L") + d, std::string("[") + d + "9-0" + d + "]");
    } else {
      text = "S90+SQRT([5-0]X[5-0]-[4-0]X[4-0])";
    }
    p += text + crlf;
  }
  p += std::string(40, '_') + crlf + crlf + ask + crlf + example;
  return p;
}

}  // namespace

void popupmacro(int index) {
  if (index < 1 || index > dg.n()) return;
  const std::string answer = platform::inputbox(macroprompt(), "Pop-Up Macro Formula", "");
  bool valid = !core::isblanktext(answer);
  std::int32_t qty = 0;
  std::string size, formula;
  if (valid) {
    std::vector<std::string> pieces(21);
    std::int16_t count = 0;
    std::string a = answer;
    try {
      core::splitcommalist(a, pieces, count);
    } catch (...) {
      count = 20;
    }
    // Half quantities round to even, so 2.5 gives 2, and 0.5 gives 0, which is refused below.
    qty = count >= 1 ? static_cast<std::int32_t>(core::roundhalfeven(core::val(pieces[1]))) : 0;
    if (count >= 2) size = core::trimvariant(pieces[2]);
    if (count >= 3) formula = core::trimvariant(pieces[3]);
    valid = qty >= 1 && !formula.empty() && materials::materialindexbysize(size) != 0;
    if (!valid) {
      core::playerrorsound();
      platform::msgbox(answer + crlf + "This pop-up macro has an invalid qty or size", platform::okonly,
                       "Pop-Up Macro Formula Error");
    }
  }
  // A cancelled or blank box gets here without a message; in both cases the line stays untouched.
  if (!valid) {
    zactivateindex(index, 14);
    return;
  }
  platform::ui().hourglass(true);
  auto& m = store::stg.macrolines;
  if (m.size() <= scratch) m.resize(scratch + 1, std::string(100, ' '));
  // The replacements at positions 40 and 80 would throw on a string too short to reach them.
  if (m[scratch].size() < 83) m[scratch].resize(83, ' ');
  const std::string kept = m[scratch].substr(40);
  // 40 characters of formula starting at position 40 put the ID at 80 and 81; a longer formula is
  // cut.
  m[scratch].replace(40, 42, core::padright(core::left(formula, 40), 40) + "50");
  // The engine takes the first line whose ID is "50": other lines with that ID, and a third ID
  // character on the scratch line, would make it evaluate some other macro than the one typed.
  std::vector<std::pair<std::size_t, std::string>> ids;
  for (std::size_t k = 1; k < m.size(); ++k) {
    if (m[k].size() < 81) continue;
    if (k != scratch && !core::sametextignorecase(m[k].substr(80), "50")) continue;
    ids.emplace_back(k, m[k].substr(80));
    m[k].replace(80, std::string::npos, std::string(m[k].size() - 80, ' '));
  }
  m[scratch].replace(80, 2, "50");
  store::barline temp;
  store::clearbarline(temp);
  temp.code = "MACR";
  temp.szgr = core::padright(core::left(size, 12), 12);
  temp.dfinputs[3] = qty;
  // The ID is packed as two character codes: 53 * 100 + 48 = 5348.
  temp.dfinputs[4] = '5' * 100 + '0';
  auto& w = dg.dwork;
  w.assign(2, store::barline{});
  double weight = 0;
  lines::generatefunctionbars(temp, w, weight);
  codeqtyhooks.cadbendsubstitute(w);
  // The IDs go back first, because the scratch line's saved ID is the temporary "50"; the next
  // statement then overwrites it with the original text. In reverse order the "50" would remain.
  for (const auto& [k, id] : ids) m[k].replace(80, std::string::npos, id);
  m[scratch].replace(40, std::string::npos, kept);
  // Slot 0 is unused, so two entries mean one line: an empty result still leaves a blank line to
  // replace the edited one.
  if (w.size() < 2) w.assign(2, store::barline{});
  if (settings::gs.parmsline189)
    w[1].comment = core::padright(formula.size() > 23 ? formula.substr(0, 20) + "..." : formula, 30);
  // A reference into the grid, to be used only until deletearraylines removes the line.
  const store::barline& edited = lineat(index);
  for (std::size_t k = 1; k < w.size(); ++k) {
    w[k].fab = edited.fab;
    w[k].relindex = edited.relindex;
    w[k].lab = edited.lab;
    w[k].ep = edited.ep;
    w[k].req = edited.req;
    w[k].times = edited.times;
    w[k].plusminus = edited.plusminus;
  }
  const std::size_t generated = w.size() - 1;
  deletearraylines(index, index);
  insertarraylines(index);
  int at = std::min(index, dg.n());
  zactivateindex(at, bending::linehasbendtype(lineat(at)) ? 19 : 21);
  platform::ui().hourglass(false);
  // Two or more lines push the rows below down, so the page is redrawn; a single line replaces the
  // old one in its own row.
  if (generated >= 2) showgridpageofindex(at);
  else arraylinetogridrow(at);
  dg.leavecellbusy = 0;
  cmdtotwtrefreshsub();
}

}  // namespace detailing
