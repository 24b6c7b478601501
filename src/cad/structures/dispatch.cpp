/*
 * Turns one coded bar line and its structure entity into drawn bars. The line and its units are
 * copied into a dispatchcall, and the slot picks a branch from a table. Codes with straight runs
 * go to straightruns, which fills a runset for one or two passes and hands it to runofbars to
 * place and draw bar by bar; varying sets have their length and stock split worked out anew for
 * each bar. Inputs are in stored units and are divided by unitsfactor for drawing, while the stock
 * split multiplies back before it calculates. The shared state sg carries the range flag and
 * values meant for a single draw call.
 */
#include "cad/structures/dispatch.h"

#include <array>
#include <cmath>
#include <exception>

#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/runs/barcounts.h"
#include "functions/runs/stocksplit.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

// Whole numbers as the language's conversion makes them: halves to the even neighbour.
std::int32_t whole(double x) { return core::clng32(x); }

double distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The point at distance d from the first point towards the second, not held within the segment: a
// negative d lies before it, a d above the length beyond it. Points that coincide give the first
// one, as there is no direction to divide out.
void along(double x1, double y1, double x2, double y2, double d, double& x, double& y) {
  const double len = distance(x1, y1, x2, y2);
  if (len == 0) {
    x = x1, y = y1;
    return;
  }
  x = x1 + (x2 - x1) * d / len;
  y = y1 + (y2 - y1) * d / len;
}

// The spacing of count bars over a width: none for a single bar (no division by a count of 0).
double spreadspacing(double width, std::int32_t count) { return count > 1 ? width / (count - 1) : 0; }

// How the call's code lays its runs: its slot's row, or for a call made up without a slot the
// row of its code.
functions::runlayout runsof(const dispatchcall& c) {
  return (c.slot != 0 ? functions::traitsofindex(c.slot) : functions::traitsofcode(c.code)).runs;
}

}  // namespace

const structurebranch& structurebranchof(std::int16_t slot) {
  using table = std::array<structurebranch, functions::lastfunctioncode + 1>;
  // Built on the first call and kept. Order counts: a later assignment to a slot replaces an
  // earlier one, so the names set after the loop win over the run layouts, and the loop wins over
  // the names before it.
  static const table branches = [] {
    table t;
    auto set = [&t](const char* code, structurebranch branch) {
      t[static_cast<std::size_t>(functions::traitsofcode(code).index)] = std::move(branch);
    };
    // Adapts generators that also need the line list and index. The generator gets workline, a
    // fresh copy, so its changes leave editedline as it was.
    auto withline = [](void (*generate)(std::int32_t, std::vector<store::barline>&, std::int32_t, double, entity*,
                                        store::barline&)) {
      return [generate](dispatchcall& c) {
        c.workline = c.editedline;
        generate(c.lineindex, *c.barlines, c.callno, c.unitsfactor, c.structureentity, c.workline);
      };
    };
    auto plain = [](void (*generate)(std::int32_t, double, entity*, store::barline&)) {
      return [generate](dispatchcall& c) {
        c.workline = c.editedline;
        generate(c.callno, c.unitsfactor, c.structureentity, c.workline);
      };
    };
    set("DNUT", [](dispatchcall& c) {
      c.workline = c.editedline;
      caddonutgenerate(c.lineindex, *c.barlines, c.callno, c.unitsfactor, c.structureentity, c.workline);
      auto& app = platform::cad::app();
      if (cg.isintellicadhost && app.picks && activedocument()) app.picks->regenerate(*activedocument());
    });
    set("COLM", plain(&cadcolumngenerate));
    set("DRPR", plain(&caddrilledpiergenerate));
    set("BEAM", withline(&cadbeamgenerate));
    set("FPAD", withline(&cadfootingpadgenerate));
    set("FCON", withline(&cadfootinggenerate));
    set("STIF", withline(&cadstiffenergenerate));
    set("PANL", [](dispatchcall& c) {
      cadstatuspleasewait();
      c.workline = c.editedline;
      cadpanelgenerate(c.callno, c.unitsfactor, c.structureentity, c.workline);
      cadstatusalldone();
    });
    // Runs are drawn as the code's row lays them.
    for (std::int16_t i = 1; i <= functions::lastfunctioncode; ++i) {
      // The layout alone decides here, so another code with a straight or range layout is picked
      // up without an entry of its own.
      const functions::runlayout runs = functions::traitsofindex(i).runs;
      if (functions::straightruns(runs)) t[static_cast<std::size_t>(i)] = [](dispatchcall& c) { straightruns(c); };
      if (runs == functions::runlayout::range) t[static_cast<std::size_t>(i)] = rangeofbars;
    }
    set("CIRC", circleruns);
    set("RADI", radialruns);
    set("HEXA", hexagonruns);
    set("OCTA", octagonruns);
    // Slot 0 is no code: whatever a name above missed, it draws nothing.
    t[0] = nullptr;
    return t;
  }();
  // A slot outside the table falls back to slot 0 and its empty branch, which the caller has to
  // test before calling.
  return branches[slot >= 0 && slot <= functions::lastfunctioncode ? static_cast<std::size_t>(slot) : 0];
}

