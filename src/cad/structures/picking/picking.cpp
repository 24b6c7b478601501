/*
 * Lets the user pick a point, an entity or two points in the drawing and turns the pick into a
 * structure position, a stored length or a bar count. The picks share detailing::cq: pickstructure
 * reads the function code there and leaves the entity and the clicked point, and cadpickedlength
 * later finds that entity again by its handle. cadpicktwopoints must therefore set the code and
 * clear the old entity before it calls on them. The program's screen is hidden before a pick and
 * has to be shown again on every path after it.
 */
#include "cad/structures/picking/picking.h"

#include <cmath>
#include <numbers>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadprefs.h"
#include "cad/selections/selections.h"
#include "cad/structures/operations.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "functions/engine/functioncodes.h"
#include "functions/macros/macrolines.h"
#include "functions/runs/barcounts.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace cad {

namespace {

using platform::cad::entitykind;

// The hook takes the opposite sense, true to hide, and may be unset, in which case the screen
// stays as it is.
void showscreen(bool shown) {
  if (detailing::actionhooks.hidescreen) detailing::actionhooks.hidescreen(!shown);
}

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }


}  // namespace

// The engine's view of a picked entity: its handle, kind, box and the values the stages read.
detailing::cadentity asstageentity(const entity& e) {
  detailing::cadentity c;
  c.handle = e.handle;
  switch (e.kind) {
    case entitykind::line: c.kind = detailing::entitykind::line; break;
    case entitykind::circle: c.kind = detailing::entitykind::circle; break;
    case entitykind::arc: c.kind = detailing::entitykind::arc; break;
    case entitykind::lwpolyline: c.kind = detailing::entitykind::lwpolyline; break;
    // Both polyline kinds become one kind for the engine, though only the 2D ones can get an area
    // below.
    case entitykind::polyline: case entitykind::polyline3d: c.kind = detailing::entitykind::polyline; break;
    case entitykind::ellipse: c.kind = detailing::entitykind::ellipse; break;
    default: c.kind = detailing::entitykind::other; break;
  }
  c.closed = e.closed;
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  // The box comes back as both x values and then both y values, while the record keeps corner by
  // corner.
  cadentitybbox(&e, minx, maxx, miny, maxy);
  c.x1 = minx, c.y1 = miny, c.x2 = maxx, c.y2 = maxy;
  if (e.kind == entitykind::circle || e.kind == entitykind::arc) {
    c.centerx = e.points.empty() ? 0 : e.points[0].x;
    c.centery = e.points.empty() ? 0 : e.points[0].y;
    c.radius = e.radius;
  }
  // Only the first segment is carried over: two points and the bulge between them. For a circle
  // the first point is its centre.
  if (!e.points.empty()) c.v1x = e.points[0].x, c.v1y = e.points[0].y;
  if (e.points.size() > 1) c.v2x = e.points[1].x, c.v2y = e.points[1].y;
  if (!e.bulges.empty()) c.bulge1 = e.bulges[0];
  // Circles, ellipses and closed outlines (their arcs included) have an area.
  const bool outline = e.kind == entitykind::lwpolyline || e.kind == entitykind::polyline;
  if (e.kind == entitykind::circle || e.kind == entitykind::ellipse || (outline && e.closed)) c.area = entityarea(e);
  return c;
}

