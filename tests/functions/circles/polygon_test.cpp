/*
 * Checks the bars generated for hexagon and octagon mats and for the optional bent edge bars
 * around them. Each test builds a function line with polygon(), runs it through generate(), then
 * reads headings, lengths, quantities and bend dimensions from the result. Lengths are in
 * quarter-inches, so 384 across with a clearance of 12 at both sides leaves 360.
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;
namespace in = inputs::octa;

class polygontest : public handlersfixture {
 protected:
  static store::barline polygon(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> more) {
    store::barline fl = fnline(code, "4", {{in::outtoout, 384}, {in::clearance, 12}, {in::spacing, 48},
                                           {in::stock, 960}, {in::lap, 96}, {in::matlayers, 1}});
    // Written after the defaults, so an override such as a stock of 96 replaces the 960 above.
    for (auto [k, v] : more) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    return fl;
  }
  static std::vector<std::string> headings(const std::vector<store::barline>& out) {
    std::vector<std::string> h;
    for (std::size_t i = 1; i < out.size(); ++i)
      if (iscomment(out[i])) h.push_back(heading(out[i]));
    return h;
  }
};

TEST_F(polygontest, hexagonMatAndEdgeBars) {
  store::barline fl = polygon("HEXA", {});
  auto out = generate(fl);
  EXPECT_EQ(headings(out), (std::vector<std::string>{"Hexagon Mat Bars", "Vert Face to Face", "Vert Mat", "Horz Mat"}));
  // The bars lie 24, 72, 120 and 168 either side of the centre. Vertical ones at 24 and 72 keep
  // the full 360, hence 4 of them; the sloping sides cut the other two pairs to 304 and 138.
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{360, 304, 138, 388, 333, 277, 222}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{4, 2, 2, 2, 2, 2, 2}));

  fl = polygon("HEXA", {{in::edgesize, 5}, {in::edgelayers, 1}, {in::edgelap, 96}});
  out = generate(fl);
  const auto b = bars(out);
  const store::barline& edge = b.back();
  EXPECT_EQ(headings(out).back(), "Hexagon Edge Bars");
  EXPECT_EQ(edge.qty, 3);
  EXPECT_EQ(type(edge), "3");
  // A side is 360 / sqrt(3) = 208, and an end leg is half a side plus half the lap: 104 + 48 =
  // 152.
  EXPECT_EQ(edge.dim[3], 152);
  EXPECT_EQ(edge.dim[4], 208);
  EXPECT_EQ(edge.dim[5], 152);
  EXPECT_EQ(edge.dim[10], 132);
  EXPECT_EQ(mark(edge), "5EB1");
  EXPECT_EQ(core::trimvariant(fl.szgr), "4");  // the mat size is back on the function line
}

TEST_F(polygontest, octagonMatCentreBarsAndType14Edges) {
  store::barline fl = polygon("OCTA", {});
  EXPECT_EQ(taglens(generate(fl)), (std::vector<std::int32_t>{360, 269, 173}));
  fl = polygon("OCTA", {});
  EXPECT_EQ(qtys(generate(fl)), (std::vector<std::int32_t>{8, 4, 4}));

  fl = polygon("OCTA", {{in::centrebar, 1}});
  auto out = generate(fl);
  // With a centre bar the rows lie at 0, 48, 96, 144 and 180, the last on the edge itself. Both
  // directions together give 2 x (1 + 2) = 6 full bars.
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{360, 317, 221, 149}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{6, 4, 4, 4}));

  fl = polygon("OCTA", {{in::edgesize, 5}, {in::edgelayers, 1}, {in::edgelap, 96}, {in::type14, 1}});
  out = generate(fl);
  const store::barline edge = bars(out).back();
  EXPECT_EQ(edge.qty, 2);
  EXPECT_EQ(type(edge), "14");
  EXPECT_EQ(edge.dim[1], 122);
  EXPECT_EQ(edge.dim[5], 122);
  for (int k : {2, 3, 4}) EXPECT_EQ(edge.dim[static_cast<std::size_t>(k)], 149);
  EXPECT_EQ(edge.dim[10], 105);
  EXPECT_EQ(edge.dim[11], 105);
}

TEST_F(polygontest, invalidInputsMakeNothing) {
  // A stock of 96 equals the lap, so a further piece would add no length.
  for (auto more : {std::pair{in::spacing, 0}, std::pair{in::stock, 96}}) {
    store::barline fl = polygon("HEXA", {more});
    const auto out = generate(fl);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(bars(out).empty());
  }
}

}  // namespace
