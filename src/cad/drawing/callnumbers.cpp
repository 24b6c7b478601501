/*
 * Finds, hands out and looks up callout numbers over 1-based bar line lists, so the loops start at
 * element 1 and a result of 0 can mean that nothing was found. The overloads without a list pass
 * the detailing screen's array to the ones that do the work. Two further helpers answer questions
 * from the CAD preference values in cg, and installcallnumbers hands the size text function to a
 * hook of the detailing screen.
 */
#include "cad/drawing/callnumbers.h"

#include <algorithm>
#include <limits>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutsize.h"
#include "core/numbers.h"
#include "core/text.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"

namespace cad {

std::int32_t Callnohigh(const std::vector<store::barline>& lines) {
  std::int32_t high = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) high = std::max<std::int32_t>(high, lines[i].callno);
  return high;
}
std::int32_t Callnohigh() { return Callnohigh(detailing::dg.linearray); }

std::int32_t Labelnohigh(std::vector<store::barline>& lines) {
  std::int32_t high = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& l = lines[i];
    if (functions::iscommentline(l)) continue;
    if (functions::linehasfunctioncode(l)) continue;
    high = std::max<std::int32_t>(high, core::numtextint16(core::digitsonly(l.detlabel)));
  }
  return high;
}
std::int32_t Labelnohigh() { return Labelnohigh(detailing::dg.linearray); }

std::int32_t Lastorfirstlineofcallout(const std::vector<store::barline>& lines, std::int32_t callno, flag tffirst) {
  if (callno == 0) return 0;
  std::int32_t found = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].callno != callno) continue;
    // Without tffirst the loop runs on and later matches overwrite found, so the last one remains.
    found = static_cast<std::int32_t>(i);
    if (tffirst) break;
  }
  return found;
}
std::int32_t Lastorfirstlineofcallout(std::int32_t callno, flag tffirst) {
  return Lastorfirstlineofcallout(detailing::dg.linearray, callno, tffirst);
}

bool zassigncallnumberinDarrayifzero(std::vector<store::barline>& lines) {
  bool all = true;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].callno >= 1) continue;
    // The highest number is looked up afresh for each unnumbered line, so a number given a moment
    // ago counts: call numbers 3, 0, 0 become 3, 4, 5.
    const std::int32_t next = Callnohigh(lines) + 1;
    // A number beyond the line's 16 bits would wrap into a number another callout may own.
    if (next > std::numeric_limits<std::int16_t>::max()) {
      all = false;
      continue;
    }
    lines[i].callno = static_cast<std::int16_t>(next);
  }
  return all;
}
bool zassigncallnumberinDarrayifzero() { return zassigncallnumberinDarrayifzero(detailing::dg.linearray); }

flag calloutreverseorderoflines(const std::string& zcode) {
  const std::string code = core::ucase(core::trimvariant(zcode));
  if (code.size() < 2) return core::flagfalse;
  flag result = core::flagfalse;
  for (int n : {68, 69, 70}) {
    const std::string& line = cg.cadparmslines[static_cast<std::size_t>(n)];
    std::string v = core::ucase(core::trimvariant(core::mid(line, 41)));
    if (v.empty()) continue;
    // The added blank turns into a closing comma: "A1 B2" becomes "A1,B2,". The empty piece after
    // that comma ends the walk below, which looks at 20 items at most.
    v += " ";
    v = core::replaceall(v, "  ", " ");
    v = core::replaceall(v, " ", ",");
    std::size_t from = 0;
    for (int item = 0; item < 20 && from <= v.size(); ++item) {
      const std::size_t comma = v.find(',', from);
      const std::string piece = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (piece.empty()) break;
      if (!core::isblanktext(piece) && core::sametextignorecase(piece, code)) result = core::flagtrue;
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  }
  return result;
}

std::string MKmarkprefixmaybe(const std::string& mark) {
  // The prefix is joined without a blank, so mark 501 becomes MK501.
  if (cg.cadprefline55 && !core::isblanktext(mark)) return "MK" + mark;
  return mark;
}

void installcallnumbers() {
  detailing::screenhooks.barsizeunitstext = [](const std::string& size) { return barsizeunitstext(size); };
}

}  // namespace cad
