/*
 * Asks for an entity or a point through the application's pick service and turns measured
 * distances into stored lengths. Both picks work on the active document and hand results back
 * through reference arguments, with the coordinates written only once the pick has given something
 * usable. The host flag decides the route of a point pick: one host's points are snapped here, the
 * other's failed requests are put again. Point picks also switch a drawing mode, so its old value
 * is fetched first and restored last.
 */
#include "cad/drawing/cadpick.h"

#include <cmath>
#include <variant>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace cad {

namespace {

bool icad() { return cg.isintellicadhost != 0; }

// The name the application gives an entity's kind.
std::string entityname(const entity& e) {
  using platform::cad::entitykind;
  const bool ic = icad();
  switch (e.kind) {
    case entitykind::line: return ic ? "Line" : "AcDbLine";
    case entitykind::arc: return ic ? "Arc" : "AcDbArc";
    case entitykind::lwpolyline: return ic ? "LWPolyline" : "AcDbPolyline";
    case entitykind::polyline: return ic ? "Polyline" : "AcDb2dPolyline";
    case entitykind::polyline3d: return ic ? "Polyline3D" : "AcDb3dPolyline";
    case entitykind::circle: return ic ? "Circle" : "AcDbCircle";
    case entitykind::ellipse: return ic ? "Ellipse" : "AcDbEllipse";
    case entitykind::text: return ic ? "Text" : "AcDbText";
    case entitykind::mtext: return ic ? "MText" : "AcDbMText";
    case entitykind::leader: return ic ? "Leader" : "AcDbLeader";
    case entitykind::blockref: return ic ? "BlockInsert" : "AcDbBlockReference";
    case entitykind::face3d: return ic ? "3DFace" : "AcDbFace";
    case entitykind::attribute: return ic ? "Attribute" : "AcDbAttribute";
    case entitykind::xref: return ic ? "ExternalReference" : "AcDbBlockReference";
    case entitykind::kept: break;  // a kind from elsewhere, kept as read
  }
  return "";
}

// Down to a multiple of 5: a last digit 0 to 4 becomes 0, 5 to 9 becomes 5 (a negative length
// goes to the next lower ten first).
std::int32_t roundtotens(std::int32_t n) {
  // Division cuts towards zero, so a negative length needs one more step down: -7 gives 0, then
  // -10, digit 3 and result -10, while -3 gives digit 7 and -5. 47 ends as 45.
  std::int32_t tens = n / 10 * 10;
  if (n < 0 && tens != n) tens -= 10;
  const std::int32_t digit = n - tens;
  return tens + (digit >= 5 ? 5 : 0);
}

}  // namespace

void cadpickentity(entity*& e, double& x, double& y, flag& ok, const std::string& prompt) {
  const std::string p = core::isblanktext(prompt) ? "Pick a Drawing Entity: " : prompt;
  platform::cad::document* d = activedocument();
  auto& picks = platform::cad::app().picks;
  if (!d || !picks) return;
  // On AutoCAD a cancelled or failed pick leaves e null; on the other host it keeps the caller's
  // entity. ok is not cleared on either, so the caller must do that before the call.
  if (!icad()) e = nullptr;
  std::optional<std::pair<std::string, platform::cad::point>> got;
  try {
    got = picks->getentity(*d, p);
  } catch (const platform::cad::pickfailure&) {
    return;
  }
  if (!got) return;
  entity* found = d->byhandle(got->first);
  if (!found) return;
  e = found;
  x = got->second.x;
  y = got->second.y;
  ok = core::flagtrue;
  std::string name = entityname(*found);
  if (core::isblanktext(name)) name = "Entity";
  cadprompt(name + " was just Picked - Thank You!");
}

void cadpickpointfull(double& x, double& y, flag& ok, const std::string& prompt, double basex, double basey) {
  const std::string p = core::isblanktext(prompt) ? "Pick a Point: " : prompt;
  std::int16_t saved = 0;
  // With false the call fetches the present mode into saved; with true it sets the mode given.
  cadblipmode(saved, core::flagfalse);
  std::int16_t one = 1;
  cadblipmode(one, core::flagtrue);
  ok = core::flagfalse;
  platform::cad::document* d = activedocument();
  auto& picks = platform::cad::app().picks;
  const platform::cad::point base{basex, basey, 0};
  const bool hasbase = basex != 0 || basey != 0;
  if (d && picks) {
    std::optional<platform::cad::point> got;
    if (icad()) {
      cadprompt("\r");
      try {
        got = picks->getpoint(*d, p, hasbase ? &base : nullptr);
      } catch (const platform::cad::pickfailure&) {
        got.reset();
      }
      if (got) {
        // A variable that is missing or not a 32-bit integer leaves osmode 0.
        std::int32_t osmode = 0;
        if (const auto v = d->getvariable("OSMODE"))
          if (const auto* i = std::get_if<std::int32_t>(&*v)) osmode = *i;
        got = picks->snap(*d, *got, osmode);
      }
    } else {
      // A request the application reports as failed (a mistyped point) is put again; a cancel
      // or any other error ends the pick.
      for (int tries = 0; tries < cadpickretries; ++tries) {
        cadprompt("\r");
        try {
          got = picks->getpoint(*d, p, hasbase ? &base : nullptr);
          break;
        } catch (const platform::cad::pickfailure& f) {
          got.reset();
          // Only a message with FAILED in it, in capitals or not, leads to another try; a call
          // that returns without throwing ends the loop even when it gives no point.
          if (core::ucase(f.what()).find("FAILED") == std::string::npos) break;
        }
      }
    }
    if (got) {
      x = got->x;
      y = got->y;
      ok = core::flagtrue;
    }
  }
  cadblipmode(saved, core::flagtrue);
  if (ok) cadprompt("Point was just Picked - Thank You!");
}

void cadpickpoint(double& x, double& y, flag& ok, const std::string& prompt) {
  cadpickpointfull(x, y, ok, prompt, 0, 0);
}

std::int32_t inchestostoredlength(double value, flag wholeinches, flag roundfives) {
  if (settings::gs.isimperiallengths) {
    // The 0.01 lifts values just under a whole inch: 10.995 becomes 11 and is stored as 44, where
    // the quarter-inch line below would give 43.
    if (wholeinches && settings::gs.parmsline15) return core::clng32(4 * std::floor(value + 0.01));
    return core::clng32(std::floor(4 * value));
  }
  if (roundfives) return roundtotens(core::clng32(std::floor(value + 0.01)));
  return core::clng32(std::floor(value));
}

std::int32_t inchestostoredlength2(double value) { return inchestostoredlength(value, core::flagtrue, core::flagtrue); }

}  // namespace cad
