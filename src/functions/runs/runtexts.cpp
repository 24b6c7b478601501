/*
 * Cuts a run into stock bars, appends a bar line with a worded note for each kind of piece, and
 * tidies the notes and sizes of lines already made. Lines are counted from 1 and count is the
 * index of the last one, so slot 0 is passed over. The settings decide both the wording and the
 * unit: lengths are quarter-inches in imperial jobs and millimetres otherwise, which is why limits
 * come in pairs.
 */
#include "functions/runs/runtexts.h"

#include <limits>

#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/generatedlines.h"
#include "functions/runs/stocksplit.h"
#include "materials/materials.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace functions {

namespace {

constexpr std::int16_t varycode = 4, circcode = 6, beamcode = 19, drprcode = 30, fconcode = 32;

std::string lengthtext(std::int32_t length) { return core::trimvariant(core::formatlengthorinches(length)); }

// The shortest piece that may be coupled: 36 inches, or 914 mm.
std::int32_t mincoupledpiece() { return settings::gs.isimperiallengths ? 144 : 914; }

std::string lapinunits(std::int32_t lap) {
  return std::to_string(core::lengthininchesormm(lap)) + core::lengthunitmark();
}

// A product that does not fit leaves the quantity as it was rather than wrapping it.
void multiplyquantity(store::barline& line, std::int64_t factor) {
  const std::int64_t q = static_cast<std::int64_t>(line.qty) * factor;
  if (q >= std::numeric_limits<std::int32_t>::min() && q <= std::numeric_limits<std::int32_t>::max())
    line.qty = static_cast<std::int32_t>(q);
}

std::string circoffsettext(double offset) {
  return core::trimvariant(core::formatlength(core::clng32(core::roundhalfeven(offset))));
}

}  // namespace

