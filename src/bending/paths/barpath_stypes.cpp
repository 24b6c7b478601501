// Path rules of the types S1 to S9, S23, T19, T34 and T55: mostly square, 135-degree and
// returned bends; S3B, S2B, S2C and S23 take one or two angles from a leg and an offset.
#include "bending/paths/barpath.h"

namespace bending {

void addstypespathrules(pathregistry& registry) {
  // A sloped first leg A on the offset K; S2C also slopes the last leg G on R.
  registry.add("S3B", {"ABCDG", "1111", {"180-sAK", "090", "090", "b1"}, {}});
  registry.add("S2B", {"ABCDG", "2112", {"sAK", "090", "090", "090"}, {}});
  registry.add("S2C", {"ABCDG", "2112", {"sAK", "090", "090", "180-sGR"}, {}});
  registry.add("S4D", {"BCDEFGK", "221122", {"090", "090", "090", "090", "090", "090"}, {}});

  // Four-bend stirrup-like types: square middle bends, ends of 135, 90 or 180 degrees.
  registry.add("S1", {"ABCDG", "2112", {"135", "090", "090", "135"}, {}});
  registry.add("S2", {"ABCDG", "1112", {"135", "090", "090", "135"}, {}});
  registry.add("S2A", {"ABCDG", "1112", {"135", "090", "090", "090"}, {}});
  registry.add("S3", {"ABCDG", "1111", {"135", "090", "090", "135"}, {}});
  registry.add("S4", {"ABCDG", "2112", {"090", "090", "090", "090"}, {}});
  registry.add("S5", {"ABCDG", "1112", {"090", "090", "090", "090"}, {}});
  registry.add("S6", {"ABCDG", "1111", {"090", "090", "090", "090"}, {}});
  registry.add("S7", {"ABCDG", "2112", {"180", "090", "090", "180"}, {}});
  registry.add("S7A", {"ABCDG", "2112", {"180", "090", "090", "090"}, {}});
  registry.add("S7B", {"ABCDG", "2111", {"180", "090", "090", "090"}, {}});
  registry.add("S8", {"ABCDG", "1112", {"180", "090", "090", "180"}, {}});
  registry.add("S9", {"ABCDG", "1111", {"180", "090", "090", "180"}, {}});

  registry.add("T19", {"ABCDEFG", "111111", {"180", "090", "090", "090", "090", "135"}, {}});
  registry.add("T34", {"ABCDEFJG", "2222212", {"090", "090", "090", "090", "090", "090", "090"}, {}});
  registry.add("T55", {"ABCDEFJG", "1111121", {"135", "090", "090", "090", "090", "090", "135"}, {}});

  // The slope a of B on H at both ends of a symmetric walk.
  registry.add("S23", {"ABCDCBA", "122221", {"sBH", "b1", "090", "090", "b1", "b1"}, {}});
}

}  // namespace bending
