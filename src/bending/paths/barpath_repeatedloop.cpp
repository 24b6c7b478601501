// Path rules of the repeated-loop types: bars that repeat one group of four segments (a loop
// around the pitch J) as often as the bar's dimensions give loops. The bar ends either in the
// closing legs F and G (R blank) or in the open end of its last loop (R given).
#include <cstdint>
#include <exception>
#include <string>

#include "bending/paths/barpath.h"
#include "bending/types/state.h"
#include "bending/types/stirrups.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "core/text.h"

namespace bending {

namespace {

// More loops than the path's 16-bit bend count holds are not drawn.
constexpr std::int64_t mostbends = 32767;

// The loop count reads the field texts in the layout of the path request.
std::int32_t loopcount(const std::string& type, const pathwork& work) {
  struct layout {
    std::int16_t saved = bs.isimperialfieldtexts;
    layout() { bs.isimperialfieldtexts = core::savedimperiallengths != 0 ? -1 : 0; }
    ~layout() { bs.isimperialfieldtexts = saved; }
    layout(const layout&) = delete;
    layout& operator=(const layout&) = delete;
  } guard;
  try {
    return bendlettersarray(type, work.fields);
  } catch (const std::exception&) {
    return 0;  // lengths beyond any count: no loops
  }
}

// Both bend lists anew with m entries (1-based), "000" and "1".
bool sizebends(pathwork& work, std::int64_t m) {
  if (m < 1 || m > mostbends) return false;
  const auto size = static_cast<std::size_t>(m) + 1;
  work.angles.assign(size, "000");
  work.directions.assign(size, "1");
  return true;
}

void setgroup(pathwork& work, std::size_t first, const char* directions, const std::string& angle) {
  for (std::size_t i = 0; i < 4; ++i) {
    work.directions[first + i] = std::string(1, directions[i]);
    work.angles[first + i] = angle;
  }
}

bool rblank(const pathwork& work) { return core::isblanktext(work.text("R")) != 0; }

// 3A, 3B, 3C, 3F, 15 (sloped loops between hooks) and 3D (closed by C, F and G).
bool type3step(pathwork& work) {
  const std::string& t = work.bendtype;
  const bool is3d = t == "3D";
  const bool openend = !rblank(work);
  const std::int64_t n = is3d ? std::int64_t{loopcount("3D", work)} - 1 : loopcount("3A", work);
  if (n < 1) return false;
  const std::int64_t m = 4 * n + (is3d ? 4 : 2);
  if (!sizebends(work, m)) return false;
  const auto last = static_cast<std::size_t>(m);
  work.directions[1] = work.directions[last] = "2";
  work.angles[1] = work.angles[last] = "180";
  if (t == "3B" || t == "3F") work.directions[1] = work.directions[last] = "1";
  if (t == "3C" || t == "3F" || is3d) work.angles[1] = work.angles[last] = "090";

  const std::string slope = core::sequencebendangle("C", "H", work.fields);
  std::string letters = "AB";
  for (std::int64_t k = 0; k <= m - 6; k += 4) {
    setgroup(work, static_cast<std::size_t>(k) + 2, "2112", slope);
    letters += !is3d && k == m - 6 && openend ? "CDC" : "CDCE";
  }
  if (is3d) {
    work.directions[last - 2] = "2";
    work.directions[last - 1] = "1";
    work.angles[last - 2] = work.angles[last - 1] = work.angles[2];
    letters += "CFG";
  } else {
    letters.pop_back();
    if (!openend) letters += "FG";
  }
  work.letters = letters;
  return true;
}

// S4A and S4B: square loops between right-angle end legs.
bool s4abstep(pathwork& work) {
  const bool s4b = work.bendtype == "S4B";
  const bool openend = !rblank(work);
  std::int64_t n = std::int64_t{loopcount(work.bendtype, work)} + 1;
  if (s4b && openend) ++n;
  if (n < 1) return false;
  const std::int64_t m = 4 * n + 2;
  if (!sizebends(work, m)) return false;
  const auto last = static_cast<std::size_t>(m);
  work.directions[1] = s4b ? "1" : "2";
  work.directions[last] = "2";
  work.angles[1] = work.angles[last] = "090";

  std::string letters = "AB";
  for (std::int64_t k = 0; k <= m - 6; k += 4) {
    setgroup(work, static_cast<std::size_t>(k) + 2, s4b ? "1122" : "2112", "090");
    const bool lastopen = k == m - 6 && openend;
    if (s4b) letters += lastopen ? "DCE" : "DCEC";
    else letters += lastopen ? "CDC" : "CDCE";
  }
  letters.pop_back();
  if (!openend) letters += "FG";
  else if (s4b) letters.pop_back();
  work.letters = letters;
  return true;
}

// S4C: loops after the leg D, closed by F and G when R is blank.
bool s4cstep(pathwork& work) {
  const bool openend = !rblank(work);
  const std::int64_t n = loopcount("S4C", work);
  if (n < 1) return false;
  const std::int64_t m = 4 * n + 4;
  if (!sizebends(work, m)) return false;
  const auto last = static_cast<std::size_t>(m);
  work.directions[1] = work.directions[2] = "2";
  std::string letters = "ABD";
  for (std::int64_t j = 1; j <= n; ++j) {
    setgroup(work, static_cast<std::size_t>(4 * j - 1), "2112", "090");
    letters += "CECD";
  }
  if (!openend) {
    letters += "FG";
    work.directions[last - 1] = work.directions[last] = "2";
  } else {
    letters.erase(letters.size() - 2);
  }
  for (std::size_t i = 1; i <= last; ++i) work.angles[i] = "090";
  work.letters = letters;
  return true;
}

}  // namespace

void addrepeatedlooppathrules(pathregistry& registry) {
  registry.add("3A 3B 3C 3F 3D 15", {"", "", {}, type3step, pathfinish::segments});
  registry.add("S4A S4B", {"", "", {}, s4abstep, pathfinish::segments});
  registry.add("S4C", {"", "", {}, s4cstep, pathfinish::segments});
}

}  // namespace bending
