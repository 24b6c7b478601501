// Call numbers and the callout line ranges of the detailing screen's lines.
#include "cad/drawing/callnumbers.h"

#include "callouttextfixture.h"
#include "detailing/leaving/leaving.h"
#include "detailing/screenhooks.h"

namespace {

// The lines live in a global array counted from 1: element 0 is a blank filler, which the helpers
// write and skip.
class callnumbers : public testsupport::calloutstate {
 protected:
  static void numbers(std::initializer_list<int> callnos) {
    auto& a = detailing::dg.linearray;
    a.assign(1, store::barline{});
    for (int n : callnos) {
      store::barline l = bar(1, "5", 48);
      l.callno = static_cast<std::int16_t>(n);
      a.push_back(l);
    }
  }
  static std::vector<int> callnos() {
    std::vector<int> v;
    for (std::size_t i = 1; i < detailing::dg.linearray.size(); ++i) v.push_back(detailing::dg.linearray[i].callno);
    return v;
  }
  // The value of a preference line starts after 40 characters, so a test value has to be placed
  // there to be read.
  static void prefline(int n, const std::string& value) {
    cad::cg.cadparmslines[static_cast<std::size_t>(n)] = core::padright(std::string(40, ' ') + value, 100);
  }
};

TEST_F(callnumbers, highestandassigned) {
  numbers({3, 7, 0, 7});
  EXPECT_EQ(cad::Callnohigh(), 7);
  numbers({0, 0});
  EXPECT_EQ(cad::Callnohigh(), 0);
  // Zero and negative numbers both count as unassigned. The highest is 5, so the gaps get 6, 7 and
  // 8 in line order.
  numbers({0, 5, 0, -1});
  EXPECT_TRUE(cad::zassigncallnumberinDarrayifzero());
  EXPECT_EQ(callnos(), (std::vector<int>{6, 5, 7, 8}));
  // 32767 is the largest value a 16-bit callno holds. The refusal leaves the lines unchanged.
  numbers({32767, 0});
  EXPECT_FALSE(cad::zassigncallnumberinDarrayifzero());  // no number left to give
  EXPECT_EQ(callnos(), (std::vector<int>{32767, 0}));
}

TEST_F(callnumbers, firstandlastlineofacallout) {
  numbers({0, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 4});
  EXPECT_EQ(cad::Lastorfirstlineofcallout(4, -1), 3);
  EXPECT_EQ(cad::Lastorfirstlineofcallout(4, 0), 12);
  EXPECT_EQ(cad::Lastorfirstlineofcallout(9, 0), 0);
  EXPECT_EQ(cad::Lastorfirstlineofcallout(0, -1), 0);
}

TEST_F(callnumbers, labels) {
  auto& a = detailing::dg.linearray;
  a.assign(1, store::barline{});
  for (const char* label : {"L12 ", "12  ", "7   ", "    "}) {
    store::barline l = bar(1, "5", 48);
    l.detlabel = label;
    a.push_back(l);
  }
  // A comment line's label is left out of the search; otherwise 99 would win over 12.
  store::barline comment = bar(0, "", 0);
  comment.code = "C   ";
  comment.detlabel = "99  ";
  a.push_back(comment);
  EXPECT_EQ(cad::Labelnohigh(), 12);
}

TEST_F(callnumbers, reverseorderlists) {
  EXPECT_EQ(cad::calloutreverseorderoflines("RANG"), 0);
  prefline(69, "COLM,RANG");
  // Case and outer blanks do not matter, and the codes in the list may be parted by commas or
  // blanks.
  EXPECT_EQ(cad::calloutreverseorderoflines(" rang "), -1);
  prefline(69, "COLM   RANG");
  EXPECT_EQ(cad::calloutreverseorderoflines("Rang"), -1);
  EXPECT_EQ(cad::calloutreverseorderoflines("BEAM"), 0);
  prefline(70, "R");
  EXPECT_EQ(cad::calloutreverseorderoflines("R"), 0);  // one letter never
}

TEST_F(callnumbers, markprefix) {
  EXPECT_EQ(cad::MKmarkprefixmaybe("A12"), "A12");
  cad::cg.cadprefline55 = -1;
  EXPECT_EQ(cad::MKmarkprefixmaybe("A12"), "MKA12");
  EXPECT_EQ(cad::MKmarkprefixmaybe("   "), "   ");
}

TEST_F(callnumbers, installedbehindthescreenhooks) {
  // The hooks are global, so the one called here is saved and put back at the end.
  const auto sizes = detailing::screenhooks.barsizeunitstext;
  cad::installcallnumbers();
  detailing::dg.reversesizemode = -1;
  EXPECT_EQ(detailing::screenhooks.barsizeunitstext("5"), "16m");
  detailing::screenhooks.barsizeunitstext = sizes;
}

}  // namespace
