/*
 * Small helpers that depend only on their arguments and share no state: two build the printed text
 * of a dimension, the third rewrites a line in place.
 */
#include "bending/checks/linetext.h"

#include "units/lengths.h"
#include "core/text.h"

namespace bending {

std::string turnsarcstext(const std::string& text, const std::array<std::int32_t, 13>& dims,
                          std::int16_t n, const std::string& bendtype) {
  const std::string t = core::trimvariant(bendtype);
  const char* suffix = nullptr;
  if (t == "9FX" && n == 8)
    suffix = " Arcs";
  else if ((t == "T99" || t == "SP" || t == "SPS") && n == 4)
    suffix = " trn";
  else if (t == "SPR" && (n == 1 || n == 2 || n == 4 || n == 6 || n == 8))
    suffix = " trn";
  if (!suffix) return text;
  std::string count = core::formatlength(dims[static_cast<std::size_t>(n)]);
  // The count is the whole feet (imperial) or the whole value (metric) of the length.
  const std::size_t dash = core::instr(count, "-");
  // "12-6" becomes "12"; a dash in first position is left alone.
  if (dash > 1) count = core::left(count, static_cast<std::int64_t>(dash) - 1);
  return core::trimblanks(count) + suffix;
}

void appendholdcritmark(std::string& text, std::int32_t n, std::int32_t code,
                        core::flag shortform) {
  if (code == 0) return;
  std::string mark = code > 0 ? "FB" : "CR";
  if (code < 0) code = -code;
  // Code 407 names slots 4 and 7; the sign had to go first, as it would carry into both parts.
  const std::int32_t first = code / 100;
  const std::int32_t second = code % 100;
  if (n != first && n != second) return;
  if (shortform && text.size() >= 5) mark = mark.substr(0, 1);
  text = mark + text;
}

void settype17(store::barline& line) {
  line.typ = "17";
  // Each slot is read before it is overwritten, so this order matters; the old C and D are lost.
  line.dim[4] = line.dim[7];
  line.dim[3] = line.dim[2];
  line.dim[2] = line.dim[1];
  line.dim[7] = 0;
  line.dim[1] = 0;
}

}  // namespace bending