// Works in a fixed order: split, run note, full bars, make-up note, remaining pieces, quantities.
// start keeps the last line present on entry, so the closing loops touch only what was appended
// here. The split never merges a remainder. n, q and hook1 may be changed on the way, and the
// later steps depend on the changed values.
void runtextspacing(std::int16_t codeindex, std::int16_t sub, std::int32_t multiplier,
                    std::vector<store::barline>& lines, std::int32_t& count, const store::barline& functionline,
                    std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t runs,
                    std::int32_t spacing, std::int32_t hook1, std::int32_t hook2, std::int32_t angle1,
                    std::int32_t angle2, const std::string& label) {
  const std::int32_t start = count;
  std::int32_t n = 0, k = 0, q = 0, x = 0;
  double t = 0;
  splitrunintostockbars(run, stock, lap, n, k, q, t, hook1, hook2, x);
  const bool morethanone = n > 1 || (n > 0 && q > 0);
  // With parmsline443 set, the run count is worded only for a run that takes more than one bar.
  const bool wordrun = !settings::gs.parmsline443 || morethanone;
  const std::string spacingtext = lengthtext(spacing);
  const std::string at = spacingtext.size() > 4 ? " @" : " @ ";
  const std::string laptext = lengthtext(lap);
  const bool isdrpr = codeindex == drprcode;

  if (codeindex == varycode && sub == 1) {
    store::barline& comment = appendblankline(lines, count);
    comment.code = "C";
    std::string text;
    if (spacing != 0) {
      text = "Spacing " + at + spacingtext;
      if (n >= 1) text += ", Lap " + laptext + "  ";
      text += " ";
    }
    text += std::to_string(multiplier) + " Different Run Lengths: ";
    comment.commentexpanded = core::left(uppercaseifoption(text), 50);
  }

  std::string note;
  if (codeindex == varycode) {
    note = "Run #" + std::to_string(sub) + " of" + std::to_string(multiplier);
  } else {
    if (wordrun) note = std::to_string(runs) + " run";
    if (runs > 1) {
      if (wordrun) note += "s";
      if (spacing != 0) note += at + spacingtext;
    }
    // The label replaces the run count before the lap or coupler text is added; set any later, it
    // would wipe that text out.
    if (isdrpr || codeindex == fconcode) note = label;
    if (morethanone) {
      if (isdrpr && lap == 0) {
        note += ", use Couplers";
      } else {
        // Above 17 characters together the two blanks are left out: a note of 13 and a lap of 5
        // make 18 and give ",Lap".
        note += (laptext.size() + note.size() > 17) ? ",Lap" : ", Lap ";
        note += laptext;
      }
    }
  }

  double offset = 0;
  if (codeindex == circcode) {
    // With input 10 at 1 the first chord lies on the centre, otherwise half a spacing from it. A
    // spacing of 48 gives 0, 48, 96 in the first case and 24, 72, 120 in the second.
    offset = functionline.dfinputs[10] == 1 ? (sub - 1.0) * spacing : (sub - 0.5) * spacing;
    note = offset == 0 ? "@ center line" : circoffsettext(offset) + " off of center";
  }
  const char* const beamparts[] = {"", " Top", " Bot", " Ctr"};
  // The range check on sub also keeps the lookups in the two four-entry text tables within bounds.
  const bool beamsub = codeindex == beamcode && sub >= 1 && sub <= 3;
  if (beamsub) {
    note = label + beamparts[sub];
    if (n != 0) note += " Stk, Lap" + lapinunits(lap);
  }

  // A coupled remainder that is too short takes in one full bar. With stock 1440 and q 100 in an
  // imperial job, q becomes 1540; that exceeds a stock bar, so without hooks it ends as two pieces
  // of 770, rounded up to the inch.
  if (isdrpr && n >= 1 && k == 1 && lap == 0 && q < mincoupledpiece()) {
    --n;
    q += stock;
  }

  auto add = [&](std::int32_t quantity, std::int32_t length, const std::string& text, std::int32_t h1,
                 std::int32_t h2, std::int32_t a1, std::int32_t a2) {
    addhookedbarline(lines, count, functionline, quantity, length, text, h1, h2, "", a1, a2);
  };

  // Hook 1 is moved onto a full bar, and the straight length it uses up passes to the last piece:
  // stock 1440, hook 40 and q 300 give a bar of 1400 and a piece of 340. Clearing hook1 keeps the
  // make-up note and the last piece from counting the hook again.
  if (isdrpr && n >= 1 && k == 1 && hook1 > 0) {
    add(1, stock - hook1, note, hook1, 0, angle1, angle2);
    q += hook1;
    hook1 = 0;
    if (n > 1) add(n - 1, stock, note, 0, 0, angle1, angle2);
  } else {
    add(n, stock, note, 0, 0, angle1, angle2);
  }

  // Without both a full bar and a remainder, the run note stays in force for the pieces below. The
  // test on runs also guards the division.
  if (runs > 0 && n > 0 && q > 0) {
    if (codeindex == circcode) {
      note = (offset == 0 ? std::string("@ ctr") : circoffsettext(offset) + " off ctr") + " Lap w/above";
    } else {
      note = codeindex == varycode ? "run=" : "1 run=";
      note += isdrpr ? std::to_string(n) : core::numtext(static_cast<double>(n) / runs);
      note += stocklengthtext(stock);
      if (q > 0) note += (hook1 >= 1 && hook2 >= 1) ? " + 2 short" : " + 1" + shortbartext(q, hook1, hook2);
      if (beamsub) {
        const char* const lapparts[] = {"", " T.B. Lap", " Bot Lap", " Ctr Lap"};
        note = label + lapparts[sub] + lapinunits(lap) + " w/stk";
      }
    }
  }

  const std::int32_t minpiece = mincoupledpiece();
  // q can be longer than stock after the coupler step above; such a piece is left to the halving
  // below even though it has no hooks.
  if (hook1 <= 0 && hook2 <= 0 && q <= stock) {
    add(k, q, note, 0, 0, angle1, angle2);
  } else if (q == 0) {
    if (hook1 > 0 && hook2 > 0 && hook1 == hook2 && angle1 == angle2 && !isdrpr) {
      add(2 * n, lap, note, hook1, 0, angle1, angle2);
    } else if (hook1 > 0 && hook2 > 0) {
      add(n, lap, note, hook1, 0, angle1, angle2);
      add(n, lap, note, 0, hook2, angle1, angle2);
    } else {
      add(n, lap, note, hook1, hook2, angle1, angle2);
    }
  } else {
    // The remainder and its hooks do not fit one stock bar, so it is made straight and the hooks
    // go on separate lap bars. With stock 1440, q 1400 and one hook of 100, a straight 1400 is
    // followed by a hooked piece as long as the lap.
    if (!isdrpr && x >= 1) {
      add(k, x, note, 0, 0, 0, 0);
      q = lap;
    }
    const bool oneendhooked = hook1 <= 0 || hook2 <= 0;
    // A run kept in one piece must still come from one stock bar: a short coupled piece taken
    // into its stock bar makes a piece too long to buy, which is halved below instead.
    if (x <= 0 && n == 0 && (!isdrpr || static_cast<std::int64_t>(q) + hook1 + hook2 <= stock)) {
      add(k, q, note, hook1, hook2, angle1, angle2);
    } else if (static_cast<std::int64_t>(q) + hook1 + hook2 <= stock && oneendhooked && (lap != 0 || q >= minpiece)) {
      add(k, core::roundtoinchup(q), note, hook1, hook2, angle1, angle2);
    } else {
      // Two pieces that overlap by the lap make up q: q 500 with lap 60 gives 280 each, and 280 +
      // 280 - 60 = 500. After a straight piece q equals the lap, so each half is the lap too.
      // Rounding up keeps the pieces from falling short.
      const std::int32_t half = core::roundtoinchup(static_cast<std::int32_t>((static_cast<std::int64_t>(q) + lap) / 2));
      // Matching ends share one line of twice the quantity; different hooks or angles need a line
      // for each end.
      if (hook1 == hook2 && angle1 == angle2) {
        add(2 * k, half, core::replaceall(note, "Lap", "1EE-Lap"), hook1, 0, angle1, angle2);
      } else {
        add(k, half, note, hook1, 0, angle1, angle2);
        add(k, half, note, 0, hook2, angle1, angle2);
      }
    }
  }

  // A chord off the centre occurs on both sides of it, so its quantities double. The chord at
  // offset 0 exists once and keeps its own.
  if (codeindex == circcode && !(functionline.dfinputs[10] == 1 && sub == 1)) {
    for (std::int32_t i = start + 1; i <= count; ++i) multiplyquantity(lines[static_cast<std::size_t>(i)], 2);
  } else if (isdrpr) {
    for (std::int32_t i = start + 1; i <= count; ++i) multiplyquantity(lines[static_cast<std::size_t>(i)], multiplier);
  }
}