void cadstructuredispatch(entity* structureentity, std::int32_t lineindex, std::vector<store::barline>& barlines,
                          std::vector<store::barline>& newlines, std::int16_t) {
  dispatchstructure(structureentity, functions::codedlineat(barlines, lineindex), newlines);
}

void dispatchstructure(entity* structureentity, const functions::codedline& at, std::vector<store::barline>& newlines) {
  platform::ui().hourglass(true);
  // The pointer and the range flag are put back on every way out.
  struct exit {
    ~exit() {
      sg.rangrunactive = 0;
      platform::ui().hourglass(false);
    }
  } leaving;
  const structuretextsscope structuretexts;
  dispatchcall c;
  c.structureentity = structureentity;
  c.lineindex = at.index;
  c.barlines = at.lines;
  c.newlines = &newlines;
  // The line is copied, so counts that the runs write back into editedline do not reach the
  // caller's list. An index outside the list leaves the line as constructed.
  if (at.lines && at.index >= 0 && static_cast<std::size_t>(at.index) < at.lines->size()) {
    c.editedline = (*at.lines)[static_cast<std::size_t>(at.index)];
    c.callno = c.editedline.callno;
  }
  c.editedline.code = core::ucase(c.editedline.code);
  c.slot = at.slot;
  c.code = at.traits().code;
  const bool imperial = settings::gs.isimperiallengths != 0;
  // Stored units per drawing unit: under imperial lengths 48 stored is 12 inches drawn, under
  // metric 300 stays 300.
  c.unitsfactor = imperial ? 4.0 : 1.0;
  c.unitsperinch = imperial ? 4.0 : 25.0;
  // Branches dereference the line list, so a call without one is sent to the empty slot 0.
  const structurebranch& branch = structurebranchof(at.lines ? c.slot : std::int16_t{0});
  if (!branch) return;
  try {
    branch(c);
  } catch (const std::exception&) {
    // A branch that cannot finish leaves what it drew; the exit still runs.
  }
}

// --- stock splits ---

