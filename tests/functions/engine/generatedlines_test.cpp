/*
 * Checks the functions that append generated bar lines: the bend type and dimensions they derive
 * from the hooks, the header fields they take from the function line, and the limit on line
 * numbers. The list starts with an unused slot 0, and the caller's count is the number of the last
 * line, which each append raises by one.
 */
#include "functions/engine/generatedlines.h"

#include "functions/functionsfixture.h"

namespace {

using namespace functions;

class generatedlinestest : public functionstest::functionsfixture {
 protected:
  // The quantity 3, the code and the mark 501 must not reach an appended line; the other fields
  // are expected to be carried over.
  store::barline fn() {
    store::barline f = functionstest::bar(3, "5");
    f.code = "LINE";
    f.fab = "T";
    f.relindex = 7;
    f.lab = "L1";
    f.ep = "E";
    f.req = 2;
    f.plusminus = "-";
    f.times = 3;
    f.estmult = 1.5f;
    f.mark = "501";
    return f;
  }
};

TEST_F(generatedlinestest, bendtypefromhooks) {
  struct row {
    std::int32_t h1, h2, a1, a2;
    const char* typ;
    std::int32_t a, c, g, tag;
  };
  // The tag length is the 480 bar plus both hooks, so 24 and 20 give 524. Angles matter only where
  // there is a hook: the first row has none and gets a blank type. The second hook goes in G,
  // which is dim[7], except in the type 18 row, where it goes in C, which is dim[3].
  const row cases[] = {
      {0, 0, 90, 180, "", 0, 0, 0, 480},
      {24, 0, 90, 90, "2", 24, 0, 0, 504},
      {24, 24, 135, 90, "2", 24, 0, 24, 528},
      {24, 24, 180, 90, "T5", 24, 0, 24, 528},
      {24, 24, 180, 180, "1", 24, 0, 24, 528},
      {24, 0, 180, 180, "1", 24, 0, 0, 504},
      {24, 24, 135, 135, "T17", 24, 0, 24, 528},
      {24, 24, 91, 90, "8", 24, 0, 24, 528},
      {24, 24, 181, 180, "24", 24, 0, 24, 528},
      {24, 20, 91, 180, "18", 24, 20, 0, 524},
  };
  for (const row& c : cases) {
    std::vector<store::barline> lines(1);
    std::int32_t count = 0;
    addhookedbarline(lines, count, fn(), 4, 480, "NOTE", c.h1, c.h2, "", c.a1, c.a2);
    ASSERT_EQ(count, 1);
    const store::barline& l = lines[1];
    EXPECT_EQ(core::trimvariant(l.typ), c.typ) << c.a1 << "/" << c.a2;
    EXPECT_EQ(l.dim[1], c.a) << c.a1 << "/" << c.a2;
    EXPECT_EQ(l.dim[3], c.c) << c.a1 << "/" << c.a2;
    EXPECT_EQ(l.dim[7], c.g) << c.a1 << "/" << c.a2;
    EXPECT_EQ(l.taglen, c.tag) << c.a1 << "/" << c.a2;
  }
  // 135 at both ends with one hook: type 36 with the hook in C.
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  addhookedbarline(lines, count, fn(), 1, 480, "", 24, 0, "", 135, 135);
  EXPECT_EQ(core::trimvariant(lines[1].typ), "36");
  EXPECT_EQ(lines[1].dim[3], 24);
}

TEST_F(generatedlinestest, headerwithoutthecode) {
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  // A quantity of 0 adds no line and leaves the count alone.
  addhookedbarlinebycode(lines, count, fn(), 0, 480, "", 0, 0, 1, "");
  EXPECT_EQ(count, 0);
  appendgeneratedline(lines, count, fn(), 5);
  addhookedbarlinebycode(lines, count, fn(), 2, 480, "", 24, 24, 1, "");
  ASSERT_EQ(count, 2);
  ASSERT_EQ(lines.size(), 3u);
  const store::barline& l = lines[1];
  // The quantity comes from the argument, not from the 3 on the function line.
  EXPECT_EQ(l.qty, 5);
  EXPECT_EQ(l.fab, "T");
  EXPECT_EQ(l.relindex, 7);
  EXPECT_EQ(l.lab, "L1");
  EXPECT_EQ(l.ep, "E");
  EXPECT_EQ(l.req, 2);
  EXPECT_EQ(l.plusminus, "-");
  EXPECT_EQ(l.times, 3);
  EXPECT_FLOAT_EQ(l.estmult, 1.5f);
  EXPECT_TRUE(core::isblanktext(l.code));
  EXPECT_TRUE(core::isblanktext(l.mark));
  // Hook code 1 gives the type that 180 degrees at both ends gives in the table above.
  EXPECT_EQ(core::trimvariant(lines[2].typ), "1");

  store::barline other;
  other.qty = 9;
  std::vector<store::barline> existing{store::barline{}, other};
  // The last argument decides about the quantity: 0 keeps the line's own 9 though the size is
  // still copied, and -1 writes the 4.
  copyfunctionheader(existing, 1, fn(), 4, 0);
  EXPECT_EQ(existing[1].qty, 9);
  EXPECT_EQ(existing[1].szgr, "5");
  copyfunctionheader(existing, 1, fn(), 4, -1);
  EXPECT_EQ(existing[1].qty, 4);
  copyfunctionheader(existing, 5, fn(), 4, -1);  // outside: nothing
  EXPECT_EQ(existing.size(), 2u);
}

}  // namespace

namespace {

// Every way a line is generated stops at the screen's last line number, so no step can write a
// line the grid cannot number.
TEST_F(generatedlinestest, noLinePastTheLastLineNumber) {
  std::vector<store::barline> lines(1);
  // The limit goes by the count, so the list need not be filled first. One append reaches the
  // limit, and each later attempt must throw and leave the count where it was.
  std::int32_t count = functions::maxgeneratedlines - 1;
  functions::appendgeneratedline(lines, count, fn(), 1);
  EXPECT_EQ(count, functions::maxgeneratedlines);
  EXPECT_THROW(functions::appendgeneratedline(lines, count, fn(), 1), functions::generationfailure);
  EXPECT_THROW(functions::appendblankline(lines, count), functions::generationfailure);
  EXPECT_THROW(functions::addhookedbarline(lines, count, fn(), 2, 480, "", 0, 0, "", 90, 90),
               functions::generationfailure);
  EXPECT_EQ(count, functions::maxgeneratedlines);
}

}  // namespace
