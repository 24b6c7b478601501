#include "bending/checks/bendchecks.h"

#include <gtest/gtest.h>

#include "bending/lengthstestsupport.h"
#include "settings/parms.h"
#include "support/tempdrive.h"

namespace {

using namespace lengthstest;

class bendchecks : public lengthsfixture {
 protected:
  void SetUp() override {
    lengthsfixture::SetUp();
    settings::gs.parmsline79 = -1;  // the check is on unless the setup says "N"
  }
  static bool missing(const std::string& type, const std::string& dimtext) {
    return bending::checkbenddimensions(line(type, dimtext)) != 0;
  }
};

struct requiredcase {
  const char* type;
  const char* dims;
  bool missing;
};

TEST_F(bendchecks, HolesAndALoneLastLetterAreReported) {
  const requiredcase cases[] = {
      // type 1 requires A B G
      {"1", "G=40", true},
      {"1", "A=40", false},
      {"1", "A=40 G=40", true},
      {"1", "A=40 B=20", false},
      {"1", "A=40 B=20 G=40", false},
      // T5B requires A B C D G: empty letters before the first filled one do not count
      {"T5B", "C=10 D=10 G=10", false},
      {"T5B", "A=10 D=10", true},
      // nothing required is filled
      {"1", "O=200", false},
      // a negative value is empty when first and last are sought, present in between
      {"1", "A=40 B=-5 G=40", false},
      {"1", "B=-5", false},
      // named types and the number and family rules
      {"14", "A=10 C=10", true},    // A B C D E
      {"14A", "A=10 C=10", false},  // no list
      {"22A", "A=10 G=10", true},   // A..G by its number
      {"T7A", "A=10 E=10", true},   // A B C D E G by the T family
      {"T7A", "A=10 F=10", false},  // F is not required
      {"S2A", "A=10 D=10", true},   // A B C D G by the S family
      {"7", "A=10 D=10", true},     // A C D E G: C missing
      {"7", "A=10 C=10", false},
      {"44", "B=10 D=10", true},    // B C D E F
      {"2D", "A=10 C=10", true},    // A B C D, its own letters
      {"2D", "A=10 B=10", false},
      {"S2D", "A=10 B=10 C=10 D=10", false},  // no G: it is not among its letters
      {"3E", "A=10 D=10", true},    // A C D E F G: C missing
  };
  for (const auto& c : cases)
    EXPECT_EQ(missing(c.type, c.dims), c.missing) << c.type << " " << c.dims;
}

// The required letters of a type as text, "-" for no list.
std::string letters(const std::string& type) {
  bool single = false;
  std::string out;
  for (std::int16_t k : bending::requiredletterlist(type, single))
    out += k > 0 ? std::string(1, "ABCDEFGJOHKR"[k - 1]) : std::string("?");
  return out.empty() ? "-" : out;
}

TEST_F(bendchecks, RequiredLettersOfNamedTypesAndOfTheRules) {
  const std::pair<const char*, const char*> cases[] = {
      // named types win over the rules their number or family would give
      {"3A", "ABCDFG"}, {"24A", "ABCG"}, {"36B", "BCDEFG"}, {"35A", "ABCDEJ"}, {"T11", "ABCDEFG"},
      {"T5", "ABG"}, {"S5B", "ABCDG"}, {"S9E", "ABCDEFGJR"}, {"T93", "ABEGHOK"},
      {"B2A", "AKBCDEFGHJO"}, {"B18", "ABCDEFGJOHKR"}, {"B3", "ABCDEFGHKJ"}, {"4A", "-"},
      {"T3", "-"}, {"T3K", "ABCG"}, {"26C", "ACDEG"}, {"14", "ABCDE"},
      // by leading number
      {"3", "ABCDEFG"}, {"4", "ABCDEFG"}, {"26", "ABCDEFG"}, {"75X", "ABCDEFG"}, {"76", "-"},
      {"7B", "ACDEG"}, {"41", "-"}, {"42", "BCDEF"}, {"46A", "BCDEF"}, {"47", "-"},
      {"1", "ABG"}, {"8A", "ABG"}, {"24", "ABG"}, {"2.5", "ABG"}, {"3.5", "ABCDEFG"},
      {"5", "ABCDG"}, {"10", "ABCDG"}, {"13", "ABCDG"}, {"16", "ABCDG"}, {"21", "ABCDG"},
      {"27", "ABCDG"}, {"33", "ABCDG"}, {"34", "ABCDG"}, {"36", "ABCDG"},
      {"9", "-"}, {"14A", "-"}, {"15", "-"}, {"28", "-"}, {"9B", "-"},
      // by family: the value after the first character, 1 to 10
      {"T1C", "ABCDEG"}, {"T10", "ABCDEG"}, {"T0", "-"}, {"T12X", "-"}, {"TR3", "-"},
      {"S1", "ABCDG"}, {"S10", "ABCDG"}, {"S10A", "ABCDG"}, {"S11", "-"}, {"SP", "-"},
      {"S", "-"}, {"s2", "-"}, {"t5b", "-"},
  };
  for (const auto& [type, expected] : cases) EXPECT_EQ(letters(type), expected) << type;
}

TEST_F(bendchecks, TypesWithoutAListAreNeverReported) {
  for (const char* t : {"4A", "T3", "T3A", "T3H", "T3J", "9", "15", "SP", "S11", "T0", "t5b"})
    EXPECT_FALSE(missing(t, "A=10 C=10 G=10")) << t;
}

TEST_F(bendchecks, StraightLinesAndTheSwitchedOffCheckAreNotReported) {
  EXPECT_FALSE(missing("   ", "A=10 C=10"));
  settings::gs.parmsline79 = 0;
  EXPECT_FALSE(missing("1", "G=40"));
}

TEST_F(bendchecks, OnlyAnNInTheSetupLineSwitchesTheCheckOff) {
  const std::pair<const char*, bool> cases[] = {
      {"n", false}, {"N", false}, {"  N  ", false}, {"", true}, {"Y", true}, {"NO", true}};
  for (const auto& [value, on] : cases) {
    testsupport::tempdrive drive;
    settings::setparmsvalue(79, value);
    settings::refreshparmsettings();
    EXPECT_EQ(missing("1", "G=40"), on) << "[" << value << "]";
  }
}

TEST_F(bendchecks, ADimensionTheSolverDerivesIsNotMissing) {
  // T1 requires A B C D E G; the solver copies B to D and C to E.
  store::barline l = line("T1", "A=10 B=20 C=30 G=10");
  EXPECT_FALSE(bending::checkbenddimensions(l));
  EXPECT_EQ(l.dim[4], 0);  // the caller's line is untouched
  EXPECT_EQ(l.dim[5], 0);
  EXPECT_TRUE(missing("T1", "A=10 C=30 G=10"));  // B has no companion to come from
}

TEST_F(bendchecks, AShapesFileTypeUsesItsOwnLetters) {
  addshape("Q1").dimletters = "ABCDHJOKR   ";
  EXPECT_TRUE(missing("Q1", "A=10 C=10"));
  EXPECT_FALSE(missing("Q1", "A=10 B=10 C=10 D=10 H=0"));
  EXPECT_TRUE(missing("Q1", "D=10"));  // only the last required letter

  addshape("Q2").dimletters = "A";
  EXPECT_FALSE(missing("Q2", "A=10"));  // a single-letter list is never a lone last letter

  addshape("Q3").dimletters = "JOHKR";
  EXPECT_FALSE(missing("Q3", "J=10 H=10"));

  // The shapes file wins over the built-in table, and its lookup ignores case.
  addshape("T5B").dimletters = "AB";
  EXPECT_FALSE(missing("T5B", "A=10 D=10"));
  EXPECT_TRUE(missing("t5b", "B=10"));
}

}  // namespace