namespace {

// Without a code the prompt names the kinds of entity that can be picked; otherwise the table
// row's own prompt is used, or a general one where the row has none.
std::string entityprompt(const std::string& code, const functions::codetraits& row) {
  if (code.empty())
    return "Pick either a Line, or an Arc or Circle, or LwPolyline or Polyline (Straight or Arc) - (for 2 points, "
           "left click on nothing)";
  const std::string own = row.pickprompt;
  return own.empty() ? "Pick the Length" : own;
}

// The rotation of a structure placed by a point, asked until it lies within a whole turn. The
// last answer is offered again within its job; another job's structures start unturned.
void askrotation() {
  // A reference into the shared state, so the answer is both the angle the structure gets and the
  // default offered next time.
  double& rotation = detailing::cq.pickedstructureangle;
  static std::string answeredinjob;
  const std::string job = core::ucase(core::trimvariant(store::stg.curjob.jobnumber));
  if (job != answeredinjob) rotation = 0;
  const std::string answer = platform::checkedinputbox(
      "Enter the Rotation Angle for this Structure: \r\n(Must be between 0 and (+ or -) 359.99)", "Rotation",
      core::formatnumbertext(core::numstr(rotation), "##0.0"), [](const std::string& typed) {
        // An empty result accepts the answer and any other text is the complaint. Both ends count:
        // 359.99 and -359.99 pass, 360 does not.
        if (std::fabs(core::val(typed)) <= 359.99) return std::string();
        return "\"" + core::trimvariant(typed) + "\" is not a rotation between 0 and (+ or -) 359.99 degrees.";
      });
  rotation = core::val(answer);
  answeredinjob = job;
}

// Asked again after a failed entity pick: true to pick again. A cancelled pick for a code that
// asks no question ends the pick, so the detailer is never held in the drawing.
bool pickagain(const std::string& code, flag pickentity, const std::string& prompt) {
  using platform::msgbox;
  // The order of the tests matters. The first takes each code but RANG and MESH while an entity is
  // not required; after it only RANG, MESH and PANL have a question of their own, and anything
  // else ends the pick.
  const int yn = platform::yesno;
  if (code != "RANG" && code != "MESH" && !pickentity)
    return msgbox("Entity not selected. Try again to pick?\r\n\r\n(If you want to pick 2 points, click NO)", yn,
                  "Pick Entity") == platform::resyes;
  if (code == "RANG" && core::isblanktext(prompt))
    return msgbox("RANG entity not selected. Try again to pick?", yn, "Pick Range Entity") == platform::resyes;
  if (code == "RANG") {
    core::playerrorsound();
    // The caller's prompt serves as part of the message and as its title, so the user sees which
    // opening is being asked for.
    const bool again =
        msgbox("No opening selected! \r\n\r\n" + prompt + "\r\n\r\nTry again to pick?", yn, prompt) == platform::resyes;
    if (!again) core::playdonesound();
    return again;
  }
  if (code == "MESH")
    return msgbox("MESH polyline not selected. Try again to pick?", yn, "Pick MESH Polyline") == platform::resyes;
  if (code == "PANL" && pickentity)
    return msgbox("Pre-drawn PANL not selected. Try again to pick?", yn, "Pick PANL Polyline") == platform::resyes;
  return false;
}

}  // namespace

bool isnorotationcode(const std::string& code) { return !functions::traitsofcode(code).rotates; }

void cadpickstructure(std::vector<store::barline>& lines, std::int32_t lineindex, std::string& sizetext,
                      flag askagain, flag pickentity, const std::string& prompt) {
  pickstructure(functions::codedlineat(lines, lineindex), sizetext, askagain, pickentity, prompt);
}