void cadrunstocksplit(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& fullcount,
                      std::int32_t& shortcount, std::int32_t& shortlen, double& totalfeet, std::int32_t& firstbarlen,
                      std::int32_t hook1, std::int32_t hook2, double unitsfactor, std::int32_t& adjust,
                      std::int16_t option, std::int32_t barsize, double maxlen, flag allowhookonstock) {
  // Lengths come in as drawing units, are split in stored units and go back rounded. An imperial
  // run of 240 is split as 960, and a short piece of 10 quarter inches returns as 2, since 2.5
  // rounds to the even neighbour.
  const double f = unitsfactor;
  firstbarlen = 0;
  functions::computestocksplit(whole(run * f), whole(stock * f), whole(lap * f), fullcount, shortcount, shortlen,
                               totalfeet, whole(hook1 * f), whole(hook2 * f), adjust, option,
                               static_cast<std::int16_t>(barsize), maxlen * f);
  shortlen = whole(shortlen / f);
  totalfeet /= f;
  adjust = whole(adjust / f);
  const bool hookonstock = allowhookonstock || (sg.ranghookonstock && sg.rangrunactive);
  if (shortlen <= 0) {
    shortlen = 0;
    firstbarlen = 0;
  } else if (hook1 != 0 || hook2 != 0) {
    // Lets the hook at the start come out of a stock bar: one full bar becomes a first bar shorter
    // by the hook, and the short piece grows by as much. With stock 240, hooks of 12 and a short
    // piece of 100, the pieces become 228 and 112, together still 340. It is done only if the
    // longer piece plus the far hook fits the stock.
    if (hookonstock && hook1 > 0 && adjust == 0 && fullcount > 0 && shortlen + hook1 <= stock - hook2) {
      --fullcount;
      firstbarlen = stock - hook1;
      shortlen += hook1;
      return;
    }
    const bool x = (adjust <= 0 && sg.rangrunactive) || hook1 <= 0;
    // No full bar to take the hook from: a range run drops its short piece, and the adjustment is
    // held to the stock less the first hook. Returning here also skips the lap lengths set at the
    // end.
    if (!x && fullcount == 0 && hookonstock) {
      if (sg.rangrunactive) shortlen = 0;
      if (adjust > stock - hook1) adjust = stock - hook1;
      return;
    }
    // With neither a full bar nor an adjustment there is a single piece and nothing to rearrange.
    // With a hook at the start only, the short piece moves to the front. With hooks at both ends
    // it is shared out: 100 with a lap of 20 gives two pieces of 60, which lapped cover 100 again.
    if (!(adjust <= 0 && fullcount <= 0)) {
      if (hook2 == 0) {
        firstbarlen = shortlen;
        shortlen = 0;
      } else if (hook1 != 0) {
        shortlen = whole((shortlen + lap) / 2.0);
        firstbarlen = shortlen;
      }
    }
  }
  // A positive adjustment reduces the pieces that exist to the lap length; a piece of 0 stays
  // absent.
  if (adjust > 0) {
    if (firstbarlen > 0) firstbarlen = lap;
    if (shortlen > 0) shortlen = lap;
  }
}

void cadrangrunswrap(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& fullcount,
                     std::int32_t& shortcount, std::int32_t& shortlen, double& totalfeet, std::int32_t& firstbarlen,
                     std::int32_t hook1, std::int32_t hook2, double unitsfactor, std::int32_t& adjust) {
  // Hooks on stock are not allowed by argument here, yet the range flags in sg can still allow
  // them inside the split.
  cadrunstocksplit(run, stock, lap, fullcount, shortcount, shortlen, totalfeet, firstbarlen, hook1, hook2, unitsfactor,
                   adjust, 0, 0, 0, core::flagfalse);
}

// --- VARY ---

void varyrun(dispatchcall& c, runset& r, std::int32_t v) {
  // Works out bar v, counted from 1. Count and spacing are found again on each call, so a call
  // needs nothing from the one before except the clearance inputs and the first offset, which must
  // already be in drawing units.
  const double f = c.unitsfactor;
  const double clearance = c.input(8) / f;
  r.clearance = clearance;
  const double o = r.firstoffset;
  std::int32_t given = c.editedline.dfinputs[7];
  const double span = c.input(3) / f - (clearance + o) * 2;
  r.count = functions::setbarcount(c.editedline, whole(span), whole(c.input(4) / f), given);
  c.editedline.dfinputs[7] = given;
  r.spacing = spreadspacing(span, r.count);
  // The bar's position across the width, in stored units. Bar 0, used to get a first length, can
  // fall before the edge and is then held at 0.
  double p = (clearance + o + (v - 1) * r.spacing) * f;
  if (p < 0) p = 0;
  double length = c.input(1) / f - 2 * clearance;
  // The length moves evenly from input 1 to input 2 over the width. With 480 and 960 stored over a
  // width of 400, clearance 12 and the bar at 100, it is 120 - 6 + 30 = 144 inches. A width of 0
  // skips the slope and its division.
  if (c.input(3) != 0) length += (p / c.input(3)) * (c.input(2) - c.input(1)) / f;
  r.runlength = std::floor(length + 0.5);
  r.stock = c.input(5) / f;
  r.lap = c.input(6) / f;
  r.hook1 = whole(c.input(9) / f);
  r.hook2 = whole(c.input(10) / f);
  r.hookkind = c.input(11);
  cadrangrunswrap(whole(r.runlength), whole(r.stock), whole(r.lap), r.fullcount, r.shortcount, r.shortlen, r.totalfeet,
                  r.firstbarlen, r.hook1, r.hook2, f, r.adjust);
}

