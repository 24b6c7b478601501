// Path rules of the straight bars and straight end codes, the one-bend short codes, the hooked
// and two-bend types, the five-bend arc types S28 and S29 and the end-direction types P, RL,
// RLX, RLY, RT and RR. All of them end in the plain path assembly; a hook whose dimension is
// blank is dropped there by the end trimming.
#include "bending/paths/barpath.h"

namespace bending {

namespace {

// The S28/S29 and short-code sequences come whole from their own builders.
bool s28s29step(pathwork& work) {
  std::int16_t count = 0;
  s28s29segments(work.bendtype, work.directions, work.angles, count, work.letters, work.fields);
  return true;
}

bool shortcodestep(pathwork& work) {
  std::int16_t count = 0;
  shorttypesegments(work.bendtype, work.directions, work.angles, count, work.letters);
  return true;
}

}  // namespace

void addstraightandtwobendpathrules(pathregistry& registry) {
  registry.add("STR CB DAB DB DPB DT DTB DTF DTT NC NCB NLT U UA UP", {"AB", "1", {"000"}, {}});
  registry.add("C", {"CD", "1", {"000"}, {}});
  registry.add("D DA DP", {"DE", "1", {"000"}, {}});
  registry.add("1", {"ABG", "11", {"180", "180"}, {}});
  registry.add("2", {"ABG", "11", {"090", "090"}, {}});
  registry.add("S10", {"BCD", "11", {"090", "090"}, {}});
  registry.add("8", {"ABG", "12", {"090", "090"}, {}});
  registry.add("24", {"ABG", "12", {"180", "180"}, {}});
  registry.add("T5", {"ABG", "11", {"180", "090"}, {}});
  registry.add("T9", {"ABG", "11", {"135", "090"}, {}});
  registry.add("T9A", {"ABG", "11", {"135", "180"}, {}});
  registry.add("17", {"BCD", "11", {"090", "090"}, {}});
  registry.add("18", {"ABC", "12", {"180", "090"}, {}});
  registry.add("20", {"BCD", "12", {"090", "090"}, {}});
  registry.add("T17", {"ABG", "11", {"135", "135"}, {}});
  registry.add("9L A AA AP DTH", {"ABG", "11", {"090", "090"}, {}});
  registry.add("S28 S29", {"", "", {}, s28s29step});
  registry.add("E G GT GP M MT N W", {"", "", {}, shortcodestep});
  registry.add("P", {"BCD", "11", {"090", "sDH"}, {}});
  registry.add("RL RT RR", {"BCD", "11", {"000", "sDH"}, {}});
  registry.add("RLX", {"BCDE", "112", {"000", "sDH", "sDH"}, {}});
  registry.add("RLY", {"ABCDE", "1121", {"090", "sCH", "sCH", "000"}, {}});
}

}  // namespace bending
