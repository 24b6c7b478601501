// Sequence rules of the S9 types with a further letter (S9A to S9U).
#include "bending/sequences/seqrules.h"
#include "bending/sequences/seqrules_util.h"

namespace bending {

using namespace seqrule;

// The steps in this group write only the bends left blank in the table, work from a single slope
// and return true for any input, so no type here is refused by its step.
void adds9typerules(sequenceregistry& r) {
  r.add("S9N", {"ABCDEF", "11112", {"090", "tCK", "90-tCK", "090", "090"}, {}});
  r.add("S9J", {"ACDG", "212", {"tCH", "", "090"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // With C on H at 30 the bends are 30, 120 and 90.
                  bend(res, 2) = angletext(90 + thetanum(in, "C", "H"));
                  return true;
                }});
  r.add("S9S", {"ABCDEG", "11111", {"", "tBK", "090", "090", "135"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // Bend 1 is 90 more than bend 2, which holds the bare slope: 30 gives "120" and
                  // "030".
                  bend(res, 1) = angletext(90 + thetanum(in, "B", "K"));
                  return true;
                }});
  r.add("S9P", {"ABCDEG", "11112", {"tBH", "90-tBH", "090", "tEJ", "tEJ"}, {}});
  // The four-bend S9 types: a slope C on H between end hooks, or a right angle and the slope
  // D on H.
  const sequencestep ninetyplusch = [](const sequenceinput& in, sequenceresults& res) {
    // Bend 2 of the three rules that share this step is 90 less the same slope, so bends 2 and 3
    // add up to 180: a slope of 30 gives 60 and 120.
    bend(res, 3) = angletext(90 + thetanum(in, "C", "H"));
    return true;
  };
  r.add("S9A", {"ABCDG", "1111", {"180", "90-tCH", "", "180"}, ninetyplusch});
  r.add("S9D", {"ABCDG", "1111", {"090", "90-tCH", "", "090"}, ninetyplusch});
  r.add("S9F", {"ABCDG", "2112", {"090", "90-tCH", "", "090"}, ninetyplusch});
  // S9K and S9M hold the same pair of angles in opposite order: with a slope of 30, S9K ends in
  // 150 and 30, S9M in 30 and 150.
  r.add("S9K", {"ABCDG", "2111", {"090", "090", "180-tDH", "tDH"}, {}});
  r.add("S9M", {"ABCDG", "2111", {"090", "090", "tDH", "180-tDH"}, {}});
  r.add("S9Q", {"ABCDG", "1112", {"090", "090", "tDH", "tDH"}, {}});
  r.add("S9L", {"ABCDG", "1112", {"135", "090", "180-tDH", ""},
                [](const sequenceinput& in, sequenceresults& res) {
                  // The result can pass 180: a slope of 30 gives 240 here and 150 at bend 3.
                  bend(res, 4) = angletext(270 - thetanum(in, "D", "H"));
                  return true;
                }});
  r.add("S9T", {"ABCD", "222", {"tBH", "180-tBH", "tDJ"}, {}});
  r.add("S9U", {"ABCD", "111", {"180-tBH", "tBH", "tDJ"}, {}});
  r.add("S9C", {"ABCDEFG", "111111", {"tAH", "090", "090", "090", "090", "tGK"}, {}});
  r.add("S9H", {"ABCDEFG", "222112", {"090", "090", "tDH", "tDH", "tFJ", "tFJ"}, {}});
  r.add("S9E", {"ABCDEFGJR", "22211222", {"090", "090", "tDH", "tDH", "tDH", "tDH", "090", "090"}, {}});
  r.add("S9R", {"ABCDEG", "21122", {"090", "090", "090", "090", "180"}, {}});
  // S9B and S9G differ only in their end hooks; bends 2 and 3 share out a right angle between
  // them.
  r.add("S9B", {"ABCDEG", "11111", {"135", "90-tCH", "tCH", "090", "135"}, {}});
  r.add("S9G", {"ABCDEG", "11111", {"180", "90-tCH", "tCH", "090", "180"}, {}});
}

}  // namespace bending