// --- the runs of one direction ---

void runofbars(dispatchcall& c, runset& r) {
  const double f = c.unitsfactor, u = c.unitsperinch;
  const functions::runlayout runs = runsof(c);
  const bool rang = runs == functions::runlayout::range, vary = runs == functions::runlayout::varying,
             wall = runs == functions::runlayout::wall;
  const double diameter = functions::bardiameterfromsize(whole(r.sizenumber), settings::gs.isimperiallengths,
                                                         settings::gs.isimperialsizes);
  const std::int32_t n = r.count;
  std::int64_t limit = n;
  // A range brings its own four clearances and has no limit on its bars. The other layouts use one
  // clearance all round, plus the first offset across the runs, and a limit preference of 0 means
  // every bar is drawn.
  if (!rang) {
    r.clearstart = r.clearend = r.clearfirst = r.clearlast = r.clearance;
    r.clearfirst += r.firstoffset;
    r.clearlast += r.firstoffset;
    if (vary) {
      if (cg.cadprefline40 != 0) limit = cg.cadprefline40;
    } else if (cg.cadprefline14 != 0) {
      limit = cg.cadprefline14;
    }
  }
  const std::int16_t d = r.pass;
  // Placing order 1 reverses the second pass, 2 the first, and 3 both.
  const bool reversed = rang && ((d == 2 && (r.placingorder == 1 || r.placingorder == 3)) ||
                                 (d == 1 && (r.placingorder == 2 || r.placingorder == 3)));
  const double across = d == 2 ? r.width : r.height;
  // Two inches in drawing units: 2 under imperial lengths, 50 under metric.
  const double tooclose = 2 * u / f;
  double previous = 0;
  bool labelled = false;  // the spacing is written beside the first run drawn
  for (std::int32_t v = 1; v <= n; ++v) {
    if (!rang && v > limit) continue;
    const double c1 = clearanceordefault(r.clearfirst), c2 = clearanceordefault(r.clearlast);
    double offset = 0;
    // The last bar of a range is put exactly at the far clearance, or at the near one when
    // reversed, and dropped if it lies within two inches of its neighbour. Across 100 inches with
    // clearances of 3 and spacing 31, bars stand at 3, 34, 65 and 96, so a fifth at 97 is left
    // out.
    if (reversed && v == n) {
      offset = c1;
      if (v > 1 && std::fabs(offset - previous) <= tooclose) continue;
    } else if (reversed) {
      offset = across - c2 - (v - 1) * r.spacing;
    } else if (rang && v == n) {
      offset = across - c2;
      if (v > 1 && std::fabs(offset - previous) <= tooclose) continue;
    } else {
      offset = c1 + (v - 1) * r.spacing;
    }
    previous = offset;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    along(r.p1x, r.p1y, r.p2x, r.p2y, offset, sx, sy);
    along(r.p3x, r.p3y, r.p4x, r.p4y, offset, ex, ey);
    // Where the two end clearances use up the line there is no bar left, and its ends would cross
    // over.
    if (r.clearstart + r.clearend >= distance(sx, sy, ex, ey)) continue;
    // A varying run stands square to the edge the runs start from, whatever the far edge's
    // slope: its end is taken straight across from its start (straight up from a level edge,
    // straight across from an upright one).
    if (vary) {
      const double ux = r.p2x - r.p1x, uy = r.p2y - r.p1y, lu = std::hypot(ux, uy);
      if (lu > 0) {
        // The reach is signed, so the end stays on the far edge's side whichever way round the
        // outline was drawn.
        const double nx = -uy / lu, ny = ux / lu, reach = (ex - sx) * nx + (ey - sy) * ny;
        ex = sx + nx * reach;
        ey = sy + ny * reach;
      } else {
        ex = sx;
      }
    }
    double tsx = 0, tsy = 0, tex = 0, tey = 0;
    along(sx, sy, ex, ey, r.clearstart, tsx, tsy);
    along(ex, ey, sx, sy, r.clearend, tex, tey);
    if (vary) varyrun(c, r, v);
    if (rang) {
      // A range run passes on its full line between the edges, without the end clearances taken
      // off, and is not drawn by the code below.
      rangclipandrecord(c, v, sx, sy, ex, ey);
      continue;
    }
    if (cg.cadprefline84 && cg.cadprefline14 == 1 && functions::traitsofindex(c.slot).rectangle) sg.runcountdrawn = n;
    // With one run standing for all, this is where the last would lie: a start at 3, spacing 12
    // and 9 runs give 99.
    double lastrun = 0;
    if (sg.runcountdrawn > 1)
      lastrun = (wall || d == 2 ? tsx : tsy) + r.spacing * (sg.runcountdrawn - 1);
    // The label of the first run stands outside the outline, beyond the edge the runs start
    // from: over the structure the other runs and the other direction's bars would cross it.
    if (!labelled) {
      const double ux = tex - tsx, uy = tey - tsy, nx = r.p2x - r.p1x, ny = r.p2y - r.p1y;
      const double towardothers = -uy * nx + ux * ny;  // the left-hand side's share of the runs' way
      // For a run going right and an edge going up the share is positive: the other runs lie to
      // the left, so the label takes side -1.
      sg.runlabelside = static_cast<std::int16_t>(towardothers > 0 ? -1 : 1);
      sg.runlabeledge = offset;
    }
    caddrawbarrunwrap(*c.barlines, c.lineindex, 0, c.callno, f, tsx, tsy, tex, tey, r.runlength, r.stock, r.lap,
                      r.fullcount, r.shortlen, r.sizenumber, diameter, core::flagfalse, *c.newlines, core::flagfalse,
                      wall ? 0 : r.firstbarlen, wall ? 0 : r.hook1, wall ? c.input(9) / f : r.hook2,
                      labelled ? 0 : r.spacing, 0, 0,
                      r.adjust, r.hookkind, core::flagfalse, 0, lastrun, core::flagfalse, 0);
    // These values hold for one draw call; left set, they would carry over into the next run.
    sg.runcountdrawn = 0;
    sg.runlabelside = 0;
    sg.runlabeledge = 0;
    labelled = true;
  }
}

