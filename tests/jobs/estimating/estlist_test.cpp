// The estimating list printout: its set-up, the print helpers, the page heading and both forms
// of the totals table, read back from the page model.
#include "core/clock.h"
#include "jobs/estimating/estlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <array>
#include <cctype>
#include <utility>

#include "estfixture.h"
#include "printing/testpictures.h"

namespace {

using namespace esttest;
namespace est = jobs::estimating;

class estlist : public estfixture {
 protected:
  // The texts standing at column 1 (labels and captions) with their print lines, in order.
  static std::vector<std::pair<std::string, int>> labels(int p = 1) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& t : texts(p))
      if (std::abs(column(t) - 1) < 1e-6) out.emplace_back(t.text, static_cast<int>(std::lround(line(t))));
    return out;
  }
  // The text on print line l that contains the part.
  static printing::textitem online(double l, const std::string& part, int p = 1, int nth = 1) {
    for (const auto& t : texts(p))
      if (std::abs(line(t) - l) < 1e-6 && t.text.find(part) != std::string::npos && --nth == 0) return t;
    return {};
  }
  static std::time_t localtime(int y, int mo, int d, int h, int mi) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  }
};

TEST_F(estlist, PageLengthComesFromLine66OrTheCompactPage) {
  const struct {
    std::int16_t line66;
    est::flag compact;
    std::int32_t expected;
  } cases[] = {{30, 0, 80}, {40, 0, 40}, {80, 0, 80}, {90, 0, 80}, {55, 0, 55}, {40, -1, 70}, {90, -1, 70}};
  for (const auto& c : cases) {
    settings::gs.parmsline66 = c.line66;
    print(table(), "T", c.compact);
    EXPECT_EQ(est::est.estpagelength, c.expected) << c.line66 << " compact " << c.compact;
  }
}

TEST_F(estlist, WeightUnitFactorAndTitle) {
  const struct {
    est::flag pinfile, v101, v102;
    double factor;
    est::flag converted;
    const char* title;
  } cases[] = {
      {0, 0, 0, 1.0, 0, "** TOTALS PAGE (LBS) **"},
      {-1, 0, 0, 0.4536, -1, "** TOTALS PAGE (KG) **"},
      {0, 0, -1, 0.4536, 0, "** TOTALS PAGE (LBS) **"},
      {0, -1, 0, 0.4536, 0, "** TOTALS PAGE (KG) **"},
  };
  for (const auto& c : cases) {
    settings::gs.pinfilevariant = c.pinfile;
    settings::gs.isvariant101 = c.v101;
    settings::gs.isvariant102 = c.v102;
    lines::weighttotals t = table();
    put(t, bar4, 1, 2, 10, 1000);
    print(t);
    EXPECT_DOUBLE_EQ(est::est.estweightfactor, c.factor);
    EXPECT_EQ(est::est.estweightsconverted, c.converted);
    const auto title = find(c.title);
    EXPECT_EQ(title.text, c.title);
    EXPECT_DOUBLE_EQ(line(title), 9);
    EXPECT_DOUBLE_EQ(column(title), 30);
    // The weight cell of the TOTAL column carries the factor.
    EXPECT_TRUE(has(c.factor == 1.0 ? "1,000" : "454")) << c.title;
  }
}

TEST_F(estlist, PrintDialogIsFilledAndItsCancelPrintsNothing) {
  settings::gs.printerport = "Arial";
  settings::gs.parmsline13 = 9;
  bool shown = false;
  printing::printhooks.showpreview = [&](const printing::document&) { shown = true; };
  printing::printhooks.printerdialog = [](printing::printerdialogbox& box) { box.cancel(); };
  print(table(), "My Summary");
  EXPECT_EQ(printing::prs.printheading2, "My Summary");
  EXPECT_EQ(printing::prs.printtitle, "Arial   9 Point");
  EXPECT_EQ(printing::prs.printoption1, 0);
  EXPECT_NE(printing::prs.printoption3, 0);
  EXPECT_NE(printing::prs.printoption4, 0);
  EXPECT_NE(printing::prs.printdialogcancelled, 0);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(doc().pages.empty());
}

