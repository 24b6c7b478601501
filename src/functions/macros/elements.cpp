/*
 * Computes bar counts, hook dimensions, placement notes and mesh quantities for the element
 * functions and writes them into function lines and generated lines. Most steps stand alone and
 * work on the records handed in; mesh is also reached through a handler registered with the
 * engine, and the joining of beam bars leaves its result in the shared fg.structurelines as well.
 * Line arrays keep slot 0 unused, so loops start at 1 and a count is the vector size less one.
 * Steps that need a bar size read it from the size-grade first and leave their targets untouched
 * when that fails.
 */
#include "functions/macros/elements.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "bending/lengths/arcsplit.h"
#include "bending/types/bendtypes.h"
#include "bending/types/hooklengths.h"
#include "bending/lengths/linelengths.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/engine.h"
#include "functions/engine/generatedlines.h"
#include "functions/engine/state.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/barcounts.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Positions in a line's dim array. They do not follow the alphabet throughout: J is 8 and H is 10.
// hooklength takes the same numbers as its first argument.
constexpr std::size_t dimA = 1, dimB = 2, dimG = 7, dimJ = 8, dimH = 10;

// The size-grade read as a whole number; false when it does not begin with one.
bool sizenumber(const store::barline& line, std::int16_t& size) {
  // The cast to unsigned char is needed because isdigit is undefined for negative char values. A
  // number too large for 16 bits also gives false.
  const std::string t = core::trimvariant(line.szgr);
  if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return false;
  return core::tryint16(core::val(t), size);
}

// Compares exactly, so callers trim and upper-case the text first.
bool inlist(const std::string& t, std::initializer_list<const char*> list) {
  for (const char* c : list)
    if (t == c) return true;
  return false;
}

}  // namespace

bool radialstaggertest(std::int32_t total, std::int32_t length1, std::int32_t length2, std::int32_t length3) {
  if (length1 <= 0 || length2 <= 0 || length3 <= 0 || total <= 0) return false;
  if (!(length2 < length1)) return false;
  const double t = total;
  return std::abs(0.5 - (t - length1) / t) < 0.15 && std::abs(0.75 - (t - length2) / t) < 0.15;
}

radialgroups radialgroupsof(std::int32_t radius, std::int32_t spacing, std::int32_t clearance,
                            std::array<std::int32_t, 3> inner, std::int32_t degrees) {
  radialgroups g;
  // Degrees outside 5 to 359, such as 0 or 360, mean the full circle. For a radius of 1000 without
  // clearance, 90 degrees give an arc of about 1571 and the full circle about 6283.
  const bool sector = degrees >= 5 && degrees <= 359;
  const std::int32_t length = radius - clearance;
  const double arc = sector ? degrees / 360.0 * 2 * length * core::pi : 2 * length * core::pi;
  // A closed circle is counted as a run along its edge, both ends included: the drawing lays
  // the same n bars at 360 / n degrees apart, so none stands twice.
  g.count = barsinspan(core::clng32(arc), spacing);
  g.radius = inner;
  // Zeros compare as last and the rest run downwards, so {0, 300, 500} becomes {500, 300, 0}. The
  // group sizes below depend on this order, since bars[i] belongs to radius[i].
  std::sort(g.radius.begin(), g.radius.end(), [](std::int32_t a, std::int32_t b) {
    if ((a == 0) != (b == 0)) return b == 0;
    return a > b;
  });
  for (std::int32_t r : g.radius) g.radii += r != 0;
  const std::int32_t n = g.count;
  // With one radius or none given, the first group keeps the whole count.
  g.bars = {n, 0, 0};
  if (g.radii == 3) {
    g.staggered = radialstaggertest(length, g.radius[0], g.radius[1], g.radius[2]);
    // Later groups are had by subtraction, so the three add up to n whatever the division drops.
    // For n = 10 the stagger gives 5, 2 and 3; without it the groups are 3, 3 and 4.
    g.bars[0] = g.staggered ? n / 2 : n / 3;
    const std::int32_t m = n - g.bars[0];
    g.bars[1] = m / 2;
    g.bars[2] = m - g.bars[1];
  } else if (g.radii == 2) {
    // Nine bars split into 4 and 5.
    g.bars[0] = n / 2;
    g.bars[1] = n - g.bars[0];
  }
  return g;
}

