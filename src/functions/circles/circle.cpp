// CIRC: a circle covered by parallel chords (one way or each way, in layers); RADI: straight
// bars along radii, spaced at the outer edge, optionally in staggered groups.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/mathconst.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/macros/elements.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/runs/stocksplit.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Multiplies in 64 bits so that two 32-bit factors cannot overflow before the range test. A result
// that does not fit a 32-bit quantity ends the generation with an exception instead of wrapping to
// a wrong bar count.
std::int32_t product(std::int64_t a, std::int64_t b) {
  const std::int64_t p = a * b;
  if (p > INT32_MAX || p < INT32_MIN) throw generationfailure("too many bars");
  return static_cast<std::int32_t>(p);
}

// "spac @ " with the spacing and its unit, as the heading lines of circular sets start.
std::string spacingheading(std::int32_t spacing) {
  // Both forms end in a space because the caller appends the placing text directly.
  if (settings::gs.isimperiallengths)
    return "spac @ " + core::trimvariant(core::formatlengthorinches(spacing)) + core::lengthunitsuffix() + " ";
  return "spac @ " + std::to_string(spacing) + core::lengthunitmark() + " ";
}

// The comment field has a fixed width of 50: longer text loses its end, shorter text is filled
// with blanks.
void headingline(engineframe& f, const std::string& text) {
  store::barline& l = appendblankline(f.lines, f.count);
  l.code = "C";
  l.commentexpanded = core::padright(core::left(uppercaseifoption(text), 50), 50);
}

// Works on one half of the circle, from the centre line outward, and lets each chord length stand
// for a mirrored pair. The function line's quantity is set first and then corrected as chords drop
// out.
void circhandler(engineframe& f) {
  namespace in = inputs::circ;
  store::barline& fl = f.functionline;
  const std::int32_t diameter = f.input(in::diameter), spacing = f.input(in::spacing), c = f.input(in::clearance);
  const double inner = diameter - 2.0 * c;
  // Bars at no spacing would all lie on the centre line: nothing is made, and the detailer
  // hears it, as a run with no bars does.
  if (spacing <= 0) {
    fl.qty = 0;
    core::beepunlesssoundsoff();
    return;
  }
  const std::int32_t h =
      barsinspan(core::clng32(diameter / 2.0 - spacing * 0.5 - c), spacing);
  std::int32_t n = product(2, h);
  // When the half count comes to zero but a bar half a spacing off centre still falls inside the
  // clear circle, one pair is kept.
  if (n == 0 && spacing * 0.5 < inner / 2) n = 2;
  fl.qty = n;
  // This also catches a clearance that uses up the whole diameter, since spacing is above zero
  // here; past this point the clear radius is positive.
  if (spacing >= inner) return;

  const bool eachway = f.input(in::eachway) == 2;
  const std::int32_t layers = f.input(in::layers);
  if (!settings::gs.isestimatingmode)
    headingline(f, spacingheading(spacing) + (eachway || layers > 1 ? "1/2 EW place from center to ext edge"
                                                                    : "one-way, place from center to ext edge"));
  const bool centrebar = f.input(in::centrebar) == 1;
  const std::int32_t hookcode = f.input(in::hookcode);
  const std::int32_t angle = hookcode == 1 ? 180 : hookcode == 2 ? 135 : 90;
  const double half = inner / 2;
  for (std::int32_t i = 1; i <= n / 2; ++i) {
    // Without a centre bar the first pair straddles the centre line by half a spacing: at spacing
    // 12 the offsets are 6, 18, 30, with one they are 0, 12, 24.
    const double x = centrebar ? (i - 1.0) * spacing : (i - 1 + 0.5) * spacing;
    if (x >= half) {
      if (fl.qty > 1) fl.qty -= 2;
      continue;  // a chord of no length has no bars
    }
    // Chord from the clear radius and the offset, rounded down so the bar never exceeds the clear
    // circle: radius 57 and offset 6 give 113.
    const std::int32_t chord = static_cast<std::int32_t>(std::floor(2 * std::sqrt(half * half - x * x)));
    runtextspacing(inputs::circindex, static_cast<std::int16_t>(i), n, f.lines, f.count, fl, chord,
                   f.input(in::stock), f.input(in::lap), n, spacing, f.input(in::hook), f.input(in::hook), angle,
                   angle, "");
  }
  if (f.count < 1) return;
  // Lines count from 1. Direction and layers multiply together, so a quantity of 2 placed each way
  // in 3 layers becomes 12.
  for (std::int32_t i = 1; i <= f.count; ++i) {
    store::barline& l = f.lines[static_cast<std::size_t>(i)];
    if (eachway) l.qty = product(l.qty, 2);
    if (layers > 1) l.qty = product(l.qty, layers);
  }
}

void radihandler(engineframe& f) {
  namespace in = inputs::radi;
  store::barline& fl = f.functionline;
  const std::int32_t length = f.input(in::radius) - f.input(in::clearance);
  const radialgroups set =
      radialgroupsof(f.input(in::radius), f.input(in::spacing), f.input(in::clearance),
                     {f.input(in::innerradius1), f.input(in::innerradius2), f.input(in::innerradius3)},
                     f.input(in::degrees));
  fl.qty = set.count;
  const std::int32_t stock = f.input(in::stock), lap = f.input(in::lap);
  f.pendingnote.clear();

  auto group = [&](std::int32_t count, std::int32_t bar) {
    std::int32_t full = 0, shorts = 0, ls = 0, x = 0;
    double feet = 0;
    splitrunintostockbars(bar, stock, lap, full, shorts, ls, feet, 0, 0, x);
    // Full and short bars become separate lines with their own quantities, so the function line
    // shows no single one.
    if (full > 0 && shorts > 0) fl.qty = 0;
    if (count < 1) return;
    // Every radius needs the same split: 20 radii of one full and one short bar give 20 of each.
    f.pendingcount = product(count, full);
    f.pendinglength = stock;
    addbars(f);
    f.pendingcount = product(count, shorts);
    f.pendinglength = ls;
    addbars(f);
  };

  if (set.radii == 0) {
    group(set.count, length);
    return;
  }
  if (set.radii > 1) fl.qty = 0;
  // Each group's bars start at its own inner radius: a length of 237 with a radius of 60 leaves
  // 177.
  for (std::size_t j = 0; j < 3; ++j) group(set.bars[j], length - set.radius[j]);
}

}  // namespace

// The handlers are local to this source, so the engine reaches them only through this
// registration.
void registercirclehandlers() {
  registerfunctionhandler(inputs::circindex, circhandler);
  registerfunctionhandler(inputs::radiindex, radihandler);
}

}  // namespace functions
