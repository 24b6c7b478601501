// PANL: a tilt-up wall panel's whole reinforcement from one function line. The layout gives the
// bar groups; each becomes a line with its size, note and count per layer, and the corner bars,
// the diagonal bars at the opening corners, the slab dowels and the heading follow.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/types/hooklengths.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/handlers.h"
#include "functions/panels/panel.h"
#include "functions/runs/runtexts.h"
#include "functions/runs/stocksplit.h"
#include "functions/inputs/structureinputs.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

namespace {

constexpr std::int16_t panlindex = 20;
// Slot numbers into a bar line's dim. They don't follow the alphabet: J is 8 while H is 10, so a
// slot can't be worked out as an offset from A.
constexpr std::size_t A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, J = 8, H = 10, K = 11, R = 12;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t rnd(double v) { return static_cast<std::int32_t>(core::roundhalfeven(v)); }

// The switches that pick a variant of the panel's append step; all off between appends.
struct panelswitches {
  bool cornerbar = false, peaktop = false, diagcopy = false, diagbent = false;
  bool slopedpeak = false, slopededge = false, vertedge = false, bothhooks = false, dowel = false;
  // 0 means no hook. Each hooked shape in panelbars tests this first, so a hook length of 0 leaves
  // the bar straight even when its other switches are on.
  std::int16_t hooklen = 0;
  std::string variantmark;
  std::int32_t rowkind = 0;
  const store::barline* diagonal = nullptr;  // the diagonal line being copied
};

// Carries one panel through the run loop and the groups after it. Callers set the size, then the
// pending count, note and length in the frame, turn on the switches for the shape, append, and
// turn the switches off again; a switch left on would reshape the next group.
struct panelcase {
  engineframe& f;
  panelswitches sw;
  // Panel width and height less input 3 at both ends: a width of 240 with 4 at each end gives 232.
  double Wc = 0, Hc = 0;
  std::int32_t sizenumber = 0;

  explicit panelcase(engineframe& frame) : f(frame) {}
  std::int32_t in(int k) const { return f.input(k); }
  std::string sizetext() const { return core::trimvariant(f.functionline.szgr); }
  // Keeps the size twice, as a number for the hook lookup and as text in the function line, where
  // sizetext reads it back for the marks. This overwrites the caller's line, so the handler saves
  // the field first and restores it at the end.
  void setsize(std::int32_t size) {
    sizenumber = size;
    f.functionline.szgr = core::padright(std::to_string(size), 12);
  }
  // Looks up the hook for the size last given to setsize, so setsize has to run first.
  std::int16_t standardhook() const {
    return bending::hooklength(1, "2", static_cast<std::int16_t>(sizenumber), false);
  }
  store::barline& appendcopy(const store::barline& from) {
    store::barline& l = appendblankline(f.lines, f.count);
    l = from;
    return l;
  }
  static void setnote(store::barline& l, const std::string& note) { l.comment = core::padright(core::left(note, 30), 30); }
  static void settype(store::barline& l, const std::string& t) { l.typ = core::padright(t, 3); }
  // Marks hold 8 characters. The longest one built here, such as "11EBHXP1", fills them exactly.
  static void setmark(store::barline& l, const std::string& m) { l.mark = core::padright(core::left(m, 8), 8); }

  // The gate for every append: groups with no bars or shorter than input 21 are dropped without a
  // message. The foot rules are on just for the call, and panelbars reads them to choose the
  // rounding and to go on to the stock split.
  void addbarsaboveminimum() {
    if (f.pendingcount > 0 && f.pendinglength >= in(21)) {
      f.footrules = true;
      panelbars();
      f.footrules = false;
    }
  }

