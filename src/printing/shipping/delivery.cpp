// The shipping list's delivery block: nine labelled cells in three groups below the page header
// of page 1, each of which a site may replace by its own heading item.
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/headingitems.h"
#include "printing/shiplayout.h"
#include "printing/shipping/shipping.h"

namespace printing {

// Labels and values are two tables with the same group and line order; a change to one needs the
// same change in the other. Each text first gets its default and then passes through
// headingitemtext, which may replace it.
void printdeliveryblock() {
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  auto trim = [](const std::string& s) { return core::trimvariant(s); };
  const double t = printtoprow;
  drawshipbox(printtoprow, 0, 100, 4);

  // These two customers see the fabrication date and the load and release colors where others see
  // the delivery date and the contact.
  const bool c1032 = g.customernumber == 10 || g.customernumber == 32;
  std::string dot = trim(g.parmsline87);
  if (dot.empty()) dot = "D.O.T.";
  auto shortyear = [](const std::string& s) {
    return core::replaceall(core::replaceall(s, "199", "9"), "200", "0");
  };
  const std::array<std::array<std::string, 3>, 3> labels = {{
      {dot + ":", dot + " ID#:", c1032 ? "Fab Date:" : "Delivery Date:"},
      c1032 ? std::array<std::string, 3>{"Load Color:", "Release Symbol:", "Release Color:"}
            : std::array<std::string, 3>{"Inspector:", "Contact:", "Phone:"},
      {"Input By:", "Detailer:", "Phone:"},
  }};
  const std::array<std::array<std::string, 3>, 3> values = {{
      {trim(job.dot), trim(job.idno), shortyear(trim(c1032 ? rel.datetofab : rel.datetodeliver))},
      c1032 ? std::array<std::string, 3>{trim(job.loadcolor), trim(rel.relsymbol), trim(rel.relcolor)}
            : std::array<std::string, 3>{trim(job.inspectedby), trim(job.contact), trim(job.phoneno)},
      {trim(rel.inputby), trim(g.parmsline45), trim(g.parmsline46)},
  }};
  // Labels end one column before their values start: a label right-aligned at 11, its value from
  // 12 on.
  static constexpr double labelcolumn[3] = {11, 42, 86};
  static constexpr double valuecolumn[3] = {12, 43, 87};
  for (int group = 0; group < 3; ++group) {
    for (int i = 0; i < 3; ++i) {
      std::string label = labels[static_cast<std::size_t>(group)][static_cast<std::size_t>(i)];
      headingitemtext(static_cast<std::int16_t>(3 * group + i + 1), -1, label);
      // The three lines lie at 0, 1.333 and 2.666 rows below the top of the four-row box.
      printshiptextif(printoutputon, label, labelcolumn[group], t + 1.333 * i, -1);
    }
    for (int i = 0; i < 3; ++i) {
      std::string value = values[static_cast<std::size_t>(group)][static_cast<std::size_t>(i)];
      headingitemtext(static_cast<std::int16_t>(3 * group + i + 1), 0, value);
      // The last group starts at column 87 of a box that ends at 100, so its values are held to 16
      // characters. This comes after the heading item, so a replaced text is held to it too.
      if (group == 2) value = core::leftbounded(value, 16);
      printshiptextif(printoutputon, value, valuecolumn[group], t + 1.333 * i, 0);
    }
  }
}

}  // namespace printing
