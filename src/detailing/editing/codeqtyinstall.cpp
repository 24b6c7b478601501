// The tag length picked in the drawing with a size typed as "5P", the stored length of a drawing
// distance, the default services of codeqtyhooks and the installation of the stages.
#include <cmath>

#include "bending/types/envelope.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridactions.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

// Turns what the user picks in the drawing into stored line values, and holds the global hook set
// through which the editing stages reach the drawing. A size ending in P runs sizepickfromdrawing:
// the size is stored first, then the pick hook leaves its result in cq.pickedentity, and the tag
// length is read from that entity or, without one, from two picked points. Stored lengths are
// whole quarter inches in an imperial job and whole millimetres otherwise, so measured values pass
// through one scale before they reach a line.
codeqtyhookset codeqtyhooks;

void resetcodeqtystate() { cq = codeqtystate{}; }

// Floors, so 10.3 inches is 41.2 quarters and is stored as 41; a negative distance moves away from
// zero.
std::int32_t inchestostoredlength(double d) {
  if (settings::gs.isimperiallengths) return static_cast<std::int32_t>(std::floor(d * 4));
  return static_cast<std::int32_t>(std::floor(d));
}

// Rounds to the nearest unit with ties to even: 10.125 inches is 40.5 quarters and gives 40. Only
// imperial lengths then go through the whole-inch setting.
std::int32_t inchestostoredlength2(double d) {
  if (settings::gs.isimperiallengths)
    return core::roundtowholeinchifset(static_cast<std::int32_t>(core::roundhalfeven(d * 4)));
  return static_cast<std::int32_t>(core::roundhalfeven(d));
}

void hidescreenwhilepicking(bool hidden) { actionhooks.hidescreen(hidden); }

bool picktwopoints(double first[2], double second[2], const std::string& firstprompt, const std::string& secondprompt) {
  point2d a, b;
  hidescreenwhilepicking(true);
  // A failed first pick skips the second. The screen comes back either way, and both points are
  // written even on failure, so callers must test the result.
  const bool both = actionhooks.cadpickpoint(a, firstprompt) && actionhooks.cadpickpointfull(b, secondprompt, a);
  hidescreenwhilepicking(false);
  first[0] = a.x;
  first[1] = a.y;
  second[0] = b.x;
  second[1] = b.y;
  return both;
}

void sizepickfromdrawing(int index, std::string& celltext) {
  if (index < 1 || index > dg.n()) return;
  auto& l = editing::lineat(index);
  std::string t = core::ucase(core::trimvariant(celltext));
  // A lone P has no size before it and is left alone.
  if (t.size() < 2 || t.back() != 'P') return;
  t.pop_back();
  celltext = t;
  l.szgr = core::padright(core::left(materials::sizealias(t), 12), 12);
  cq.pickedfunctioncode = "P";
  cq.pickedentity = cadentity{};
  // The blank size text keeps the hook from storing a size over the one set above.
  std::string none;
  codeqtyhooks.cadpickstructure(functions::codedlineat(dg.linearray, index), none, true, false, "");
  auto& m = editing::lineat(index);
  const double factor = settings::gs.isimperiallengths ? 4 : 1;
  const cadentity e = cq.pickedentity;
  if (e.empty()) {
    double p1[2] = {0, 0}, p2[2] = {0, 0};
    const bool second = picktwopoints(p1, p2, "Pick the First of your 2 points", "Pick the Second of your 2 points");
    // A failed pick keeps the old tag length, though the size is already stored.
    if (second) m.taglen = inchestostoredlength2(bending::distance2d(p1[0], p1[1], p2[0], p2[1]));
    return;
  }
  switch (e.kind) {
    case entitykind::line:
    case entitykind::circle:
      m.taglen = inchestostoredlength2(codeqtyhooks.pickedlength(e));
      break;
    case entitykind::arc: {
      const double length = codeqtyhooks.pickedlength(e);
      m.taglen = inchestostoredlength2(length);
      m.dim[2] = m.taglen;
      m.dim[12] = static_cast<std::int32_t>(core::roundhalfeven(factor * e.radius));
      // An arc longer than half its circle takes the other type: at radius 10 the limit is about
      // 31.4.
      m.typ = length > core::pi * e.radius ? "37 " : "9  ";
      break;
    }
    case entitykind::lwpolyline:
    case entitykind::polyline: {
      const double length = codeqtyhooks.pickedlength(e);
      m.taglen = inchestostoredlength2(length);
      // A straight first segment has no radius; leaving here also avoids dividing by a zero sine.
      if (e.bulge1 == 0) break;
      m.dim[2] = m.taglen;
      const double chord = bending::distance2d(e.v1x, e.v1y, e.v2x, e.v2y);
      const double a = std::atan(e.bulge1);
      // The bulge is the tangent of a quarter of the arc's angle: chord 8 and bulge 0.5 give 4 /
      // 0.8 = 5. The sign only tells the direction, hence the absolute values below.
      const double radius = chord * 0.5 / std::sin(2 * a);
      m.dim[12] = static_cast<std::int32_t>(core::roundhalfeven(factor * std::fabs(radius)));
      m.typ = std::fabs(e.bulge1) > 1 ? "37 " : "9  ";
      break;
    }
    default:
      break;
  }
}

void stiffenersfrompanel(store::barline& stif, const store::barline& panel, std::int32_t w) {
  const auto& p = panel.dfinputs;
  const std::int32_t b = p[3];
  std::vector<std::int32_t> positions;
  if (p[13] > 0 && p[14] > 0) {
    if (w + b <= p[15]) positions.push_back(p[15] - w - b);
    positions.push_back(p[13] + p[15] + b);
  }
  if (p[17] > 0 && p[18] > 0) {
    const std::int32_t d = p[1] - p[19];
    if (w + b <= d) positions.push_back(d + b);
    positions.push_back(d - p[17] - w - b);
  }
  // Positions fill the groups without gaps, six inputs apart: the first writes inputs 2 to 5, the
  // second 8 to 11. Groups beyond the last position keep their contents.
  for (std::size_t k = 1; k <= positions.size() && k <= 4; ++k) {
    stif.dfinputs[6 * k - 4] = w;
    stif.dfinputs[6 * k - 3] = p[2] - 2 * b;
    stif.dfinputs[6 * k - 2] = positions[k - 1];
    stif.dfinputs[6 * k - 1] = b;
  }
}

void nopickstructure(const functions::codedline& at, std::string& sizetext, bool, bool forced, const std::string&) {
  if (cq.pickedfunctioncode.empty() && !forced) return;
  if (!at.valid()) return;
  auto& l = at.line();
  if (at.traits().sizeinquestions || core::isblanktext(sizetext)) return;
  const std::string s = core::trimvariant(sizetext);
  // The suffix is cut by its length alone, so 5PD with PD leaves 5; a forced pick without a code
  // cuts nothing.
  const std::size_t cut = std::min(s.size(), cq.pickedfunctioncode.size());
  l.szgr = core::padright(core::left(s.substr(0, s.size() - cut), 12), 12);
}

void resetcodeqtyhooks() { codeqtyhooks = codeqtyhookset{}; }

}  // namespace detailing