void circularplacementtext(store::barline& line, double centreoffset, std::int32_t pieces1, std::int32_t pieces2,
                           double lap, double spacing, bool fromcentreline, std::int32_t, bool laponly,
                           std::int32_t count1, std::int32_t count2) {
  if (count1 < 1 || count2 < 1) return;
  // Rounding comes before the test for zero, so an offset that rounds to no inches gets the
  // spacing note instead of an offset of nothing.
  const std::int32_t offset = core::roundtoinchnearest(core::clng32(core::roundhalfeven(centreoffset)));
  // Added in 64 bits so that two large piece counts cannot overflow.
  const bool severalpieces = static_cast<std::int64_t>(pieces1) + pieces2 > 1;
  auto text = [](double length) {
    return core::trimvariant(core::formatlengthorinches(core::clng32(core::roundhalfeven(length))));
  };
  std::string placement;
  if (offset != 0) {
    placement = core::trimvariant(core::formatlength(offset)) + " off of center";
  } else {
    placement = "spa" + text(spacing);
    // The first bar's place is left out when the lap note will end in "w/above".
    if (!(severalpieces && !laponly)) {
      if (fromcentreline) placement += ", plc from CL";
      else placement += ", 1st bar " + text(spacing / 2) + " from CL";
    }
  }
  std::string laptext;
  if (severalpieces) {
    laptext = " Lap " + text(lap);
    if (!laponly) laptext += " w/above";
  }
  // The note is shortened in steps, and each step runs if the text is still over 30 characters.
  // The first two replacements save three characters each and can apply to the offset form alone,
  // as the spacing form contains neither word. The lap is given up last.
  if (placement.size() + laptext.size() > 30) placement = core::replaceall(placement, "center", "ctr");
  if (placement.size() + laptext.size() > 30) placement = core::replaceall(placement, " of ", " ");
  if (placement.size() + laptext.size() > 30) laptext.clear();
  line.comment = core::padright(placement + laptext, 30);
}

void circularrunlengths(std::vector<store::barline>& lines, std::int32_t& rememberedlap) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      store::barline& line = lines[i];
      std::int16_t status = 0;
      bending::computetagcutlengths(line, status);
      // The flag goes to the call as a variable, so it is set to -1 again before each of the two
      // questions rather than carrying over an earlier answer.
      std::int16_t asking = -1;
      bending::type9shipstraight(line, asking, "");
      std::int16_t generated = 0;
      std::vector<store::barline> pieces;
      asking = -1;
      // generated and pieces are local to one turn of the loop, so lines does not grow here.
      // rememberedlap is handed from line to line and from the first pass to the second.
      bending::arcsplit(line, asking, rememberedlap, "", 0, generated, pieces);
    }
  }
}

void structparamsshort(const store::barline& functionline, polygonparams& p) {
  const auto& in = functionline.dfinputs;
  p.p1 = in[1];
  p.p2 = in[2];
  p.p3 = in[3];
  p.p4 = in[4];
  p.p5 = in[5];
  p.p6 = in[6];
  p.p7 = in[7];
  p.p8 = in[8];
  p.p9 = in[9];
  p.p10 = in[10];
  p.p11 = in[11];
}

void structparamslong(const store::barline& functionline, polygonparams& params, bool& edgebars) {
  structparamsshort(functionline, params);
  // Any value other than 1 leaves the edge bars off.
  edgebars = functionline.dfinputs[13] == 1;
}

bool meshgenerate(store::barline& functionline, std::int32_t& count, std::vector<store::barline>& lines) {
  auto& in = functionline.dfinputs;
  // The clearance in input 4 comes off both ends of each side. The subtraction is done in double,
  // so large inputs cannot overflow.
  double length = static_cast<double>(in[1]) - 2.0 * in[4];
  double width = static_cast<double>(in[2]) - 2.0 * in[4];
  // Metric sides are brought to quarter inches, because the area below divides by 48 quarter
  // inches to the foot.
  if (settings::gs.ismetriclengths) {
    length = core::mmtoquarterinches(core::clng32(length));
    width = core::mmtoquarterinches(core::clng32(width));
  }
  // A clearance that eats the whole length and the whole width leaves no area; the two
  // negative sides must not multiply into sheets of a mesh nobody can lay.
  if (length <= 0 || width <= 0) {
    // Counts left from an earlier computation are cleared. The result is still true, since an area
    // of nothing is an answer and not a refusal.
    in[6] = 0;
    in[7] = 0;
    functionline.qty = 0;
    return true;
  }
  // Square feet, with input 3 as a percentage added. Sides of 960 and 480 are 20 by 10 feet, so
  // 200, and 10 in input 3 makes it 220.
  const double area = (length / 48) * (width / 48) * (in[3] / 100.0 + 1);
  const std::int16_t row = materials::materialindexbysize(functionline.szgr);
  // Despite their names, these two values serve here as square feet per sheet and per roll.
  const double persheet = materials::unitpriceheavy(row), perroll = materials::unitpricelight(row);
  // Without an area per unit the counts cannot be had; quantities from an earlier computation
  // must not stand for this one.
  if (persheet <= 0 || perroll <= 0) {
    platform::msgbox("Mesh " + core::trimvariant(functionline.szgr) +
                         ": no square feet per sheet or roll in the materials file or in setup lines 11 and 12."
                         " No mesh line was generated.",
                     platform::okonly + platform::exclamation, "Mesh");
    return false;
  }
  std::int32_t sheets = 0, rolls = 0;
  // Rounds up to whole units; the 0.1 taken off keeps an exact fit from asking for one more. At 50
  // square feet a sheet, 200 gives 199.9 / 50 = 3.998, so 3 + 1 = 4 sheets, and 220 gives 5.
  // Counts go to locals first, so one beyond 32 bits returns false with the line unchanged.
  if (!core::tryint32(core::wholepart((area - 0.1) / persheet) + 1, sheets) ||
      !core::tryint32(core::wholepart((area - 0.1) / perroll) + 1, rolls))
    return false;
  in[6] = sheets;
  in[7] = rolls;
  functionline.qty = functionline.szgr.find('R') != std::string::npos ? rolls : sheets;
  if (functionline.qty > 0) appendgeneratedline(lines, count, functionline, functionline.qty);
  return true;
}

