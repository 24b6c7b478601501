/*
 * Totals the weight of bar lines and turns it into short texts, a message with averages, and
 * report files shown in the viewer. totalalllines fills a weighttotals table; grandpounds reads
 * its grand total in pounds, and the text functions convert from pounds to the units shown. In
 * quiet mode releaseweightreport only fills in the short text. Otherwise it reads a line range and
 * an optional breakdown weight, shows the total, and then sums the same range line by line for the
 * two breakdowns.
 */
#include "lines/releaseweight.h"

#include <cstdint>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/relfield.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "units/sizes.h"

namespace lines {

namespace {

const std::string crlf = "\r\n";

bool metric() { return settings::gs.ismetriclengths != 0; }

// The combined text on one line, as the breakdown reports print it.
std::string oneline(double pounds) { return core::replaceall(combinedweighttext(pounds), "\n", " "); }

// The weight W in pounds of the totals' grand total.
double grandpounds(const weighttotals& t) {
  double w = t(materials::mg.materialcount, groupall, qtyweight, portionall, 1);
  // In metric length mode the table holds kilograms, so they are converted here; the text
  // functions expect pounds in both modes.
  if (metric()) w *= 2.2046;
  return w;
}

platform::fileresult writereport(const std::vector<std::string>& text) {
  const std::string path = settings::gs.tempfilepath;
  const std::string folder = platform::folderpart(path);
  // A missing folder is made first, and a failure there is returned before anything is written.
  if (!folder.empty() && !platform::folderexists(folder))
    if (platform::fileresult r = platform::makefolders(folder); !r) return r;
  return platform::writelines(path, text);
}

void showreport(const std::vector<std::string>& text, const std::string& caption) {
  // On failure the viewer is not opened, so the user is not shown whatever the file held before.
  if (platform::fileresult r = writereport(text); !r) {
    platform::msgbox("The report could not be written." + crlf + crlf + r.error,
                     platform::okonly + platform::exclamation, "Total Weight");
    return;
  }
  lineshooks.showtextfile(settings::gs.tempfilepath, caption, 90);
}

bool hascode(const store::barline& line) {
  // The check runs on a copy, so the caller's const line cannot be changed by it.
  store::barline copy = line;
  return materials::linehasfunctioncode(copy);
}

}  // namespace

std::string poundweighttext(double pounds) {
  // The tons come from the unrounded pounds, not from the whole number printed before them.
  return core::formatmask(core::wholepart(pounds), "##,###,##0") + " lbs " + "= " +
         core::formatmask(pounds * 0.0005, "##,###,##0.0") + " tons";
}

std::string kilogramweighttext(double pounds) {
  return core::formatmask(wholetotal(pounds / 2.2046, true), "##,###,##0") + " kg " + "= " +
         core::formatmask(pounds * 0.001 / 2.2046, "##,###,##0.0") + " metric tons";
}

std::string combinedweighttext(double pounds) {
  const std::string lbs = poundweighttext(pounds), kg = kilogramweighttext(pounds);
  return metric() ? kg + "\n\n( " + lbs + " )" : lbs + "\n\n( " + kg + " )";
}

std::string releaseweighttext(std::vector<store::barline>& lines) {
  weighttotals t;
  totalalllines(lines, t, false);
  const double w = grandpounds(t);
  const std::string text =
      metric() ? "  " + core::formatmask(wholetotal(w / 2.2046, true), "##,###,##0") + " kg "
               : "  " + core::formatmask(core::wholepart(w), "##,###,##0") + " lbs ";
  const std::string stripped = core::trimblanks(text);
  // "950 lbs" has 7 characters and keeps its surrounding blanks; "1,200 lbs" has 9 and is returned
  // stripped.
  return stripped.size() > 7 ? stripped : text;
}

// Turns each rebar weight back into feet and divides the column's total by their sum, which
// weights the average by length. With 100 lbs at 1.0 and 300 lbs at 1.5 lbs per foot this is 400 /
// (100 + 200) = 1.33, not the plain mean 1.25.
double averagelbsperfoot(const weighttotals& t, std::int32_t c) {
  const std::int32_t count = materials::mg.materialcount;
  double feet = 0;
  // Row materialcount holds the total, so the loop stops one short of it.
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const double w = t(m, groupall, qtyweight, portionall, c);
    if (w == 0 || static_cast<std::size_t>(m) >= materials::mg.materials.size()) continue;
    const auto& row = materials::mg.materials[static_cast<std::size_t>(m)];
    // A zero unit weight is passed over, as it would divide by zero.
    if (!core::sametextignorecase(row.category, "R") || row.lbsperunit == 0) continue;
    feet += w / row.lbsperunit;
  }
  return feet != 0 ? t(count, groupall, qtyweight, portionall, c) / feet : 0.0;
}

