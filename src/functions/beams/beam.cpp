// BEAM: a grade beam of one to thirteen spans as its top, bottom and centre bars, the ties of
// each span zone by zone, beam caps, lapped bars joined where stock allows, grade and notes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/types/bendclass.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/ties/beamties.h"
#include "functions/macros/elements.h"
#include "functions/engine/engine.h"
#include "functions/engine/handlers.h"
#include "functions/columns/beamcolm.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/inputs/structureinputs.h"
#include "materials/sizelookups.h"
#include "units/lengths.h"

namespace functions {

namespace {

constexpr std::size_t dimA = 1, dimB = 2;

std::int32_t whole(double x) { return static_cast<std::int32_t>(core::roundhalfeven(x)); }
// A formula in two parts: the first rounded, then the rest added and the sum rounded.
std::int32_t whole(double first, double rest) { return whole(whole(first) + rest); }

std::string sizetext(std::int32_t size) { return std::to_string(size); }

// The function line's size while a group of another size is appended; put back on leaving.
class sizeguard {
 public:
  explicit sizeguard(store::barline& l) : line(l), saved(l.szgr) {}
  ~sizeguard() { line.szgr = saved; }
  sizeguard(const sizeguard&) = delete;
  sizeguard& operator=(const sizeguard&) = delete;
  void set(std::int32_t size) { line.szgr = core::padright(sizetext(size), 12); }

 private:
  store::barline& line;
  std::string saved;
};

// " 30" and the inch mark: the lap as a number with its sign place, and the unit.
std::string laptext(std::int32_t lap) {
  const std::int32_t n = core::lengthininchesormm(lap);
  return (n >= 0 ? " " : "") + std::to_string(n) + core::lengthunitmark();
}

struct beamrun {
  engineframe& f;
  beamspan s;
  std::string label;
  bool topphase = false;
  std::array<std::vector<std::int32_t>, 4> records{};

  // Notes the line a group appended in its column, so the joining step finds it.
  void record(int column, std::int32_t before) {
    if (f.count > before) records[static_cast<std::size_t>(column)].push_back(f.count);
  }

  void hookedend(std::int32_t size) {
    std::int32_t hook = s.hooklength;
    std::string mark = sizetext(size) + label + (topphase ? "T" : "B");
    if (!topphase) {
      const std::int32_t bottomhook = f.input(34);
      if (bottomhook == 1) hook = 0;
      else if (bottomhook > 0) hook = bottomhook;
    }
    const std::int32_t before = f.count;
    addbars(f);
    if (f.count == before || hook <= 0) return;
    store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
    l.mark = core::padright(core::left(mark, 8), 8);
    l.typ = core::padright("2", 3);
    l.dim[dimA] = hook;
    l.dim[dimB] = whole(f.pendinglength);
    l.taglen = core::roundtowholeinchifset(l.dim[dimA] + l.dim[dimB]);
  }

  void group(int column, std::int32_t quantity, bool hooked, std::int32_t size) {
    f.pendingcount = quantity;
    const std::int32_t before = f.count;
    if (hooked) hookedend(size);
    else addbars(f);
    record(column, before);
  }

  // A single continuous run of the kind (1 top, 2 bottom, 3 centre), split into stock bars.
  void run(int kind, std::int32_t size, std::int32_t quantity, std::int32_t length, std::int32_t typedlap,
           std::int32_t hook) {
    store::barline scratch;
    scratch.szgr = core::padright(sizetext(size), 12);
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(scratch, lap, stock);
    if (typedlap > 0) lap = typedlap;
    const std::int32_t before = f.count;
    runtextspacing(inputs::beamindex, static_cast<std::int16_t>(kind), 1, f.lines, f.count, f.functionline, length,
                   stock, lap, 1, 0, hook, hook, 90, 90, label);
    for (std::int32_t i = before + 1; i <= f.count; ++i) {
      store::barline& l = f.lines[static_cast<std::size_t>(i)];
      l.plusminus = f.functionline.plusminus;
      l.req = f.functionline.req;
      l.times = f.functionline.times;
      l.estmult = f.functionline.estmult;
      l.qty *= quantity;
    }
  }
};

void beamhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  const std::int16_t n = beamspancount(fl);
  const std::int32_t mode = fl.dfinputs[1] % 10;
  sizeguard size(fl);
  beamrun b{f, {}, {}, false, {}};
  beamspan last;

