// The other-unit view of the detailing screen: "Convert" shows typed lengths in the other unit
// as a chart, "Length Mode" shows the whole grid (and on request the drawing's callouts) in the
// other unit for a while. The bar lines never change.
#include <stdexcept>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/calculators.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/topbuttons.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

namespace {
const std::string crlf = "\r\n";

// A chart item read in the unit its form names; "--" opens the length calculator.
std::int32_t chartitemlength(std::string& item, bool imperial) {
  if (item.find("--") != std::string::npos) return lengthcalculatoropen(item);
  return core::parselengthinunit(item, imperial ? -1 : 0);
}

std::int32_t rounded(double x) {
  std::int32_t out = 0;
  return core::tryint32(x, out) ? out : 0;
}

// Kept from the click that enters the mode to the click that leaves it.
struct lenmodememory {
  std::string caption;
  std::string direction;
  bool calloutsreversed = false;
};
lenmodememory lm;
}  // namespace

std::string conversionchart(const std::string& answer) {
  std::vector<std::string> items(21);
  std::int16_t count = 0;
  try {
    core::splitcommalist(answer, items, count);
  } catch (const std::out_of_range&) {
    count = 20;  // only the first 20 items are shown
  }
  std::string chart;
  for (int k = 1; k <= count && k <= 20; ++k) {
    std::string item = items[static_cast<std::size_t>(k)];
    if (item.find('.') != std::string::npos || item.find('-') != std::string::npos) {
      const std::int32_t q = chartitemlength(item, true);
      chart += item + "  =  " + core::formatlengthinunit(rounded(q * 25.4 / 4), 0) + " mm";
    } else {
      const std::int32_t m = chartitemlength(item, false);
      chart += item + " mm  =  " + core::formatlengthinunit(rounded(m * 0.03937 * 4), -1);
    }
    chart += crlf + crlf;
  }
  return chart;
}

void cmdConvertIM_Click() {
  const std::string answer = platform::inputbox("Enter one or more lengths (separate with comma)",
                                                "Convert Imperial Length to/from Metric", "");
  if (!core::isblanktext(answer)) {
    const std::string chart = conversionchart(answer);
    if (!chart.empty()) platform::msgbox(chart, platform::okonly, "Length Conversion Chart");
  }
  dg.zgrid.setfocus();
}

void cmdLenmode_Click() {
  const auto& s = settings::gs;
  const int row = dg.zgrid.activerow(), col = dg.zgrid.activecol();
  dg.lenmodereversed = dg.lenmodereversed ? 0 : -1;
  dg.reversedlengthmode = dg.lenmodereversed;
  dg.zgrid.setblocklocked(1, 1, dg.zgrid.maxrows(), dg.zgrid.maxcols(), dg.lenmodereversed != 0);
  if (dg.lenmodereversed) {
    Topbuttonshide();
    dg.controls["cmdMiscmenu"].visible = false;
    dg.controls["cmdLenmode"].visible = true;
    dg.controls["cmdConvertIM"].visible = true;
    lm.caption = dg.caption;
    dg.caption = "You are temporarily in REVERSED LENGTH MODE -- Click on 'Length Mode' to return";
    showgridpageofindex(dg.vsbCurrenttopindex.value);
    lm.calloutsreversed = false;
    lm.direction = s.isimperiallengths ? "Imperial to Metric?" : "Metric to Imperial?";
    if (!s.isviewonly &&
        platform::msgbox("Do you want to also reverse the Length Mode of your" + crlf + crlf +
                             "drawing text callouts from " + lm.direction,
                         platform::yesno, "Reverse Length Mode for Text Callouts") == platform::resyes)
      lm.calloutsreversed = true;
    if (lm.calloutsreversed) {
      dg.reversesizemode = 0;
      const bool matching = (s.isimperialsizes && s.isimperiallengths) ||
                            ((s.issoftmetricsizes || s.ishardmetricsizes) && s.ismetriclengths);
      if (matching) {
        if (platform::msgbox("Do you want to also reverse the Size Mode of your" + crlf + crlf +
                                 "drawing text callouts from " + lm.direction,
                             platform::yesno, "Reverse Size Mode for Text Callouts") == platform::resyes)
          dg.reversesizemode = -1;
        showgridpageofindex(dg.vsbCurrenttopindex.value);
      }
      platform::ui().hourglass(true);
      calculatorhooks.cadstatuspleasewait();
      calculatorhooks.switchcallsimperialtofrommetric();
      platform::ui().hourglass(false);
    }
  } else {
    platform::ui().hourglass(true);
    calculatorhooks.cadstatuspleasewait();
    dg.controls["cmdMiscmenu"].visible = true;
    Topbuttonsshow();
    dg.caption = lm.caption;
    setupgrid();
    if (lm.calloutsreversed) {
      lm.calloutsreversed = false;
      dg.reversesizemode = 0;
      calculatorhooks.switchcallsimperialtofrommetric();
      calculatorhooks.cadstatusalldone();
    }
    showgridpageofindex(dg.vsbCurrenttopindex.value);
    platform::ui().hourglass(false);
  }
  dg.zgrid.setfocus();
  zactivaterowcol(row, col);
  core::beepunlesssoundsoff();
}

}  // namespace detailing