TEST_F(estlist, PreviewOrPrinterByLine168) {
  printing::printhooks.printers = [] { return std::vector<std::string>{"Shop Printer"}; };
  printing::printhooks.defaultprinter = [] { return std::string("Shop Printer"); };
  int previews = 0, printed = 0;
  printing::printhooks.showpreview = [&](const printing::document&) { ++previews; };
  printing::printhooks.printdirect = [&](const printing::document&, const printing::printjob&) { return ++printed > 0; };
  settings::gs.parmsline168 = 0;
  print(table());
  EXPECT_EQ(previews, 0);
  EXPECT_EQ(printed, 1);
  settings::gs.parmsline168 = -1;
  print(table());
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(printed, 1);
  // Zero margins on letter paper: the print grid starts at the paper's corner.
  EXPECT_DOUBLE_EQ(printing::vsprinter().marginleft(), 0);
  EXPECT_DOUBLE_EQ(printing::vsprinter().margintop(), 0);
}

TEST_F(estlist, ListDateAnswers) {
  settings::gs.parmsline404 = -1;
  const struct {
    const char* answer;
    const char* printed;
  } cases[] = {{"5/3/24", "05/03/24"}, {"Friday", ""}, {"Friday, May 3 2024", "Friday, May 3 2024"}, {"", ""}};
  for (const auto& c : cases) {
    dialogs->expectinput("For heading, Enter Estimate List Date", c.answer);
    print(table());
    EXPECT_EQ(est::est.listdatetext, c.printed) << c.answer;
    const auto date = online(2, c.printed[0] ? c.printed : "day");
    if (c.printed[0]) {
      EXPECT_EQ(date.text, c.printed);
      EXPECT_NEAR(endcolumn(date), 75, 1e-6);
    } else {
      EXPECT_TRUE(date.text.empty()) << date.text;
    }
  }
}

TEST_F(estlist, DateTextWithAndWithoutTheTime) {
  const std::time_t friday = localtime(2024, 5, 3, 14, 5);
  EXPECT_EQ(est::estdatetext(friday), "Friday, May 3 2024 02:05 PM");
  settings::gs.parmsline529 = -1;
  EXPECT_EQ(est::estdatetext(friday), "Friday, May 3 2024");
  // Without the question the heading prints the clock's date.
  core::setclock(friday);
  print(table());
  const auto date = find("Friday, May 3 2024");
  EXPECT_DOUBLE_EQ(line(date), 2);
  EXPECT_NEAR(endcolumn(date), 75, 1e-6);
}

