// The tie functions (rectangular, three in combination, box and diamond, circular) and the tie
// steps the structure-element functions share: rectangular and diamond ties, tie groups and
// the dimensions of a tie or hooked bar by its bend type.
#include <cmath>
#include <cstdint>
#include <string>

#include "bending/lengths/linelengths.h"
#include "bending/lengths/solverrules.h"
#include "bending/types/bendclass.h"
#include "bending/types/bendtypes.h"
#include "bending/types/hooklengths.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/macros/elements.h"
#include "functions/engine/generatedlines.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/stocksplit.h"
#include "materials/sizelookups.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

namespace {

// Slots of the dimension letters in barline::dim. They do not run alphabetically after G: J and O
// come before H and K.
constexpr std::size_t dA = 1, dB = 2, dC = 3, dD = 4, dE = 5, dF = 6, dG = 7, dJ = 8, dO = 9, dH = 10, dK = 11,
                      dR = 12;

std::int32_t rounded(double x) { return core::clng32(x); }

bool istype(const std::string& t, std::initializer_list<const char*> types) {
  for (const char* x : types)
    if (t == x) return true;
  return false;
}


// --- the tie function handlers ---

void rectangularhandler(engineframe& f) {
  // One handler serves six functions and tells them apart by the index. Each gets the outer tie;
  // the rt3 pair adds two narrower ones and the bdt pair a diamond.
  store::barline& fl = f.functionline;
  const std::int16_t ix = f.index;
  const bool seismic = ix == inputs::rtisindex || ix == inputs::rt3sindex || ix == inputs::bdtsindex;
  const bool rti = ix == inputs::rtiindex || ix == inputs::rtisindex;
  namespace in = inputs::rti;
  if (settings::gs.isestimatingmode && core::isblanktext(fl.typ)) fl.typ = core::padright("L", 3);
  const std::int32_t c = f.input(in::clearance);
  const std::int32_t n = setbarcount(fl, f.input(in::span) - 2 * c, f.input(in::spacing), fl.dfinputs[in::qty]);
  // A side clearance of 0 counts as not given and takes the general one. The values are stored in
  // the function line, and the inside sizes below read them from there.
  if (rti)
    for (int k = in::leftclearance; k <= in::bottomclearance; ++k)
      if (fl.dfinputs[static_cast<std::size_t>(k)] == 0) fl.dfinputs[static_cast<std::size_t>(k)] = c;

  tievalues t;
  t.seismic = seismic;
  t.hook = bending::hooklengtht1t2(fl.szgr, core::toflag(seismic));
  const double length = f.input(in::length), width = f.input(in::width);
  f.pendingcount = n;
  f.pendingnote.clear();
  if (rti) {
    t.insidelength = length - f.input(in::topclearance) - f.input(in::bottomclearance);
    t.insidewidth = width - f.input(in::leftclearance) - f.input(in::rightclearance);
  } else {
    t.insidelength = length - 2.0 * c;
    t.insidewidth = width - 2.0 * c;
  }
  addrectangularties(f, t);
  if (ix == inputs::rt3index || ix == inputs::rt3sindex) {
    // Two more ties cross the core, each spanning one full side and a third of the other. A 900 by
    // 600 section with clearance 50 gives 800 by 500, then 800 by 166.7 and 500 by 266.7.
    f.pendingcount = n;
    t.insidelength = length - 2.0 * c;
    t.insidewidth = (width - 2.0 * c) / 3;
    addrectangularties(f, t);
    f.pendingcount = n;
    t.insidelength = width - 2.0 * c;
    t.insidewidth = (length - 2.0 * c) / 3;
    addrectangularties(f, t);
  }
  if (ix == inputs::bdtindex || ix == inputs::bdtsindex) {
    f.pendingcount = n;
    t.insidelength = length - 2.0 * c;
    t.insidewidth = width - 2.0 * c;
    adddiamondties(f, t);
  }
}

// Makes rings from stock lengths. The ring radius, lap and single-piece flag are passed to addties
// through the engine frame, so they are set before the two add calls and cleared after them, or
// the next function would inherit them.
void circulartiehandler(engineframe& f) {
  store::barline& fl = f.functionline;
  namespace in = inputs::cti;
  const std::int32_t c = f.input(in::clearance);
  const std::int32_t n = setbarcount(fl, f.input(in::span) - 2 * c, f.input(in::spacing), fl.dfinputs[in::qty]);
  const double d = f.input(in::diameter) - 2.0 * c;
  // A diameter of 1200 with clearance 50 leaves 1100, hence a radius of 550 and a circumference of
  // 3456.
  const std::int32_t radius = rounded(d / 2);
  const std::int32_t circumference = rounded(d * core::pi);
  std::int32_t stock = f.input(in::stock);
  const std::int32_t lap = f.input(in::lap);
  std::int32_t full = 0, shorts = 0, ls = 0;
  double feet = 0;
  computecurvedstocksplit(circumference, stock, lap, full, shorts, ls, feet, fl, 0, 0, 0);
  // A ring made of a single piece is a closed tie and gets hooks; one made of several pieces does
  // not.
  f.t3tie = full + shorts == 1;
  f.t3kvalue = lap;
  f.ringradius = radius;
  f.pendingnote.clear();
  const auto add = [&](std::int64_t count, std::int32_t length) {
    // The product is formed in 64 bits so that the limit can be tested before it is narrowed to
    // the 32-bit pending count.
    if (count > INT32_MAX) throw generationfailure("too many ties");
    f.pendingcount = static_cast<std::int32_t>(count);
    f.pendinglength = length;
    const std::int32_t before = f.count;
    addties(f);
    // Hooks go on only if addties really added a line; before + 1 is the first new one.
    if (f.count > before && f.t3tie) seismictiehooks(f.index, fl, f.lines, before + 1);
  };
  // Every ring needs all its pieces: 20 rings of two full lengths and one short give 40 bars of
  // stock length and 20 of length ls.
  add(static_cast<std::int64_t>(n) * full, stock);
  add(static_cast<std::int64_t>(n) * shorts, ls);
  f.t3tie = false;
  f.t3kvalue = 0;
  f.ringradius = 0;
}

}  // namespace

