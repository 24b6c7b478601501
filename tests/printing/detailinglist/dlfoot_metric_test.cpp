// The cut sheet's weight table of a metric job: each slot is labelled with the metric size
// whose weight it holds, in the size system the lines print in, and the labels still stand
// clear of the weights beside them.
#include <string>
#include <vector>

#include "printing/detailinglist/dlfoot_fixture.h"
#include "printing/pagecheck.h"

namespace {

using namespace dlfoottest;

class dlfootmetric : public dlfootfixture {
 protected:
  // A table of metric bars of the size mode, 0.785 kg/m (10) up by 0.4 each.
  static void metricbars(const char* mode, std::initializer_list<const char*> sizes) {
    auto& mg = materials::mg;
    mg.materials.assign(mg.materials.size(), materials::materialrecord{});
    std::int32_t row = 1;
    double kg = 0.785;
    for (const char* size : sizes) {
      auto m = materialrow("R", size, std::string(size) + " REBAR", kg / 1.48816);
      m.ish = mode;
      mg.materials[static_cast<std::size_t>(row++)] = m;
      kg += 0.4;
    }
    materials::setmaterialcount();
    core::setsizemodefromletter(mode);
    metricjob();
  }
  // The labels of slots #2 to #7 (left, at column 0) and #8 to #11 (right, ending at 18).
  std::vector<std::string> labels() const {
    std::vector<std::string> v;
    for (double r : {55.0, 56.2, 57.4, 58.6, 59.8, 61.0}) v.push_back(at(0, r));
    for (double r : {55.0, 56.2, 57.4, 58.6}) v.push_back(rightat(18, r));
    return v;
  }
  void print(std::initializer_list<store::barline> lines) {
    cutsheet();
    dlloc.printlines = list(lines);
    dlloc.firstlineonpage = 1;
    dlloc.lastlineprinted = static_cast<std::int32_t>(lines.size());
    dlloc.linessincebreak = 2;
    dlprintfooter();
  }
};

TEST_F(dlfootmetric, hardmetricslotsarelabelledbytheirmetricsize) {
  metricbars("H", {"10", "15", "20", "25", "30", "35"});
  print({bar(10, "20", 6000), bar(4, "15", 3000)});
  const std::string none = "<none>";
  EXPECT_EQ(labels(), (std::vector<std::string>{none, none, "10M", "15M", none, "20M", "25M", none, "30M", "35M"}));
  // The 20M bars weigh beside their own label, not beside a bar number.
  EXPECT_EQ(at(2.5, 61), "=");
  EXPECT_NE(rightat(9, 61), none);
  EXPECT_NE(rightat(9, 58.6), none);  // 15M
  EXPECT_FALSE(has("#7"));
  EXPECT_TRUE(pagecheck::overlappingtexts(vsprinter().doc()).empty())
      << pagecheck::joined(pagecheck::overlappingtexts(vsprinter().doc()));
}

TEST_F(dlfootmetric, softmetricslotsfollowtheprintedsizes) {
  metricbars("S", {"10", "13", "16", "19", "22", "25", "29", "32", "36"});
  dlchoices.printimperialsizes = 0;
  print({bar(10, "16", 6000), bar(2, "36", 6000)});
  const std::string none = "<none>";
  EXPECT_EQ(labels(), (std::vector<std::string>{none, "10", "13", "16", "19", "22", "25", "29", "32", "36"}));
  EXPECT_NE(rightat(9, 58.6), none);   // the 16 bars
  EXPECT_NE(rightat(25, 58.6), none);  // the 36 bars
  EXPECT_TRUE(pagecheck::overlappingtexts(vsprinter().doc()).empty())
      << pagecheck::joined(pagecheck::overlappingtexts(vsprinter().doc()));

  // Printed with imperial size names, the slots read as the lines do.
  vsprinter().startdoc();
  resetdlfoot();
  dlchoices.printimperialsizes = -1;
  print({bar(10, "16", 6000)});
  EXPECT_EQ(labels(), (std::vector<std::string>{"#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "#10", "#11"}));
}

}  // namespace
