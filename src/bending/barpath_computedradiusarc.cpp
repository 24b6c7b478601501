// Path rules of the arc types with a computed radius: S30, T48, T26, T29, 24A, T46 and T44.
// Each draws its arc as a masked segment R whose length is a radius worked out from other
// dimensions (for T46 also a worked-out E). The worked-out lengths stand in the bar's dimension
// texts only while the path is assembled; the caller gets its own texts back.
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

double half(std::int32_t v) { return core::roundhalfeven(v / 2.0); }

using substitution = std::function<void(pathwork&, substitutedfields&)>;

// The table part has set the letters, the directions and the angles that read the bar's own
// texts; the substitution writes the worked-out lengths (and any angle that reads them), then
// the path is assembled with R masked and the texts are put back.
pathrule arcrule(const char* letters, const char* directions, std::vector<std::string> angles,
                 substitution substitute) {
  pathstep step = [substitute](pathwork& work) {
    work.masked.assign(1, 'R');
    substitutedfields fields(work);
    substitute(work, fields);
    assemblesegmentpath(work);
    return true;
  };
  return {letters, directions, std::move(angles), step, pathfinish::none};
}

}  // namespace

void addcomputedradiusarcpathrules(pathregistry& registry) {
  // The radius of an arc of length C turning through bend 2.
  registry.add("S30", arcrule("BRDE", "212", {"000", "180+sBJ", "sEH"}, [](pathwork& w, substitutedfields& f) {
                 const double turn = core::val(w.angles[2]);
                 if (turn != 0) f.put("R", core::wholepart(360.0 / turn * w.value("C") / (2 * 3.14159)));
               }));
  registry.add("T48", arcrule("ABRDE", "1111", {"180", "000", "180", "sEH"}, [](pathwork& w, substitutedfields& f) {
                 f.put("R", core::roundhalfeven(w.value("C") / 3.14159));
               }));
  registry.add("T26", arcrule("ABCRDG", "11111", {"090", "sCH+90", "000", "180-sCH", "090"},
                              [](pathwork& w, substitutedfields& f) { f.put("R", half(w.value("J"))); }));
  registry.add("T29", arcrule("ACRD", "221", {"180", "000", "180-sCH"},
                              [](pathwork& w, substitutedfields& f) { f.put("R", half(w.value("J"))); }));
  registry.add("24A", arcrule("ABRCG", "2112", {"180", "000", "180", "180"},
                              [](pathwork& w, substitutedfields& f) { f.put("R", half(w.value("H"))); }));
  // E is the diagonal of F and the bar's own R; bend 3 is read from the worked-out E and R.
  registry.add("T46", arcrule("DRBEA", "1121", {"000", "90+sBK", "", "180"}, [](pathwork& w, substitutedfields& f) {
                 const std::int64_t fv = w.value("F"), rv = w.value("R");
                 f.put("E", std::floor(std::sqrt(static_cast<double>(fv * fv + rv * rv))));
                 f.put("R", core::roundhalfeven((w.value("J") + 2 * diameterindimensionunit(w)) * 0.5));
                 w.angles[3] = core::sequencebendangle("E", "R", w.fields);
               }));
  // Bend 1 reads the bar's own R; bend 4 is 180 - (90 - c) x 2, that is 2c.
  registry.add("T44", arcrule("ABCRCBA", "121121", {"180-sBR", "sCH-sBR", "000", "sCH+sCH", "b2", "b1"},
                              [](pathwork& w, substitutedfields& f) { f.put("R", half(w.value("O"))); }));
}

}  // namespace bending
