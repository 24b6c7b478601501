/*
 * Appends bar lines generated from a function line to a 1-based array and works out the bend type,
 * dimensions and tag length of hooked run bars. An append goes through appendblankline, which
 * keeps the count and the array size in step, and then takes its header from the function line.
 * The bend type follows from which hooks exist and at what angles.
 */
#include "functions/engine/generatedlines.h"

#include "bending/types/bendtypes.h"
#include "bending/lengths/linelengths.h"
#include "core/basic.h"
#include "units/lengths.h"

namespace functions {

namespace {

constexpr std::size_t dimA = 1, dimB = 2, dimC = 3, dimG = 7;

// Quantity, code, mark and dimensions are left alone, so callers set what they need themselves.
void copyheader(store::barline& to, const store::barline& from) {
  to.fab = from.fab;
  to.relindex = from.relindex;
  to.lab = from.lab;
  to.ep = from.ep;
  to.req = from.req;
  to.szgr = from.szgr;
  to.plusminus = from.plusminus;
  to.times = from.times;
  to.estmult = from.estmult;
}

}  // namespace

store::barline& appendblankline(std::vector<store::barline>& lines, std::int32_t& count) {
  // The limit is tested before the count moves, so a throw leaves count and lines as they were.
  if (count >= maxgeneratedlines) throw generationfailure("too many generated lines");
  ++count;
  if (lines.size() < static_cast<std::size_t>(count) + 1) lines.resize(static_cast<std::size_t>(count) + 1);
  store::barline& line = lines[static_cast<std::size_t>(count)];
  // The array may already be longer than the count, so an old line in this place is cleared. The
  // returned reference lasts only until the array grows again.
  line = store::barline{};
  return line;
}

// functionline must not be an element of lines: growing the array could move it before its header
// is read.
void appendgeneratedline(std::vector<store::barline>& lines, std::int32_t& count,
                         const store::barline& functionline, std::int32_t quantity) {
  store::barline& line = appendblankline(lines, count);
  copyheader(line, functionline);
  line.qty = quantity;
}

void copyfunctionheader(std::vector<store::barline>& lines, std::int32_t index,
                        const store::barline& functionline, std::int32_t quantity, std::int16_t setquantity) {
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return;
  store::barline& line = lines[static_cast<std::size_t>(index)];
  copyheader(line, functionline);
  if (setquantity) line.qty = quantity;
}

void addhookedbarline(std::vector<store::barline>& lines, std::int32_t& count,
                      const store::barline& functionline, std::int32_t quantity, std::int32_t length,
                      const std::string& note, std::int32_t hook1, std::int32_t hook2,
                      const std::string& mark, std::int32_t angle1, std::int32_t angle2) {
  bool offset = false;
  // Unless both angles are 135, each is cut down to a multiple of 90: 91 with 180 gives 90, 180
  // and offset, while 135 with 90 gives 90 and 90 without offset.
  if (!(angle1 == 135 && angle2 == 135)) {
    const std::int32_t r1 = angle1 % 90, r2 = angle2 % 90;
    angle1 -= r1;
    angle2 -= r2;
    offset = r1 + r2 == 1;
  }
  if (hook1 == 0) angle1 = 0;
  if (hook2 == 0) angle2 = 0;
  if (quantity < 1) return;

  appendgeneratedline(lines, count, functionline, quantity);
  store::barline& line = lines[static_cast<std::size_t>(count)];
  line.taglen = core::roundtowholeinchifset(length);
  line.comment = core::left(note, 30);

  // An angle of 135 is left here only if both ends asked for it. A zero hook has since set its own
  // angle to 0, and the single remaining hook makes type 36 instead of T17.
  if (!offset && (angle1 == 135 || angle2 == 135)) {
    line.mark = mark;
    if (angle1 == 135 && angle2 == 135) {
      line.typ = "T17";
      line.dim[dimA] = hook1;
      line.dim[dimB] = length;
      line.dim[dimG] = hook2;
      line.taglen = core::roundtowholeinchifset(hook1 + length + hook2);
    } else {
      line.typ = "36";
      line.dim[dimB] = length;
      line.dim[dimC] = hook1 + hook2;
      bending::type36fix(line);
      line.taglen = core::roundtowholeinchifset(line.dim[dimC] + line.dim[dimB]);
    }
    return;
  }
  if (angle1 > 0 || angle2 > 0) {
    line.mark = mark;
    line.typ = "2";
    if ((angle1 == 90 && angle2 == 180) || (angle1 == 180 && angle2 == 90)) line.typ = "T5";
    else if (angle1 == 180 || angle2 == 180) line.typ = "1";
    line.dim[dimA] = hook1;
    line.dim[dimB] = length;
    line.dim[dimG] = hook2;
    line.taglen = core::roundtowholeinchifset(length + hook1 + hook2);
  }
  // An offset bar changes type only with a hook at both ends. For T5 the second hook also moves
  // from G to C.
  if (offset && line.dim[dimA] > 0 && bending::linehasbendtype(line) && line.dim[dimG] > 0) {
    const std::string t = core::rtrimblanks(line.typ);
    if (t == "1") {
      line.typ = "24";
    } else if (t == "2") {
      line.typ = "8";
    } else if (t == "T5") {
      line.typ = "18";
      line.dim[dimC] = line.dim[dimG];
      line.dim[dimG] = 0;
    }
  }
}

void addhookedbarlinebycode(std::vector<store::barline>& lines, std::int32_t& count,
                            const store::barline& functionline, std::int32_t quantity, std::int32_t length,
                            const std::string& note, std::int32_t hook1, std::int32_t hook2,
                            std::int16_t hookcode, const std::string& mark) {
  const std::int32_t angle = hookcode == 1 ? 180 : hookcode == 2 ? 135 : 90;
  addhookedbarline(lines, count, functionline, quantity, length, note, hook1, hook2, mark, angle, angle);
}

}  // namespace functions
