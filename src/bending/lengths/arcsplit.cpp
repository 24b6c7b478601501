#include "bending/lengths/arcsplit.h"
#include "bending/types/typetext.h"

#include <cmath>

#include "bending/lengths/linelengths.h"
#include "bending/lengths/solver.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "materials/sizelookups.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

using namespace dimslot;


const settings::settingsglobals& gs() { return settings::gs; }

// Minimum radius and tag length in feet for shipping a type 9 bar straight, by imperial bar
// number.
void straightminimums(std::int16_t bar, std::int32_t& radiusfeet, std::int32_t& tagfeet) {
  struct row {
    std::int16_t bar;
    std::int32_t radius, tag;
  };
  static constexpr row rows[] = {{3, 5, 10},   {4, 10, 10},  {5, 15, 10},  {6, 40, 10},
                                 {7, 40, 10},  {8, 60, 30},  {9, 90, 30},  {10, 110, 30},
                                 {11, 110, 60}, {14, 180, 60}, {18, 300, 60}};
  radiusfeet = 500;
  tagfeet = 500;
  for (const row& r : rows)
    if (r.bar == bar) {
      radiusfeet = r.radius;
      tagfeet = r.tag;
    }
}

std::int32_t rounded(double v) { return core::clng32(core::roundhalfeven(v)); }

std::int32_t inquarterinches(std::int32_t length) {
  return gs().ismetriclengths != 0 ? core::mmtoquarterinches(length) : length;
}

// Quantity times the piece count; false when it leaves the 32-bit range.
bool multiplied(std::int32_t qty, std::int64_t factor, std::int32_t& out) {
  const std::int64_t v = std::int64_t{qty} * factor;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// The ring function takes over a hoop longer than the stock length. True when it generated
// lines.
bool ringfunction(const store::barline& line, std::int32_t stock, std::int32_t lap,
                  std::vector<store::barline>& generatedlines) {
  const std::string offered =
      core::trimvariant(core::formatlength(stock)) + " , " + core::trimvariant(core::formatlength(lap));
  const std::string answer = platform::inputbox("\r\nsplit T3 line?",
                                                "Enter Stock, Lap length (separate with comma)",
                                                offered);
  std::int32_t newstock = 0, newlap = 0;
  const std::size_t comma = core::instr(answer, ",");
  if (comma > 1 && comma < answer.size()) {
    newstock = core::parselength(core::trimvariant(core::left(answer, static_cast<std::int64_t>(comma) - 1)));
    newlap = core::parselength(core::trimvariant(core::mid(answer, comma + 1)));
  }
  if (!(newlap > 0 && newlap < newstock)) return false;

  store::barline functionline = line;
  functionline.code = "DNUT";
  const std::int32_t radius = rounded(line.dim[O] / 2.0);
  functionline.dfinputs[1] = radius;
  functionline.dfinputs[2] = radius;
  functionline.dfinputs[4] = newstock;
  functionline.dfinputs[5] = newlap;

  std::vector<store::barline> lines(2);
  double weight = 0;
  arcsplithooks.generatefunctionbars(functionline, lines, weight);
  // Nothing generated: the hoop stays as it is rather than being replaced by no lines.
  if (lines.size() < 2) return false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    arcsplithooks.copyfunctionheader(lines, i, line, 0, 0);
    std::int32_t q = 0;
    if (!multiplied(lines[i].qty, line.qty, q)) return false;
    lines[i].qty = q;
  }
  generatedlines = std::move(lines);
  return true;
}

}  // namespace

void type9shipstraight(store::barline& line, std::int16_t& asking, const std::string& prefix) {
  std::int32_t r = line.dim[R];
  std::int32_t tag = line.taglen;
  if (r == 0 || tag == 0 || core::sametextignorecase(line.typ, "9") == 0) return;
  const std::int16_t bar =
      core::sizenumbercurrentmode(static_cast<double>(core::sizenumberfromtext(line.szgr)));
  std::int32_t minradius = 0, mintag = 0;
  straightminimums(bar, minradius, mintag);
  r = inquarterinches(r);
  tag = inquarterinches(tag);
  if (!(std::int64_t{r} >= std::int64_t{minradius} * 48 && std::int64_t{tag} >= std::int64_t{mintag} * 48))
    return;
  if (asking != 0 &&
      platform::msgbox(prefix + "Do you want this Type 9 bar to ship as a straight bar?",
                       platform::yesno + platform::question,
                       "Type 9 Bar Can Ship Straight") != platform::resyes)
    return;
  line.cutlen = 0;
  line.typ = std::string(3, ' ');
  for (std::size_t k = 1; k <= 12; ++k) line.dim[k] = 0;
}

