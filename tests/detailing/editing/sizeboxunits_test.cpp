// The size box of a function code typed into the Code column shows examples the job's size
// mode takes: #5, #11, #3 and #4 in an imperial job, the metric sizes for them in a metric one.
#include "detailing/codeqty_support.h"

#include <string>
#include <vector>

#include "units/sizes.h"

namespace edittest {
namespace {

struct sizeboxcase {
  const char* mode;  // I, S or H
  const char* code;
  std::string hints;  // the prompt's lines after "Please Enter Bar Size Below:"
};

TEST_F(codeqtyscreen, theSizeBoxExamplesAreSizesOfTheJob) {
  openjob();
  const std::string n = "\r\n";
  auto four = [&n](const char* p, const char* pd, const char* d, const char* dd) {
    return std::string("Add P to Pick An Entity, example ") + p + "P" + n +
           "Add PD to Pick An Entity and Draw bars, example " + pd + "PD" + n + "Add D to Draw Structure, example " +
           d + "D" + n + "Add DD to Draw Structure and Draw bars, example " + dd + "DD" + n;
  };
  const std::vector<sizeboxcase> cases = {
      {"I", "LINE", four("5", "11", "3", "4")},
      {"I", "CIRC", four("5", "11", "3", "4")},
      {"S", "LINE", four("16", "36", "10", "13")},
      {"S", "CIRC", four("16", "36", "10", "13")},
      {"H", "LINE", four("15", "35", "10", "10")},
      {"H", "VARY", "Add D to Draw Structure, example 10D" + n + "Add DD to Draw Structure and Draw bars, example 10DD" + n},
      {"S", "GRID", "For GRID, this is the size of the bars Each Way" + n + n + four("16", "36", "10", "13")},
      {"H", "RANG",
       "For RANG, this is the size of the bars running L-R (HORZ)" + n + n +
           "RANG: You will Pick a Polyline, bars will be Drawn" + n + n +
           "Add PO to Pick Opgs to ignore (bars run thru), ex 10PO" + n},
      {"I", "MESH", "For MESH, sheets/rolls, examples are: SW2.1   RW1.4" + n + n +
                        "Add P to Pick a Polyline, example SW2.1P" + n},
  };
  for (const sizeboxcase& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.code);
    core::setsizemodefromletter(c.mode);
    const std::size_t seen = dialogs->transcript().size();
    // Left empty, the box ends the edit: the line keeps its code without a size.
    dialogs->expectinput("Please Enter Bar Size Below:", "");
    fill(1);
    const int i = 2;
    int count = 2;
    detailing::resetarraytotallines(count);
    line(i) = store::barline{};
    type(i, ccode, c.code);
    ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
    const std::string want = "inputbox[Detailing Function: " + std::string(c.code) +
                             "]: Size/Grade needs to be entered now." + n + n + "Please Enter Bar Size Below:" + n +
                             n + c.hints;
    ASSERT_EQ(dialogs->transcript().size(), seen + 1) << dialogs->transcripttext();
    const std::string shown = dialogs->transcript().at(seen);
    EXPECT_EQ(shown.substr(0, shown.find(" -> ")), want);
  }
}

}  // namespace
}  // namespace edittest