  // addbars and the panel's variants of it.
  void panelbars() {
    const std::int32_t before = f.count;
    addbars(f);
    // addbars may add nothing. Without this test the shape edits below would land on the previous
    // group's line.
    if (f.count == before) return;
    const std::size_t at = static_cast<std::size_t>(f.count);
    const double X = in(49), P = in(48), W = in(1), c = in(3);
    const std::string size = sizetext();
    {
      store::barline& l = f.lines[at];
      // Legs of a corner bar. An empty input 26 means equal legs, the same rule the handler uses
      // for the total length.
      if (sw.cornerbar) {
        setmark(l, size + "CB1");
        settype(l, "17");
        l.dim[B] = in(12);
        l.dim[C] = in(26) == 0 ? in(12) : in(26);
      }
      // One bar bent over the peak, with a leg along each slope. With X = 120, W = 240, P = 50 and
      // c = 4, each slope is 130 long, so B and C are 126. The slopes turn through about 45.24
      // degrees, and H = 126 * sin(45.24) = 89. The caller takes this shape only when X is neither
      // 0 nor W, which keeps both divisions off zero.
      if (sw.peaktop) {
        setmark(l, size + "TEBP1");
        settype(l, "3");
        double b = std::sqrt(X * X + P * P);
        double cc = 2 * X == W ? b : std::sqrt((W - X) * (W - X) + P * P);
        const double a1 = std::atan(P / X), a2 = std::atan(P / (W - X));
        cc -= c;
        b -= c;
        l.dim[B] = rnd(b);
        l.dim[C] = rnd(cc);
        l.dim[H] = rnd(cc * std::sin(a1 + a2));
      }
      // The diagonal was already shaped by panelcornerbars, so its type and dimensions are taken
      // over as they are. The early return also keeps it out of the stock split.
      if (sw.diagcopy && sw.diagonal) {
        l.typ = sw.diagonal->typ;
        for (const std::size_t d : {C, D, E, H, K}) l.dim[d] = sw.diagonal->dim[d];
        return;
      }
      // Two equal legs with 45 degree offsets: a length of 200 gives C = D = 100 and H = K = 100 /
      // 1.414 = 71.
      if (in(30) > 0 && sw.diagbent) {
        setmark(l, size + "DB1");
        settype(l, "3");
        l.dim[C] = l.dim[D] = rnd(f.pendinglength / 2);
        l.dim[H] = l.dim[K] = rnd(f.pendinglength / 2 / 1.414);
      }
      // A hooked bar over both slopes, measured by its horizontal runs: with W = 240, X = 100 and
      // c = 4, K is 96 and R is 232 - 96 = 136, so the two together fill Wc. Only input 36 = 4
      // hooks the far end as well. The bar returns before the stock split; slopedtopedge checks
      // the width beforehand.
      if (sw.slopedpeak && sw.hooklen) {
        setmark(l, sw.variantmark);
        settype(l, "48A");
        l.dim[A] = sw.hooklen;
        l.dim[K] = rnd(X - c);
        l.dim[H] = rnd(P - c);
        l.dim[J] = l.dim[H];
        l.dim[R] = rnd(Wc - l.dim[K]);
        if (2 * X == W) l.dim[K] = l.dim[R];
        if (in(36) == 4) l.dim[D] = sw.hooklen;
        return;
      }
      if (sw.slopededge && sw.hooklen) {
        setmark(l, sw.variantmark);
        settype(l, "34");
        const double b = sw.hooklen;
        l.dim[B] = sw.hooklen;
        // The hook tilts with the slope, so its length is resolved into the offsets K and H.
        const double a = std::atan(P / Wc);
        l.dim[C] = rnd(f.pendinglength - c);
        l.dim[K] = rnd(b * std::sin(a));
        l.dim[H] = rnd(b * std::cos(a));
        // On a flat slope, rounding can make the offset equal to the hook: a hook of 40 with P =
        // 10 and Wc = 1000 gives 39.998, which rounds to 40. It is brought down to 39 so that H
        // stays shorter than B.
        if (l.dim[H] == l.dim[B]) l.dim[H] = l.dim[B] - 1;
        if (in(36) == 4) {
          l.dim[D] = l.dim[B];
          l.dim[F] = l.dim[K];
          l.dim[J] = l.dim[H];
        }
        return;
      }
      if (sw.hooklen) {
        setmark(l, sw.variantmark);
        settype(l, "2");
        l.dim[A] = sw.hooklen;
        l.dim[B] = rnd(f.pendinglength);
        if (!sw.dowel) {
          // Whether the far end is hooked too. Vertical edges follow input 37; horizontal ones
          // follow input 36, where a bottom bar already has both hooks at 3 while a top bar needs
          // 4.
          const bool second = sw.bothhooks || (sw.vertedge ? in(37) == 2
                                                           : (in(36) == 2 || in(36) == 4 ||
                                                              (sw.rowkind == 8 && in(36) >= 2)));
          if (second) l.dim[G] = sw.hooklen;
          const std::int32_t len = l.dim[A] + l.dim[B];
          l.taglen = f.footrules ? core::roundlengthbyfootrules(len) : core::roundtowholeinchifset(len);
        }
      }
    }
    if (!f.footrules) return;
    stocksplit(at);
  }