void arcsplit(store::barline& line, std::int16_t& asking, std::int32_t& rememberedlap,
              const std::string& prefix, std::int16_t ringfunctionflag, std::int16_t& generated,
              std::vector<store::barline>& generatedlines) {
  generated = 0;
  auto isarctype = [](const std::string& t) {
    return t == "9" || t == "37" || t == "9A" || t == "T3";
  };
  std::string t = core::ucase(core::trimvariant(line.typ));
  if (line.dim[O] == 0 || line.taglen == 0 || !isarctype(t)) return;

  // The checks read the line with its lengths brought up to date; the line itself changes only
  // when it is split.
  store::barline solved = line;
  std::int16_t outflag = 0;
  computetagcutlengths(solved, outflag, 0, 0);
  t = core::ucase(core::trimvariant(solved.typ));
  if (!isarctype(t)) return;
  const bool hoop = t == "T3";
  const auto& sd = solved.dim;
  if (!hoop && (sd[B] == 0 || sd[O] == 0 || sd[H] == 0 || sd[R] == 0)) return;

  const std::int32_t limit = gs().archeightlimit;
  const std::int32_t height = inquarterinches(hoop ? sd[O] : sd[H]);
  if (height <= limit) return;

  if (asking != 0 &&
      platform::msgbox(prefix + "Type " + t + " - Do you want to split this arc bar?",
                       platform::yesno + platform::question + platform::defaultbutton2,
                       "Arc Height H = " + core::formatlengthinunit(height, core::flagtrue)) !=
          platform::resyes)
    return;

  // The lap, in the stored unit: the table's lap of the bar size, or a hoop's own lap.
  std::int32_t lap = 0, stock = 0;
  core::stockandlapforline(solved, lap, stock);
  if (hoop) {
    if (sd[K] >= 1) lap = sd[K];
    else if (sd[G] > 0) lap = sd[G];
  }
  if (rememberedlap != -1) {
    lap = rememberedlap;
  } else {
    // The ring function is offered the table's stock and lap of the bar size.
    std::int32_t tablelap = 0;
    core::stockandlapforline(solved, tablelap, stock);
    if (hoop && ringfunctionflag != 0 && sd[O] * core::pi > stock) {
      if (ringfunction(line, stock, tablelap, generatedlines)) generated = -1;
      return;
    }
    const std::string answer =
        platform::inputbox("Lap Length for Splitting Arc Bar Size " + core::trimvariant(line.szgr),
                           "Arc Bar", core::trimvariant(core::formatlength(lap)));
    if (core::isblanktext(answer)) return;
    rememberedlap = core::parselength(answer);
    lap = rememberedlap;
  }

  // The work line: the pieces are copies of it with their own arc length. Their tag and cut
  // lengths are always recomputed, whatever the whole bar had typed.
  store::barline work = solved;
  work.taglenentered = 0;
  work.cutlenentered = 0;
  std::int32_t total = solved.taglen;
  if (t != "9") {
    work.typ = core::padright("9", 3);
    if (hoop) {
      total = rounded(sd[O] * core::pi);
      work.dim[B] = total;
      work.dim[R] = rounded(sd[O] / 2.0);
      work.dim[O] = 0;
      work.dim[H] = 0;
      work.dim[K] = 0;
      work.dim[G] = 0;
    }
  }

  // Piece i of the split; skipped when its arc would pass half a circle.
  auto makepiece = [&](std::int32_t i, bool& skipped) {
    store::barline p = work;
    p.typ = core::padright("9", 3);
    const double laps = hoop ? static_cast<double>(i) : static_cast<double>(i - 1);
    p.dim[B] = rounded((static_cast<double>(total) + laps * lap) / i);
    skipped = core::pi * p.dim[R] < p.dim[B];
    if (skipped) return p;
    p.dim[H] = 0;
    p.dim[O] = 0;
    std::int16_t out = 0;
    computetagcutlengths(p, out, 0, 0);
    return p;
  };

  std::int32_t i = 1;
  bool skipped = false;
  store::barline piece = work;
  if (t != "9") {
    i = 2;
    piece = makepiece(i, skipped);
  }
  for (;;) {
    if (!skipped) {
      const std::int32_t h = inquarterinches(piece.dim[H]);
      const bool nine = core::sametextignorecase(piece.typ, "9") != 0;
      if ((h <= limit && nine) || 2 * std::int64_t{h} <= limit) break;
    }
    if (i >= arcsplitmaxpieces) return;  // no piece count gets the pieces low enough
    ++i;
    piece = makepiece(i, skipped);
  }

  std::int32_t qty = 0;
  if (!multiplied(line.qty, i, qty)) return;
  line.qty = qty;
  line.typ = core::padright("9", 3);
  line.taglen = piece.taglen;
  line.cutlen = piece.cutlen;
  for (std::size_t k = 1; k <= 12; ++k) line.dim[k] = piece.dim[k];
}

}  // namespace bending