TEST_F(estlist, PrintHelpers) {
  for (auto [setting, size] : {std::pair{9.0, 9.0}, {4.0, 8.5}, {10.0, 8.5}, {12.0, 8.5}, {0.0, 8.5}}) {
    settings::gs.parmsline13 = setting;
    EXPECT_DOUBLE_EQ(est::estfontsize(), size) << setting;
  }
  EXPECT_EQ(est::estcoatingclassname(12), "");
  EXPECT_EQ(est::estcoatingclassname(0), "");
  EXPECT_EQ(est::estcoatingclassname(6), "BLACK");
  EXPECT_EQ(est::estcoatingclassname(11), "MMFX");
  EXPECT_EQ(est::estcoatingclassname(1), "TOTAL");

  settings::gs.parmsline342 = 5;  // half an inch, decoded as five columns
  printing::VSPrinter& v = printing::vsprinter();
  v.startdoc();
  est::estdrawtotalsbox(20, 0, 76);
  est::estprinttext("RIGHT", 40, 10, -1);
  est::estprinttext("LEFT", 40, 11, 0);
  est::estendpage();  // nothing printed that counts yet: no number, no new page
  EXPECT_EQ(v.pagecount(), 1);
  est::est.estpagecount = 2;
  est::est.estpagehascontent = -1;
  est::estendpage();
  est::estendpage();
  EXPECT_EQ(v.pagecount(), 2);
  const printing::page& p = v.doc().pages[0];
  ASSERT_EQ(p.shapes.size(), 5u);
  EXPECT_EQ(p.shapes[0].kind, printing::shapeitem::rectangle);
  EXPECT_DOUBLE_EQ(p.shapes[0].x1 * 1440, 5 * 144);
  EXPECT_DOUBLE_EQ(p.shapes[0].x2 * 1440, 81 * 144);
  EXPECT_DOUBLE_EQ(p.shapes[0].y1 * 1440, 3510);
  EXPECT_DOUBLE_EQ(p.shapes[0].y2 * 1440, 3870);
  const double rules[] = {24, 37, 50, 63};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(p.shapes[static_cast<std::size_t>(i) + 1].x1 * 1440, (rules[i] + 5) * 144);
    EXPECT_DOUBLE_EQ(p.shapes[static_cast<std::size_t>(i) + 1].y1 * 1440, 3510);
    EXPECT_DOUBLE_EQ(p.shapes[static_cast<std::size_t>(i) + 1].y2 * 1440, 3870);
  }
  ASSERT_EQ(p.texts.size(), 3u);
  EXPECT_NEAR(endcolumn(p.texts[0]), 45, 1e-6);
  EXPECT_DOUBLE_EQ(line(p.texts[0]), 10);
  EXPECT_DOUBLE_EQ(column(p.texts[1]), 45);
  EXPECT_EQ(p.texts[2].text, "Page 3");
  EXPECT_NEAR(endcolumn(p.texts[2]), 75, 1e-6);  // the page number takes no offset
  EXPECT_DOUBLE_EQ(line(p.texts[2]), 3);
  EXPECT_DOUBLE_EQ(p.texts[2].points, 8.5);
  v.enddoc();
}

TEST_F(estlist, HeadingTextsAndTheirLines) {
  settings::gs.parmsline358 = -1;
  store::stg.curjob.biddate = "05/01/24";
  for (int i = 1; i <= 4; ++i) store::stg.curjob.enotes[static_cast<std::size_t>(i)] = core::padright("Note " + std::to_string(i), 30);
  const lines::weighttotals t = table();
  est::printestimatinglist("First", "Second", "Third", "D-1", "EP", "60", "THE HEADING", t, "Job: 12  ",
                           "  All Releases", 0, 0);
  EXPECT_NEAR(endcolumn(find("THE HEADING")), 75, 1e-6);
  EXPECT_DOUBLE_EQ(line(find("THE HEADING")), 5);
  const struct {
    const char* text;
    double line;
  } left[] = {{"Job: 12  ", 1},     {"All Releases", 5},   {"Second", 1}, {"First", 2}, {"Third", 3},
              {"Drawing D-1", 4},   {"Bid Date 05/01/24", 6}, {"Note 1", 7}, {"Note 4", 10}};
  for (const auto& l : left) {
    const auto item = find(l.text);
    EXPECT_EQ(item.text, l.text);
    EXPECT_DOUBLE_EQ(line(item), l.line) << l.text;
    EXPECT_DOUBLE_EQ(column(item), 0) << l.text;
  }
  EXPECT_TRUE(has("Material " + materials::coatingnamefromcode("EP") + " GR60"));
  // Line 451 keeps the first two heading lines in their order.
  settings::gs.parmsline451 = -1;
  est::printestimatinglist("First", "Second", "", "", "", "", "H", t, "", "", 0, 0);
  EXPECT_DOUBLE_EQ(line(find("First")), 1);
  EXPECT_DOUBLE_EQ(line(find("Second")), 2);
  EXPECT_FALSE(has("Drawing "));
}

