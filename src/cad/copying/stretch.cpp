/*
 * Lets the detailer stretch a structure or a drawn bar by two picked points, then brings the list
 * and the drawing into line with the new size. The command resolves the picked entity to a call
 * number, finds the list line carrying it, and lets the kind of target choose between new function
 * inputs and a bar edit. Links, callout records and list lines are joined by call number through
 * the shared `ca` and `dg` state, whose lists are read here from index 1. The line has to be
 * changed before its redo is called, since the redo works from the line. A plain bar that the redo
 * does not draw again is erased and redrawn here.
 */
#include "cad/copying/stretch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "cad/bars/stretch.h"
#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

using detailing::dg;
const std::string crlf = "\r\n";

void showscreen() { detailing::actionhooks.hidescreen(false); }

// Serves a cancelled point pick: it sounds and restores the screen and focus, but shows no
// message, as the user already knows why the command ended.
void refuse() {
  core::playerrorsound();
  showscreen();
  detailing::gridtakesfocus();
}

// A pick the stretch cannot use: the user is told why, then the screen comes back.
void refuse(const std::string& why, const std::string& title) {
  core::playerrorsound();
  showscreen();
  platform::msgbox(why, platform::okonly + platform::exclamation, title);
  detailing::gridtakesfocus();
}

const std::string notastructure =
    "What you just picked is not a Structure or a 'Drawn Bar Callout' of this release.";

// Gives null for 0, negative or out-of-range numbers, so callers have to test the pointer before
// they use it. The pointer leads into the shared list, and a change through it changes the record
// itself.
calloutrecord* record(std::int32_t c) {
  auto& callouts = ca.callouts;
  return c >= 1 && static_cast<std::size_t>(c) < callouts.size() ? &callouts[static_cast<std::size_t>(c)] : nullptr;
}

// The first line carrying the call number (with a function code when asked); 0 when none.
int lineofcallout(std::int32_t c, bool functionline) {
  for (int i = 1; i <= dg.n(); ++i) {
    auto& l = dg.linearray[static_cast<std::size_t>(i)];
    if (l.callno != c) continue;
    if (!functionline || materials::linehasfunctioncode(l)) return i;
  }
  return 0;
}

// Index 0 means that no line was found or handled, and the active line then stays as it is.
void activate(int index) {
  if (index >= 1) detailing::zactivateindex(index, detailing::Leftmostcolpermode());
}

}  // namespace

