// Range labels, the same-bar comparison and the range numbers of generated lines.
#include "cad/drawing/rangelabels.h"

#include "callouttextfixture.h"

namespace {

class rangelabels : public testsupport::calloutstate {
 protected:
  static store::barline structure(const std::string& text) {
    store::barline l;
    l.structure = core::padright(text, 15);
    return l;
  }
};

TEST_F(rangelabels, labelwithcountsizeandcoating) {
  cad::cg.cadprefline84 = -1;
  cad::cg.pendingrangecount = 12;
  EXPECT_EQ(cad::rangebentlabeltext("MK A1", 5, -1, "E", 1), "1x12-#5E MK A1");
  EXPECT_EQ(cad::cg.pendingrangecount, 0);  // used up
  cad::cg.pendingrangecount = 4;
  cad::rl.pendingrangesuffix = " EF";
  EXPECT_EQ(cad::rangebentlabeltext("A1", 5, 0, "", 2), "4-#5xA1 EF");
  EXPECT_EQ(cad::rl.pendingrangesuffix, "");
  cad::cg.cadprefline122 = -1;
  cad::cg.pendingrangecount = 4;
  // Size 5 still shows and the pending 4 is consumed, which is why the identical call below
  // returns the bare label.
  EXPECT_EQ(cad::rangebentlabeltext("A1", 5, -1, "", 0), "#5xA1");  // no count with the flag
  EXPECT_EQ(cad::rangebentlabeltext("A1", 5, -1, "", 0), "A1");     // nothing pending
}

TEST_F(rangelabels, withoutline84thelabelstays) {
  cad::cg.pendingrangecount = 12;
  cad::rl.pendingrangesuffix = " EF";
  EXPECT_EQ(cad::rangebentlabeltext("MK A1", 5, -1, "E", 1), "MK A1");
  // A label left alone must not consume the pending values either.
  EXPECT_EQ(cad::cg.pendingrangecount, 12);
  EXPECT_EQ(cad::rl.pendingrangesuffix, " EF");
}

TEST_F(rangelabels, override) {
  cad::cg.cadprefline84 = -1;
  cad::rl.pendingrangelabel = "MK B7";
  EXPECT_EQ(cad::rangebentlabeltext("A1", 6, 0, "", 0), "#6MK B7");  // size, no count
  EXPECT_EQ(cad::rl.pendingrangelabel, "");
}

TEST_F(rangelabels, rangenumbers) {
  const store::barline a = structure("RH12 #3");
  EXPECT_EQ(cad::rangenumberrhfirst(a), 12);
  EXPECT_EQ(cad::rangehashnumber(a), 3);
  const store::barline b = structure("RN5RH7");
  // With both prefixes present, the function chosen decides which number wins: 7 after RH, 5 after
  // RN.
  EXPECT_EQ(cad::rangenumberrhfirst(b), 7);
  EXPECT_EQ(cad::rangenumberrnfirst(b), 5);
  EXPECT_EQ(cad::rangehashnumber(b), 0);
  const store::barline c = structure("WALL #4");
  EXPECT_EQ(cad::rangenumberrhfirst(c), 0);
  // A # alone is not enough: the 3 in RH12 #3 is read, the 4 after WALL is not.
  EXPECT_EQ(cad::rangehashnumber(c), 0);
  EXPECT_EQ(cad::estlistcadstub("a", "b", "c"), 0.0);
}

TEST_F(rangelabels, samebar) {
  store::barline a = bar(4, "5", 480, "A1", "17");
  a.dim[1] = 48;
  a.dim[2] = 96;
  store::barline b = a;
  b.structure = core::padright("RH2", 15);
  b.comment = core::padright("EF", 30);
  b.k9 = 3;
  // Structure, comment and k9 differ here without making it another bar; the quantity below does.
  EXPECT_EQ(cad::barlinessame(a, b), -1);
  b.qty = 5;
  EXPECT_EQ(cad::barlinessame(a, b), 0);
}

}  // namespace
