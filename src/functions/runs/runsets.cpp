/*
 * Scales the bar counts of one run to all the parallel runs and words the notes that go with them.
 * One note string is carried through the steps: it starts as the run note, and the make-up of a
 * run replaces it only when there are both full and short bars.
 */
#include "functions/runs/runsets.h"

#include <limits>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/runtexts.h"
#include "units/lengths.h"

namespace functions {

std::int32_t checkedproduct(std::int32_t n, std::int32_t m) {
  // The product is formed in 64 bits so that an overflow is seen before the value is narrowed.
  const std::int64_t p = static_cast<std::int64_t>(n) * m;
  if (p > std::numeric_limits<std::int32_t>::max() || p < std::numeric_limits<std::int32_t>::min())
    throw generationfailure("a bar count is out of range");
  return static_cast<std::int32_t>(p);
}

void appendrunset(engineframe& f, const runset& r) {
  const std::int32_t n = r.runs;
  const std::int32_t F = checkedproduct(n, r.full);
  const std::int32_t S = checkedproduct(n, r.shorts);
  std::int32_t ls = r.shortlength;
  const bool haslap = F > 1 || (F > 0 && ls > 0);
  const bool counted = !settings::gs.parmsline443 || haslap;
  const bool nestorvale = settings::gs.iscustomernestorvale != 0;

  // The run note.
  std::string note;
  if (nestorvale) {
    note = "Stock";
  } else {
    note = r.prefix;
    if (counted) note += core::numtext(n) + (r.gridnote ? "run" : " run");
  }
  if (n > 1 && !nestorvale && counted) note += "s";
  if (n > 1 && r.spacing != 0) {
    const std::string sp = core::trimvariant(core::formatlengthorinches(r.spacing));
    if (r.gridnote) note += "@" + sp;
    else note += (sp.size() > 4 ? " @" : " @ ") + sp;
  }
  if (haslap) {
    const std::string lt = core::trimvariant(core::formatlengthorinches(r.lap));
    // The tight form saves two characters once note and lap reach 18 together: 13 + 5 gives
    // ",Lap".
    note += (note.size() + lt.size() >= 18 ? ",Lap" : ", Lap ") + lt;
  }

  // Full stock bars, no hooks.
  addrunbar(f, *r.header, F, r.stock, note, 0, 0, r.hookcode);

  // The make-up of one run, for every line after the full bars.
  if (n > 0 && F > 0 && ls > 0) {
    // F is the total of all runs, so F / n gives back the bars of one run. A hooked stock bar is
    // counted apart from F and added here: 6 / 3 + 1 = 3.
    note = "1 run=" + core::numtext(F / n + (r.hookedstockmade ? 1 : 0)) + stocklengthtext(r.stock);
    if (r.hook1 > 0 && r.hook2 > 0) note += " + 2 short";
    else note += " + 1" + shortbartext(ls, r.hook1, r.hook2);
  }

  const std::int32_t h1 = r.hook1, h2 = r.hook2;
  if (h1 <= 0 && h2 <= 0) {
    addrunbar(f, *r.header, S, ls, note, 0, 0, r.hookcode);
  } else if (ls == 0) {
    // Hooked lap bars at the run's ends.
    if (h1 > 0 && h2 > 0) {
      if (h1 == h2) {
        addrunbar(f, *r.header, checkedproduct(2, n), r.lap, note, h1, 0, r.hookcode);
      } else {
        addrunbar(f, *r.header, n, r.lap, note, h1, 0, r.hookcode);
        addrunbar(f, *r.header, n, r.lap, note, 0, h2, r.hookcode);
      }
    } else {
      addrunbar(f, *r.header, n, r.lap, note, h1 > 0 ? h1 : 0, h2 > 0 ? h2 : 0, r.hookcode);
    }
  } else {
    // With an adjustment the straight piece goes first and ls shrinks to the lap, so the half
    // below becomes (lap + lap) / 2, the lap itself.
    if (r.adjustment > 0) {
      addrunbar(f, *r.header, S, r.adjustment, F > 0 ? "Lap w/above stock bar" : note, 0, 0, r.hookcode);
      ls = r.lap;
      note = "Lap with above bar";
    }
    if (r.adjustment <= 0 && F == 0) {
      addrunbar(f, *r.header, S, ls, note, h1, h2, r.hookcode);
    } else if (h1 > 0 && h2 > 0) {
      // The two hooked pieces overlap by the lap: ls 300 with lap 60 gives 180 each, and 180 + 180
      // - 60 = 300.
      const std::int64_t half = (static_cast<std::int64_t>(ls) + r.lap) / 2;
      addrunbar(f, *r.header, S, static_cast<std::int32_t>(half), note, h1, 0, r.hookcode);
      addrunbar(f, *r.header, S, static_cast<std::int32_t>(half), note, 0, h2, r.hookcode);
    } else {
      addrunbar(f, *r.header, S, ls, note, h1 > 0 ? h1 : 0, h2 > 0 ? h2 : 0, r.hookcode);
    }
  }
}

}  // namespace functions