// --- shared steps ---

void tiedimensions(store::barline& tie, const store::barline& functionline, bool hookedbar,
                   const std::string& hooktype, double h, double w, double d, bool pier, double corediameter,
                   double g) {
  // Fills the dimensions that the bend type in tie.typ calls for, so the type must be set first. h
  // is the hook, w and d are the inside sizes, and g is the hook of T3A. Types not listed keep the
  // dimensions they came with.
  auto& dim = tie.dim;
  const std::string t = core::ucase(core::trimvariant(tie.typ));
  auto set = [&](std::size_t slot, double v) { dim[slot] = rounded(v); };
  // Hooked bars take only w from the sizes; their other dimensions come from the hook table for
  // the function line's bar size, and the tie shapes below are not reached.
  if (hookedbar) {
    const auto size = static_cast<std::int16_t>(core::clng32(core::val(core::trimvariant(functionline.szgr))));
    auto hook = [&](std::int16_t slot, bool sw) { return bending::hooklength(slot, hooktype, size, sw); };
    if (istype(t, {"T5", "1"})) {
      dim[dA] = hook(1, false);
      set(dB, w);
      dim[dG] = hook(7, false);
      dim[dJ] = hook(8, false);
    } else if (t == "T9") {
      dim[dA] = hook(1, true);
      set(dB, w);
      dim[dG] = hook(7, false);
    } else if (t == "2") {
      dim[dA] = hook(1, false);
      set(dB, w);
      dim[dG] = hook(7, false);
    } else if (t == "T17") {
      dim[dA] = hook(1, true);
      set(dB, w);
      dim[dG] = hook(7, true);
    }
    return;
  }
  auto hooks = [&] {
    set(dA, h);
    set(dG, h);
  };
  if (istype(t, {"T1", "T2"})) {
    hooks();
    set(dB, w), set(dC, d), set(dD, w), set(dE, d);
  } else if (t == "T6") {
    hooks();
    set(dB, d), set(dC, w), set(dD, d), set(dE, w);
  } else if (t.size() == 2 && t[0] == 'S' && t[1] >= '1' && t[1] <= '9') {
    hooks();
    set(dB, d), set(dC, w), set(dD, d);
  } else if (istype(t, {"T7", "T8"})) {
    hooks();
    set(dB, d), set(dC, w);
    // E, K and D are filled only when still 0, so given values survive. The order counts, as each
    // reads slots set just before: with d 300 and w 800, K is 400, H is 300 and D becomes 500.
    if (dim[dE] == 0) set(dE, dim[dC] * 0.5);
    set(dH, d);
    if (dim[dK] == 0) set(dK, dim[dC] * 0.5);
    if (dim[dD] == 0)
      set(dD, std::sqrt(static_cast<double>(dim[dH]) * dim[dH] + static_cast<double>(dim[dK]) * dim[dK]));
  } else if (t == "T4") {
    hooks();
    if (pier) {
      set(dH, corediameter), set(dK, corediameter);
    } else {
      set(dH, d), set(dK, w);
    }
  } else if (istype(t, {"T3", "T3A", "T3B"})) {
    // Round shapes need the pier's core diameter; without a pier the dimensions stay as they are.
    if (!pier) return;
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(functionline, lap, stock);
    set(dO, corediameter);
    dim[dK] = lap;
    if (t == "T3A") set(dA, g), set(dG, g);
    if (t == "T3B") hooks();
  } else if (t == "T12") {
    if (!pier) return;
    // Borrows a scratch bar of type 9 spanning a third of the core circle and uses the O dimension
    // computed for it as the length of three equal sides. For a core of 1000 the arc has R 500 and
    // B 1047. The tie itself is not touched by that computation.
    store::barline arc = tie;
    arc.typ = core::padright("9", 3);
    arc.dim = {};
    arc.dim[dR] = rounded(corediameter / 2);
    arc.dim[dB] = rounded(corediameter * core::pi / 3);
    std::int16_t status = 0;
    bending::computetagcutlengths(arc, status);
    const double s = arc.dim[dO];
    set(dB, s), set(dC, s), set(dD, s);
    hooks();
    set(dK, dim[dB] * 0.5);
  } else if (t == "T21") {
    hooks();
    set(dB, d), set(dC, w), set(dD, dim[dB] * 0.5);
    std::int16_t size = core::sizenumberfromtext(tie.szgr);
    if (!settings::gs.isimperialsizes) size = core::sizenumbercurrentmode(static_cast<double>(size));
    std::int32_t diagonal = 0;
    // E changes only when the solver reports success.
    if (bending::diagonalcorrectedlength(size, dim[dB], dim[dC], diagonal)) dim[dE] = diagonal;
  } else if (t == "T20") {
    // Sides split in thirds use 0.667 and 0.333 so that the two parts add up to the whole side.
    // Each part is rounded on its own.
    hooks();
    set(dB, w), set(dC, 0.667 * d), set(dD, 0.333 * d), set(dE, 0.667 * w), set(dF, d), set(dJ, 0.333 * w);
  } else if (t == "B1") {
    set(dA, h), set(dJ, h);
    set(dB, d), set(dC, w), set(dD, 0.667 * d), set(dE, 0.333 * d), set(dF, 0.667 * d), set(dG, 0.667 * w),
        set(dH, 0.333 * w);
  } else if (t == "B2") {
    set(dA, h), set(dJ, h);
    set(dB, 0.5 * w), set(dC, d), set(dD, w), set(dE, 0.667 * d), set(dF, 0.333 * d), set(dG, 0.667 * d),
        set(dH, 0.5 * w);
  } else if (t == "B3") {
    set(dA, h), set(dJ, h);
    set(dB, 0.25 * d), set(dC, w), set(dD, 0.75 * d), set(dE, 0.25 * d), set(dF, 0.5 * d), set(dG, d), set(dK, d),
        set(dH, 0.5 * w);
  } else if (t == "B4") {
    hooks();
    set(dB, 0.67 * d), set(dC, w), set(dD, 0.33 * d), set(dE, 0.67 * d), set(dF, d);
  } else if (t == "B5") {
    hooks();
    set(dB, w), set(dC, 0.5 * d), set(dD, d), set(dE, 0.5 * w);
  } else if (t == "T1A") {
    hooks();
    set(dB, w), set(dC, d), set(dD, w), set(dE, d), set(dF, w);
  } else if (t == "T28") {
    hooks();
    set(dB, 0.667 * d), set(dC, w), set(dD, 0.333 * d), set(dE, d);
  }
}

