/*
 * Adds texts and straight lines to the open drawing. Both text routes build the entity with one
 * helper, place it, then give it the colour and layer of kind 2; lines and rectangle sides share
 * another helper that links them and sets only a layer. The colour arguments have no effect. With
 * no drawing open, the callout text returns silently, while the visible text and the lines show
 * two messages.
 */
#include "cad/drawing/cadtext.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/companion.h"
#include "core/text.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

using platform::cad::entitykind;
using platform::cad::point;

bool icad() { return cg.isintellicadhost != 0; }

// A new text as the application makes it: IntelliCAD at the origin (moved into place after),
// AutoCAD at its place; the preference width factor and, when the drawing has it, style.
entity* newtext(platform::cad::document& d, double x, double y, const std::string& text, double height) {
  entity e;
  e.kind = entitykind::text;
  e.text = text;
  e.height = height;
  const point at = icad() ? point{0, 0, 0} : point{x, y, 0};
  e.points = {at};
  e.alignment = at;
  e.scalefactor = static_cast<double>(cg.cadtextwidthfactor);
  entity* t = &d.add(std::move(e));
  // Naming a style the drawing does not hold fails in the application; the text keeps its own.
  if (const platform::cad::textstyle* s = d.style(core::trimvariant(cg.cadtextstyle))) t->style = s->name;
  return t;
}

void failure(const std::string& what) {
  platform::msgbox(nodrawingerror, platform::okonly, "");
  platform::msgbox(what, platform::okonly, "");
}

}  // namespace

void cadaddtext(double refx, const double& refy, double x, double y, const std::string& text, double height,
                flag& errorflag, std::int16_t colour, std::int32_t callno, std::string& handle, flag textflag,
                double angle) {
  (void)errorflag;
  if (core::isblanktext(text)) return;
  platform::cad::document* d = activedocument();
  if (!d) return;
  entity* t = newtext(*d, x, y, tickstocommas(text), height);
  cadlinkentity(t, std::to_string(callno), textflag);
  if (icad()) d->move(*t, {0, 0, 0}, {x, y, 0});
  // The pivot is the text's own place, so turning it does not disturb the offsets recorded below.
  if (angle > 0) d->rotate(*t, {x, y, 0}, angle);
  auto& callouts = ca.callouts;
  if (callno > 0 && static_cast<std::size_t>(callno) < callouts.size()) {
    calloutrecord& r = callouts[static_cast<std::size_t>(callno)];
    // Only the first text of a callout claims the record; later ones leave its handle and offsets
    // alone.
    if (core::isblanktext(r.handle2)) {
      // Read after the move, since on IntelliCAD the text was made at the origin and its earlier
      // position would give wrong offsets.
      const point place = icad() ? t->alignment : t->points[0];
      // The handle is held at exactly 8 characters, so "1A3" gets five trailing spaces and must be
      // trimmed before it is compared. With the reference at x = 100 and the text at x = 88,
      // textdx is 12.
      r.handle2 = core::padright(core::left(t->handle, 8), 8);
      r.textdx = refx - place.x;
      r.textdy = refy - place.y;
    }
  }
  // The call returns 0 whatever the colour, so the drawing is marked modified each time.
  if (!nocolourchange(colour)) d->modified = true;  // the text's update
  handle = core::trimvariant(t->handle);
  // Kind 2 also looks at the coating code, which must therefore be set before the text is drawn.
  cadsetentitycolor(t, 2);
}

void cadaddtextwrap(double refx, const double& refy, double x, double y, const std::string& text, double height,
                    flag& errorflag, std::int16_t colour, std::int32_t callno, std::string& handle) {
  cadaddtext(refx, refy, x, y, text, height, errorflag, colour, callno, handle, core::flagtrue, 0);
}

void cadaddtextvisible(double x, double y, const std::string& text, double height, std::int16_t colour, entity*& e) {
  const std::string shown = tickstocommas(text);
  if (core::isblanktext(shown)) return;
  platform::cad::document* d = activedocument();
  if (!d) {
    failure("error adding text.");
    return;
  }
  entity* t = newtext(*d, x, y, shown, height);
  if (icad()) {
    // Hidden while it sits at the origin, so it is not seen jumping to its place.
    t->visible = false;
    d->move(*t, {0, 0, 0}, {x, y, 0});
  }
  t->visible = true;
  (void)nocolourchange(colour);
  e = t;
  cadsetentitycolor(t, 2);
}

void cadmeasuretext(const std::string& text, double height, double& width, double& textheight) {
  entity* t = nullptr;
  // Measures by drawing a real text at the origin and erasing it again, so the result follows the
  // current style and width factor. A blank text, or no open drawing, leaves t null and gives a
  // size of 0 by 0.
  cadaddtextvisible(0, 0, text, height, 0, t);
  double minx = 0, miny = 0, maxx = 0, maxy = 0;
  platform::cad::document* d = activedocument();
  if (t && d) {
    if (const auto b = d->boundingbox(*t)) {
      minx = b->min.x;
      miny = b->min.y;
      maxx = b->max.x;
      maxy = b->max.y;
    }
    // Erased only after its box has been read; t must not be used beyond this point.
    d->erase(t->handle);
  }
  width = maxx - minx;
  textheight = maxy - miny;
}

namespace {

// One line: false when it could not be added (the two messages shown).
bool addline(double x1, double y1, double x2, double y2, std::int32_t linkno, flag textflag, std::int32_t kind) {
  platform::cad::document* d = activedocument();
  if (!d) {
    failure("error adding line.");
    return false;
  }
  entity e;
  e.kind = entitykind::line;
  e.points = {{x1, y1, 0}, {x2, y2, 0}};
  entity* l = &d->add(std::move(e));
  cadlinkentity(l, std::to_string(linkno), textflag);
  cadsetlayer(l, kind);
  return true;
}

}  // namespace

void cadaddline(double x1, double y1, double x2, double y2, flag& okflag, std::int16_t colour, std::int32_t linkno,
                flag textflag, std::int32_t kind) {
  (void)nocolourchange(colour);
  // The flag is never cleared here, so a caller must reset it beforehand to be able to tell a
  // failure.
  if (addline(x1, y1, x2, y2, linkno, textflag, kind)) okflag = core::flagtrue;
}

void cadaddrectangle(const double& x1, const double& y1, const double& x2, const double& y2, flag& okflag,
                     std::int16_t colour, std::int32_t linkno, flag textflag, std::int32_t kind) {
  (void)nocolourchange(colour);
  // A negative link number becomes 0, whereas the single-line call passes it on unchanged.
  const std::int32_t link = linkno > 0 ? linkno : 0;
  bool ok = addline(x1, y1, x2, y1, link, textflag, kind);
  // The call stands before "&& ok" so that each side is still tried after another has failed; the
  // other way round, one failure would skip the rest.
  ok = addline(x2, y2, x2, y1, link, textflag, kind) && ok;
  ok = addline(x2, y2, x1, y2, link, textflag, kind) && ok;
  ok = addline(x1, y1, x1, y2, link, textflag, kind) && ok;
  if (ok) okflag = core::flagtrue;
}

}  // namespace cad
