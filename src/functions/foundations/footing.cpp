// FCON: a continuous footing under a wall, with continuous bars at the bottom, the top and in
// a keyway, transverse bars or ties, keyway and wall dowels and standees.
#include <cstdint>
#include <string>
#include <vector>

#include "bending/checks/linetext.h"
#include "bending/types/bendclass.h"
#include "bending/types/hooklengths.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/columns/columnbars.h"
#include "functions/foundations/foundations.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/inputs/structureinputs.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace functions {

namespace {

std::string sizetext(std::int32_t size) { return core::padright(std::to_string(size), 12); }

// Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
std::int32_t whole(double x) { return core::clng32(core::roundhalfeven(x)); }

// The diameter of a size in stored units, whatever the two unit modes.
double diameter(std::int32_t size) {
  return bardiameterunits(size, settings::gs.isimperiallengths, settings::gs.isimperialsizes);
}

// " @" with the spacing in whole inches or millimetres and the unit mark.
std::string attext(std::int32_t spacing) {
  return " @" + std::to_string(core::lengthininchesormm(spacing)) + core::lengthunitmark();
}

void multiply(store::barline& l, std::int64_t factor) {
  // The product of two 32-bit numbers fits 64 bits, so the range test sees the true value before
  // it is narrowed.
  const std::int64_t q = static_cast<std::int64_t>(l.qty) * factor;
  if (q > INT32_MAX || q < INT32_MIN) throw generationfailure("too many bars");
  l.qty = static_cast<std::int32_t>(q);
}

// Works on the caller's frame by reference but on its own set of inputs. p(k) returns a reference
// into that set, so a value the handler zeroes or a default a method fills in is what the later
// steps read.
struct footing {
  engineframe& f;
  footinginputs in;
  std::int32_t length = 0, width = 0;  // L and W between the side covers

  std::int32_t& p(int k) { return in.p[static_cast<std::size_t>(k)]; }

  // One run of bars through the stock split; returns the index before the first appended line.
  std::int32_t run(std::int32_t size, std::int32_t runlength, std::int32_t stock, std::int32_t lap,
                   std::int32_t count, const std::string& label, bool rounding, std::int32_t hook1 = 0,
                   std::int32_t hook2 = 0, std::int32_t angle1 = 90, std::int32_t angle2 = 90) {
    store::barline scratch;
    scratch.szgr = sizetext(size);
    // Everything appended after this count belongs to the present run; callers use the returned
    // value the same way to finish their own lines.
    const std::int32_t before = f.count;
    runtextspacing(inputs::fconindex, 1, count, f.lines, f.count, scratch, runlength, stock, lap, 1, 0, hook1, hook2,
                   angle1, angle2, label);
    // Only the last line is rounded up. With a multiple of 50 a closing piece of 1234 becomes
    // 1250.
    if (rounding && p(15) > 0 && f.count > before) {
      store::barline& last = f.lines[static_cast<std::size_t>(f.count)];
      const std::int32_t rounded = core::roundupmultiple(last.taglen, p(15));
      if (rounded != last.taglen) {
        last.taglen = rounded;
        if (f.count - before >= 2) {
          store::barline& prior = f.lines[static_cast<std::size_t>(f.count - 1)];
          // Rounding can make the closing piece as long as the one before it. The two then become
          // one line: 2 pieces and 1 piece give 3. The erase and the count must go together, or
          // the next append would land in the wrong place.
          if (prior.taglen == last.taglen) {
            prior.qty += last.qty;
            f.lines.erase(f.lines.begin() + f.count);
            --f.count;
          }
        }
      }
    }
    const store::barline& fl = f.functionline;
    for (std::int32_t i = before + 1; i <= f.count; ++i) {
      store::barline& l = f.lines[static_cast<std::size_t>(i)];
      l.plusminus = fl.plusminus;
      l.times = fl.times;
      l.estmult = fl.estmult;
      l.req = fl.req;
      // Up to here the quantities are those of a single run, which is why the joining above comes
      // first. With 3 pieces per run and 5 parallel bars the line ends at 15.
      multiply(l, count);
    }
    return before;
  }