void pickstructure(const functions::codedline& at, std::string& sizetext, flag askagain, flag pickentity,
                   const std::string& prompt) {
  auto& cq = detailing::cq;
  const bool online = at.valid();
  const functions::codetraits& row = online ? at.traits() : functions::traitsofindex(0);
  // The code as the line holds it: a line without one is asked for any entity.
  const std::string code = online ? core::ucase(core::trimvariant(at.line().code)) : std::string();
  // Without a function code waiting there is nothing to pick for, unless the caller requires an
  // entity.
  if (!pickentity && core::isblanktext(cq.pickedfunctioncode)) return;
  // A P anywhere in the function code asks for an entity, as do a required entity and a line index
  // of 0; otherwise the structure is placed by a point.
  const bool pointpick = cq.pickedfunctioncode.find('P') == std::string::npos && at.index > 0 && !pickentity;
  std::string ask;
  if (pointpick) {
    // A row with its own point prompt skips the rotation question and leaves the stored angle
    // alone. Of the others, a code that does not rotate has the angle set to 0, so that an earlier
    // structure's turn is not carried over.
    if (const std::string centre = row.pointprompt; !centre.empty()) {
      ask = centre;
    } else {
      if (!row.rotates) cq.pickedstructureangle = 0;
      else askrotation();
      ask = "Pick the Lower Left Point of this Structure";
    }
  } else {
    ask = entityprompt(code, row);
  }
  // The caller's prompt replaces the wording only; the kind of pick and the rotation are settled
  // by now.
  if (!core::isblanktext(prompt)) ask = prompt;

  showscreen(false);
  bool picked = false;
  double x = 0, y = 0;
  entity* e = nullptr;
  if (pointpick) {
    // The point is a value: no point entity is left in the drawing, picked or not.
    flag ok = 0;
    cadpickpoint(x, y, ok, ask);
    picked = ok != 0;
  } else {
    for (;;) {
      flag ok = 0;
      cadpickentity(e, x, y, ok, ask);
      if (ok && e) {
        picked = true;
        break;
      }
      // With askagain off there is a single try. Otherwise the loop runs until an entity is picked
      // or the user declines.
      if (!askagain || !pickagain(row.code, pickentity, prompt)) break;
    }
  }
  showscreen(true);
  // After a failed pick the previous entity and point stay in place, so a caller that must tell
  // the difference clears them first, as cadpicktwopoints does.
  if (picked) {
    if (pointpick) {
      // The picked point as a value the engine can tell from "nothing picked"; it names no
      // entity of the drawing.
      detailing::cadentity point;
      point.handle = pickedpointhandle;
      point.kind = detailing::entitykind::other;
      point.v1x = point.x1 = point.x2 = x;
      point.v1y = point.y1 = point.y2 = y;
      cq.pickedentity = point;
    } else {
      cq.pickedentity = asstageentity(*e);
    }
    cq.pickedpointx = x;
    cq.pickedpointy = y;
  }
  if (online && !row.sizeinquestions && !core::isblanktext(sizetext)) {
    // Takes the function code off the end of the size text by its length: 10P with the code P
    // leaves 10. A code longer than the text keeps nothing, since the unsigned difference would
    // otherwise wrap round. This happens whether or not the pick succeeded.
    const std::size_t keep = sizetext.size() > cq.pickedfunctioncode.size() ? sizetext.size() - cq.pickedfunctioncode.size() : 0;
    at.line().szgr = sizetext.substr(0, keep);
  }
}

// Returns 0 when there is no open document, nothing was picked or the handle no longer finds an
// entity.
double cadpickedlength() {
  platform::cad::document* d = activedocument();
  if (!d || detailing::cq.pickedentity.empty()) return 0;
  const entity* e = d->byhandle(detailing::cq.pickedentity.handle);
  if (!e) return 0;
  // With other than two points the length covers more than one segment. The note only informs; the
  // length is returned all the same.
  if (e->kind == entitykind::lwpolyline && e->points.size() != 2 && cg.isintellicadhost == 0)
    platform::msgbox("Note: This may be the Polyline PERIMETER instead of a segment length!",
                     platform::okonly + platform::exclamation, "Picked Length may be PERIMETER");
  return entitylength(*e);
}

void cadpicktwopoints(std::int32_t& pickedlength, flag& ok) {
  auto& cq = detailing::cq;
  pickedlength = 0;
  ok = 0;
  // The P sends pickstructure to its entity pick, and the cleared entity shows afterwards whether
  // one was picked.
  cq.pickedfunctioncode = "P";
  cq.pickedentity = detailing::cadentity{};
  std::vector<store::barline> none;
  std::string size;
  cadpickstructure(none, 0, size, core::flagtrue, core::flagfalse, "");
  // No entity means the user declined to try again, so the length is measured between two points.
  // If the first pick fails the second is not asked for.
  if (cq.pickedentity.empty()) {
    showscreen(false);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    flag first = 0, second = 0;
    cadpickpoint(x1, y1, first, "Pick the First of your 2 points");
    if (first) cadpickpointfull(x2, y2, second, "Pick the Second of your 2 points", x1, y1);
    showscreen(true);
    if (first && second) pickedlength = inchestostoredlength(distance(x1, y1, x2, y2), 0, 0);
  } else {
    const auto k = cq.pickedentity.kind;
    // Other kinds, such as an ellipse, leave the length at 0 and so report failure, as do two
    // picks on the same spot.
    if (k == detailing::entitykind::line || k == detailing::entitykind::arc || k == detailing::entitykind::lwpolyline ||
        k == detailing::entitykind::polyline || k == detailing::entitykind::circle)
      pickedlength = inchestostoredlength(cadpickedlength(), 0, 0);
  }
  ok = core::toflag(pickedlength > 0);
}