  // Bars beyond the stock length become full stock bars lapped to a short bar.
  void stocksplit(std::size_t at) {
    const bool edge8 = sw.rowkind == 8 && in(36) >= 1, edge16 = sw.rowkind == 16 && in(36) >= 3;
    store::barline& l = f.lines[at];
    // Hooked edge bars are split by their straight length, without the hook; other bars by the
    // rounded tag length.
    const std::int32_t splitlength =
        (sw.vertedge || edge8 || edge16) ? rnd(f.pendinglength) : l.taglen;
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(l, lap, stock);
    // 2880 quarter inches are 720 inches, or 60 feet. With this setting, bars up to that length
    // get a stock length too large to reach and so stay whole.
    if (settings::gs.parmsline255 && core::lengthinquarterinches(l.taglen) <= 2880) {
      lap = 0;
      stock = 999999;
    }
    if (stock <= 0 || splitlength <= stock) return;
    std::int32_t n = 0, k = 0, q = 0, x = 0;
    double t = 0;
    // Each original bar becomes n stock bars and k short bars of length q, so both counts are
    // multiplied by the line's quantity below.
    splitrunintostockbars(splitlength, stock, lap, n, k, q, t, 0, 0, x);
    const std::int32_t qty = l.qty;
    const std::int32_t w31 = in(31);
    auto lapcopy = [&](const store::barline& from, std::int32_t length, std::int32_t quantity) {
      store::barline& c = appendcopy(from);
      setmark(c, "");
      settype(c, "");
      c.taglen = length;
      c.dim[B] = lap;
      c.dim[G] = 0;
      c.qty = quantity;
    };
    // No short bar is left over: the line itself becomes the stock bars, and only the lap bars for
    // hooked edges are added.
    if (k == 0) {
      l.qty = qty * n;
      l.taglen = stock;
      // The note is padded to 30 characters. Unless the blanks are trimmed first, the suffix would
      // fall past the cut in setnote and vanish.
      setnote(l, core::trimrightnulsandblanks(l.comment) + " (lap)");
      const store::barline first = l;
      if (sw.vertedge) lapcopy(first, first.taglen, in(37) * w31);
      if (edge8 || edge16) {
        // Two hooked ends need two lap bars per layer, one hooked end needs one.
        const bool two = (sw.rowkind == 8 && in(36) >= 2) || (sw.rowkind == 16 && in(36) >= 4);
        lapcopy(first, first.taglen, two ? 2 * w31 : w31);
      }
      return;
    }
    l.qty = qty * n;
    l.taglen = stock;
    if (sw.vertedge) settype(l, "");
    store::barline shortbar = l;
    if (sw.vertedge) shortbar.typ = f.lines[at].typ;
    store::barline& s = appendcopy(f.lines[at]);
    s.qty = qty * k;
    // With hooks at both ends the short piece is shared between two bars that lap each other. For
    // q = 100 and a lap of 40, each B is 70, and 70 + 70 - 40 covers the 100 again.
    if (sw.vertedge && in(37) == 2) {
      s.qty *= 2;
      s.dim[B] = rnd((q + lap) / 2.0);
      s.dim[G] = 0;
    } else if (sw.vertedge) {
      s.taglen = 0;
      s.dim[B] = q;
    } else {
      s.taglen = q;
    }
    setnote(s, core::trimrightnulsandblanks(f.lines[at].comment) + " lap w/above");
    if (edge8 || edge16) {
      const store::barline last = f.lines[static_cast<std::size_t>(f.count)];
      const bool two = (sw.rowkind == 8 && in(36) > 1) || (sw.rowkind == 16 && in(36) > 3);
      lapcopy(last, (sw.rowkind == 8 && in(36) == 1) ? q - last.dim[A] : q, two ? 2 * w31 : w31);
    }
  }