TEST_F(estlist, CompanyLinesLogoOrHeadingPicture) {
  store::stg.curjob.companyindex = 3;
  for (int i = 1; i <= 5; ++i) settings::gs.companylines[3][static_cast<std::size_t>(i)] = "Company line " + std::to_string(i);
  settings::gs.companylines[3][5] += "!hidden";
  drive.write("C:\\PIX\\LOGO3.BMP", testpictures::bmpfile(4, 4));
  settings::gs.logofile = "C:\\PIX\\LOGO*.BMP";
  settings::gs.logoleft = 0.75;  // width and height in inches
  settings::gs.logotop = 0.5;
  print(table());
  for (int i = 1; i <= 5; ++i) {
    const auto item = find(i < 5 ? "Company line " + std::to_string(i) : "Company line 5");
    EXPECT_DOUBLE_EQ(line(item), i);
    EXPECT_DOUBLE_EQ(column(item), 30);
  }
  ASSERT_EQ(doc().pages[0].pictures.size(), 1u);
  const auto& logo = doc().pages[0].pictures[0];
  EXPECT_DOUBLE_EQ(logo.x, 1.7);
  EXPECT_DOUBLE_EQ(logo.y, 0);
  EXPECT_DOUBLE_EQ(logo.width, 0.75);
  EXPECT_DOUBLE_EQ(logo.height, 0.5);

  // A heading picture takes the place of the company lines, and of the logo.
  drive.write("C:\\PIX\\HEAD.BMP", testpictures::bmpfile(4, 4));
  settings::gs.parmsline194 = "C:\\PIX\\HEAD.BMP";
  settings::gs.parmsline195 = 3;
  settings::gs.parmsline196 = 1;
  print(table());
  EXPECT_FALSE(has("Company line 1"));
  ASSERT_EQ(doc().pages[0].pictures.size(), 1u);
  const auto& heading = doc().pages[0].pictures[0];
  EXPECT_DOUBLE_EQ(heading.x, 2.2);
  EXPECT_DOUBLE_EQ(heading.y, 0.1);
  EXPECT_DOUBLE_EQ(heading.width, 3);
}

TEST_F(estlist, CoatingFormBlocksLabelsAndTonnage) {
  lines::weighttotals t = table();
  put(t, bar4, 1, 2, 10, 2001);   // black straight
  put(t, bar5, 3, 3, 20, 12345);  // epoxy light bent
  put(t, bar4, 2, 4, 5, 999);     // galvanized heavy bent
  print(t);
  // Each row's piece count takes the line under it (the TOTAL cells hold percentages).
  const std::vector<std::pair<std::string, int>> expected = {
      {"SIZE", 15},         {"BLACK", 17},           {"#4 Gr 60", 19},          {"TOT BLACK 1.001 T", 23},
      {"EPOXY", 29},        {"#5 Gr 60 EP", 31},     {"TOT EPOXY 6.173 T", 35}, {"GALV", 41},
      {"#4 Gr 60 GA", 43},  {"TOT GALV .500 T", 47}, {"TOT ALL", 51},           {"#4 Gr 60", 55},
      {"#5 Gr 60", 59},     {"TOT ALL 7.673 T", 65}};
  EXPECT_EQ(labels(), expected);
  // The averages: of each coating two lines under its total row's count, of all in the gap
  // above the grand total.
  EXPECT_DOUBLE_EQ(column(online(27, "BLACK ONLY: Average Lbs per Linear Feet = ")), 20);
  EXPECT_DOUBLE_EQ(column(online(39, "EP ONLY: Average Rebar Size = 5.00")), 52);
  EXPECT_DOUBLE_EQ(column(online(63, "Average Lbs per Linear Feet = ")), 30);
  EXPECT_EQ(online(63, "Average Rebar Size = ").text, "Average Rebar Size = 4.80");
  EXPECT_DOUBLE_EQ(column(online(63, "Average Rebar Size = ")), 60);
  // The all-coatings row of #5: 100 percent and the weight in TOTAL and LIGHT BENT. Its piece
  // count stands under TOTAL on the line of its own below, alone there.
  const auto cell = [&](const std::string& text, int nth = 1) { return endcolumn(online(59, text, 1, nth)); };
  EXPECT_NEAR(cell("100"), 15, 1e-6);
  EXPECT_NEAR(cell("12,345"), 23, 1e-6);
  EXPECT_NEAR(cell("100", 2), 41, 1e-6);
  EXPECT_NEAR(cell("12,345", 2), 49, 1e-6);
  for (const std::string& text : textsonline(59)) EXPECT_EQ(text.find("Qty ="), std::string::npos) << text;
  EXPECT_EQ(textsonline(61), (std::vector<std::string>{" Qty = 20.0"}));
  EXPECT_NEAR(endcolumn(online(61, " Qty = 20.0")), 22, 1e-6);
  // Every row with pieces shows its count once.
  struct countrow {
    int line;
    const char* count;
  };
  for (const countrow& r : {countrow{21, " Qty = 10.0"}, countrow{25, " Qty = 10.0"}, countrow{33, " Qty = 20.0"},
                            countrow{45, " Qty = 5.0"}, countrow{57, " Qty = 15.0"}, countrow{67, " Qty = 35.0"}})
    EXPECT_EQ(textsonline(r.line), (std::vector<std::string>{r.count})) << r.line;
  // Frames: one per row, from column 0 to 76.
  const auto& shapes = doc().pages[0].shapes;
  ASSERT_FALSE(shapes.empty());
  EXPECT_DOUBLE_EQ(shapes[0].x2 * 10, 76);
}