// Maps the tie values to tiedimensions: the inside length arrives as w and the inside width as d,
// and a given type selects the hooked bar branch.
void footingbarsgenerate(store::barline& tie, const store::barline& functionline, const tievalues& t) {
  tiedimensions(tie, functionline, t.giventype, t.typetext, t.hook, t.insidelength, t.insidewidth, t.pier,
                t.corediameter, t.secondhook);
}

// Appends one line for the pending count, or none when that is below 1. The caller must have set
// the pending count and note beforehand.
void addrectangularties(engineframe& f, const tievalues& t) {
  if (f.pendingcount < 1) return;
  appendgeneratedline(f.lines, f.count, f.functionline, f.pendingcount);
  const std::int32_t at = f.count;
  {
    store::barline& l = f.lines[static_cast<std::size_t>(at)];
    // Twice both sides plus two hooks, whichever type is chosen: 800 by 500 with hooks of 100
    // gives 2800 before the whole-inch setting.
    l.taglen = core::roundtowholeinchifset(
        rounded(2 * t.insidelength + 2 * t.insidewidth + 2 * t.hook));
    if (!core::isblanktext(t.mark)) l.mark = core::padright(core::left(t.mark, 8), 8);
    // Later choices win: the seismic default, then the group's bend type, then an explicitly given
    // type.
    std::string type = t.seismic ? "T1" : "T2";
    if (!core::isblanktext(t.bendtype)) type = core::trimvariant(t.bendtype);
    if (t.giventype) type = core::trimvariant(t.typetext);
    l.typ = core::padright(core::left(type, 3), 3);
    l.comment = core::padright(core::left(f.pendingnote, 30), 30);
    footingbarsgenerate(l, f.functionline, t);
    if (!t.giventype) stirrupdims(l, f.functionline, t.bendtype);
    // Comes last so that a group's own G replaces what the type set; 0 means none was given.
    if (t.gvalue > 0) l.dim[dG] = rounded(t.gvalue);
  }
  store::barline& l = f.lines[static_cast<std::size_t>(at)];
  if (!core::isblanktext(l.comment) && settings::gs.parmsline282 && bending::hasdimsjohk(l)) {
    // The note is copied before the append, which may move the lines in memory. The extra line has
    // a count of 0 and carries only the note.
    const std::string note = l.comment;
    l.comment = core::padright("", 30);
    l.noteonnextline = -1;
    appendgeneratedline(f.lines, f.count, store::barline{}, 0);
    f.lines[static_cast<std::size_t>(f.count)].comment = note;
  }
}