  // Sets the hook switches for one append and clears them afterwards. It leaves slopedpeak and
  // slopededge alone, so slopedtopedge turns those on and off around the call.
  void hooked(const std::string& mark, bool vertedge, bool bothhooks, bool dowel, std::int16_t hook) {
    sw.hooklen = hook;
    sw.variantmark = mark;
    sw.vertedge = vertedge;
    sw.bothhooks = bothhooks;
    sw.dowel = dowel;
    addbarsaboveminimum();
    sw.hooklen = 0;
    sw.variantmark.clear();
    sw.vertedge = sw.bothhooks = sw.dowel = false;
  }

  // The top edge of a peaked panel: straight or hooked along the slopes.
  void slopedtopedge(std::int32_t bottomlength) {
    setsize(in(4));
    f.pendingcount = in(31);
    f.pendingnote = "HORZ EDGE TOP";
    const double X = in(49), W = in(1), P = in(48);
    const std::int32_t wq = core::lengthinquarterinches(rnd(Wc));
    // The sloped hooked shapes are never split, so they are used only up to 60 feet of width
    // unless the setting lifts that limit. Wider panels get an unhooked bar plus separate hooked
    // lap bars.
    const bool hooks = (settings::gs.parmsline255 || wq <= 2880) && in(36) > 2;
    const std::int16_t hook = standardhook();
    const std::string size = sizetext();
    auto lapbars = [&]() {
      if (in(36) <= 2) return;
      // Input 36 counts the top hooks from 3 on: 3 gives one lap bar per layer, 4 gives two. With
      // two layers and input 36 = 4 that makes 4 bars.
      f.pendingcount = (in(36) - 2) * in(31);
      f.pendingnote = "LAP W/HORZ EDG TOP";
      f.pendinglength = 48 * f.unitsperinch;
      const std::int32_t before = f.count;
      hooked(size + "EBHXP1", false, false, false, hook);
      // This runs while rowkind is still 8 from the bottom edge, so panelbars gives the lap bar a
      // second hook. It is taken off here because a lap bar is hooked at one end only.
      if (f.count > before) f.lines[static_cast<std::size_t>(before + 1)].dim[G] = 0;
    };
    // With the peak at either side the top is a single slope over the full width: Wc = 240 and P =
    // 100 give a bar of 260.
    if (X == 0 || X == W) {
      f.pendinglength = std::sqrt(Wc * Wc + P * P);
      if (hooks) {
        sw.slopededge = true;
        hooked(size + "EBHP1", false, false, false, hook);
        sw.slopededge = false;
      } else {
        addbarsaboveminimum();
        lapbars();
      }
    } else if (hooks) {
      f.pendinglength = std::sqrt(Wc * Wc + P * P);
      sw.slopedpeak = true;
      hooked(size + "EBHP1", false, false, false, hook);
      sw.slopedpeak = false;
    } else {
      f.pendinglength = bottomlength;
      sw.peaktop = true;
      addbarsaboveminimum();
      sw.peaktop = false;
      lapbars();
    }
  }
};

std::string eachface(std::int32_t count) { return count > 1 ? " " + eachfacetext(count) : std::string(); }

std::string spacingtext(std::int32_t spacing) {
  if (settings::gs.isimperiallengths) return core::formatlengthorinches(spacing) + core::lengthunitsuffix();
  return std::to_string(spacing) + core::lengthunitmark();
}

std::string locationtext(std::int32_t code) {
  switch (code) {
    case 1: return "BLW OP";
    case 2: case 5: return "BTW OP";
    case 3: return "ABV OP";
    case 4: return "LT OP";
    case 6: return "RT OP";
    case 7: return "SLOPING AREA";
    default: return "";
  }
}

std::string panelheading(const store::barline& fl) {
  const std::string id = lineinputfieldtext(fl);
  std::string heading;
  if (!core::isblanktext(id)) heading = "Panel # " + id + " ";
  const std::int32_t thickness = core::parselength(structurecommentfield(fl, 31, 6));
  if (thickness > 0) {
    std::string t = core::trimvariant(core::formatlengthshortinches(thickness));
    if (settings::gs.ismetriclengths) t += " " + core::lengthunitmark();
    heading += (core::isblanktext(id) ? "Panel Thickness = " : "Thickness = ") + t + "  ";
  }
  const std::string knockouts = panelknockouttext(fl);
  if (!core::isblanktext(knockouts)) {
    std::string list;
    int found = 0;
    // Going through the digits rather than the text sorts the list and drops repeats: "422"
    // becomes "2,4".
    for (char d = '1'; d <= '6'; ++d)
      if (knockouts.find(d) != std::string::npos) {
        if (found++) list += ",";
        list += d;
      }
    if (found == 1) {
      // The handler cuts the heading at 50 characters. A heading of 22 plus the 23 of the long
      // wording for one opening makes 45; longer headings take the short wording.
      heading += heading.size() < 23 ? "Opg " + list + " is a knockout opg" : "Knockout Opg " + list;
    } else if (found > 1) {
      // Dropping the equals sign and the number sign can save 4 characters, so a heading of 25
      // falls to 21 and still has room for the long wording.
      if (heading.size() > 22) {
        heading = core::replaceall(heading, " = ", " ");
        heading = core::replaceall(heading, "# ", "");
      }
      heading += heading.size() < 23 ? "Opgs " + list + " are knockout opgs" : "Knockout Opgs " + list;
    }
  }
  return heading;
}

// Works in a fixed order: heading, defaults, layout, the runs one by one, then the groups that
// don't come from the layout. The grade is applied last, over all bars at once. A refused layout
// with a width ends in generationfailure.
void panlhandler(engineframe& f) {
  // Tied to the scope so that the pointer is reset even when the refused layout throws.
  struct hourglass {
    hourglass() { platform::ui().hourglass(true); }
    ~hourglass() { platform::ui().hourglass(false); }
  } pointer;
  store::barline& fl = f.functionline;
  const std::string savedsize = fl.szgr;
  panelcase pc(f);
  const auto in = [&](int k) { return f.input(k); };

  const std::string heading = panelheading(fl);
  if (!core::isblanktext(heading)) {
    if (settings::gs.isestimatingmode) {
      const std::string id = lineinputfieldtext(fl), note = core::trimvariant(fl.comment);
      const std::string want = "Panel " + id;
      // An empty comment is filled in, and one naming another panel is replaced: with id 5, "Panel
      // 4" becomes "Panel 5". A comment without the word "Panel" is kept.
      if (note.empty() || (note.find("Panel") != std::string::npos && note.find(want) == std::string::npos))
        fl.comment = core::padright(core::left(want, 30), 30);
    } else {
      pc.appendcopy(store::barline{});
      store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
      l.code = "C";
      l.commentexpanded = core::padright(core::left(uppercaseifoption(heading), 50), 50);
    }
  }

  // The edge layers default to 1 only when both edge sizes are given; the field layers always do.
  // This has to come before panelgenerate, which reads the same inputs.
  if (fl.dfinputs[31] == 0 && in(4) > 0 && in(5) > 0) fl.dfinputs[31] = 1;
  if (fl.dfinputs[32] == 0) fl.dfinputs[32] = 1;
  const std::int32_t W = in(1), Hp = in(2), c = in(3);
  pc.Wc = W - 2.0 * c;
  pc.Hc = Hp - 2.0 * c;
  const bool fullwidth = W < in(34), fullheight = Hp < in(35);
  panelruns runs(2);
  std::int32_t openings = 0, rectangular = 0;
  const bool laidout = panelgenerate(fl, fl.dfinputs, runs, openings, rectangular, 0, panelknockouttext(fl), 0);
  // A zero width is refused as well but does not stop the handler. The table then keeps its row of
  // zeros, which the loop skips, and groups such as the corner bars can still be made.
  if (!laidout && W != 0) throw generationfailure("the panel's layout was refused");
  // The corner choices are globals in panel.h; without the reset, the previous panel's choice
  // would carry over.
  resetdiagonalcorners();
  const std::int32_t diagsize = in(28) != 0 ? in(28) : in(22);
  std::int32_t total = in(29);
  // By default four corners per rectangular opening, times input 24: 2 openings with 2 layers give
  // 16. A total that was entered goes through the corner dialog instead, except in estimating
  // mode.
  if (total == 0)
    total = rectangular * 4 * in(24);
  else if (!settings::gs.isestimatingmode)
    paneldiagonalbars(fl, rectangular, total);

  const flag saved15 = settings::gs.parmsline15;
  if (c == 0 && !saved15) settings::gs.parmsline15 = -1;
  // Puts the setting back if an append in the loop throws. The normal path restores it right after
  // the loop, so the groups below already run with the user's value.
  struct restore15 {
    flag v;
    ~restore15() { settings::gs.parmsline15 = v; }
  } restore{saved15};
  // The layout may hold several bottom edge runs, but the sloped top edge is added only with the
  // first.
  bool slopeddone = false;
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const panelrun& row = runs[i];
    const std::int32_t kind = row[1], length = row[2], code = row[3], qty = row[4];
    if (qty <= 0) continue;
    pc.sw.rowkind = kind;
    f.pendinglength = length;
    if (kind == 1 || kind == 2) {
      pc.setsize(in(5));
      f.pendingcount = in(31) * qty;
      // The each-face text counts the bars on each face of the layers: one layer has no
      // second face, whatever its piece count.
      f.pendingnote = std::string(kind == 1 ? "VERT EDGE LEFT" : "VERT EDGE RIGHT") +
                      (in(31) > 1 ? eachface(f.pendingcount) : std::string());
      if (in(37) != 0)
        pc.hooked(pc.sizetext() + "EBP1", true, false, false, pc.standardhook());
      else
        pc.addbarsaboveminimum();
    } else if (kind == 4 || kind == 32) {
      pc.setsize(in(kind == 4 ? 7 : 6));
      f.pendingcount = in(32) * qty;
      // Code 7 is turned into 0 for vertical bars, so "SLOPING AREA" appears on horizontal bars
      // only.
      f.pendingnote = (kind == 4 ? "VRT @ " : "HOR @ ") + spacingtext(in(kind == 4 ? 9 : 8)) + " " +
                      locationtext(kind == 4 && code == 7 ? 0 : code);
      if (in(32) > 1) f.pendingnote += openings > 0 ? " 1/2EF" : eachface(f.pendingcount);
      pc.addbarsaboveminimum();
    } else if (kind == 8 || kind == 16) {
      pc.setsize(in(4));
      f.pendingcount = in(31) * qty;
      f.pendingnote = std::string(kind == 8 ? "HORZ EDGE BOT" : "HORZ EDGE TOP") +
                      (in(31) > 1 ? eachface(f.pendingcount) : std::string());
      // Input 36 adds hooked ends step by step: 1 hooks one bottom end, 2 both, 3 adds one top end
      // and 4 both top ends.
      if (in(36) < (kind == 8 ? 1 : 3))
        pc.addbarsaboveminimum();
      else
        pc.hooked(pc.sizetext() + "EBP1", false, false, false, pc.standardhook());
      if (kind == 8 && in(48) > 0 && !slopeddone) {
        slopeddone = true;
        pc.slopedtopedge(length);
      }
    } else {
      pc.setsize(in(22));
      // The mask holds every second bit from 128 upwards, the vertical extras: 128 counts as
      // vertical, 64 as horizontal.
      const bool vertical = (kind & 0xAAA80) != 0;
      const bool full = vertical ? fullheight : fullwidth;
      // A panel smaller than input 34 or 35 has its extras run from edge to edge with both ends
      // hooked, instead of stopping beside the opening.
      if (full) f.pendinglength = vertical ? pc.Hc : pc.Wc;
      std::string name;
      openingextraname(kind, name);
      f.pendingcount = in(24) * qty;
      f.pendingnote = name + (in(24) > 1 ? " " + eachfacetext(in(24)) : "");
      if (full)
        pc.hooked(pc.sizetext() + (vertical ? "VXOP1" : "HXOP1"), false, true, false, pc.standardhook());
      else
        pc.addbarsaboveminimum();
    }
  }
  pc.sw.rowkind = 0;
  settings::gs.parmsline15 = saved15;