TEST_F(estlist, CoatingFormSkipsEmptyClassesAndCanDropGradeMarks) {
  settings::gs.parmsline461 = -1;
  lines::weighttotals t = table();
  put(t, bar5, 1, 3, 4, 1001);  // epoxy
  put(t, bar5, 1, 7, 4, 1001);  // weldable
  print(t);
  std::vector<std::string> captions;
  for (const auto& [text, l] : labels()) captions.push_back(text);
  ASSERT_EQ(captions.size(), 10u);
  captions.back() = captions.back().substr(0, 8);
  const std::vector<std::string> expected = {"SIZE",   "EPOXY",           "#5  EP",  "TOT EPOXY .501 T", "WELD",
                                             "#5  WE", "TOT WELD .501 T", "TOT ALL", "#5 ",              "TOT ALL "};
  EXPECT_EQ(captions, expected);
  bool weldaverage = false;
  for (const auto& item : texts())
    if (item.text.rfind("WE ONLY: Average Lbs per Linear Feet = ", 0) == 0) weldaverage = std::abs(column(item) - 20) < 1e-6;
  EXPECT_TRUE(weldaverage);
}

TEST_F(estlist, TonnageLabelShortensWithPieces) {
  const struct {
    est::flag pieces;
    double count;
    const char* label;
  } cases[] = {{-1, 12000, "ALL 1.001 T"}, {-1, 1500, "TOT ALL 1.001T"}, {-1, 900, "TOT ALL 1.001 T"},
               {0, 12000, "TOT ALL 1.001 T"}};
  for (const auto& c : cases) {
    est::printpiecesnotpercent = c.pieces;
    lines::weighttotals t = table();
    put(t, bar4, 1, 3, c.count, 2001);
    print(t);
    EXPECT_EQ(labels().back().first, c.label) << c.count;
    EXPECT_EQ(has("Qty"), c.pieces != 0);
    EXPECT_EQ(has("%"), c.pieces == 0);
  }
}

TEST_F(estlist, KilogramWeightsAreToldInMetricTons) {
  settings::gs.pinfilevariant = -1;
  lines::weighttotals t = table();
  put(t, bar4, 1, 3, 1, 2205);  // 1000.188 kg
  print(t);
  const std::string label = labels().back().first;
  EXPECT_EQ(label.substr(0, 10), "TOT ALL 1.");
  EXPECT_EQ(label.substr(label.size() - 3), " MT");
  lines::weighttotals black = table();
  put(black, bar4, 1, 2, 1, 2205);
  print(black);
  const std::string total = labels().back().first;
  EXPECT_EQ(total.substr(0, 8), "Total 1.");
  EXPECT_EQ(total.substr(total.size() - 6), " MTons");
}

