#pragma once
// One set of parallel runs appended as LINE and the two sets of GRID and GRIX append them:
// the full stock bars with the run note, then the short and hooked lap bars with the run's
// make-up note. Shared by the run handlers only.
#include <cstdint>
#include <string>

#include "functions/engine/engine.h"
#include "store/records.h"

namespace functions {

struct runset {
  const store::barline* header = nullptr;  // the line whose header the bars copy
  std::int32_t runs = 0;                   // n
  std::int32_t full = 0;                   // f, full stock bars per run
  std::int32_t shorts = 0;                 // s, short bars per run
  std::int32_t shortlength = 0;            // ls
  std::int32_t adjustment = 0;             // a
  std::int32_t stock = 0, lap = 0, spacing = 0;
  std::int32_t hook1 = 0, hook2 = 0;       // as the run's bars carry them
  std::int16_t hookcode = 0;
  bool hookedstockmade = false;            // one full bar per run already carries hook 1
  bool gridnote = false;                   // "LW 11runs@12"" instead of "11 runs @ 12""
  std::string prefix;                      // direction prefix of a grid set
};

// Appends the set (steps: run note, full bars, make-up note, short and lap bars).
void appendrunset(engineframe& f, const runset& r);

// n x m, failing the set when it cannot be held.
std::int32_t checkedproduct(std::int32_t n, std::int32_t m);

}  // namespace functions