void registermeshhandler() {
  // The result is dropped: a refused mesh simply adds no line.
  registerfunctionhandler(inputs::meshindex,
                          [](engineframe& f) { meshgenerate(f.functionline, f.count, f.lines); });
}

void beamcontinuousbarsjoin(const store::barline& functionline, std::int16_t style, std::int32_t spancount,
                            std::vector<store::barline>& lines, std::int32_t& count,
                            const std::array<std::vector<std::int32_t>, 4>& spanlines,
                            const std::string& topsize, std::int32_t toplap, const std::string& bottomsize,
                            std::int32_t bottomlap, const std::string& centresize) {
  // Set before any return, so the result of an earlier beam cannot remain. The two entries are the
  // unused slot 0 and one empty line.
  fg.structurelines.assign(2, store::barline{});
  const std::int32_t longest = functionline.dfinputs[25];
  if (spancount < 2 || style == 3 || longest == 0) return;

  // Joining happens on a copy, so lines and count stay as they were unless at least one pair is
  // joined. The resize makes every index up to count readable.
  std::vector<store::barline> work = lines;
  if (work.size() < static_cast<std::size_t>(count) + 1) work.resize(static_cast<std::size_t>(count) + 1);
  bool joined = false;
  const std::string sizes[4] = {"", topsize, bottomsize, centresize};
  const std::int32_t typedlaps[4] = {0, toplap, bottomlap, functionline.dfinputs[39]};
  auto valid = [&](std::int32_t index) { return index >= 1 && index <= count; };

  for (int kind = 1; kind <= 3; ++kind) {
    // Bottom bars of style 2 are joined only when the setting allows it.
    if (kind == 2 && style == 2 && !settings::gs.parmsline599) continue;
    store::barline sizeline;
    sizeline.szgr = sizes[kind];
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(sizeline, lap, stock);
    // A lap typed by the user replaces the one looked up for the size; 0 means none was typed.
    if (typedlaps[kind] > 0) lap = typedlaps[kind];
    const std::int64_t maxbar = std::min<std::int64_t>(longest, stock);

    std::vector<std::int32_t> list;
    for (std::int32_t index : spanlines[static_cast<std::size_t>(kind)]) {
      if (index == 0) break;
      list.push_back(index);
    }
    // Bar j takes in the bars after it until one no longer fits. Bars it absorbed have quantity 0
    // and are passed over when their turn as j comes, so the next start is the first bar left out.
    for (std::size_t j = 0; j + 1 < list.size(); ++j) {
      if (!valid(list[j])) continue;
      store::barline& a = work[static_cast<std::size_t>(list[j])];
      // The kind is noted on the working copy and so reaches the caller's lines only if something
      // is joined.
      a.dfinputs[1] = kind;
      if (a.qty <= 0) continue;
      for (std::size_t m = j + 1; m < list.size(); ++m) {
        if (!valid(list[m])) continue;
        store::barline& b = work[static_cast<std::size_t>(list[m])];
        b.dfinputs[1] = kind;
        if (b.qty == 0) continue;
        // The sum is 64-bit, and a bar exactly as long as the limit is refused. With bars of 960,
        // a lap of 96 and a limit of 2880, two give 1824 and three give 2688; a fourth would give
        // 3552, so the run ends at three.
        if (static_cast<std::int64_t>(a.taglen) + b.taglen - lap >= maxbar) break;
        a.dim[dimA] = std::max(a.dim[dimA], b.dim[dimA]);
        a.dim[dimG] = std::max(a.dim[dimG], b.dim[dimG]);
        // For the first bar of the list, when both bars have a hook at A, the hook of the later
        // bar becomes the far end, G.
        if (j == 0 && a.dim[dimA] > 0 && b.dim[dimA] > 0) a.dim[dimG] = b.dim[dimA];
        // Bent bars carry their straight part in B, others in taglen, so the four cases choose
        // which to add. Both tests must run before typ is rewritten below. A bent bar with A 40
        // and B 960 joined to a straight 960 at a lap of 96 gets B 1824 and a taglen of 1864.
        const bool abent = bending::linehasbendtype(a), bbent = bending::linehasbendtype(b);
        if (!abent && !bbent) a.taglen = a.taglen + b.taglen - lap;
        else if (abent && bbent) a.dim[dimB] = a.dim[dimB] + b.dim[dimB] - lap;
        else if (abent) a.dim[dimB] = a.dim[dimB] + b.taglen - lap;
        else a.dim[dimB] = a.taglen + b.dim[dimB] - lap;
        if (a.dim[dimA] + a.dim[dimG] > 0) {
          a.typ = "2";
          a.taglen = a.dim[dimA] + a.dim[dimB] + a.dim[dimG];
        } else {
          a.typ = "";
        }
        // Quantity 0 marks the bar as absorbed; the copying step at the end drops it.
        b.qty = 0;
        joined = true;
      }
    }
  }
  if (!joined) return;

  // Starts with one empty entry to keep the list 1-based. Lines that already had quantity 0 before
  // the joining are dropped too.
  std::vector<store::barline> kept(1);
  for (std::int32_t i = 1; i <= count; ++i)
    if (work[static_cast<std::size_t>(i)].qty != 0) kept.push_back(work[static_cast<std::size_t>(i)]);
  lines = kept;
  count = static_cast<std::int32_t>(kept.size()) - 1;
  fg.structurelines = kept;
}