TEST_F(estlist, TwoPassFormPercentagesLaborAndTotal) {
  lines::weighttotals t = table();
  put(t, bar4, 1, 2, 10, 1000);
  put(t, bar4, 3, 2, 10, 1001);
  t.add(labor, 1, 1, 1, 1, 8);  // labor units count under all coatings only
  t.add(labor, 5, 1, 1, 1, 8);
  print(t);
  const std::vector<std::pair<std::string, int>> expected = {
      {"SIZE", 15}, {"#4 Gr 60", 17}, {"Labor", 21}, {"Total 1.001 Tons", 25}};
  EXPECT_EQ(labels(), expected);
  EXPECT_DOUBLE_EQ(column(online(23, "Average Lbs per Linear Feet = ")), 30);
  EXPECT_DOUBLE_EQ(column(online(23, "Average Rebar Size = 4.00")), 60);
  // The labor row has no percentage: its units stand in its TOTAL cell. The bar row's 20
  // pieces take the line under it.
  EXPECT_NEAR(endcolumn(online(21, " Qty = 8.0")), 22, 1e-6);
  EXPECT_EQ(textsonline(19), (std::vector<std::string>{" Qty = 20.0"}));
  // Straight share of the row's own total weight: 50 percent.
  EXPECT_NEAR(endcolumn(online(17, "50")), 28, 1e-6);
  EXPECT_NEAR(endcolumn(online(17, "1,000")), 36, 1e-6);
  // The row's count of 20 pieces never lands under HEAVY BENT (or any class column).
  for (const std::string& text : textsonline(17)) EXPECT_EQ(text.find("Qty ="), std::string::npos) << text;
  // With line 9 starting with V the share is of the whole STRAIGHT column.
  settings::gs.parmsline9 = "v";
  print(t);
  EXPECT_NEAR(endcolumn(online(17, "100", 1, 2)), 28, 1e-6);
}

// Weights that cut apart: 10.4 lb is 4.72 kg, printed 5, and two of them weigh 9.43 kg, printed
// 9, not the 10 of the two cells. Every total on the page, a row's TOTAL cell and every total
// row, is the weight it totals rounded once, in the two-pass form and the coating form, in
// kilograms and in pounds; the class cells print each their own weight.
TEST_F(estlist, EveryTotalIsTheWeightItTotalsRoundedOnce) {
  struct sheet {
    std::map<int, std::array<long, 6>> rows;  // print line: weight cells of columns 1 to 5
  };
  const auto weights = [&] {
    sheet out;
    for (const auto& t : texts()) {
      const double end = endcolumn(t);
      for (int i = 1; i <= 5; ++i)
        if (std::abs(end - ((i - 1) * 13 + 23)) < 1e-6 && line(t) > 15 &&
            t.text.find_first_not_of("0123456789, ") == std::string::npos) {
          std::string digits;
          for (char ch : t.text)
            if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
          out.rows[static_cast<int>(std::lround(line(t)))][static_cast<std::size_t>(i)] = std::stol(digits);
        }
    }
    return out;
  };
  const double each = 10.4;
  const struct {
    est::flag kilograms;
    int coating;  // 2 black alone (two-pass form), 3 epoxy besides (coating form)
    // The TOTAL cells of the total rows in print order: each block's weight rounded once.
    std::vector<long> totalrows;
  } cases[] = {
      {-1, 2, {24}},          // 52 lb, 23.59 kg (the cells add to 25)
      {0, 2, {52}},           // 52 lb
      {-1, 3, {19, 5, 24}},   // black 41.6 lb, 18.87 kg (cells 20); epoxy 10.4 lb; all 52 lb
      {0, 3, {42, 10, 52}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kilograms ? "kg" : "lb") + " coating " + std::to_string(c.coating));
    settings::gs.pinfilevariant = c.kilograms;
    const double f = c.kilograms ? 0.4536 : 1;
    lines::weighttotals t = table();
    put(t, bar4, 1, 2, 1, each);
    put(t, bar4, 3, 2, 1, each);
    put(t, bar5, 1, 2, 1, each);
    put(t, bar5, 2, c.coating, 1, each);
    put(t, bar5g75, 4, 2, 1, each);
    print(t);
    const sheet s = weights();
    std::set<int> totallines;
    for (const auto& [label, l] : labels())
      if (label.rfind("Total ", 0) == 0 || label.rfind("TOT ", 0) == 0) totallines.insert(l);
    std::vector<long> totals;
    for (const auto& [l, cells] : s.rows) {
      if (totallines.count(l)) {
        totals.push_back(cells[1]);
        continue;
      }
      // A material row: each class cell one line's weight, its TOTAL theirs together.
      int filled = 0;
      for (int i = 2; i <= 5; ++i)
        if (cells[static_cast<std::size_t>(i)] != 0) {
          ++filled;
          EXPECT_EQ(cells[static_cast<std::size_t>(i)], std::lround(f * each)) << "line " << l;
        }
      EXPECT_EQ(cells[1], std::lround(f * each * filled)) << "line " << l;
    }
    EXPECT_EQ(totals, c.totalrows);
  }
}