  void continuous(int sizeinput, int countinput, int stockinput, int lapinput, const std::string& label) {
    // Without a size or a positive clear length there is nothing to lay, so the handler can call
    // this for bars that were not asked for.
    if (p(sizeinput) <= 0 || length <= 0) return;
    store::barline scratch;
    scratch.szgr = sizetext(p(sizeinput));
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(scratch, lap, stock);
    // The values found for the size are defaults; a positive input replaces each of them on its
    // own.
    if (p(stockinput) > 0) stock = p(stockinput);
    if (p(lapinput) > 0) lap = p(lapinput);
    // The plain label needs a known stock length that is longer than the run. A run exactly as
    // long as the stock, or a stock of 0, gets the " Stk" label.
    const std::string text = stock > 0 && length < stock ? label : label + " Stk";
    run(p(sizeinput), length, stock, lap, p(countinput), text, true);
  }

  void keywaydowels() {
    if (p(57) <= 0 || p(58) <= 0) return;
    // Thickness p(4) plus p(52), less p(24), p(22) and two bar diameters. For example 300 + 100 -
    // 75 - 50 = 275, and with diameters of 13 and 12 the length is 250.
    const std::int32_t runlength = whole((p(4) + p(52) - p(24) - p(22)) - (diameter(p(7)) + diameter(p(17))));
    if (runlength <= 0) return;
    const std::int32_t count = barsinspan(p(32) - 2 * p(23), p(58));
    const std::int32_t hook = bending::hooklength(1, "2", static_cast<std::int16_t>(p(57)), true);
    if (count <= 0) return;
    const std::int32_t before = run(p(57), runlength, 0, 0, count, "Key Dwls" + attext(p(58)), false, hook, 0);
    for (std::int32_t i = before + 1; i <= f.count; ++i) {
      store::barline& l = f.lines[static_cast<std::size_t>(i)];
      // The bend type is set on the finished lines, since run() knows only hooks and angles. It
      // has to be there before settype17 gets the line.
      l.typ = core::padright("2", 3);
      if (settings::gs.iscustomerlumardy) bending::settype17(l);
    }
  }

  void walldowels() {
    if (p(27) <= 0 || p(28) <= 0) return;
    // The diameters of the two bottom bars come off only when the setting asks for it, and never
    // from a length given directly in p(30), which clears the deduction.
    double deduction = settings::gs.parmsline538 ? diameter(p(12)) + diameter(p(19)) : 0;
    double dowel = 0;
    if (p(30) >= 1) {
      dowel = p(30);
      deduction = 0;
    } else if (p(1) == 1 && p(35) - p(36) > 0) {
      dowel = static_cast<double>(p(4)) - p(24) + p(35) - p(22) - p(36);
    } else {
      // Without an override or the p(1) case the dowel reaches p(38) beyond the footing: 300 - 75
      // + 600 = 825, less 32 of bar diameters if the setting is on, gives 793.
      dowel = static_cast<double>(p(4)) - p(24) + p(38);
    }
    const std::int32_t runlength = whole(dowel - deduction);
    if (runlength <= 0) return;
    const std::int32_t count = barsinspan(p(32) - 2 * p(23), p(28));
    // A straight dowel needs both this code in p(29) and no second hook. It decides the angles
    // passed to run() and leaves the bend type blank below.
    const bool straight = p(29) == 1 && p(39) == 0;
    if (count <= 0) return;
    std::string label = "Dwls" + attext(p(28));
    if (p(26) == 2) label += std::to_string(count) + " ef";
    const std::int32_t angle = straight ? 0 : (p(40) == 1 ? 180 : 90);
    const std::int32_t before = run(p(27), runlength, 0, 0, count, label, false, p(29), p(39), angle, angle);
    for (std::int32_t i = before + 1; i <= f.count; ++i) {
      store::barline& l = f.lines[static_cast<std::size_t>(i)];
      // run() has already multiplied by the count along the wall; p(26) comes on top. A count of
      // 21 with p(26) = 2 makes 42.
      multiply(l, p(26));
      l.typ = core::padright(straight ? "" : std::to_string(p(40)), 3);
      if (settings::gs.iscustomerlumardy && p(40) == 2) bending::settype17(l);
    }
  }

