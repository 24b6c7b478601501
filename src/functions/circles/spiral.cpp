// SPRL: spirals by diameter, height and pitch (or turns), and the spiral step the drilled pier
// shares, which may make a long spiral of several stock-length pieces.
#include <cmath>
#include <cstdint>

#include "bending/lengths/taglengths.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/generatedlines.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "units/lengths.h"

namespace functions {

namespace {

namespace in = inputs::sprl;

std::int32_t whole(double x) {
  const double w = std::floor(x);
  if (w > INT32_MAX || w < INT32_MIN) throw generationfailure("a spiral length is out of range");
  return static_cast<std::int32_t>(w);
}

std::int32_t counttimes(std::int64_t quantity, std::int64_t pieces) {
  const std::int64_t n = quantity * pieces;
  if (n > INT32_MAX) throw generationfailure("too many spiral pieces");
  return static_cast<std::int32_t>(n);
}

// The tag length the bend type gives a piece of n turns, as the engine's last step works it out.
std::int32_t spiralpiecelength(const engineframe& f, const spiralvalues& s, std::int32_t n) {
  const std::int32_t shown = settings::gs.isimperiallengths ? n * 48 : n;
  const std::int32_t b = s.drilledpier
                             ? s.pierdiameter
                             : std::max(0, core::clng32(static_cast<double>(f.input(in::diameter)) -
                                                        2.0 * f.input(in::clearance)));
  const std::int32_t c = s.drilledpier ? std::max(0, s.piecepitch) : f.input(in::pitch);
  return whole(bending::spirallength(b, c, shown));
}

void appendspiral(engineframe& f, const spiralvalues& s, std::int32_t count, std::int32_t length, double height,
                  std::int32_t turns) {
  if (count < 1) return;
  appendgeneratedline(f.lines, f.count, f.functionline, count);
  store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
  l.taglen = core::roundtowholeinchifset(length);
  const std::int32_t shownturns = settings::gs.isimperiallengths ? turns * 48 : turns;
  constexpr std::size_t A = 1, B = 2, C = 3, D = 4;
  if (s.drilledpier) {
    l.typ = core::padright("T99", 3);
    l.dim[A] = core::clng32(height);
    l.dim[B] = s.pierdiameter;
    l.dim[D] = shownturns;
    if (s.pierpitch > 0) l.dim[C] = s.pierpitch;
  } else {
    l.typ = core::padright("SP", 3);
    l.dim[A] = core::clng32(height);
    l.dim[B] = std::max(0, core::clng32(static_cast<double>(f.input(in::diameter)) - 2.0 * f.input(in::clearance)));
    l.dim[C] = f.input(in::pitch);
    l.dim[D] = shownturns;
  }
}

void spiralhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  spiralvalues s;
  s.stock = f.input(in::stock);
  const std::int32_t i1 = f.input(in::diameter), i2 = f.input(in::height), i3 = f.input(in::pitch);
  if (i1 < 1 || (f.input(in::turns) < 1 && (i2 < 1 || i3 < 1))) core::playerrorsound();
  if (i1 >= 1 && i2 >= 1 && i3 >= 1) {
    s.diameter = i1;
    s.height = i2;
    s.pitch = i3;
    fl.dfinputs[in::turns] = whole(static_cast<double>(i2) / i3 + 0.999) + 3;
  } else if (i2 == 0 && i1 >= 1 && f.input(in::turns) >= 1) {
    s.diameter = i1;
    s.height = 0;
    s.pitch = i3;
  } else if (i1 == 0) {
    fl.dfinputs[in::turns] = 0;
  }
  s.diameter = std::max(0.0, s.diameter - 2.0 * f.input(in::clearance));
  s.quantity = core::clng32(f.entryquantity);
  s.turns = f.input(in::turns);
  const double adjustment = core::val(core::decodecharcodes(f.input(in::turnadjustment)));
  if (s.turns + adjustment > 3) s.turns += adjustment;
  addspiralruns(f, s);
}

}  // namespace

void addspiralruns(engineframe& f, const spiralvalues& s) {
  const double circle = s.diameter * core::pi;
  const std::int32_t perturn = whole(circle);
  std::int32_t t = s.diameter > 0 && perturn > 0 ? whole(static_cast<double>(s.stock) / perturn) : 0;
  const double turns = s.turns;
  // A pier's spiral keeps its tag length: the engine does not work it out again, so it is the
  // length wound at its pitches, never the flat turns alone.
  auto piecelength = [&](std::int32_t n) { return s.drilledpier ? spiralpiecelength(f, s, n) : whole(circle * n); };
  const std::int32_t full = s.drilledpier ? whole(s.pierlength) : whole(circle * turns);
  if (full > s.stock && t > 1 && s.stock != 0 && settings::gs.parmsline165) {
    // A stock piece is bent from one stock bar: its pitched turns are longer than flat ones,
    // so the turns are fitted to the stock, never the stock stretched to the turns.
    while (t > 1 && spiralpiecelength(f, s, t) > s.stock) --t;
    if (t > 1) {
      // The fewest pieces of at most t turns that give the spiral's turns plus one lap turn at
      // every joint; the last piece takes what is left, which is at least one turn.
      const std::int64_t k = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((turns - 1) / (t - 1))));
      if (static_cast<double>(k * t) == turns + 3.0 * (k - 1)) {
        appendspiral(f, s, counttimes(s.quantity, k), piecelength(t), (t - 3.0) * s.pitch, t);
      } else {
        appendspiral(f, s, counttimes(s.quantity, k - 1), s.stock, t * s.pitch, t);
        const double r = turns + static_cast<double>(k - 1) - static_cast<double>((k - 1) * t);
        // A short last piece takes the bend rule's height for its turns (three more than the
        // height needs); r pitches would make the line's turns be worked out again, doubled.
        const double height = r > 4 ? r * s.pitch : std::max(0.0, r - 3) * s.pitch;
        if (r >= 1) appendspiral(f, s, s.quantity, piecelength(core::clng32(r)), height, core::clng32(r));
      }
      return;
    }
  }
  const std::int32_t length = full;
  const double height = s.drilledpier ? s.height : f.input(in::height);
  if (length >= 1) appendspiral(f, s, s.quantity, length, height, core::clng32(turns));
}

void registerspiralhandler() { registerfunctionhandler(inputs::sprlindex, spiralhandler); }

}  // namespace functions
