#pragma once
// The bar list printout of a release: the choices record, the run state its layout helpers and
// the special printouts read, the page grid helpers, the column table, the per-line values, the
// bar row, the line loop and the driver printbarlist.
//
// Grid: a column is a tenth of an inch (144 twips), a row an eighth (180 twips); a list line
// is two rows high and its box runs from half a row above its row to one and a half below.
#include "printing/detailinglist/dlprimitives.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/records.h"
#include "lines/totals.h"
#include "platform/seam.h"
#include "printing/pages.h"

namespace printing {

// --- the choices (16-bit fields, -1 true and 0 false) ---
struct printoptionsrecord {
  flag lengthsimperial = 0, lengthsboth = 0, weightsimperial = 0;
  flag dotschedule = 0, bendschedule = 0, totalspageonly = 0, hideweights = 0;
  std::int16_t pagelength = 75;
  std::int16_t barliststyle = 1;
  flag unionrecutlist = 0, checklist = 0, unitpricinglist = 0, cutlengths = 0;
  flag printbendtypes = 0, cancelled = 0;
  std::int16_t colourchoice = 0;  // 1 all bars, 2 black, 3 epoxy; 0 reads as 1
  // Two further choices a later printout reads; nothing sets them yet.
  flag choice19 = 0, choice20 = 0;
};
// --- the working data of one printout, shared by its steps ---
struct barlistwork {
  std::vector<store::barline> lines{1};  // the print lines, 1..n (element 0 unused)
  std::int16_t pagerows = 72;
  std::string barlisttitle, notelinetext, tagidtext;
  flag bendscheduleheading = 0;
  flag varygroupmessages = 0, novarygroupmessages = 0;
  std::int16_t copiestoloop = 1;
  std::int16_t pass = 1;
  flag epoxypresent = 0;
  flag totalpiecesmode = 0;
  std::string releasetext, materialusage, grade;  // arguments 4, 7 and 12
  // Arguments 2 to 13 of printbarlist as given (notes in releasenotes), for the shipping list.
  std::array<std::string, 13> arguments{};
  std::array<std::string, 11> releasenotes{};     // 1..10
  // line loop
  std::int16_t listrow = 0;
  std::string sectiontitle;
  std::string shipmentfilter, tagdatestext;
  flag completejobmode = 0;
  flag bentpresent = 0, straightpresent = 0, otherpresent = 0;
  double unitpriceweight = 0, unitpriceamount = 0;
  // The unit price listing's answers and price table (one driver call).
  std::string freighttext, taxtext, specialpricingfile;
  std::vector<std::array<std::string, 21>> pricetable{1};
  // The longest-bar note of the heading, made once per printout.
  std::string longestbarnote;
  flag longestbarnotemade = 0;
  // The heading's labor code legend over all the print lines, made once per printout: every
  // page prints the same legend, and working it out on each page costs pages x lines.
  std::string laborcodes;
  flag laborcodesmade = 0;
  // The heading's company lines, read once per printout for the job's company (the default
  // heading is a file, and finding it on every page cost more than the page's rows).
  std::array<std::string, 6> companyheading{};
  std::int16_t companyheadingof = 0;
  flag companyheadingmade = 0;
  // The style-5 totals page is listing its accessory lines (their rows are given).
  flag totalspageaccessories = 0;
  std::string currentsize;
  double sizetotalweight = 0;
  std::int16_t itemnumber = 0;
  // per-line values (1-based)
  std::array<std::int32_t, 10> linevalues{};
  std::array<std::int32_t, 13> linedims{};
  double lineprintweight = 0;
  std::string linemarktext, linetypetext;
  // the cells of a row
  std::array<std::string, 18> rowcells{};
};

// --- everything the bar list printouts keep between their steps, owned in one place ---
struct barliststate {
  printoptionsrecord options;  // the choices

  // The run state (set by printbarlist, read by every layout).
  std::int16_t printtoprow = 13;
  std::int16_t printcurrentrow = 0, printrowcount = 0, printpagecount = 0, pagestotal = 0;
  flag sectionpagestarted = 0;
  flag lengthsconverted = 0, weightsconverted = 0;
  double weightfactor = 1.0;
  std::string weightunittext;
  flag isunitpricelisting = 0, isdotschedule = 0, isbendschedule = 0;
  flag pageofpagesmode = 0, ispagecountingrun = 0, variant101layout = 0, style1option157 = 0;
  double leftshiftcolumns = 0, style5leftshift = 0;
  std::string barlistdate;
  flag printeighths = 0, isplanteroxrun = 0, ismornevarun = 0;
  flag printoutputon = -1, isprintingpass = 0, rowdividersoff = 0;
  double printleftoffset = 0;
  flag dimcellmode = 0;
  std::int16_t eighthsnumerator = 0;
  // The every-release printout sets these around each call.
  flag printingallreleases = 0, isfirstreleaseprinted = 0, islastreleaseprinted = 0;
  // Set by each printbarlist call: the release got past the line checks to its printout, so an
  // every-release run asks its choices and starts its document only once one release has.
  flag releasereachedprinting = 0;
  // A page took a bar list number since the setup file was last written: the file is written
  // once the printout is laid out (not once a page: each write is flushed to the disk).
  flag barlistnumbertaken = 0;

