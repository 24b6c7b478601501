// HEXA and OCTA: a mat of bars each way over a regular hexagon or octagon inside the cover,
// laid symmetrically about the centre lines and cut from stock, then edge bars bent around the
// perimeter, with heading lines in front of the groups.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/macros/elements.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/runs/stocksplit.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Sizes a six- or eight-sided mat from one function line and appends its bars to the engine frame.
// run() reduces the given size to the polygon inside the cover, then steps outward from the centre
// line, and group() splits the bars at each position into stock lengths. Lines are added through
// append(), which reads the frame's pending count, length and note together with the heading,
// edgebar and type14 flags, so these must be set before it is called. The edge bars come last
// because they change the bar size in the function line.
constexpr std::size_t dA = 1, dB = 2, dC = 3, dD = 4, dE = 5, dH = 10, dK = 11;

std::int32_t rounded(double x) { return core::clng32(x); }

struct polygonrun {
  engineframe& f;
  bool octa;
  polygonparams p;
  bool centrebars = false;
  bool heading = false, edgebar = false, type14 = false;
  std::int32_t side = 0, leg = 0;
  std::int32_t lap = 0;

  polygonrun(engineframe& frame, bool octagon) : f(frame), octa(octagon) {}

  // addbars with the heading and edge-bar variants.
  void append() {
    // addbars may add nothing, and then the newest line belongs to an earlier group and must not
    // be overwritten.
    const std::int32_t before = f.count;
    addbars(f);
    if (f.count == before) return;
    store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
    if (heading && !core::isblanktext(f.pendingnote)) {
      l = store::barline{};
      l.code.assign(1, 'C');  // (assigning the literal trips a false overlap warning of g++ 12)
      l.commentexpanded = core::padright(core::left(uppercaseifoption(f.pendingnote), 50), 50);
      return;
    }
    if (!edgebar) return;
    l.mark = core::padright(core::left(core::trimvariant(l.szgr) + "EB1", 8), 8);
    if (type14) {
      l.typ = core::padright("14", 3);
      // This shape covers three whole sides and half of one more at each end, plus half the lap
      // p10. A side of 100 and p10 of 20 give A and E 60 and B, C and D 100, so two bars close the
      // octagon.
      l.dim[dA] = rounded((side + p.p10) / 2);
      l.dim[dB] = l.dim[dC] = l.dim[dD] = side;
      l.dim[dE] = l.dim[dA];
      l.dim[dH] = l.dim[dK] = rounded(side * std::cos(core::pi / 4));
    } else {
      l.typ = core::padright("3", 3);
      l.dim[dC] = leg;
      l.dim[dD] = side;
      l.dim[dE] = leg;
      l.dim[dH] = legoffset(leg);
    }
  }

  // How far a leg stands off the line of its side: the bend is 45 degrees on the octagon and 60 on
  // the hexagon, so a leg of 100 gives 71 or 87.
  std::int32_t legoffset(std::int32_t length) const {
    return rounded(octa ? length * std::cos(core::pi / 4) : length * std::sin(core::pi / 3));
  }

  void headingline(const std::string& text) {
    f.pendingnote = text;
    f.pendingcount = 1;
    append();
    // The note must be cleared, or append() would turn the next bar group into a heading too.
    f.pendingnote.clear();
  }

  void placement(double position, std::int32_t full, std::int32_t shorts, bool stockbar) {
    if (f.count < 1 || f.pendingcount < 1) return;
    circularplacementtext(f.lines[static_cast<std::size_t>(f.count)], position, full, shorts, p.p6, p.p4, centrebars,
                          0, stockbar, f.pendingcount, rounded(f.pendinglength));
  }

  // A bar group of count c and length b at position from the centre line.
  void group(std::int64_t c, std::int32_t b, double position, bool shortstockflag = false) {
    std::int32_t full = 0, shorts = 0, ls = 0, x = 0;
    double feet = 0;
    splitrunintostockbars(b, p.p5, lap, full, shorts, ls, feet, 0, 0, x);
    auto count = [](std::int64_t v) {
      if (v > INT32_MAX) throw generationfailure("too many bars");
      return static_cast<std::int32_t>(v);
    };
    f.pendinglength = p.p5;
    f.pendingcount = count(c * full);
    const std::int32_t before = f.count;
    append();
    // Without a new line the text would land on an earlier group's line.
    if (f.count > before) placement(position, full, shorts, true);
    f.pendinglength = ls;
    f.pendingcount = count(c * shorts);
    const std::int32_t before2 = f.count;
    append();
    if (f.count > before2) placement(position, full, shorts, shortstockflag);
  }