// Each size number counts by its weight: 100 lbs of size 4 and 300 lbs of size 8 give (400 + 2400)
// / 400 = 7.
double averagesizeofrebar(const weighttotals& t, std::int32_t c) {
  const std::int32_t count = materials::mg.materialcount;
  double sum = 0;
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const double w = t(m, groupall, qtyweight, portionall, c);
    if (w == 0 || static_cast<std::size_t>(m) >= materials::mg.materials.size()) continue;
    const auto& row = materials::mg.materials[static_cast<std::size_t>(m)];
    if (!core::sametextignorecase(row.category, "R")) continue;
    sum += core::sizenumberfromtext(row.mat6) * w;
  }
  const double total = t(count, groupall, qtyweight, portionall, c);
  return total != 0 ? sum / total : 0.0;
}

void releaseweightreport(flag quiet, std::vector<store::barline>& lines, std::string& result,
                         const std::string& title) {
  if (quiet) {
    result = releaseweighttext(lines);
    return;
  }
  // Element 0 is unused, so the last line number is the size less one; an empty list gives 0, and
  // the loops below then do nothing.
  const std::int32_t last = lines.empty() ? 0 : static_cast<std::int32_t>(lines.size()) - 1;
  const std::string prompt =
      "Enter start line, end line for totals (separate with comma)" + crlf + crlf +
      "Optionally, add W and a lbs value (minimum 1000 lbs)," + crlf +
      "for a line range breakdown for this weight" + crlf +
      "Example follows, for lines 1 thru 800, 45000 lbs" + crlf + "1,800 W45000" + crlf;
  std::string answer = platform::inputbox(prompt, "Total Weight", "1," + core::numstr(last));
  answer = core::ucase(core::trimblanks(answer));
  if (answer.empty()) return;

  double breakdown = 0;
  // A weight alone means all lines: W45000 becomes 1,800W45000 for a list of 800 lines.
  if (answer[0] == 'W') answer = "1," + core::numtext(last) + answer;
  // The weight must be cut off before the range is read. In 1,800 W45000 the W is at 7, which
  // leaves 45000 as breakdown and 1,800 as range.
  if (const std::size_t w = core::instr(answer, "W"); w > 1 && w < answer.size()) {
    breakdown = core::roundhalfeven(core::val(core::mid(answer, w + 1)));
    answer = core::trimblanks(core::left(answer, static_cast<std::int64_t>(w) - 1));
  }

  answer = core::replaceall(answer, "-", ",");
  // A single number stands for one line: 12 becomes 12,12. An answer without any number keeps the
  // full range set below.
  if (core::instr(answer, ",") == 0 && core::val(answer) != 0) answer = answer + "," + answer;
  std::int32_t start = 1, end = last;
  if (const std::size_t p = core::instr(answer, ","); p > 1 && p < answer.size()) {
    start = core::numtextint16(core::left(answer, static_cast<std::int64_t>(p) - 1));
    end = core::numtextint16(core::mid(answer, p + 1));
    // The end is put right first because the start is checked against it. With 800 lines, 5,9999
    // becomes 5 to 800, and 20,5 becomes 1 to 5.
    if (end > last || end < 1) end = last;
    if (start > end || start < 1) start = 1;
  }

  std::string phrase;
  if (start == 1 && end == last)
    phrase = " for All Lines";
  else if (start == end)
    phrase = " Just for Line" + core::numstr(start);
  else
    phrase = " Just for Lines" + core::numstr(start) + " thru" + core::numstr(end);

  // The chosen lines are copied behind an unused element 0, so they are again numbered from 1 as
  // the totals expect.
  std::vector<store::barline> work(1);
  for (std::int32_t i = start; i <= end && i <= last; ++i)
    work.push_back(lines[static_cast<std::size_t>(i)]);
  weighttotals t;
  totalalllines(work, t, false);
  const double w = grandpounds(t);
  std::string squarefeet;
  if (!settings::gs.isbarlistingmode)
    squarefeet = lineshooks.panelgridsquarefeettext(work);

  std::string text = combinedweighttext(w) + crlf + crlf + crlf +
                     "Average Lbs per Linear Feet = " +
                     core::formatmask(averagelbsperfoot(t, 1), "###.0000") + crlf + crlf +
                     "Average Rebar Size = " + core::formatmask(averagesizeofrebar(t, 1), "###.00");
  if (!core::isblanktext(squarefeet)) text += crlf + crlf + squarefeet;
  text += crlf;
  platform::msgbox(text, platform::okonly, "Total Release Weight" + phrase);

  // Weight per F value (REL number), in the order the values first appear.
  std::vector<std::string> values;
  // sums runs parallel to values, so both must grow together.
  std::vector<double> sums;
  double overall = 0;
  for (std::int32_t i = start; i <= end && i <= last; ++i) {
    const store::barline& l = lines[static_cast<std::size_t>(i)];
    if (relorfempty(l)) continue;
    const std::string v = relorftext(l);
    std::size_t k = 0;
    while (k < values.size() && !core::sametextignorecase(values[k], v)) ++k;
    if (k == values.size()) {
      values.push_back(v);
      sums.push_back(0);
    }
    // The value is already listed at this point, so one found only on lines with a function code
    // has a sum of 0 and is left out of the report further down.
    if (hascode(l)) continue;
    const double lw = lineweightplain(l);
    sums[k] += lw;
    overall += lw;
  }
  if (!values.empty()) {
    const bool rel = relmode();
    std::string heading = title + ftorelfieldtext(" -- Release weight for F field values");
    if (!(start == 1 && end == last))
      heading += " (Just For Lines" + core::numstr(start) + " thru" + core::numstr(end) + ")";
    std::vector<std::string> report{heading, ""};
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (!(sums[k] > 0)) continue;
      report.push_back((rel ? "For REL =" : "For F value =") + values[k] +
                       ", the weight is:    " + oneline(sums[k]));
      report.push_back("");
    }
    report.push_back(std::string(rel ? "For ALL non-empty REL values" : "For ALL non-empty F values") +
                     ", the weight is:    " + oneline(overall));
    report.push_back("");
    showreport(report, heading);
  }

  // Weight per run of lines up to the breakdown weight.
  if (breakdown > 999) {
    // The prompt's minimum of 1000 is enforced here; breakdown is already a whole number. The
    // report uses the same temporary path as the one by F value, so it is written only after that
    // one was passed to the viewer.
    const std::string heading = title +
                                " -- Release weight breakdown per ranges of line numbers for " +
                                core::numtext(breakdown) + " lbs";
    std::vector<std::string> report{"", heading, ""};
    double running = 0;
    std::int32_t blockstart = start;
    for (std::int32_t i = start; i <= end && i <= last; ++i) {
      const store::barline& l = lines[static_cast<std::size_t>(i)];
      if (!hascode(l)) running += lineweightplain(l);
      if (running >= breakdown || (i == end && running > 0)) {
        report.push_back("For Lines " + core::numtext(blockstart) + " thru " + core::numtext(i) +
                         ", the weight is:    " + oneline(running));
        report.push_back("");
        running = 0;
        blockstart = i + 1;
      }
    }
    showreport(report, heading);
  }
}

}  // namespace lines
