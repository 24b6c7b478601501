/*
 * Offers to split a straight reinforcing bar that is over a length limit into stock-length pieces
 * joined by laps. The one public function takes a line number of the open list, works out which
 * limit the bar exceeds, asks for stock length and lap in one box and hands the answer to the
 * splitting function. The pieces are left in dg.dwork from index 1 on, and the bar list itself is
 * not written. True means dwork holds one or two result lines, false that there is nothing to put
 * in.
 */
#include <string>
#include <utility>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/leaving/leaving.h"
#include "detailing/editing/lineediting.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"
#include "lines/barcheck.h"
#include "functions/runs/runtexts.h"
#include "functions/runs/stocksplit.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

namespace {

void setnote(store::barline& line, const std::string& text) { line.comment = core::padright(text, 30); }

std::string withoutblanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

// The answer "stock , lap": both lengths, or false when it does not hold two.
bool readstockandlap(const std::string& answer, std::int32_t& stock, std::int32_t& lap) {
  stock = lap = 0;
  const auto comma = answer.find(',');
  // A comma at either end is refused, because one side would be empty; both lengths then stay
  // zero, which the caller's range check turns down.
  if (comma == std::string::npos || comma < 1 || comma + 1 >= answer.size()) return false;
  std::string stocktext = core::trimvariant(answer.substr(0, comma));
  std::string laptext = core::trimvariant(answer.substr(comma + 1));
  stock = lengthcalcwrap(stocktext);
  lap = lengthcalcwrap(laptext);
  return true;
}

}  // namespace

bool longstraightbarmaybesplit(int index) {
  dg.dwork.assign(2, store::barline{});
  if (index < 1 || index > dg.n()) return false;
  store::barline line = dg.linearray[static_cast<std::size_t>(index)];
  if (!materials::isrebarsize(line) || bending::linehasbendtype(line) || functions::linehasfunctioncode(line))
    return false;
  line = dg.linearray[static_cast<std::size_t>(index)];  // the code as it was typed

  const auto& gs = settings::gs;
  const double limitfeet = gs.taglengthwarning;
  const std::int32_t quarters = core::lengthinquarterinches(line.taglen);
  // The lowest of the limits in force that the bar is over (0: none).
  double limit = 0;
  // Limits are in quarter inches, 48 to the foot, so 2880 is 60 feet and 1920 is 40. With a
  // warning length of 50 feet and parmsline156 on, a 55-foot bar (2640) is over both 2400 and
  // 1920, and 1920 is kept. A bar exactly at a limit is not over it.
  for (const auto& [inforce, quarterslimit] :
       {std::pair{limitfeet == 0, 2880.0}, std::pair{gs.parmsline156 != 0, 1920.0},
        std::pair{limitfeet > 0, limitfeet * 48}})
    if (inforce && quarters > quarterslimit && (limit == 0 || quarterslimit < limit)) limit = quarterslimit;
  if (limit == 0) return false;

  core::playerrorsound();
  // A metric job reads the limit and the bar in millimetres too, under the question.
  const std::string injobunits = lines::taglengthlimitinjobunits(line.taglen, limit, gs.isimperiallengths != 0);

  std::int32_t tablelap = 0, tablestock = 0;
  core::stockandlapforline(line, tablelap, tablestock);
  const std::string answer = platform::inputbox(
      lines::taglengthwarningtext() + "\r\n" + "split line?" + (injobunits.empty() ? "" : "\r\n\r\n" + injobunits),
      "Line" + core::numstr(index), core::formatlength(tablestock) + " , " + core::formatlength(tablelap));
  dg.splitasked = -1;
  std::int32_t stock = 0, lap = 0;
  readstockandlap(answer, stock, lap);
  // A lap as long as the stock would add no length per piece, so only a shorter one is accepted.
  if (!(lap >= 1 && lap < stock)) return false;

  std::int32_t full = 0, shorts = 0, shortlength = 0, extra = 0;
  double feet = 0;
  functions::splitrunintostockbars(line.taglen, stock, lap, full, shorts, shortlength, feet, 0, 0, extra);

  const bool two = full > 0 && shorts > 0;
  // Copies of the line carry over the fields that are not set below; index 0 is only filler.
  dg.dwork.assign(two ? 3 : 2, line);
  store::barline& first = dg.dwork[1];
  if (full > 0) {
    // Counts come per run: 10 bars with 2 full pieces each give 20.
    first.qty = line.qty * full;
    first.taglen = stock;
    // A cut length that was kept for the bar is kept for its pieces too.
    if (line.cutlen != 0) first.cutlen = stock;
  }
  // A lap is noted only where there is a joint: two full pieces, or one full and a short.
  if (full >= 2 || (full == 1 && shortlength >= 1)) {
    const std::string runs = core::numtext(line.qty) + " run" + (line.qty > 1 ? "s" : "");
    const std::string laptext = withoutblanks(core::formatlengthorinches(lap));
    const std::string note = runs + (runs.size() + laptext.size() > 17 ? ",Lap" : ", Lap ") + laptext;
    if (core::isblanktext(line.comment) != 0 && gs.parmsline530 == 0) setnote(first, note);
  }
  if (two) {
    store::barline& second = dg.dwork[2];
    second.qty = line.qty * shorts;
    second.taglen = shortlength;
    if (line.cutlen != 0) second.cutlen = shortlength;
    if (gs.parmsline530 == 0)
      setnote(second, "1 run=" + core::numtext(static_cast<double>(full) / shorts) +
                          functions::stocklengthtext(stock) + "+ 1 short");
  }
  if (gs.cadprefsline45 != 0)
    for (std::size_t k = 1; k < dg.dwork.size(); ++k) dg.dwork[k].comment = core::ucase(dg.dwork[k].comment);
  return true;
}

}  // namespace detailing
