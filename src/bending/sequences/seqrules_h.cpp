// Sequence rules of the H types (H12 to H16).
#include "bending/sequences/seqrules.h"

namespace bending {

void addhtyperules(sequenceregistry& r) {
  r.add("H12", {"ABCDE", "1111", {"180", "tBH", "090", "090"}, {}});
  r.add("H13", {"ABCDE", "1122", {"180", "tBH", "090", "090"}, {}});
  r.add("H14", {"ABCDE", "1122", {"090", "tBH", "090", "090"}, {}});
  r.add("H15", {"ABCDEG", "22111", {"90-b2", "tBK", "090", "090", "180"}, {}});
  r.add("H16", {"ABCDEG", "11111", {"180", "tBK", "090", "090", "090"}, {}});
}

}  // namespace bending