  if (in(12) > 0 && in(11) > 0) {
    pc.setsize(in(11));
    f.pendingnote = "CORNER BARS";
    f.pendingcount = 4 * in(10);
    f.pendinglength = in(12) + (in(26) != 0 ? in(26) : in(12));
    if (in(27) > 0)
      f.pendingcount = in(27);
    else if (in(10) > 1)
      f.pendingnote += " " + eachfacetext(in(10));
    pc.sw.cornerbar = true;
    pc.addbarsaboveminimum();
    pc.sw.cornerbar = false;
  }

  if (in(23) > 0 && diagsize > 0) {
    pc.setsize(diagsize);
    if (settings::gs.isestimatingmode && in(30) == 0) {
      f.pendingnote = "DIAG BARS";
      f.pendingcount = total;
      f.pendinglength = in(23);
      // The each-face text holds only for the default count; a total that was changed need not
      // divide evenly over the faces.
      if (total == rectangular * 4 * in(24) && in(24) > 1) f.pendingnote += " " + eachfacetext(in(24));
      pc.addbarsaboveminimum();
    } else if (settings::gs.isestimatingmode) {
      // Bent bars at the bottom, straight ones on top. A total of 5 halves to 2.5 and rounds to 2,
      // leaving 3 on top; a total of 1 rounds to 0 and is taken as one bottom bar.
      const std::int32_t half = rnd(total / 2.0);
      f.pendingnote = "DIAG BARS BOT";
      f.pendingcount = half < 1 ? std::min(total, 2) : half;
      f.pendinglength = in(23);
      pc.sw.diagbent = true;
      pc.addbarsaboveminimum();
      pc.sw.diagbent = false;
      if (total > 2) {
        f.pendingnote = "DIAG BARS TOP";
        f.pendingcount = half < 1 ? total - 2 : total - half;
        f.pendinglength = in(23);
        pc.addbarsaboveminimum();
      }
    } else {
      std::vector<store::barline> diagonals(2);
      panelcornerbars(fl, diagonals, diagsize);
      for (std::size_t i = 1; i < diagonals.size(); ++i) {
        const store::barline& d = diagonals[i];
        if (core::isblanktext(d.szgr)) continue;
        f.pendingcount = d.qty;
        f.pendinglength = d.taglen;
        const std::string own = core::trimvariant(d.comment);
        f.pendingnote = "DIAG BARS" + (own.empty() ? std::string() : " " + own);
        pc.sw.diagcopy = true;
        // Points into the local vector, so it is valid only for this append and cleared right
        // after.
        pc.sw.diagonal = &d;
        pc.addbarsaboveminimum();
        pc.sw.diagcopy = false;
        pc.sw.diagonal = nullptr;
      }
    }
  }

