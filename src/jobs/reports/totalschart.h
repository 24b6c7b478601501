#pragma once
// The totals chart by size and bending of the jobs screen ("Rep Sz/Bend"): over the releases
// of a range of jobs (or jobs picked on the jobs selection screen, or picked releases of one
// job) the pieces and weight per size, split into straight, light bent and heavy bent, with up
// to four stock-length columns and bar line counts; shown in the text viewer, then printed.
#include <array>
#include <cstdint>
#include <string>

#include "lines/reports.h"
#include "lines/totals.h"

namespace jobs {
class jobscreen;
}

namespace jobs::reports {

// One run's choices and totals.
struct totalschartrun {
  std::string title = "Totals Chart by Size/Bending Report";
  std::int32_t startline = 1, endline = 0;
  bool selectedjobs = false;
  std::string jobheading, subtitle;
  bool orderfilter = false, tagfilter = false, deliveryfilter = false;
  std::string orderfrom, orderto, tagfrom, tagto, deliveryfrom, deliveryto;
  std::string shipping = "A";
  std::string material = "ALL";
  bool materialfilter = false;
  bool tons = false, linecounts = false, stockcolumns = false, linearfeet = false, rebaronly = false;
  std::array<std::int32_t, 5> stocklengths{};     // 1..4, quarter-inches
  // The same pieces read as millimetres: a metric job's bars of exactly that length count too
  // ("6000" is 6,000 mm there, where as feet no bar reaches it).
  std::array<std::int32_t, 5> stocklengthsmm{};
  std::array<std::string, 5> stocklengthtexts{};  // 1..4, as typed, trimmed
  std::int16_t stockcount = 0;
  std::string exclusionletter;
  bool selectedreleases = false;

  lines::weighttotals charttotals;
  lines::stocklengthtotals stocktotals;
};

// The button: runs the report, then gives the jobs grid the focus.
void cmdJobselectedrelstotalchart_Click(jobscreen& screen);
void jobselectedreleasestotalchartreport(jobscreen& screen);

// Reads the stock lengths answer into the run (up to four, an empty piece ends the reading)
// and, when the first is above 0, stores the answer in setup line 272 and writes the setup
// preferences.
void readstocklengths(totalschartrun& run, const std::string& answer);
// The release is taken by the run's release rules.
bool totalschartreleasetaken(const totalschartrun& run, const store::releaserecord& release);
// Adds one release's bar list to the chart (the job's unit modes set).
void totalschartaccumulate(totalschartrun& run, const std::string& releasename);
// Writes, shows and prints the chart; false when the file could not be written.
bool totalschartoutput(totalschartrun& run);

}  // namespace jobs::reports