std::string stocklengthtext(std::int32_t length) {
  if (length <= 0) return " stock";
  std::string text = core::trimvariant(core::feetinchmarktext(core::formatlength(length)));
  if (settings::gs.isimperiallengths) {
    text = core::replaceall(text, "-0\"", "");
  } else if (text.size() > 3 && core::right(text, 3) == "000") {
    // A text of "12000" becomes "12m", while "6500" stays as it is. The size test keeps a bare
    // "000" from losing all its digits.
    text = text.substr(0, text.size() - 3) + "m";
  }
  return "x" + text;
}

// The shortening steps run from the least loss to the greatest and stop as soon as the text fits.
// If even the last one fails, note holds the shortened text while the line keeps its old comment,
// so a caller cannot take a changed note as a sign of success.
void stockplacementtext(std::int32_t& count, std::vector<store::barline>& lines, const std::string& text,
                        std::string& note) {
  if (count <= 2 || lines.size() < 3) return;
  store::barline& target = iscommentline(lines[1]) ? lines[2] : lines[1];
  note = core::trimvariant(target.comment);
  auto fits = [&] { return note.size() + text.size() <= 23; };
  auto drop = [&](std::initializer_list<std::pair<const char*, const char*>> steps) {
    // Capitals are needed for the patterns to match, so a note that needs any shortening comes out
    // in capitals throughout.
    for (const auto& s : steps) note = core::replaceall(core::ucase(note), s.first, s.second);
  };
  if (!fits()) {
    drop({{" STK,", ""}});
    // The forms with a comma come first; otherwise removing the bare word would leave its comma
    // behind.
    if (!fits()) drop({{" STOCK,", ""}, {" STOCK", ""}, {" STK,", ""}, {" STK", ""}});
    if (!fits()) drop({{"TOP", "T"}, {"BOT", "B"}});
    if (!fits()) {
      drop({{",", ""}, {"CONT", "CNT"}});
      if (!fits()) return;
    }
  }
  target.comment = core::left(text + note, 30);
}