// Answers SS or SSP typed in a cell with a bar count, both in cellvalue and as the result. Any
// other entry comes back unchanged, though notetext is emptied even then.
std::string spanspacing(std::string& cellvalue, std::string& notetext, const std::string& sizetext) {
  notetext.clear();
  const std::string entry = core::ucase(core::trimvariant(cellvalue));
  if (entry != "SS" && entry != "SSP") return cellvalue;
  // Emptied at once, so a cancelled or unusable answer leaves the cell blank instead of holding
  // the typed SS.
  cellvalue.clear();
  std::string defaultanswer;
  if (entry == "SSP") {
    showscreen(false);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    flag first = 0, second = 0;
    cadpickpoint(x1, y1, first, "SPAN: Pick the First of your 2 points");
    if (first) cadpickpointfull(x2, y2, second, "SPAN: Pick the Second of your 2 points", x1, y1);
    showscreen(true);
    if (first && second) {
      const std::int32_t span = inchestostoredlength(distance(x1, y1, x2, y2), 0, 0);
      // The measured span is offered with its comma, so only the spacing is left to type.
      if (span > 0) defaultanswer = core::trimvariant(core::formatlength(span)) + ",";
    }
  }
  std::int32_t count = 0;
  for (;;) {
    std::string answer =
        core::trimvariant(platform::inputbox(functions::spanspacinghelptext(), "Span/Spacing Function", defaultanswer));
    bool tonote = false;
    // A closing N asks for the spacing as a note and is no part of the numbers: 20,12N is worked
    // out as 20,12.
    if (answer.size() > 1 && (answer.back() == 'N' || answer.back() == 'n')) {
      answer.pop_back();
      tonote = true;
    }
    const std::size_t comma = answer.find(',');
    // No comma, nothing before it, or nothing after it: no count.
    if (comma == std::string::npos || comma < 1 || comma + 1 >= answer.size()) break;
    std::string spantext = core::replaceall(core::ucase(core::trimvariant(answer.substr(0, comma))), " ", "");
    if (functions::hasbracketpair(spantext)) {
      // A span formula is worked out and shown in the answer asked again.
      const std::int32_t value = functions::macrocalltext(spantext, 1, sizetext);
      // Only the part before the comma is replaced by the formula's value; the spacing stays as
      // typed for the user to confirm.
      defaultanswer = core::trimvariant(core::formatlength(value)) + answer.substr(comma);
      core::beepunlesssoundsoff();
      continue;
    }
    const std::int32_t span = detailing::lengthcalcwrap(spantext);
    const std::string upper = core::ucase(answer);
    // An @ or an R in the answer, in either case, means more than a single spacing, so the whole
    // answer is handed on with the span. Ten or more @ signs leave the count at 0 and the cell
    // blank.
    if (upper.find('@') != std::string::npos || upper.find('R') != std::string::npos) {
      if (core::countoccurrences(answer, "@") < 10) {
        count = functions::barcountfromspacings(answer, span);
      } else {
        platform::msgbox("Too many @ signs, 9 maximum", platform::okonly, "Span/Spacing");
      }
    } else {
      std::string spacingtext = answer.substr(comma + 1);
      core::inchtexttolengthtext(spacingtext);
      const std::int32_t spacing = detailing::lengthcalcwrap(spacingtext);
      count = functions::barsinspan(span, spacing);
    }
    // A note is written only when bars were counted, so it does not stand beside an empty cell.
    if (count != 0 && tonote) notetext = functions::spacingfromspanspacing(answer);
    break;
  }
  if (count > 0) {
    std::string q = std::to_string(count);
    cellvalue = core::quantitytext(q);
  }
  return cellvalue;
}

}  // namespace cad