void adddiamondties(engineframe& f, const tievalues& t) {
  if (f.pendingcount < 1) return;
  appendgeneratedline(f.lines, f.count, f.functionline, f.pendingcount);
  store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
  l.typ = core::padright("T4", 3);
  l.dim[dA] = rounded(t.hook);
  l.dim[dG] = rounded(t.hook);
  l.dim[dH] = rounded(t.insidelength);
  l.dim[dK] = rounded(t.insidewidth);
}

// Location is a code as well as a distance: -1 and -2 stand for the left and right supports, other
// values up to 0 give no place, and a positive one is printed after @. Label B1, type S3 and 1200
// in metric read B1 STIRRUPS @1200 plus the unit mark.
std::string tiegroupnote(const tiegroup& g) {
  const std::string t = core::trimvariant(g.tietype);
  const std::string word = (!t.empty() && (t[0] == 'S' || t[0] == 's')) ? "STIRRUPS" : "TIES";
  const std::string label = core::trimvariant(g.label);
  if (g.location == -1) return label + " " + word.substr(0, 4) + " over LT supp";
  if (g.location == -2) return g.piermode ? "Ties over Pier Cap" : label + " " + word.substr(0, 4) + " over RT supp";
  if (g.location <= 0) return label + " " + word;
  if (settings::gs.isimperiallengths)
    return label + " " + word + " @" + core::trimvariant(core::formatlengthorinches(g.location)) +
           core::lengthunitsuffix();
  return label + " " + word + " @" + core::numstr(g.location) + core::lengthunitmark();
}

// Turns a tie group into one rectangular tie line. The quantity is not part of the group:
// f.pendingcount must already hold it.
void addtiegroup(engineframe& f, const tiegroup& g) {
  tievalues t;
  t.hook = bending::hooklengtht1t2(f.functionline.szgr, core::toflag(g.t1));
  double legg = 0;
  // Receives the hook and G lengths, so it runs before both are handed on. legg starts at 0, which
  // later leaves G as the type set it.
  tieleglengths(t.hook, legg, g.tietype, f.functionline);
  t.gvalue = legg;
  t.seismic = g.t1;
  t.bendtype = g.tietype;
  t.mark = g.variantmark;
  t.insidelength = g.insidelength;
  t.insidewidth = g.insidewidth;
  t.pier = g.pier;
  t.corediameter = g.corediameter;
  f.pendingnote = tiegroupnote(g);
  addrectangularties(f, t);
}

void registertiehandlers() {
  for (std::int16_t ix : {inputs::rtiindex, inputs::rtisindex, inputs::rt3index, inputs::rt3sindex, inputs::bdtindex,
                          inputs::bdtsindex})
    registerfunctionhandler(ix, rectangularhandler);
  registerfunctionhandler(inputs::ctiindex, circulartiehandler);
  registerfunctionhandler(inputs::ctisindex, circulartiehandler);
}

}  // namespace functions