std::string eachfacetext(std::int32_t quantity) {
  if (quantity <= 0 || !core::iseven(quantity)) return "";
  return std::to_string(quantity / 2) + "EF";
}

std::string lineinputfieldtext(const store::barline& line) {
  if (line.commentexpanded.size() <= 42) return "";
  return core::trimvariant(core::mid(line.commentexpanded, 43, 6));
}

// Each weighed line is tried against the exact names first and then against looser matches; its
// szgr stays as it was when nothing fits. A blank grade changes nothing.
void applygradetolines(const std::string& grade, std::vector<store::barline>& lines) {
  if (core::isblanktext(grade)) return;
  std::string g = core::ucase(core::trimvariant(grade));
  const auto& table = materials::mg.materials;
  for (;;) {
    bool restart = false;
    for (std::size_t i = 1; i < lines.size() && !restart; ++i) {
      store::barline& line = lines[i];
      if (!linehasweight(line)) continue;
      const std::string s = core::ucase(core::trimvariant(line.szgr));
      bool matched = false;
      // The order decides which name wins when several exist: size and grade joined directly come
      // before any joint.
      for (const std::string& joint : {std::string(), std::string("G"), std::string("GR"), std::string("A"), std::string("-")}) {
        if (materials::materialindexbysize(s + joint + g) != 0) {
          line.szgr = s + joint + g;
          matched = true;
          break;
        }
      }
      if (matched) continue;
      if (core::sametextignorecase(g, "40") || core::sametextignorecase(g, "G40")) {
        const std::int16_t row = materials::materialindexbysize(s + "G");
        // Row 0 means not found, and the bounds are tested before the table is read.
        if (row > 0 && static_cast<std::size_t>(row) < table.size() &&
            table[static_cast<std::size_t>(row)].mat12.find("40") != std::string::npos)
          line.szgr = s + "G";
      }
      if (g.size() > 1 && g[0] == 'G') {
        g = g.substr(1);
        restart = true;
        continue;
      }
      // A material of the size whose tag grade is the grade; the later lines go on too.
      const std::int16_t size = core::sizenumberfromtext(s);
      for (std::size_t r = 1; r < table.size(); ++r) {
        const std::string name = core::trimvariant(table[r].mat6);
        if (name.empty()) continue;
        if (core::sizenumberfromtext(name) != size) continue;
        if (!core::sametextignorecase(table[r].taggradetoprint, g)) continue;
        // The line keeps only the name, so the row is accepted only if looking up that name leads
        // back to it. Of several rows with one name, just the one the lookup returns can be used.
        if (static_cast<std::size_t>(materials::materialindexbysize(name)) != r) continue;
        line.szgr = name;
        break;
      }
    }
    if (!restart) return;
  }
}

std::string shortbartext(std::int32_t length, std::int32_t hook1, std::int32_t hook2) {
  if (settings::gs.parmsline610 && hook1 == 0 && hook2 == 0) return "x" + core::trimvariant(core::formatlengthorinches(length));
  return " SHORT";
}

std::string uppercaseifoption(const std::string& text) {
  return settings::gs.uppercasetextoption ? core::ucase(text) : text;
}

}  // namespace functions
