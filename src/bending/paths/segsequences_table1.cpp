// The segment sequences of the special bend types (first table), of S28 and S29, and of the
// short type codes. The rows are data; see segsequences_rows.h for how an entry reads.
#include "bending/paths/segsequences_rows.h"

namespace bending::segsequence {

// The table is built on the first call and lives until the program ends, which findrow relies on
// when it hands out pointers to rows. Because the first match wins and this table is searched
// before the second, a code repeated there would never be reached.
const std::vector<row>& firsttablerows() {
  // Directions and angles each need one entry fewer than there are letters: applyrow leaves
  // missing ones empty and drops surplus ones without an error. A named angle that vars does not
  // define throws only when a bar of that type is worked out, so a new row has to be tried with
  // its own code. As an example, T7G with D = 100 and K = 50 has a = 030, and its bends become 135
  // 090 060 120 135. An angle of 000, as in "40", keeps a bend in the count while the bar runs
  // straight on from B to R.
  static const std::vector<row> rows = {
    {"T7G", "ABCDEG", "2 2 2 2 2", "135 090 (90-a) (90+a) 135", "a=DK"},
    {"T41", "ABCDEF", "1 1 1 1 1", "090 090 a 090 090", "a=DH"},
    {"T64", "ABCDEFG", "1 1 1 1 1 2", "090 090 a 090 090 a", "a=DH"},
    {"T62", "ABCD", "1 2 1", "(90-a) (90-b) (b-c)", "a=BO b=CH c=DR"},
    {"T32", "ABCG", "1 1 1", "180 090 180", ""},
    {"T9B", "ABCG", "2 2 2", "135 a 180", "a=CH"},
    {"14", "ABCDE", "1 1 1 1", "(90-a) a b (90-b)", "a=BH b=DK"},
    {"19", "BCD", "1 2", "a b", "a=BH b=DK", nullptr, "a=BH b=DH"},
    {"72B", "ABCDE", "1 1 2 1", "090 090 090 090", ""},
    {"T5A", "ABCE", "1 1 2", "180 090 090", ""},
    {"S8A", "ABCDG", "1 1 1 2", "135 090 090 090", ""},
    {"T20", "ABCBDBCEFJFEFG", "1 1 1 1 1 1 1 1 1 1 1 1 1", "090 090 090 090 090 090 090 090 090 090 090 090 090", ""},
    {"T18", "ABCDEFG", "1 1 1 1 1 1", "090 a (90-a+b) (90-b) 090 090", "a=CH b=DJ"},
    {"T91", "ABCDEFOG", "2 2 2 2 2 2 2", "090 090 a (90-a) (90-b) b 090", "a=DH b=FJ"},
    {"S9R", "ABCDEG", "2 1 1 2 2", "090 090 090 090 180", ""},
    {"GU", "BCEF", "1 1 1", "090 090 090", ""},
    {"HJ", "ABCD", "1 1 1", "090 090 090", ""},
    {"CU", "BCD", "1 1", "090 090", ""},
    {"UX", "AAB", "1 1", "090 090", ""},
    {"S5C", "BCDEFG", "1 1 1 2 1", "090 090 090 a 090", "a=FK"},
    {"47", "ABCDE", "2 2 2 1", "180 090 090 090", ""},
    {"5B", "ABCG", "1 1 1", "180 a 180", "a=BH"},
    {"S9A", "ABCDG", "1 1 1 1", "180 (90-a) (90+a) 180", "a=CH"},
    {"S9D", "ABCDG", "1 1 1 1", "090 (90-a) (90+a) 090", "a=CH"},
    {"S9F", "ABCDG", "2 1 1 2", "090 (90-a) (90+a) 090", "a=CH"},
    {"S9K", "ABCDG", "2 1 1 1", "090 090 (180-b) b", "b=DH"},
    {"S9M", "ABCDG", "2 1 1 1", "090 090 b (180-b)", "b=DH"},
    {"S9Q", "ABCDG", "1 1 1 2", "090 090 b b", "b=DH"},
    {"S9L", "ABCDG", "1 1 1 2", "135 090 (180-b) (270-b)", "b=DH"},
    {"S9S", "ABCDEG", "1 1 1 1 1", "(90+a) a 090 090 135", "a=BK"},
    {"S9P", "ABCDEG", "1 1 1 1 2", "a (90-a) 090 b b", "a=BH b=EJ"},
    {"T89", "ABCEFGA", "2 2 2 2 2 2", "135 090 090 a (90-a) 135", "a=FK"},
    {"T92", "ABCEFGA", "2 2 2 2 2 2", "135 090 a (90-a) 090 135", "a=EH"},
    {"12B", "ABCD", "1 1 2", "135 090 090", ""},
    {"12C", "ABC", "2 1", "(180-a) b", "a=BK b=BH"},
    {"T27", "ABCD", "1 1 1", "135 090 135", ""},
    {"S25", "DCBCD", "1 2 2 1", "(a+b) (90+b) (90+b) (a+b)", "a=DJ b=CK"},
    {"S5B", "BCDEF", "1 1 1 2", "090 a (90-a) 090", "a=DK"},
    {"S9N", "ABCDEF", "1 1 1 1 2", "090 a (90-a) 090 090", "a=CK"},
    {"T1A", "ABCDEFG", "1 1 1 1 1 1", "135 090 090 090 090 135", ""},
    {"T1B", "ABCDEFG", "1 1 1 1 1 1", "090 090 090 090 090 090", ""},
    {"B14", "ABCDCDCEG", "1 1 1 1 1 1 1 1", "180 090 090 090 090 090 090 180", ""},
    {"B17", "ABCDCEFGJ", "2 1 1 1 1 1 1 2", "180 090 090 090 090 090 090 180", ""},
    {"T5B", "ABCDG", "1 2 1 1", "180 090 090 180", ""},
    {"40", "ABRD", "1 1 1", "090 000 090", ""},
    {"49", "ABRD", "2 1 1", "090 000 090", ""},
    {"72", "BCDE", "1 2 1", "090 090 090", ""},
    {"72C", "ABCDEF", "1 1 2 1 2", "090 090 090 090 090", ""},
    {"42 43", "BCDEF", "1 1 1 1", "090 090 090 090", ""},
    {"S2D", "ABCDE", "2 1 1 2", "090 090 090 (180-a)", "a=EK"},
    {"74C", "ABCG", "1 2 1", "(180-a) (180-a-b) (90-b)", "a=BK b=CR"},
    {"74D", "ABCG", "1 2 1", "(90-a) (180-a-b) (90-b)", "a=BK b=CR"},
    {"74E", "ABCG", "2 2 2", "(180-a) (a+b) (180-b)", "a=BH b=CJ"},
  };
  return rows;
}

// The middle bends of S28 and S29 follow the slopes C on H and D on R.
const std::vector<row>& s28s29rows() {
  // The three middle bends add up to 180 whatever the slopes are, because a and b cancel out: a =
  // 030 and b = 045 give 030, 105 and 045. An edit to one of them has to keep that balance or the
  // last leg turns away from its direction. When the dimensions give no angle, both names are 000
  // and the bends become 000 090 090.
  static const std::vector<row> rows = {
    {"S28", "ABCDEG", "1 1 1 1 1", "135 a (b+90-a) (90-b) 135", "a=CH b=DR"},
    {"S29", "ABCDEG", "1 1 1 1 1", "180 a (b+90-a) (90-b) 180", "a=CH b=DR"},
  };
  return rows;
}

// MT has the letters of M but runs straight through both bends.
const std::vector<row>& shorttyperows() {
  // These rows are worked out with an empty field list, so their angles have to be fixed texts and
  // vars stays empty. A code listed here replaces the caller's letters, while one that is not
  // listed keeps them and runs straight, so adding a row changes both for that type.
  static const std::vector<row> rows = {
    {"E", "BC", "1", "090", ""},
    {"G GT GP", "AG", "1", "180", ""},
    {"M", "ABG", "1 1", "090 090", ""},
    {"MT", "ABG", "1 1", "000 000", ""},
    {"N", "AB", "1", "180", ""},
    {"W", "BC", "1", "135", ""},
  };
  return rows;
}

}  // namespace bending::segsequence