  void run() {
    store::barline& fl = f.functionline;
    const std::string savedsize = fl.szgr;
    // Puts the bar size back on every way out, early returns and thrown failures included.
    struct restore {
      store::barline& fl;
      std::string size;
      ~restore() { fl.szgr = size; }
    } guard{fl, savedsize};
    if (octa)
      structparamslong(fl, p, centrebars);
    else
      structparamsshort(fl, p);
    if (p.p7 < 1) p.p7 = 1;
    if (!(p.p1 > 0 || p.p2 > 0 || p.p11 > 0) || !(p.p4 > 0) || p.p5 < 1 || !(p.p5 > p.p6)) return;
    lap = rounded(p.p6);
    heading = true;

    const double t = octa ? core::pi / 8 : core::pi / 6;
    double r = p.p1, s = p.p2;
    // The face-to-face width p11 wins over the side, and the side over the radius. A hexagon with
    // p11 of 240 gets a radius of 120 / cos 30, about 138.6.
    if (p.p11 > 0) {
      r = p.p11 * 0.5 / std::cos(t);
      s = 0;
    }
    if (s > 0)
      r = s * 0.5 / std::sin(t);
    else
      s = std::sin(t) * 2 * r;
    // The cover comes off the distance from centre to face, so the faces move in by exactly p3;
    // taking it off the corner radius would move them less.
    const double a = std::sqrt(r * r - (s * 0.5) * (s * 0.5)) - p.p3;
    s = a * std::tan(t) * 2;
    r = std::sqrt((s * 0.5) * (s * 0.5) + a * a);
    const double sp = p.p4;
    // Counts the positions on one side of the centre line that still meet the flat face. With s /
    // 2 of 60 and a spacing of 12 they are 6, 18, 30, 42 and 54, so n is 5; with a centre bar they
    // are 0 to 60, so n is 6.
    const std::int64_t n = octa && centrebars ? static_cast<std::int64_t>(std::floor((s / 2) / sp)) + 1
                                              : static_cast<std::int64_t>(std::floor((s / 2 - sp * 0.5) / sp)) + 1;
    const std::int64_t layers = p.p7;

    if (!octa) {
      headingline("Hexagon Mat Bars");
      headingline("Vert Face to Face");
      group(layers * 2 * n, rounded(2 * a), 0);
      headingline("Vert Mat");
      for (double pos = (n + 0.5) * sp; pos <= r; pos += sp) {
        const double offset = (pos - s / 2) * std::tan(core::pi / 3);
        group(layers * 2, rounded((a - offset) * 2), pos);
      }
      headingline("Horz Mat");
      for (double pos = sp * 0.5;; pos += sp) {
        const std::int32_t length = pos > a ? 0 : rounded((r - pos / std::tan(core::pi / 3)) * 2);
        group(layers * 2, length, pos);
        if (pos > a) break;
      }
    } else {
      headingline("Octagon Mat Bars");
      // A centre bar has no mirror image, so each way has 2n - 1 bars: n of 6 gives 22 per layer
      // for both ways.
      group(centrebars ? layers * (4 * n - 2) : layers * 4 * n, rounded(2 * a), 0);
      for (double pos = centrebars ? n * sp : (n + 0.5) * sp; sp * 0.5 + a >= pos; pos += sp) {
        // A position up to half a spacing past the face is drawn back onto it, and the next step
        // then ends the loop.
        if (pos > a) pos = a;
        const double offset = (pos - s * 0.5) / std::tan(core::pi / 4);
        group(layers * 4, rounded((a - offset) * 2), pos, true);
      }
    }

    if (p.p8 == 0) return;
    const std::int32_t edgelayers = p.p9 < 1 ? 1 : p.p9;
    edgebar = true;
    fl.szgr = core::padright(std::to_string(p.p8), fl.szgr.size());
    side = rounded(s);
    // Legs of neighbouring bars meet on the side between them. A side of 100 and p10 of 20 give
    // legs of 60, which overlap by 20.
    leg = rounded(s / 2 + p.p10 / 2);
    const std::int64_t edgecount = static_cast<std::int64_t>(edgelayers) * (octa ? 4 : 3);
    if (edgecount > INT32_MAX) throw generationfailure("too many edge bars");
    const std::int32_t limit = core::lengthfromquarterinches(settings::gs.archeightlimit);
    const std::string name = octa ? "Octagon Edge Bars" : "Hexagon Edge Bars";
    if (legoffset(leg) > limit) {
      edgebar = false;
      headingline(name + ", use Str Bars to Lap Bent");
      f.pendingcount = static_cast<std::int32_t>(edgecount);
      f.pendinglength = leg;
      append();
      edgebar = true;
      leg = rounded(p.p10);
      f.pendingcount = static_cast<std::int32_t>(edgecount);
      f.pendinglength = side + 2.0 * leg;
      append();
    } else {
      std::int32_t count = static_cast<std::int32_t>(edgecount);
      if (octa && fl.dfinputs[inputs::octa::type14] == 1) {
        type14 = true;
        count = edgelayers * 2;
      }
      const bool saved = edgebar;
      edgebar = false;
      headingline(name);
      edgebar = saved;
      f.pendingcount = count;
      f.pendinglength = side + 2.0 * leg;
      append();
    }
    heading = edgebar = type14 = false;
    f.pendingnote.clear();
  }
};

void hexahandler(engineframe& f) { polygonrun(f, false).run(); }
void octahandler(engineframe& f) { polygonrun(f, true).run(); }

}  // namespace

void registerpolygonhandlers() {
  registerfunctionhandler(inputs::hexaindex, hexahandler);
  registerfunctionhandler(inputs::octaindex, octahandler);
}

}  // namespace functions