  {
    const std::int32_t spacing = core::parselength(structurecommentfield(fl, 1, 6));
    const std::int32_t size = core::sizenumberfromtext(structurecommentfield(fl, 7, 6));
    const std::int32_t leg = core::parselength(structurecommentfield(fl, 13, 6));
    const std::int32_t hook = core::parselength(structurecommentfield(fl, 19, 6));
    // All four fields are needed; a single empty one means no dowels.
    if (spacing != 0 && size != 0 && leg != 0 && hook != 0) {
      std::int32_t count = barsinspan(core::clng32(pc.Wc - spacing), spacing);
      if (count == 0 && spacing > 0 && W > 0) count = 2;
      if (count >= 1) {
        pc.setsize(size);
        f.pendingcount = count;
        f.pendingnote = "Slab Dowels @ " + core::trimvariant(core::formatlengthorinches(spacing));
        f.pendinglength = leg;
        pc.hooked(pc.sizetext() + "DBP1", false, false, true, static_cast<std::int16_t>(hook));
      }
    }
  }
  fl.szgr = savedsize;

  applygradetolines(core::decodecharcodes(fl.dim[12]), f.lines);
  if (settings::gs.iscustomersouthveran) {
    const std::string s = "`P" + lineinputfieldtext(fl) + "`";
    for (std::int32_t i = 1; i <= f.count; ++i)
      f.lines[static_cast<std::size_t>(i)].structure = core::padright(core::left(s, 15), 15);
  }
  // Added after the grade and structure steps, so this remark line carries neither.
  if (!core::isblanktext(settings::gs.parmsline616)) {
    store::barline& l = pc.appendcopy(store::barline{});
    l.comment = core::padright(core::left(core::trimvariant(settings::gs.parmsline616), 30), 30);
  }
}

}  // namespace

void registerpanelhandler() { registerfunctionhandler(panlindex, panlhandler); }

}  // namespace functions
