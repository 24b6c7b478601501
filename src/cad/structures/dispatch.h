#pragma once
// The one entry through which a function line becomes bars in the drawing: the dispatcher
// picks the branch by the line's code (the structure generators, the straight runs, the range
// of bars, circles, octagons and hexagons), and the runs of bars the branches share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "functions/engine/functioncodes.h"
#include "store/records.h"

namespace cad {

struct rangstate;

// One call of the dispatcher: the structure's entity, the function line and its copies, the
// units (stored lengths / unitsfactor are inches or millimetres).
struct dispatchcall {
  entity* structureentity = nullptr;
  std::int32_t lineindex = 0;
  std::vector<store::barline>* barlines = nullptr;
  std::vector<store::barline>* newlines = nullptr;
  store::barline editedline, workline;
  std::string code;
  // The code's slot in the function-code table, looked up once by the dispatcher: its row is
  // functions::traitsofindex(slot) (0 for a call made up without one).
  std::int16_t slot = 0;
  std::int32_t callno = 0;
  double unitsfactor = 4, unitsperinch = 4;
  // The range of bars being laid (the RANG branch), else nullptr.
  rangstate* range = nullptr;
  int input(int k) const { return editedline.dfinputs[static_cast<std::size_t>(k)]; }
};

using structurebranch = std::function<void(dispatchcall&)>;
// The branch of a code's table slot: the straight runs and the range of bars ("RANG", with its
// own work) for the codes whose row lays them so, a generator of its own for the others; an
// empty branch (slot 0, a slot outside the table, a code that draws nothing) draws nothing.
const structurebranch& structurebranchof(std::int16_t slot);

// Draws the bars of the function line at lineindex over the structure entity. Only a range of
// bars adds lines to newlines. The hourglass shows during the call; sg.rangrunactive is False
// afterwards whatever happened inside.
void cadstructuredispatch(entity* structureentity, std::int32_t lineindex, std::vector<store::barline>& barlines,
                          std::vector<store::barline>& newlines, std::int16_t spare);
// The same for a line whose code was looked up where it entered: the branch is the slot's.
void dispatchstructure(entity* structureentity, const functions::codedline& at, std::vector<store::barline>& newlines);

// --- runs of bars ---

// The parameters of one direction's runs (drawing units).
struct runset {
  std::int16_t pass = 1;       // the straight runs' pass; for a range the direction
  std::int32_t direction = 0;  // which pair of sides the bars run between
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0, p4x = 0, p4y = 0;
  double clearance = 0, firstoffset = 0;
  // The range's clearances at run start and end, before the first and after the last run.
  double clearstart = 0, clearend = 0, clearfirst = 0, clearlast = 0;
  double width = 0, height = 0;  // the extents across: W for vertical runs, H for horizontal
  std::int32_t placingorder = 0;
  double runlength = 0, stock = 0, lap = 0;
  std::int32_t hook1 = 0, hook2 = 0, hookkind = 0;
  double sizenumber = 0;
  std::int32_t count = 0;
  double spacing = 0;
  std::int32_t fullcount = 0, shortcount = 0, shortlen = 0, firstbarlen = 0, adjust = 0;
  double totalfeet = 0;
  std::int32_t varybar = 0;
  std::int32_t endhook = 0;  // CMUV: its top hook
};

// The runs of one direction: each run placed, trimmed and drawn (or, for a range, clipped at
// the outline and openings of c.range and recorded).
void runofbars(dispatchcall& c, runset& r);
// Straight runs over a four-sided outline, laid as the code's row says (its `runs` column: LINE,
// GRID, GRIX, CMUV and VARY, and every code of the same layout).
void straightruns(dispatchcall& c);
// The VARY run v: count, spacing, interpolated length and its split.
void varyrun(dispatchcall& c, runset& r, std::int32_t v);

// One run split into stock bars in drawing units (the range's rules while sg.rangrunactive).
void cadrunstocksplit(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& fullcount,
                      std::int32_t& shortcount, std::int32_t& shortlen, double& totalfeet, std::int32_t& firstbarlen,
                      std::int32_t hook1, std::int32_t hook2, double unitsfactor, std::int32_t& adjust,
                      std::int16_t option, std::int32_t barsize, double maxlen, flag allowhookonstock);
void cadrangrunswrap(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& fullcount,
                     std::int32_t& shortcount, std::int32_t& shortlen, double& totalfeet, std::int32_t& firstbarlen,
                     std::int32_t hook1, std::int32_t hook2, double unitsfactor, std::int32_t& adjust);

// The structure's reference point and angle kept for the call number: the callout record's, or
// while the callout is not placed yet the line editor's placement. False when neither holds
// one; the structure's own entity then stands for it.
bool structurereference(std::int32_t callno, double& x, double& y, double& angle);
// Bars over a drawn circle: parallel chords (CIRC) and radial bars (RADI); any other entity
// draws nothing. The circle's centre is the structure point of the line's callout.
void circleruns(dispatchcall& c);
void radialruns(dispatchcall& c);
// Inner radii typed largest first that make bars of about a half and three quarters of the
// radius a.
bool radialpatterntest(std::int32_t a, std::int32_t r1, std::int32_t r2, std::int32_t r3);
// Mats and edge bars over a regular hexagon or octagon outline (a lightweight polyline).
void hexagonruns(dispatchcall& c);
void octagonruns(dispatchcall& c);

// --- the structure generators ---
void caddonutgenerate(std::int32_t lineindex, std::vector<store::barline>& barlines, std::int32_t callno, double units,
                      entity* structure, store::barline& workline);
void cadcolumngenerate(std::int32_t callno, double units, entity* structure, store::barline& workline);
void caddrilledpiergenerate(std::int32_t callno, double units, entity* structure, store::barline& workline);
void cadbeamgenerate(std::int32_t lineindex, std::vector<store::barline>& barlines, std::int32_t callno, double units,
                     entity* structure, store::barline& workline);
void cadfootingpadgenerate(std::int32_t lineindex, std::vector<store::barline>& barlines, std::int32_t callno,
                           double units, entity* structure, store::barline& workline);
void cadfootinggenerate(std::int32_t lineindex, std::vector<store::barline>& barlines, std::int32_t callno,
                        double units, entity* structure, store::barline& workline);
void cadstiffenergenerate(std::int32_t lineindex, std::vector<store::barline>& barlines, std::int32_t callno,
                          double units, entity* structure, store::barline& workline);
void cadpanelgenerate(std::int32_t callno, double units, entity* structure, store::barline& workline);

}  // namespace cad