// --- straight runs ---

void straightruns(dispatchcall& c) {
  const entity* e = c.structureentity;
  // An outline with more than four points passes too, and its first four vertices are used.
  if (!e || e->kind != platform::cad::entitykind::lwpolyline || e->points.size() < 4) {
    cadprompt("The structure is not a four-sided outline");
    return;
  }
  const std::string& code = c.code;
  const double f = c.unitsfactor;
  double vx[5], vy[5];
  for (int i = 1; i <= 4; ++i) {
    vx[i] = cadvertexx(e, i);
    vy[i] = cadvertexy(e, i);
  }
  const functions::runlayout runs = runsof(c);
  const bool grid = runs == functions::runlayout::twoway, grix = runs == functions::runlayout::twosizes,
             line = runs == functions::runlayout::oneway, wall = runs == functions::runlayout::wall,
             vary = runs == functions::runlayout::varying;
  // One runset serves both passes, so what the second pass does not set anew, such as stock and
  // lap, carries over from the first.
  runset r;
  const int passes = grid || grix ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    r.pass = static_cast<std::int16_t>(pass);
    if (pass == 2) r.direction = r.direction == 1 ? 2 : 1;
    double clearance = c.input(line ? 9 : grid ? 10 : grix ? 14 : wall ? 2 : 8);
    if (pass == 2) r.runlength = (c.input(2) - 2 * clearance) / f;
    else r.runlength = wall ? (c.input(1) - clearance) / f : (c.input(1) - 2 * clearance) / f;
    int spacinginput = vary ? 4 : 3;
    if (grix && pass == 2 && c.input(11) != 0) spacinginput = 11;
    r.firstoffset = wall ? 0 : functions::functioncodefactorcount(code, c.input(spacinginput));
    r.clearance = clearance / f;
    r.firstoffset /= f;
    // Gives a length near the starting edge for the choice of direction below. It reads the first
    // offset, so that has to be converted before.
    if (vary) varyrun(c, r, 0);
    if (pass == 1 && r.direction == 0) {
      // The pair of sides whose length is closer to the run length gives the direction. A run of
      // 234 on sides of 240 and 120 misses by 6 and 114, so it lies along side 1; a tie goes to
      // direction 2.
      const double e1 = std::fabs(r.runlength - distance(vx[1], vy[1], vx[2], vy[2]));
      // A varying set's far edge slopes from one length to the other: its runs are measured
      // against the edge they start from, which a rectangle's far side equals.
      const double e2 = std::fabs(r.runlength - (vary ? distance(vx[1], vy[1], vx[4], vy[4])
                                                      : distance(vx[3], vy[3], vx[2], vy[2])));
      r.direction = e2 > e1 ? 1 : 2;
    }
    // Points 1 and 2 span the edge the runs start from, points 3 and 4 the one they end on, paired
    // so that the same distance along both gives one run.
    if (r.direction == 1) {
      r.p1x = vx[1], r.p1y = vy[1], r.p2x = vx[4], r.p2y = vy[4], r.p3x = vx[2], r.p3y = vy[2], r.p4x = vx[3],
      r.p4y = vy[3];
    } else {
      r.p1x = vx[1], r.p1y = vy[1], r.p2x = vx[2], r.p2y = vy[2], r.p3x = vx[4], r.p3y = vy[4], r.p4x = vx[3],
      r.p4y = vy[3];
    }
    r.sizenumber = core::val(c.editedline.szgr);
    const double gap = 2 * (r.clearance + r.firstoffset);
    if (line) {
      r.stock = c.input(4) / f;
      r.lap = c.input(5) / f;
      r.hook1 = whole(c.input(7) / f);
      r.hook2 = whole(c.input(8) / f);
      r.hookkind = c.input(10);
      cadrunstocksplit(whole(r.runlength), whole(r.stock), whole(r.lap), r.fullcount, r.shortcount, r.shortlen,
                       r.totalfeet, r.firstbarlen, r.hook1, r.hook2, f, r.adjust, -1,
                       core::sizenumberfromtext(c.editedline.szgr), 0, core::toflag(c.input(12) == 1));
      std::int32_t given = c.editedline.dfinputs[6];
      r.count = functions::setbarcount(c.editedline, whole(c.input(2) / f - gap), whole(c.input(3) / f), given);
      c.editedline.dfinputs[6] = given;
      if (r.count > 1) {
        // A width left at 0 with more than one bar gets a default in stored units, 12 inches or
        // 300.
        if (c.input(2) == 0) c.editedline.dfinputs[2] = settings::gs.isimperiallengths ? 48 : 300;
        r.spacing = (c.input(2) / f - gap) / (r.count - 1);
      } else {
        r.spacing = 0;
      }
    } else if (grid || grix) {
      if (pass == 1) {
        r.stock = c.input(4) / f;
        r.lap = c.input(5) / f;
        r.hook1 = whole(c.input(6) / f);
        r.hook2 = whole(c.input(7) / f);
      } else {
        // The second direction's own size, stock and lap replace the first's only where they are
        // given.
        if (grix && c.input(10) > 0) r.sizenumber = c.input(10);
        if (grix && c.input(12) > 0) r.stock = c.input(12) / f;
        if (grix && c.input(13) > 0) r.lap = c.input(13) / f;
        r.hook1 = whole(c.input(8) / f);
        r.hook2 = whole(c.input(9) / f);
      }
      r.hookkind = c.input(grid ? 11 : 15);
      cadrunstocksplit(whole(r.runlength), whole(r.stock), whole(r.lap), r.fullcount, r.shortcount, r.shortlen,
                       r.totalfeet, r.firstbarlen, r.hook1, r.hook2, f, r.adjust, -1, whole(r.sizenumber), 0,
                       core::flagfalse);
      const int spacing = pass == 2 && grix && c.input(11) >= 1 ? 11 : 3;
      const double width = (pass == 1 ? c.input(2) : c.input(1)) / f - gap;
      r.count = functions::barsinspan(whole(width), whole(c.input(spacing) / f));
      r.spacing = spreadspacing(width, r.count);
    } else if (wall) {
      r.hookkind = c.input(10);
      // Each full bar is input 6 plus the lap, so past its lap it advances the run by input 6.
      r.stock = (c.input(6) + c.input(7)) / f;
      r.lap = c.input(7) / f;
      r.hook1 = r.hook2 = 0;
      r.firstbarlen = 0;
      functions::splitrunintostockbars(whole(r.runlength), whole(r.stock), whole(r.lap), r.fullcount, r.shortcount,
                                       r.shortlen, r.totalfeet, 0, 0, r.adjust);
      // A run that ends on a full bar gets an extra piece of lap length when input 9 is set, the
      // value handed to the run drawer as the far hook.
      if (c.input(9) > 0 && r.shortcount == 0 && r.shortlen == 0 && r.lap > 0) {
        r.shortcount = 1;
        r.shortlen = whole(r.lap);
      }
      // Decides whether the last full bar and the short piece become one. With stock 144, lap 24
      // and a short piece of 60 the joined bar is 180: the first setting, when at least 1, is
      // compared with that whole length, the second with the 36 added.
      if (r.stock > 0 && r.fullcount > 1 && r.shortcount > 0) {
        bool join = false;
        if (settings::gs.parmsline460 >= 1)
          join = 4 * settings::gs.parmsline460 >=
                 core::lengthinquarterinches(whole((r.stock + r.shortlen - r.lap) * f));
        else
          join = 4 * settings::gs.parmsline396 >= core::lengthinquarterinches(whole((r.shortlen - r.lap) * f));
        if (join) {
          --r.fullcount;
          r.shortlen = whole(r.shortlen - r.lap + r.stock);
        }
      }
      std::int32_t given = c.editedline.dfinputs[5];
      const double span = c.input(3) / f - 2 * r.clearance;
      r.count = functions::setbarcount(c.editedline, whole(span), whole(c.input(4) / f), given);
      c.editedline.dfinputs[5] = given;
      // A width smaller than the spacing that yields no bar still gets two.
      if (c.input(3) > 0 && r.count == 0 && c.input(3) < c.input(4)) r.count = 2;
      r.spacing = spreadspacing(span, r.count);
      // Both edges are made level and lowered by the clearance, so a run going straight up starts
      // on the outline once the end clearance is added.
      r.p1y -= r.clearance;
      r.p3y -= r.clearance;
      r.p2y = r.p1y;
      r.p4y = r.p3y;
    } else if (vary) {
      // Worked out for the first bar so that the count is known to the check below.
      varyrun(c, r, 1);
    }
    // No bar: nothing drawn (a count of 0 is no negative spacing).
    if (r.count < 1) continue;
    runofbars(c, r);
  }
}

}  // namespace cad