  for (std::int16_t p = 1; p <= n; ++p) {
    const beamspan s = beamspanparams(p, n, fl);
    b.s = s;
    last = s;
    b.topphase = true;
    b.label = s.beamnumber == 0 ? "GB" : "GB" + std::to_string(s.beamnumber);
    const std::string& label = b.label;
    const double c0 = s.endclearance, wl = s.leftsupport, c = s.clearspan, wr = s.rightsupport;
    const double next = s.nextclearspan, prior = s.priorclearspan, fr = s.spanfraction;
    const bool given = s.endclearance > 0;
    // The far end of the only span is the beam's other end: its bars stop at the end clearance
    // there as at the near end, instead of lapping into a next span that is not there.
    const bool bothends = given && n == 1;
    const double farend = bothends ? wr - c0 : wr;

    if (s.topsize > 0) {
      size.set(s.topsize);
      const double tl = s.toplap;
      auto lapbar = [&](bool skippable) {
        f.pendingnote = label + " TOP, LAP" + laptext(s.toplap);
        f.pendinglength = bothends ? whole(tl / 2 + c / 2 + farend) : whole(tl / 2 + c / 2 + wr, next / 2 + tl / 2);
        if (!given) {
          if (s.toplengthoverride > 0) f.pendinglength = s.toplengthoverride;
          if (fr != 0)
            f.pendinglength = whole(fr * std::max(c, prior), wl + c + wr + fr * std::max(c, next));
          // The last span's own lap bar covers the support before it; a beam of two spans has
          // none there, so in span mode 1 the first span's lap bar stays over that support.
          if (skippable && fr == 0 && p == n - 1 && ((mode == 1 && n >= 3) || (mode == 2 && n >= 3))) return;
        }
        b.group(1, s.topcount, false, s.topsize);
      };
      if (mode == 3) {
        const std::int32_t length =
            s.toplengthoverride != 0 ? s.toplengthoverride : whole(wl + c + wr - 2 * c0);
        b.run(1, s.topsize, s.topcount, length, s.toplap, s.hooklength);
      } else if (given) {
        if (fr > 0 || mode == 2 || s.toplengthoverride > 0) {
          double len = s.toplengthoverride;
          if (fr != 0) len = whole(wl - c0 + c + wr + fr * std::max(c, next));
          if (mode == 2 && len == 0) len = whole(wl - c0 + c + wr + next / 2 + tl / 2);
          if (bothends && s.toplengthoverride <= 0) len = whole(wl - c0 + c + farend);
          f.pendinglength = len;
          f.pendingnote = label + " SINGLE TOP";
          b.group(1, s.topcount, true, s.topsize);
        } else {
          auto outer = [&]() {
            f.pendingnote = label + " TOP OUTER  ";
            f.pendinglength = whole(wl - c0 + c / 2 + tl / 2);
            b.group(1, s.topcount, true, s.topsize);
          };
          const bool haslap = !(n == 2 && p == 2);
          if (n > 1 && p == n) {
            if (haslap) lapbar(false);
            outer();
          } else {
            outer();
            if (haslap) lapbar(false);
          }
        }
      } else {
        // The first span of several starts at the beam's left support: its top bars are
        // covered there as at the right end, by an outer bar that stops at the end clearance,
        // or, with a span before it, by a bar lapped from the middle of that span.
        if (p == 1 && n >= 2 && fr == 0 && s.toplengthoverride <= 0) {
          if (prior > 0) {
            f.pendingnote = label + " TOP, LAP" + laptext(s.toplap);
            f.pendinglength = whole(tl / 2 + prior / 2 + wl, c / 2 + tl / 2);
            b.group(1, s.topcount, false, s.topsize);
          } else {
            f.pendingnote = label + " TOP OUTER  ";
            f.pendinglength = whole(wl - f.input(2) + c / 2 + tl / 2);
            b.group(1, s.topcount, true, s.topsize);
          }
        }
        lapbar(true);
      }
    }
    b.topphase = false;

    if (s.bottomsize > 0) {
      size.set(s.bottomsize);
      const double bl = s.bottomlap;
      const bool halves = mode == 1 || settings::gs.parmsline599;
      if (mode == 3) {
        const std::int32_t hook34 = f.input(34);
        const std::int32_t hook = hook34 == 1 ? 0 : (hook34 > 0 ? hook34 : s.hooklength);
        b.run(2, s.bottomsize, s.bottomcount, whole(wl + c + wr - 2 * c0), s.bottomlap, hook);
      } else if (given) {
        f.pendinglength = bothends ? whole(wl - c0 + c + farend)
                          : halves ? whole(wl - c0 + c, wr / 2 + bl / 2)
                                   : whole(wl - c0 + c, bl);
        f.pendingnote = label + " BOT OUTER  ";
        b.group(2, s.bottomcount, true, s.bottomsize);
      } else {
        if (halves) {
          f.pendinglength = whole(bl / 2 + wl / 2 + c, wr / 2 + bl / 2);
          f.pendingnote = label + " BOT, LAP" + laptext(s.bottomlap);
        } else {
          f.pendinglength = whole(bl + c + bl);
          f.pendingnote = label + " BOT, EMBED" + laptext(s.bottomlap);
        }
        b.group(2, s.bottomcount, false, s.bottomsize);
      }
    }

    if (s.centresize > 0) {
      size.set(s.centresize);
      const std::int32_t lap39 = f.input(39);
      const double cl = lap39;
      if (mode == 3) {
        const std::int32_t length =
            s.centreoverride != 0 ? s.centreoverride : whole(wl + c + wr - 2 * c0);
        b.run(3, s.centresize, s.centrecount, length, lap39, 0);
      } else if (f.input(33) != 1) {
        double len = given ? whole(wl - c0 + c, wr / 2) : whole(wl / 2 + c, wr / 2);
        if (bothends) len = whole(wl - c0 + c + farend);
        if (s.centreoverride > 0) len = s.centreoverride;
        if (!bothends) len = whole(len + cl / 2);
        if (!given) len = whole(len + cl / 2);
        f.pendinglength = len;
        f.pendingnote = label + " CENTER BARS";
        b.group(3, s.centrecount, false, s.centresize);
      } else {
        const std::string lapnote = label + " CTR, LAP" + laptext(lap39);
        if (given && mode == 1) {
          f.pendingnote = label + " CTR OUTER  ";
          f.pendinglength = whole(wl - c0 + c / 2 + cl / 2);
          b.group(3, s.centrecount, false, s.centresize);
          f.pendingnote = lapnote;
          f.pendinglength = bothends ? whole(cl / 2 + c / 2 + farend) : whole(cl / 2 + c / 2 + wr, next / 2 + cl / 2);
          b.group(3, s.centrecount, false, s.centresize);
        } else if (given) {
          f.pendingnote = lapnote;
          f.pendinglength = bothends ? whole(wl - c0 + c + farend) : whole(wl - c0 + c, wr + next / 2 + cl / 2);
          b.group(3, s.centrecount, false, s.centresize);
        } else {
          f.pendingnote = lapnote;
          f.pendinglength = whole(cl / 2 + c / 2 + wr, next / 2 + cl / 2);
          if (!(p == n - 1 && (mode == 1 || mode == 2) && n >= 2)) b.group(3, s.centrecount, false, s.centresize);
        }
      }
    }

    // Ties, zone by zone, and the caps.
    beamzones zones;
    beamtiezones(false, p, n, fl, zones);
    size.set(s.tiesize);
    tiegroup g;
    g.tietype = beamtietype(fl);
    g.t1 = g.tietype == "T1";
    g.label = label;
    g.variantmark = sizetext(s.tiesize) + label + "-1";
    g.insidelength = s.beamwidth - s.tieclearances[0] - s.tieclearances[1];
    g.insidewidth = s.beamdepth - s.tieclearances[2] - s.tieclearances[3];
    const std::int32_t locations[8] = {0,  -1, s.outerleftspacing, s.nextleftspacing, s.remainingspacing,
                                       s.nextrightspacing, s.outerrightspacing, -2};
    for (int z = 1; z <= 7; ++z) {
      f.pendingcount = zones.zonecounts[static_cast<std::size_t>(z)];
      g.location = locations[z];
      addtiegroup(f, g);
    }
    const std::int32_t caps = f.input(46);
    if (caps >= 1 && caps <= 5) {
      f.pendingcount = zones.count;
      f.pendingnote = label + " Beam Caps";
      tievalues t;
      t.mark = sizetext(s.tiesize) + label + "-2";
      t.giventype = true;
      t.typetext = beamtiename(fl);
      t.insidelength = g.insidelength;
      t.insidewidth = g.insidewidth;
      t.hook = bending::hooklengtht1t2(fl.szgr, 0);
      addrectangularties(f, t);
    }
  }

  for (auto& column : b.records) column.push_back(0);
  beamcontinuousbarsjoin(fl, static_cast<std::int16_t>(mode), n, f.lines, f.count, b.records,
                         last.topsize > 0 ? sizetext(last.topsize) : "", last.toplap,
                         last.bottomsize > 0 ? sizetext(last.bottomsize) : "", last.bottomlap,
                         last.centresize > 0 ? sizetext(last.centresize) : "");
  applygradetolines(core::decodecharcodes(f.input(35)), f.lines);
  beamtiesplacement(f.lines, fl);
}

}  // namespace

void registerbeamhandler() { registerfunctionhandler(inputs::beamindex, beamhandler); }

}  // namespace functions