// Turns the picked displacement into a new size in the line's inputs, and moves the record's
// origin when the near edge was dragged. Returns false when there is no record or the new size
// would not be positive. The caller still has to recompute the line and redo its callout.
bool stretchstructureinputs(store::barline& line, std::int32_t c, double x0, double y0, double x1, double y1) {
  calloutrecord* r = record(c);
  if (!r) return false;
  // Inputs hold four counts per drawing unit with imperial lengths and one otherwise, so a stored
  // 480 is 120 units on the drawing.
  const double s = settings::gs.isimperiallengths ? 4.0 : 1.0;
  const functions::codetraits& traits = functions::traitsofcode(line.code);
  auto& in = line.dfinputs;
  if (traits.stretch == functions::stretchkind::diameter) {
    // The picks move one side of the circle, so the diameter changes by twice their distance. With
    // the centre at 0,0, a drag from 50,0 to 53,0 gives d = 6, and an imperial input grows by 24.
    const double d = 2 * bending::distance2d(x0, y0, x1, y1);
    // Direction is judged from the record's point: a displacement point farther from it than the
    // base point enlarges the circle, otherwise it shrinks.
    const bool grows =
        bending::distance2d(r->pointx, r->pointy, x1, y1) > bending::distance2d(r->pointx, r->pointy, x0, y0);
    in[1] = static_cast<std::int32_t>(std::nearbyint(in[1] + (grows ? d : -d) * s));
    return true;
  }
  int h = traits.stretchaxes.horizontal, v = traits.stretchaxes.vertical;
  if (h == 0 || v == 0) {
    // Codes without fixed axes take them from the record: a nonzero flag puts input 1 along x and
    // input 2 along y, zero the other way round.
    const bool lengthalongx = r->lineeditflag != 0;
    h = lengthalongx ? 1 : 2;
    v = lengthalongx ? 2 : 1;
  }
  // One axis is stretched per call, the one with the larger movement; equal movements count as
  // vertical.
  const bool horizontal = std::fabs(y0 - y1) < std::fabs(x0 - x1);
  const int k = horizontal ? h : v;
  // A reference, so that the assignment further down moves the record's own point.
  double& origin = horizontal ? r->pointx : r->pointy;
  const double a = horizontal ? x0 : y0, b = horizontal ? x1 : y1;
  const double size = in[static_cast<std::size_t>(k)] / s;
  const double mid = (a + b) / 2, o = origin;
  // The edge nearer to the middle of the two picks is the one being dragged. With origin 100 and
  // size 120, picks at 100 and 90 have their middle at 95, close to the origin and far from the
  // other edge at 220.
  const bool nearend = std::fabs(o + size - mid) > std::fabs(o - mid);
  // Dragging outwards has to give a positive change at either edge, hence the reversed sign at the
  // near one. Picks from 100 to 90 give 10, and so do picks from 220 to 230.
  const double d = nearend ? a - b : b - a;
  const double value = in[static_cast<std::size_t>(k)] + d * s;
  if (value > 0) {
    in[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(std::nearbyint(value));
    // The origin follows the near edge so that the far edge stays put: origin 100 and size 120
    // become 90 and 130, and the far edge is still at 220.
    if (nearend) origin = o + (b - a);
    return true;
  }
  // A refused stretch leaves the structure as it was, its origin too: a moved origin with the
  // old size would redraw the structure off its place.
  core::playerrorsound();
  return false;
}

namespace {

// Decides which line is looked up and how it is stretched: a structure needs a line with a
// function code, while the two bar kinds take the first line with the call number. A drawn bar has
// a callout record of its format; a plain bar is known by its link alone.
enum class target { none, structure, drawnbar, plainbar };

bool istext(const entity& e) {
  return e.kind == platform::cad::entitykind::text || e.kind == platform::cad::entitykind::mtext;
}
bool ispolyline(const entity& e) {
  return e.kind == platform::cad::entitykind::lwpolyline || e.kind == platform::cad::entitykind::polyline ||
         e.kind == platform::cad::entitykind::polyline3d;
}

// The call number an entity is linked to: a callout text's link first, else any link (a
// structure's outline and bars and their spacing labels, a plain drawing's bar and label).
// plain is set when the link found is not a callout text's.
std::int32_t linkedcallno(const entity& e, bool& plain) {
  // Handles are compared trimmed and without regard to case on both sides, so differences in how
  // they were stored do not lose the link.
  const std::string h = core::ucase(core::trimvariant(e.handle));
  plain = false;
  if (h.empty()) return 0;
  const auto& links = ca.calloutlinks;
  std::size_t found = 0, other = 0;
  // The search stops at the first callout text link but remembers the first other match on its
  // way. If link 3 names call number 5 without the text flag and link 7 names 8 with it, the
  // result is 8 and plain stays false.
  for (std::size_t k = 1; k < links.size() && !found; ++k) {
    if (links[k].callno == 0 || !core::sametextignorecase(core::trimvariant(links[k].handle), h)) continue;
    if (links[k].textflag != 0) found = k;
    else if (!other) other = k;
  }
  if (!found) found = other, plain = other != 0;
  return found ? links[found].callno : 0;
}

// The distance from (x, y) to the nearest of the polyline's segments.
double distancetopolyline(const entity& e, double x, double y) {
  // A polyline with fewer than two points keeps this huge distance and so loses to any real bar.
  double best = 1e300;
  for (std::size_t i = 1; i < e.points.size(); ++i) {
    const double ax = e.points[i - 1].x, ay = e.points[i - 1].y;
    const double bx = e.points[i].x, by = e.points[i].y;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    // The foot of the perpendicular is held within the segment, and a segment of no length counts
    // as its start point. For a segment from 0,0 to 10,0 and a point at 13,4, t is cut from 1.3 to
    // 1 and the distance is 5.
    const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
    best = std::min(best, bending::distance2d(ax + t * dx, ay + t * dy, x, y));
  }
  return best;
}

// Whether the entity is a line's kept bar (or its label): the redo of the line's callout draws
// it again, so the stretch leaves that to the redo.
bool keptbarentity(const entity* e) {
  // The first link with this handle and a call number decides; a null entity or one without such a
  // link is not a kept bar.
  if (!e) return false;
  const std::string h = core::trimvariant(e->handle);
  for (std::size_t k = 1; k < ca.calloutlinks.size(); ++k)
    if (ca.calloutlinks[k].callno != 0 && core::sametextignorecase(core::trimvariant(ca.calloutlinks[k].handle), h))
      return iskeptbarlink(ca.calloutlinks[k]);
  return false;
}

bool drawnbarcallout(std::int32_t c) {
  const calloutrecord* r = record(c);
  return r && r->calloutformat == 11;
}

// The entities of a plain drawing linked to call number c, nearest first to (x, y): its bar
// (a polyline) or its label (a text).
entity* nearestlinked(std::int32_t c, bool wanttext, double x, double y) {
  // Several drawings can share a call number, so distance decides between them. Null comes back
  // when no document is active or no linked entity is of the wanted kind.
  platform::cad::document* d = activedocument();
  if (!d) return nullptr;
  entity* best = nullptr;
  double bestdistance = 0;
  for (std::size_t k = 1; k < ca.calloutlinks.size(); ++k) {
    const calloutlinkrecord& link = ca.calloutlinks[k];
    if (link.callno != c || link.textflag != 0) continue;
    entity* e = d->byhandle(core::trimvariant(link.handle));
    if (!e || (wanttext ? !istext(*e) : !ispolyline(*e))) continue;
    double distance = 0;
    if (wanttext) {
      if (e->points.empty()) continue;
      // A text is measured from its first point alone, not from its extent.
      distance = bending::distance2d(e->points[0].x, e->points[0].y, x, y);
    } else {
      distance = distancetopolyline(*e, x, y);
    }
    if (!best || distance < bestdistance) best = e, bestdistance = distance;
  }
  return best;
}

// Leaves the screen hidden, unlike the refusals above, because the caller goes straight back to
// picking.
void notadrawnbar(const std::string& title) {
  core::playerrorsound();
  platform::msgbox("What you just picked is Not a Drawn Bar Callout!" + crlf + crlf +
                       "Please try again to pick a Drawn Bar Callout.",
                   platform::okonly, title);
}

}  // namespace

// Runs rounds of pick, resolve and stretch. A round ends in a return, or starts over when the pick
// did not suit drawn-bar mode or the user wants another bar. That mode, once on, lasts until the
// command ends and turns structures away.
void cmdStretchedit_Click() {
  bool drawnbarmode = false;
  for (;;) {
    const std::string title = drawnbarmode ? "Stretch 'Drawn Bar Callout'" : "Stretch Structure or 'Drawn Bar Callout'";
    const std::string prompt =
        drawnbarmode ? "Pick another 'Drawn Bar Callout' to Stretch"
                     : "Pick a Structure to Stretch (LINE, GRID, GRIX, CMUV, CIRC, 'Drawn Bar Callout', or "
                       "Pre-Stretched RANG)";
    detailing::actionhooks.hidescreen(true);
    entity* e = nullptr;
    double px = 0, py = 0;
    // Repeats until an entity is picked; any answer but Yes ends the command with nothing
    // stretched in this round.
    for (;;) {
      flag ok = 0;
      e = nullptr;
      cadpickentity(e, px, py, ok, prompt);
      if (ok && e) break;
      if (platform::msgbox("Structure not selected. Try again to pick?", platform::yesno, "Pick Structure") !=
          platform::resyes) {
        showscreen();
        detailing::gridtakesfocus();
        return;
      }
    }
    core::beepunlesssoundsoff();
    std::vector<std::int32_t> calls{0};
    zcallnolistfromzobj(e, calls);
    int lastline = 0;
    bool again = false;
    // An entry of 1 or more is a call number found through the callout records; a lower one sends
    // the entity to the link search. `c` is a copy, so the number found there holds for this pass
    // only.
    for (std::int32_t c : calls) {
      target kind = target::none;
      int index = 0;
      std::string code;
      if (c >= 1) {
        // The entity a callout record names: a structure's outline or first text, or a drawn
        // bar callout's label.
        if (drawnbarcallout(c)) {
          kind = target::drawnbar;
        } else if (drawnbarmode) {
          notadrawnbar(title);
          again = true;
          break;
        } else {
          kind = target::structure;
        }
      } else {
        bool plain = false;
        c = linkedcallno(*e, plain);
        if (c == 0) return refuse(notastructure, title);
        // The order matters: a drawn bar's record is tested first, then a function line, and a
        // plain bar is accepted last, when the link was not a callout text's.
        if (drawnbarcallout(c)) kind = target::drawnbar;
        else if (lineofcallout(c, true)) kind = target::structure;
        else if (plain && lineofcallout(c, false)) kind = target::plainbar;
        else
          return refuse("What you just picked belongs to callout " + std::to_string(c) +
                            ", which is neither a Structure nor a 'Drawn Bar Callout'.",
                        title);
        if (drawnbarmode && kind == target::structure) {
          notadrawnbar(title);
          again = true;
          break;
        }
      }
      if (kind != target::structure) {
        index = lineofcallout(c, false);
        if (!index) return refuse("No line of the list carries callout " + std::to_string(c) + ".", title);
      } else {
        index = lineofcallout(c, true);
        if (!index)
          return refuse("No function line of the list carries callout " + std::to_string(c) + ".", title);
        code = core::ucase(core::trimvariant(dg.linearray[static_cast<std::size_t>(index)].code));
        const calloutrecord* r = record(c);
        const functions::stretchkind stretch = functions::traitsofcode(code).stretch;
        if (stretch == functions::stretchkind::rectangle) {
          // Sizes are stretched strictly along x and y, which would not match the sides of a
          // rotated rectangle.
          if (r && r->rotation != 0) {
            showscreen();
            platform::msgbox("Invalid Structure for Stretch: Rotation needs to be zero. Must Cancel.",
                             platform::okonly + platform::critical, title);
            detailing::gridtakesfocus();
            return;
          }
        } else if (stretch == functions::stretchkind::none) {
          showscreen();
          platform::msgbox(code + " is an Invalid Structure for Stretch. Must Cancel.",
                           platform::okonly + platform::critical, title);
          detailing::gridtakesfocus();
          return;
        }
        // A range structure is not stretched by picked points here, so it can do without a record;
        // the other kinds need its point as their origin.
        if (stretch != functions::stretchkind::range && !r) return refuse(notastructure, title);
      }
      store::barline& line = dg.linearray[static_cast<std::size_t>(index)];
      // Range structures pass over the point picks and go straight to the recompute and redo at
      // the end of the loop.
      if (functions::traitsofcode(code).stretch != functions::stretchkind::range) {
        const bool bar = kind != target::structure;
        const std::string name = bar ? "'Drawn Bar Callout'" : "Structure";
        // A plain drawing: its bar (the picked one, or the one its picked label belongs to), its
        // label, and where it was drawn, read back from the bar.
        entity* plainbar = nullptr;
        entity* plainlabel = nullptr;
        double ix = 0, iy = 0, iangle = 0;
        bool placed = true;
        if (kind == target::plainbar) {
          plainbar = ispolyline(*e) ? e : nearestlinked(c, false, px, py);
          // The placement is read while bar and line still agree; after the stretch the line holds
          // new lengths that the old bar no longer matches. A missing bar also counts as not
          // placed and is refused below.
          placed = plainbar && plainbarplacement(plainbar, line, ix, iy, iangle);
          if (plainbar) {
            // The label stands over the middle of the bar's leg it names: the one nearest the
            // bar's middle point is taken.
            const auto& p = plainbar->points;
            // The middle is that of the bar's bounding box: points 0,0, 10,0 and 10,40 give 5,20.
            // The insertion point stands in when the bar has no points.
            double mx = ix, my = iy;
            if (!p.empty()) {
              double minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
              for (const auto& v : p)
                minx = std::min(minx, v.x), maxx = std::max(maxx, v.x), miny = std::min(miny, v.y), maxy = std::max(maxy, v.y);
              mx = (minx + maxx) / 2, my = (miny + maxy) / 2;
            }
            plainlabel = istext(*e) ? e : nearestlinked(c, true, mx, my);
          }
        }
        const calloutrecord* r = record(c);
        if (!placed || (kind != target::plainbar && r && r->drawstate > 0)) {
          core::playerrorsound();
          platform::msgbox("Bar Stretch Edit is not valid for Drawn Bars in Plan View or 3D!" + crlf + crlf,
                           platform::okonly + platform::exclamation, "Drawn Bar Stretch Edit failed!");
          showscreen();
          detailing::gridtakesfocus();
          return;
        }
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        flag ok = 0;
        cadpickpoint(x0, y0, ok, "Stretch " + name + " - Pick a BASE POINT");
        if (ok) cadpickpointfull(x1, y1, ok, "Stretch " + name + " - Pick a DISPLACEMENT POINT", x0, y0);
        // A cancel at either point ends the command before this line is stretched.
        if (!ok) return refuse();
        core::beepunlesssoundsoff();
        if (bar) {
          flag done = 0;
          std::string reason;
          // The first pick goes along with the bar. When a plain bar's label was picked, the bar
          // found for it is passed instead of the label.
          barstretchedit(px, py, plainbar ? plainbar : e, line, x0, y0, x1, y1, done, reason);
          if (!done) {
            core::playerrorsound();
            platform::msgbox("Bar Stretch Edit failed!" + crlf + crlf + reason,
                             platform::okonly + platform::exclamation, "Bar Stretch Edit failed!");
            showscreen();
            activate(index);
            detailing::gridtakesfocus();
            return;
          }
          // Lengths derived from the bend dimensions have to follow the stretch before the callout
          // and the grid row are renewed from the line.
          if (bending::linehasbendtype(line)) {
            std::int16_t outflag = 0;
            bending::computetagcutlengths(line, outflag);
          }
          // A kept bar is drawn again by the redo of the line's callout; a plain drawing here.
          const bool kept = keptbarentity(plainbar);
          dg.editedcallno = c;
          leavinglineredocalloutmaybe(index);
          if (kind == target::plainbar && !kept) {
            // The plain drawing is drawn again at its new length where it stood.
            if (platform::cad::document* d = activedocument()) {
              // Both old entities go, or the new drawing would lie over them; the label may be
              // null when none was found.
              for (entity* old : {plainbar, plainlabel})
                if (old) d->erase(old->handle);
              entity* redrawn = nullptr;
              double ax = 0, ay = 0;
              // The angle read from the old bar becomes a second point, so the new bar keeps its
              // direction as well as its place.
              alignmentpoint(ix, iy, iangle, ax, ay);
              drawplainbar(detailing::actionhooks.barlinebenddims(line), line, ix, iy, ax, ay, false, redrawn);
              d->modified = true;
              platform::cad::app().notify();
            }
          }
          // The line's new lengths and the list's total show at once, as after a typed edit.
          detailing::arraylinetogridrow(index);
          detailing::cmdtotwtrefreshsub();
          core::playdonesound();
          // No is the default button, so a plain Enter ends the command rather than starting
          // another pick.
          if (platform::msgbox("Drawn Bar Stretch Edit Succeeded!" + crlf + crlf +
                                   "Would you like to Stretch another Drawn Bar?",
                               platform::yesno + platform::defaultbutton2,
                               "Stretch another Drawn Bar?") == platform::resyes) {
            drawnbarmode = true;
            again = true;
            break;
          }
          showscreen();
          activate(index);
          detailing::gridtakesfocus();
          return;
        }
        // When the new size is refused, the inputs stay as they were, and the steps below run with
        // the old size.
        stretchstructureinputs(line, c, x0, y0, x1, y1);
      }
      showscreen();
      detailing::zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(index);
      // The call number is set before the redo is asked for, as the bar branch does with its own
      // field.
      dg.pendingcallno = c;
      leavinglineredocalloutmaybe(index);
      lastline = index;
    }
    if (again) continue;
    // After several call numbers, the line handled last becomes the active one.
    activate(lastline);
    showscreen();
    detailing::gridtakesfocus();
    return;
  }
}

// Has to run before the button's hook leads to this command.
void installstretch() { detailing::actionhooks.cmdStretchedit_Click = cmdStretchedit_Click; }

}  // namespace cad
