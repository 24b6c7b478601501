/*
 * Keeps a list of reset functions, built on first use so static initialisers can register; one
 * registered twice is kept and run once.
 */
#include "platform/state.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
std::vector<resetfunction>& resets() {
  static std::vector<resetfunction> r;
  return r;
}
}  // namespace

int registerstatereset(resetfunction reset) {
  auto& r = resets();
  if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
  return static_cast<int>(r.size());
}

void resetallstate() {
  for (resetfunction f : resets()) f();
}

}  // namespace platform
