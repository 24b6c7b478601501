// Path rules of the masked-segment types T37, T57, T67, T56, T66, T61 and T50. Their R (and for
// T50 also O) is drawn as a masked segment with a worked-out length: half of J, or for T50 half
// of J plus one bar diameter, with G along the diagonal of F and R. The worked-out
// lengths stand in the bar's dimension texts only while the path is assembled.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bending/barpath.h"
#include "core/basic.h"
#include "core/bendseqfields.h"
#include "core/lengths.h"
#include "core/sizes.h"
#include "settings/state.h"

namespace bending {

namespace {

// Worked-out lengths written into dimension texts for the time of one assembly; the texts that
// stood there go back, last written first, when the rule is done.
class substitutedfields {
 public:
  explicit substitutedfields(pathwork& work) : work_(work) {}
  ~substitutedfields() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) work_.settext(it->first, it->second);
  }
  substitutedfields(const substitutedfields&) = delete;
  substitutedfields& operator=(const substitutedfields&) = delete;

  // A length that no dimension text can hold (beyond 16 bits, or negative) leaves the letter's
  // own text in place rather than a wrapped number.
  void put(const std::string& letter, double length) {
    std::int16_t n = 0;
    if (!core::tryint16(length, n) || n < 0) return;
    saved_.emplace_back(letter, quarterstocode(letter, n, work_.fields));
  }

 private:
  pathwork& work_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

// The bar diameter in the unit of the dimension values: quarter-inches with feet-inch texts,
// millimetres (from the size itself, not from the rounded quarter-inches) with metric ones.
double diameterindimensionunit(const pathwork& work) {
  if (core::savedimperiallengths) return work.bardiameter;
  if (settings::gs.isimperiallengths == 0)
    return core::roundhalfeven(core::bardiameterlength(core::sizenumberfromtext(work.fields[3])));
  return core::quarterinchestomm(work.bardiameter);
}

using substitution = std::function<void(pathwork&, substitutedfields&)>;

// The table part has set the letters, directions and angles; the substitution writes the
// worked-out lengths, then the path is assembled with the masked letters and the bar's texts
// are put back.
pathrule maskedrule(const char* letters, const char* directions, std::vector<std::string> angles,
                    const char* masked, substitution substitute) {
  const std::string mask = masked;
  pathstep step = [substitute, mask](pathwork& work) {
    work.masked = mask;
    substitutedfields fields(work);
    substitute(work, fields);
    assemblesegmentpath(work);
    return true;
  };
  return {letters, directions, std::move(angles), step, pathfinish::none};
}

void halfjasr(pathwork& w, substitutedfields& f) { f.put("R", core::roundhalfeven(w.value("J") / 2.0)); }

}  // namespace

void addmaskedsegmentpathrules(pathregistry& registry) {
  // The arc R between bends 2 and 4 of the slope C on H; the end bends differ by type.
  registry.add("T37", maskedrule("ABCRDEG", "211112", {"180", "sCH", "000", "180-b2-b2", "b2", "b1"}, "R", halfjasr));
  registry.add("T57", maskedrule("ABCRDEG", "111111", {"135", "sCH", "000", "180-b2-b2", "b2", "b1"}, "R", halfjasr));
  registry.add("T67", maskedrule("ABCRDEG", "111111", {"090", "sCH", "000", "180-b2-b2", "b2", "b1"}, "R", halfjasr));
  registry.add("T56", maskedrule("ABCRDG", "11111", {"135", "sCH", "000", "180-b2", "b1"}, "R", halfjasr));
  registry.add("T66", maskedrule("ABCRDG", "11111", {"090", "sCH", "000", "180-b2", "b1"}, "R", halfjasr));
  registry.add("T61", maskedrule("BCRDE", "1111", {"sCH+90", "000", "180-sCH-sCH", "b1"}, "R", halfjasr));
  // Bend 6 reads the bar's own R, before R is rewritten.
  registry.add("T50", maskedrule("EDOCRBGA", "2111121", {"045", "000", "135", "000", "90-sBH", "sFR", "180"}, "OR",
                                 [](pathwork& w, substitutedfields& f) {
                                   const std::int64_t fv = w.value("F"), rv = w.value("R");
                                   f.put("G", std::floor(std::sqrt(static_cast<double>(fv * fv + rv * rv))));
                                   const double o =
                                       core::roundhalfeven((w.value("J") + 2 * diameterindimensionunit(w)) * 0.5);
                                   f.put("O", o);
                                   f.put("R", o);
                                 }));
}

}  // namespace bending