TEST_F(estlist, QuantityTextsOfMeshPerFootBaggedAndAccessoryRows) {
  lines::weighttotals t = table();
  put(t, sheet, 1, 2, 3, 60);
  put(t, wire, 1, 2, 1, 1.25, 12.5);
  put(t, chair, 1, 2, 25, 5);
  put(t, tie, 1, 2, 4, 0);
  print(t);
  // Rows in material order from line 17, two lines each.
  EXPECT_DOUBLE_EQ(column(online(17, "3.0 Sheets, 300.0 SqFt.")), 39);
  EXPECT_DOUBLE_EQ(column(online(19, "    12.5 LnFt.")), 39);
  EXPECT_DOUBLE_EQ(column(online(21, "      25 Pcs (3 Bags)")), 39);
  // The accessory's quantity stands twice: in its first cell without a number and from 39.
  EXPECT_NEAR(endcolumn(online(23, " Qty = 4.0")), 22, 1e-6);
  EXPECT_DOUBLE_EQ(column(online(23, " Qty = 4.0", 1, 2)), 39);

  // The coating form prints the bags alone.
  put(t, bar4, 1, 3, 1, 10);
  print(t);
  bool bags = false;
  for (const auto& item : texts())
    if (item.text == "       3 Bags") bags = std::abs(column(item) - 39) < 1e-6;
  EXPECT_TRUE(bags);
}

TEST_F(estlist, RowThatDoesNotFitGoesToANewPage) {
  settings::gs.parmsline66 = 50;
  lines::weighttotals t = table();
  for (std::int32_t m : {bar4, bar5, bar5g75}) {
    put(t, m, 1, 2, 1, 101);
    put(t, m, 1, 3, 1, 101);
  }
  print(t, "PAGED");
  ASSERT_EQ(doc().pages.size(), 2u);
  EXPECT_EQ(find("Page 1").text, "Page 1");
  EXPECT_FALSE(has("Page 2", 2));  // the last page is never numbered
  // The new page repeats the heading and the block header; the row stands four lines under
  // the body's start.
  EXPECT_TRUE(has("PAGED", 2));
  EXPECT_TRUE(has("SIZE", 2));
  EXPECT_DOUBLE_EQ(line(find("------ STRAIGHT ------", 2)), 13);
  EXPECT_EQ(labels(2)[1], (std::pair<std::string, int>{"#5 Gr 75 EP", 17}));
  // The row's count comes with it.
  EXPECT_EQ(textsonline(19, 2), (std::vector<std::string>{" Qty = 1.0"}));
}

TEST_F(estlist, JobTrackingPagesMarkRebarWeightCells) {
  lines::weighttotals t = table();
  put(t, bar4, 1, 2, 10, 1000);
  put(t, bar4, 3, 2, 10, 1001);
  const std::string mark(1, '\x19');
  print(t, "JOB", -1, 0);
  EXPECT_DOUBLE_EQ(column(online(15, "C B")), 42);
  EXPECT_DOUBLE_EQ(column(online(17, mark)), 29);
  EXPECT_DOUBLE_EQ(column(online(17, mark + " " + mark)), 42);
  for (const auto& item : texts())
    if (item.text.find(mark) != std::string::npos) {
      EXPECT_DOUBLE_EQ(line(item), 17) << "no marks on the total row";
    }
  print(t, "GRAND", -1, -1);
  for (const auto& item : texts()) {
    EXPECT_EQ(item.text.find(mark), std::string::npos);
    EXPECT_NE(item.text, "C B");
  }
}

}  // namespace