  barlistwork work;  // the working data of one printout
  // The company heading lines of the page-of-pages heading (1..5).
  std::array<std::string, 6> companylines{};
  // The weight totals of the print lines, gathered before the totals page.
  lines::weighttotals totals;

  // The bend types sheet of the print lines (printbendtypesforlines).
  flag bendtypesprintmode = 0;
  std::vector<std::string> bendtypeslist{std::string()};
  std::string bendtypestitle;
  std::int16_t bendtypescopies = 1, bendtypesoption1 = 0, bendtypesoption2 = 0;
};
inline barliststate bls;

// --- what the bar list reaches outside this library ---
struct barlisthookset {
  // The choices dialog frmzBLinputs, shown modally over its model (Qt: installbarlistdialog).
  platform::seam<void(class blinputsbox&)> choicesdialog{"printing::barlisthooks.choicesdialog"};
};
inline barlisthookset barlisthooks;
// bls back to its start values, the choices dialog seam emptied (tests).
void resetbarlist();
// The run prints its weights in kilograms: an imperial job's converted, a metric job's not.
bool weightsinkilograms();

// --- shared tests and the bend types sheet ---
flag isbarlistformat235();
flag isaccessoryorweightline(const store::barline& line);
void printnewpageunlessflag(std::int16_t count);
flag hasspecialbendtypes(const std::vector<store::barline>& lines);
void printbendtypesforlines(flag print, const std::vector<store::barline>& lines, std::int32_t first,
                            std::int32_t last, const std::string& title, std::int16_t copies,
                            std::int16_t option1, std::int16_t option2);
// The default line kinds: weighted rebar lines with and without a bend type, other material.
void defaultfindlinekinds(std::vector<store::barline>& lines, flag& bent, flag& straight,
                          flag& other);

// --- page grid helpers ---
void printbarlisttext(std::string& text, double column, double row, flag rightalign);
void printbarlistcells(std::array<std::string, 6>& cells, double column, double row);
void printbarlistcolumnheads(std::array<std::string, 6>& heads, double column);
void drawbarlistheadsbox(double row, double column, flag rules);
void drawbarlistrowbox(double row, double& from, double& to, flag rules);
void drawfourcolumnbox(double row, double from, double to);
void drawbox(std::int16_t row, double from, double to, double rows);
void drawverticalrule(double column, double top, double bottom);
void printpagenumber();
void compactlistposition(std::int16_t n, std::int16_t& column, std::int16_t& row);
// The rule columns of a row box of the current layout (before the shift the rule adds).
std::vector<double> rowboxrules(double from);

// --- the column table ---
struct columntable {
  std::int16_t firstcell = 1;
  std::array<double, 18> position{};
  std::array<flag, 18> rightaligned{};
};
// The table of the current layout, built from the run state.
columntable setcolumntable();
void printcolumnheadrow();
void printrowcells(std::int16_t row);

// --- the lines ---
void getlinevalues(std::int32_t i);
// Values 1 to 5 of a printed bar line: quantity, size number, cut length, 1 when bent, and the
// length printed (the tag length, rounded when tag lengths are, or the cut length when the
// printout asks for cut lengths).
void barlinevalues(const store::barline& l, std::array<std::int32_t, 10>& v);
void printbarrow(std::int32_t i);
void printblankruledrow();
void printvaryheadingrow(std::int32_t i);
// The printed size text of a line.
std::string barrowsizetext(const store::barline& line);
// The straight schedule's size cell of a line, with the line's coating letter.
std::string straightsizecell(const store::barline& l);

// --- the body ---
void printbarlistcopies();
void printbarlistrun();
void printlistbody();
void printnoteline();
void printbendtypesinrelease();

// --- the driver ---
void printbarlist(std::vector<store::barline>& lines, const std::string& spare1,
                  const std::string& jobnumber, const std::string& releasetext,
                  const std::string& contractor, const std::string& jobname,
                  const std::string& materialusage, const std::string& drawingnumber,
                  const std::string& spare2, const std::string& spare3,
                  const std::string& materialcode, const std::string& grade,
                  const std::array<std::string, 11>& releasenotes, flag ask, flag noend,
                  store::jobrecord& job, store::releaserecord& release);
// Ends the every-release run's document when its last release left it open.
void endeveryreleasedocument();
// A printout of the every-release run (the shipping list) started the run's document itself:
// the run's end closes it as it closes its own.
void markeveryreleasedocumentstarted();
// The misc menu's bar list button runs printbarlist.
void installbarlistmenu();

}  // namespace printing