  void standees() {
    // Standees are made only without ties. The handler sets p(16) to 0 when it does not make ties,
    // so it must settle that before calling this.
    if (p(16) != 0 || p(41) <= 0 || p(42) <= 0) return;
    const double u = f.unitsperinch;
    const bool type25 = p(43) == 1;
    // Here 0 means not given: each dimension is worked out below only when its override is
    // missing.
    double h = p(45) > 0 ? p(45) : 0, bf = p(46) > 0 ? p(46) : 0, d = p(47) > 0 ? p(47) : 0;
    if (h == 0) {
      // What is left of the thickness between p(22) and p(24) after the bars above and below; type
      // 25 also gives up the diameter of the bottom continuous bar.
      h = (p(4) - p(22) - p(24)) - diameter(p(7)) - diameter(p(17)) - diameter(p(19));
      if (type25) h -= diameter(p(12));
      h = whole(h);
    }
    if (bf == 0) {
      if (type25) {
        bf = whole(6 * u + p(20));
      } else if (p(11) == 1) {
        // One bottom bar leaves no spacing to size the standee by.
        const std::string id = core::trimvariant(in.footingid);
        platform::msgbox("FCON" + (id.empty() ? std::string() : " " + id) +
                             ": the standee B,F dimension cannot be worked out from one bottom continuous bar."
                             "\r\n\r\nGive a B,F override or more bottom bars. No standees were made.",
                         platform::okonly + platform::exclamation, "FCON function warning:");
        return;
      } else {
        // Six inches more than the spacing of the bottom bars: a clear width of 60 inches with 6
        // bars has 5 spaces of 12, so the result is 18 inches.
        bf = whole(6 * u + static_cast<double>(p(3) - 2 * p(23)) / (p(11) - 1));
      }
    }
    if (d == 0) d = whole(8 * u);
    // Half the height, with the fraction cut off: 15 gives 7.
    if (type25 && p(44) == 0) p(44) = static_cast<std::int32_t>(h * 0.5);
    if (!(bf > 0 && d > 0 && h > 0 && (!type25 || p(44) > 0))) return;
    std::int32_t count = barsinspan(p(33) - 2 * p(23) - p(42), p(42));
    const std::int32_t across = barsinspan(p(3) - 2 * p(23) - p(42), p(42));
    // Rows along the footing times rows across it: 10 by 3 gives 30. When no row fits across, the
    // count along the length stands alone.
    if (count > 0 && across > 0) {
      const std::int64_t n = static_cast<std::int64_t>(count) * across;
      if (n > INT32_MAX) throw generationfailure("too many standees");
      count = static_cast<std::int32_t>(n);
    }
    if (count <= 0) return;
    // l refers into the line list, so nothing may be appended before the last field is set.
    store::barline& l = appendblankline(f.lines, f.count);
    const store::barline& fl = f.functionline;
    l.plusminus = fl.plusminus;
    l.times = fl.times;
    l.estmult = fl.estmult;
    l.req = fl.req;
    l.qty = count;
    l.szgr = sizetext(p(41));
    constexpr std::size_t B = 2, C = 3, D = 4, E = 5, F = 6, H = 10, K = 11;
    l.dim[B] = whole(bf);
    l.dim[F] = whole(bf);
    l.dim[D] = whole(d);
    if (type25) {
      l.dim[K] = p(44);
      l.dim[H] = whole(h);
    } else if (p(43) == 2 || p(43) == 3) {
      l.dim[C] = whole(h);
      l.dim[E] = whole(h);
    }
    const char* const types[] = {"", "25", "26", "26A"};
    // The test also keeps the index inside the table, whose entry 0 is only a filler.
    if (p(43) >= 1 && p(43) <= 3) l.typ = core::padright(types[p(43)], 3);
    l.comment = core::padright("Standees" + attext(p(42)), 30);
  }
};

void footinghandler(engineframe& f) {
  store::barline& fl = f.functionline;
  footing ft{f, footingwallinputs(fl)};
  const bool estimating = settings::gs.isestimatingmode != 0;
  const std::string id = core::trimvariant(ft.in.footingid);

  if (!id.empty()) {
    if (estimating) {
      const std::string heading = "CONT FTG " + id;
      const std::string note = fl.comment;
      // A note the user wrote stays. Only a blank one, or a footing heading that does not contain
      // the present ID, is replaced, so a changed ID is picked up.
      if (core::isblanktext(note) || (note.find("CONT FTG") != std::string::npos && note.find(heading) == std::string::npos))
        fl.comment = core::padright(core::left(heading, 30), 30);
    } else {
      store::barline& l = f.lines[1];
      l.code = "C";
      l.commentexpanded = core::left(uppercaseifoption("CONTINUOUS FTG NOTED AS " + id), 50);
      f.count = 1;
    }
  }

  if (ft.p(16) == 1 || ft.p(16) == 2) {
    // The inputs are added up in 64 bits so that large entries cannot overflow; a total other than
    // 0 brings the message once for all of them.
    std::int64_t sum = 0;
    for (int k : {41, 42, 43, 44, 45, 46, 47, 19, 20}) sum += ft.p(k);
    if (sum != 0) {
      platform::msgbox(
          "FCON: You have indicated you want to use TIES, instead of Transverse Bars and Standees.\r\n\r\n"
          "However, you have input values for bottom transverse bars and standees.\r\n\r\n"
          "These values for bottom transverse bars and for standees are being ignored!",
          platform::okonly + platform::critical, "FCON function warning:");
      for (int k : {41, 42, 43, 44, 45, 46, 47, 19, 20}) ft.p(k) = 0;
    }
  }

  // Both clear sizes have to be set before the first bars, because the methods and the transverse
  // bars below read them.
  ft.length = ft.p(33) - 2 * ft.p(23);
  ft.width = ft.p(3) - 2 * ft.p(23);
  ft.continuous(12, 11, 13, 14, "Bot Cont");
  ft.continuous(7, 6, 8, 9, "Top Cont");

  const bool ties = (ft.p(16) == 1 || ft.p(16) == 2) && ft.p(18) >= 1 && ft.p(17) >= 1;
  if (!ties) {
    // Ties that were asked for without a size or spacing also end up here. Their bottom transverse
    // and standee inputs were cleared above, so at most the top transverse bars can follow.
    ft.p(16) = 0;
    if (ft.p(19) > 0 && ft.width > 0) {
      const std::int32_t n = barsinspan(ft.length, ft.p(20));
      if (n > 0) ft.run(ft.p(19), ft.width, 0, 0, n, "Bot trv" + attext(ft.p(20)), false);
    }
    if (ft.p(17) > 0 && ft.width > 0) {
      const std::int32_t n = barsinspan(ft.length, ft.p(18));
      if (n > 0) ft.run(ft.p(17), ft.width, 0, 0, n, "Top trv" + attext(ft.p(18)), false);
    }
  } else if (ft.width > 0) {
    // The tie routine gets the frame, whose function line is borrowed to carry the tie size. The
    // copy is put back on both ways out, so the later steps and the caller see the user's own
    // line.
    const store::barline saved = fl;
    fl.szgr = sizetext(ft.p(17));
    f.pendingcount = barsinspan(ft.length, ft.p(18));
    tievalues t;
    t.insidelength = ft.p(4) - ft.p(22) - ft.p(24);
    t.insidewidth = ft.width;
    t.seismic = ft.p(16) == 1;
    // Reads the size just written to the function line, so it must come after that assignment.
    t.hook = bending::hooklengtht1t2(fl.szgr, core::toflag(t.seismic));
    f.pendingnote = "Ties" + attext(ft.p(18));
    try {
      addrectangularties(f, t);
    } catch (...) {
      fl = saved;
      throw;
    }
    fl = saved;
  }

  ft.continuous(54, 53, 55, 56, "Key Cont");
  ft.keywaydowels();
  ft.walldowels();
  ft.standees();

  // The footing length goes in front of the heading when there is one with bars under it;
  // otherwise it is handed over as a prefix for the placement text.
  if (settings::gs.cadprefsline96) {
    const std::string prefix = core::trimvariant(core::formatlength(ft.p(33))) + ", ";
    if (f.count > 1 && iscommentline(f.lines[1]) && !estimating) {
      store::barline& l = f.lines[1];
      // Dropping the comma from the prefix leaves its blank as the separator, and the result is
      // cut to the 50 characters of the comment.
      l.commentexpanded = core::left(
          uppercaseifoption(core::replaceall(prefix, ",", "")) + core::trimvariant(l.commentexpanded), 50);
    } else {
      f.placementprefix = prefix;
      addstockplacementtext(f);
      // Cleared again so that the prefix does not reach texts made later with this frame.
      f.placementprefix.clear();
    }
  }
  if (f.count > 1)
    for (std::int32_t i = 1; i <= f.count; ++i) {
      store::barline& l = f.lines[static_cast<std::size_t>(i)];
      l.fab = fl.fab;
      l.relindex = fl.relindex;
      l.lab = fl.lab;
      l.ep = fl.ep;
    }
  // Comes last because it works on the whole list, which is complete only now.
  applygradetolines(core::decodecharcodes(fl.dfinputs[48]), f.lines);
}

}  // namespace

// The handler is local to this file, so registering it under the FCON index is what makes it
// reachable.
void registerfootinghandler() { registerfunctionhandler(inputs::fconindex, footinghandler); }

}  // namespace functions