void tieleglengths(double& hooka, double& hookg, const std::string& bendtype, const store::barline& line) {
  std::int16_t size = 0;
  if (!sizenumber(line, size)) return;
  const std::string t = core::ucase(core::trimvariant(bendtype));
  // The lists overlap: T6, T8 and T3A receive both hooks, the others just A. For a type in no list
  // the caller's values remain as they were.
  if (inlist(t, {"T2", "T4", "S4", "S5", "S6", "S7", "S8", "S9", "T6", "T7", "T8", "T3B", "T12"}))
    hooka = bending::hooklength(1, t, size, false);
  else if (inlist(t, {"T1", "S1", "S2", "S3", "T3A"}))
    hooka = bending::hooklength(1, t, size, true);
  if (inlist(t, {"T6", "T8", "T3A"})) hookg = bending::hooklength(7, t, size, true);
}

void stirrupdims(store::barline& line, const store::barline& functionline, const std::string& bendtype) {
  std::int16_t size = 0;
  if (!sizenumber(functionline, size)) return;
  // The line's own type chooses which dimension is filled, while the hook length is looked up for
  // the bendtype passed in and the size of the function line.
  const std::string own = core::ucase(core::trimvariant(line.typ));
  if (inlist(own, {"S1", "S2", "S2A", "S3", "T1"}))
    line.dim[dimH] = bending::hooklength(10, bendtype, size, true);
  else if (inlist(own, {"S7", "S8", "S9"}))
    line.dim[dimJ] = bending::hooklength(8, bendtype, size, false);
}

void seismictiehooks(std::int16_t codeindex, const store::barline& functionline, std::vector<store::barline>& lines,
                     std::int32_t index) {
  if (codeindex != 13 || index < 1 || static_cast<std::size_t>(index) >= lines.size()) return;
  std::int16_t size = 0;
  // Read before the line is touched, so an unreadable size leaves its type and dimensions alone.
  if (!sizenumber(functionline, size)) return;
  store::barline& line = lines[static_cast<std::size_t>(index)];
  line.typ = "T3A";
  const std::int16_t hook = bending::hooklength(1, "T3A", size, true);
  line.dim[dimA] = hook;
  line.dim[dimG] = hook;
}

void piercoatingcopy(const store::barline& functionline, std::vector<store::barline>& lines) {
  // A blank coating returns early so that it does not erase a coating the lines already have.
  if (core::isblanktext(functionline.ep)) return;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].qty > 0) lines[i].ep = functionline.ep;
}

}  // namespace functions
