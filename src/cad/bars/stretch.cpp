#include "cad/bars/stretch.h"

#include <algorithm>
#include <cmath>

#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadpick.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"

namespace cad {

void cadnearestpolysegment(std::int32_t& segment, const entity* e, double pickx, double picky, double& length) {
  if (!e) return;
  const std::int32_t n = cadpolyvertexcount(e);
  double best = 999999;
  // A lightweight polyline keeps its vertices apart from a 2-D or 3-D polyline's.
  const bool lw = islwpolycode(cadentitytype(*e)) != 0;
  auto vx = [&](std::int32_t i) { return lw ? cadvertexx(e, i) : cadvertexx3d(e, i); };
  auto vy = [&](std::int32_t i) { return lw ? cadvertexy(e, i) : cadvertexy3d(e, i); };
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    const double x1 = vx(i), y1 = vy(i);
    const double x2 = vx(i + 1), y2 = vy(i + 1);
    double d = pointlinedistance(pickx, picky, x1, y1, x2, y2);
    if (pickx < std::min(x1, x2) || pickx > std::max(x1, x2))
      d = std::max(d, std::min(std::fabs(pickx - x1), std::fabs(pickx - x2)));
    if (picky < std::min(y1, y2) || picky > std::max(y1, y2))
      d = std::max(d, std::min(std::fabs(picky - y1), std::fabs(picky - y2)));
    if (d < best) {
      segment = i;
      best = d;
      length = bending::distance2d(x1, y1, x2, y2);
    }
  }
}

void barstretchedit(double& pickx, double& picky, const entity* e, store::barline& line, double basex,
                    double& basey, double& secondx, double& secondy, core::flag& ok, std::string& message) {
  ok = core::flagfalse;
  const bool bent = bending::linehasbendtype(line);
  std::int16_t k = 0;
  if (bent) {
    std::int32_t s = 0;
    double seglength = 0;
    cadnearestpolysegment(s, e, pickx, picky, seglength);
    std::string path = barlinebenddims(line), drawn;
    entity* none = nullptr;
    drawbaroptions o;
    o.nolabel = core::flagtrue;
    o.returnpath = core::flagtrue;
    caddrawbentbar(path, line, 0, 0, 0, 0, o, none, drawn);
    const std::size_t at = 11 * static_cast<std::size_t>(std::max(s - 1, 0));
    if (s >= 1 && at < drawn.size()) k = bending::dimensionletterindex(drawn.substr(at, 1));
    // A bend's arc or chord, or a segment past the path, names no dimension to change.
    if (k < 1 || k > 12) {
      message = stretchbendmessage;
      return;
    }
  }
  const double factor = settings::gs.isimperiallengths ? 4 : 1;
  auto change = static_cast<std::int32_t>(core::roundhalfeven(bending::distance2d(basex, basey, secondx, secondy) * factor));
  if (secondx < basex || (secondx == basex && secondy < basey)) {
    if (platform::msgbox("Decrease length?", platform::yesno, "Bar Stretch Edit") == platform::resyes) change = -change;
  }
  if (change == 0) {
    message = stretchzeromessage;
    return;
  }
  if (bent) {
    auto& v = line.dim[static_cast<std::size_t>(k)];
    if (v + change <= 0) {
      message = stretchdimensionmessage;
      return;
    }
    v += change;
  } else {
    if (line.taglen + change <= 0) {
      message = stretchlengthmessage;
      return;
    }
    if (settings::gs.isimperiallengths) {
      line.taglen = inchestostoredlength2((line.taglen + change) / factor);
    } else {
      // A metric bar takes the program's metric length rounding: tens of millimetres, five up.
      const auto mm = static_cast<std::int32_t>(std::floor(line.taglen + change + 0.01));
      const std::int32_t units = mm % 10;
      line.taglen = units >= 5 ? mm - units + 10 : mm - units;
    }
  }
  ok = core::flagtrue;
  message.clear();
}

}  // namespace cad
