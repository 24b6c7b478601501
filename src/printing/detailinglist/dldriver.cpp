// The detailing list printout's driver: the run from the screen's lines to the finished document.
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dllinestate.h"

#include <algorithm>
#include <limits>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/sort.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/barlist/barlist.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dltotals.h"
#include "printing/detailinglist/dlselect.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "settings/parms.h"

namespace printing {

namespace {

// Caps the count at 32767 before the cast, so a longer list cannot wrap to a negative number:
// 40000 elements give 32767.
std::int16_t clamp16(std::size_t n) {
  return static_cast<std::int16_t>(std::min<std::size_t>(n, std::numeric_limits<std::int16_t>::max()));
}

// Lines are counted from 1 and element 0 is unused, so the last line number is the size less one:
// six elements give 5. An empty vector and one holding just element 0 both give 0, which callers
// read as no lines.
std::int16_t upperbound(const std::vector<store::barline>& lines) {
  return lines.empty() ? 0 : clamp16(lines.size() - 1);
}

const std::string sorttitle = "Sort and accumulate ranges of Lines for printout";

}  // namespace

bool dlislandscapestyle() { return settings::gs.parmsline32a != 0; }

// Label lists and varying bars lists are not this style although they print upright too;
// dlsetorientation adds them back. Callers also use this test to choose the font and to decide
// whether a placement title is asked for.
bool dlisportraitstyle() {
  const auto& gs = settings::gs;
  const auto& c = dlchoices;
  return !gs.parmsline32a && !gs.parmsline32b && !gs.parmsline32c && !gs.parmsline32d && !c.isbendingdetails &&
         !c.islabellist && !c.isvarystrbarslist;
}

// --- sort-and-accumulate ranges ---

bool dlparsesortranges(const std::string& typed, std::int32_t linecount,
                       std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  // The result is emptied first and filled just before the last return, so a refused answer leaves
  // no half-read ranges behind. A blank answer is valid and means nothing to sort.
  ranges.clear();
  std::string answer = core::trimvariant(core::ucase(typed));
  if (answer.empty()) return true;
  // With the closing comma there are as many commas as numbers: "10,22" becomes "10,22," with two.
  // An odd comma count therefore means a range without its end.
  if (answer.back() != ',') answer += ',';
  const std::int16_t commas = core::countoccurrences(answer, ",");
  if (commas % 2 != 0 || commas > 38) return false;
  std::vector<std::string> pieces(21);
  std::int16_t count = 0;
  core::splittextintoarray(",", answer, pieces, count);
  // The pieces are read from element 1, so 21 elements hold 20 numbers. The cap keeps i + 1 inside
  // the vector in the loop below.
  count = std::min<std::int16_t>(count, 20);
  if (count % 2 != 0) return false;
  double previous = -std::numeric_limits<double>::infinity();
  std::vector<std::pair<std::int32_t, std::int32_t>> found;
  for (std::int16_t i = 1; i + 1 <= count; i += 2) {
    const double a = core::val(pieces[static_cast<std::size_t>(i)]);
    const double b = core::val(pieces[static_cast<std::size_t>(i) + 1]);
    // Each number must be greater than the one before it, across pairs as well, so ranges come out
    // ascending and apart. "10,22,22,30" fails because the second start, 22, is not above the
    // previous end. The start value of minus infinity lets the first number pass.
    if (!(a > previous) || !(b > a)) return false;
    previous = b;
    const double start = core::roundhalfeven(a), end = core::roundhalfeven(b);
    // A range must lie within the list: the lines outside it do not exist.
    if (start < 1 || end > linecount) return false;
    found.emplace_back(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end));
  }
  ranges = std::move(found);
  return true;
}

void dlapplysortranges(std::vector<store::barline>& lines,
                       const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    const std::int32_t last = static_cast<std::int32_t>(lines.size()) - 1;
    const std::int32_t start = it->first;
    // The parser has already checked the bounds against the list, but this routine can be called
    // with other ranges: an end past the list is cut back, and a range that then holds no line is
    // skipped.
    const std::int32_t end = std::min(it->second, last);
    if (start < 1 || end < start) continue;
    // The copy gets a blank element 0, so that its lines count from 1 like those of the full list.
    std::vector<store::barline> range(1);
    range.insert(range.end(), lines.begin() + start, lines.begin() + end + 1);
    functions::sortaccumulatelines(range, 99);
    const std::int32_t length = end - start + 1;
    const std::int32_t returned = range.empty() ? 0 : std::min(length, static_cast<std::int32_t>(range.size()) - 1);
    const std::int32_t removed = length - returned;
    // Ascending order matters here: each line moves to a lower or equal index, so none is
    // overwritten before it has been copied.
    for (std::int32_t j = end + 1; j <= last; ++j) lines[static_cast<std::size_t>(j - removed)] = lines[static_cast<std::size_t>(j)];
    for (std::int32_t k = 1; k <= returned; ++k)
      lines[static_cast<std::size_t>(start + k - 1)] = range[static_cast<std::size_t>(k)];
    lines.resize(lines.size() - static_cast<std::size_t>(removed));
  }
}

void dlsortranges() {
  const std::string crlf = "\r\n";
  const std::string prompt =
      "Enter one or more pairs of line ranges (start line, end line) to Sort and Accumulate for this Placing List" +
      crlf + "(separate each line number with a comma)" + crlf + crlf +
      "This example sorts and accumulates lines 10 thru 22, lines 124 thru 148, and lines 500 thru 545" + crlf +
      crlf + "10,22,124,148,500,545";
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  while (true) {
    std::string answer = core::trimvariant(core::ucase(platform::inputbox(prompt, sorttitle, "")));
    // An empty answer leaves the working lines as they are and the printout goes on; it does not
    // cancel the run.
    if (answer.empty()) return;
    if (dlparsesortranges(answer, upperbound(dlloc.worklines), ranges)) break;
    // The message shows the answer with the comma that the parser adds, which is the form that was
    // refused.
    if (answer.back() != ',') answer += ',';
    core::playerrorsound();
    platform::msgbox("Invalid input: " + answer + crlf + crlf + "Please try again",
                     platform::okonly + platform::exclamation, sorttitle);
  }
  dlapplysortranges(dlloc.worklines, ranges);
}

// --- choices and page set-up ---

void dlresettotals() {
  // Must come before dlsetunits, dlsetorientation and dlsetuppage, which fill several of these
  // fields. dlsetorientation in particular writes isportrait for an upright page alone and relies
  // on the 0 set here for the others.
  dlloc.sheetweights.fill(0);
  dlrun.isportrait = 0;
  dlrun.pagecounter = 0;
  dlrun.pagelinecount = 0;
  dlrun.pagelinecount2 = 0;
  dlrun.toprow = 0;
  dlrun.convertlengths = 0;
  dlrun.pageopen = 0;
  dlrun.weightfactor = 0;
  dlrun.rightcolumn = 0;
  dlrun.varyblock = 1;
}

bool dlinitialchoices() {
  const auto& gs = settings::gs;
  auto& c = dlchoices;
  // Flags hold -1 for yes and 0 for no. Lengths, sizes and weights start in the job's own units,
  // with pounds going along with imperial lengths; the hard metric test below can turn pounds off
  // again.
  c.printimperiallengths = gs.isimperiallengths ? -1 : 0;
  c.printimperialsizes = gs.isimperialsizes ? -1 : 0;
  c.printweightslbs = gs.isimperiallengths ? -1 : 0;
  if (gs.ishardmetricsizes && !gs.iscustomerorstan && !gs.parmsline608) c.printweightslbs = 0;
  c.includetotalspage = gs.parmsline237 ? 0 : -1;
  c.totalspageonly = 0;
  c.choicescancelled = 0;
  c.suppresspagenumbers = 0;
  c.firstprintline = 1;
  // The last line is taken from the working copy, so the ranges must have been sorted and
  // accumulated before this; otherwise the number could lie past the shortened list.
  c.lastprintline = upperbound(dlloc.worklines);
  c.printbendtypes = gs.parmsline152 ? -1 : 0;
  dlpresethideweights();
  // The cancelled flag was cleared above, so a run that skips the dialog returns true. The preset
  // of the hidden weights comes first, so that the dialog opens with it.
  if (!dlloc.tfbendingdetailsnoask) showdlinputs();
  return !c.choicescancelled;
}

// The order of the tests decides when more than one style flag is set: the legal size wins over
// the tabloid size, and both win over the two letter styles. With none set the answer is the "N"
// style.
std::string dlstyletext() {
  const auto& gs = settings::gs;
  if (gs.parmsline32d) return "85x14";
  if (gs.parmsline32c) return "11X17";
  if (gs.parmsline32a) return "Y     ";
  if (gs.parmsline32b) return "C     ";
  return "N     ";
}

// The text is built from the current flags and stored before the settings are derived again.
// Deriving them first would work from the old setup line and lose the style just chosen.
void dlrememberstyle() {
  settings::setparmsvalue(32, dlstyletext());
  settings::writeparmsfile();
  settings::refreshparmsettings();
}

void dlsetunits() {
  const auto& gs = settings::gs;
  const auto& c = dlchoices;
  const bool imperialjob = gs.isimperiallengths != 0;
  // The factor leads from the job's weight unit to the other one. An imperial job printed with
  // metric lengths gets convertlengths set and 0.4536, which turns 100 lb into 45.36 kg; a metric
  // job printed with imperial lengths gets 2.2046.
  const double towardother = imperialjob ? 0.4536 : 2.2046;
  dlrun.convertlengths = core::toflag((c.printimperiallengths != 0) != imperialjob);
  dlrun.weightfactor = dlrun.convertlengths ? towardother : 1;
  // The legal style takes its factor from the weight choice instead of the length choice, so it
  // can print converted lengths beside unconverted weights, or the other way round.
  if (gs.parmsline32d) dlrun.weightfactor = (c.printweightslbs != 0) == imperialjob ? 1 : towardother;
}

namespace {

void opentextcopy() {
  dlloc.textcopy.clear();
  dlrun.dltextline.clear();
  dlloc.textcopyopen = 0;
  dlrun.textcopypath.clear();
  if (!settings::gs.parmsline30) return;
  dlrun.textcopypath = settings::gs.miscfolder + "detlist.TXT";
  dlloc.textcopyopen = -1;
}

// The text copy is written whole when the run ends; a copy that cannot be written is said.
void closetextcopy() {
  if (!dlloc.textcopyopen) return;
  // Cleared before the write, so the copy is attempted once even if this is called again. A failed
  // write gives a message and does not stop the rest of the finish.
  dlloc.textcopyopen = 0;
  if (platform::fileresult r = platform::writelines(dlrun.textcopypath, dlloc.textcopy); !r)
    platform::msgbox("The text copy of the detailing list could not be written:\r\n" + r.error,
                     platform::okonly + platform::exclamation, "Detailing List");
}

}  // namespace

bool dlprinterdialog() {
  const auto& gs = settings::gs;
  // These values are filled in even when no dialog follows, because the run takes the number of
  // copies from them afterwards and the bend types sheet uses it too.
  prs.printername = vsprinter().device();
  prs.printoption1 = 0;
  prs.printdialogcancelled = 0;
  prs.printoption2 = 0;
  prs.printoption3 = -1;
  prs.printcopies = gs.parmsline175;
  prs.printheading2 = "Detailing List";
  prs.printoption4 = -1;
  if (dlisportraitstyle())
    prs.printtitle = printfonttext(gs.printerport, gs.parmsline13, 7.2);
  else
    prs.printtitle = printfonttext(gs.parmsline33, gs.parmsline34, vsprinter().fontsize());
  if (dlloc.tfbendingdetailsnoask && !dlchoices.bendshapesoverlaid) return true;
  return showprinterdialog();
}

// Leaves at most one of the four layout settings on, with 142 ranking above 141, then 131, then
// 47. In the "C" style with all four set, 142 clears 141 and 131, and the next test clears 47. The
// shared settings themselves are changed, so code that reads them later sees the fitted values.
void dlsetlayoutflags() {
  auto& gs = settings::gs;
  if (!gs.parmsline32b) {
    gs.parmsline141 = 0;
    gs.parmsline142 = 0;
    gs.parmsline47 = 0;
    if (!dlchoices.islabellist) gs.parmsline131 = 0;
  }
  if (gs.parmsline142) {
    gs.parmsline141 = 0;
    gs.parmsline131 = 0;
  }
  if (gs.parmsline141 || gs.parmsline142) {
    gs.parmsline131 = 0;
    gs.parmsline47 = 0;
  }
  if (gs.parmsline131) gs.parmsline47 = 0;
  // The two large styles end with 142 alone, whatever was set before; this stands last so that no
  // earlier test can undo it.
  if (gs.parmsline32c || gs.parmsline32d) {
    gs.parmsline141 = 0;
    gs.parmsline47 = 0;
    gs.parmsline131 = 0;
    gs.parmsline142 = -1;
  }
}

void dlsetorientation() {
  const auto& c = dlchoices;
  const bool portrait = dlisportraitstyle() || c.islabellist || c.isvarystrbarslist;
  // The surface takes 0 for portrait and 1 for landscape, unlike the run's own flag, where
  // portrait is -1.
  vsprinter().setorientation(portrait ? 0 : 1);
  if (portrait) dlrun.isportrait = -1;
}

void dlsetuppage() {
  const auto& gs = settings::gs;
  VSPrinter& v = vsprinter();
  printorientationset();
  if (gs.parmsline32d) printpaperlegal();
  else if (gs.parmsline32c) printpapertabloid();
  else printpaperletter();
  // The printout places every text itself from the page's top left.
  v.setpagevalue(74, 1);
  v.setpagevalue(34, 0);
  for (int member : {91, 50, 52, 51, 49}) v.setpagevalue(member, 0);
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setmarginright(0);
  v.setmarginbottom(0);
  v.setpreview(gs.parmsline168 != 0);
  v.setdocname("Placement List");
  v.setlayoutshift(dllayoutoffset() / 10);  // setup lines 315 and 249, kept on the paper
  v.startdoc();
  // Read back from the surface, so the geometry that follows fits the orientation the document
  // really has rather than the one the style asked for.
  dlrun.isportrait = v.orientation() == 0 ? -1 : 0;
}

void dlsetpagegeometry() {
  auto& gs = settings::gs;
  const auto& c = dlchoices;
  auto& L = dlloc;
  auto& R = dlrun;
  // Needs isportrait from dlsetuppage and, for label lists, the answers from dlaskquestions.
  if (R.isportrait) {
    L.notescolumn = 60;
    L.pagerows = 75;
    if (c.islabellist) {
      if (gs.parmsline336 >= 1) L.pagerows = static_cast<std::int16_t>(std::min<std::int32_t>(gs.parmsline336, 32767));
      // Indents are in tenths of an inch, so 2.125 inches is 21.25. The typed indent is not asked
      // for when that fixed one is chosen and is then still 0.
      R.labelindent = L.labelindent2125 ? dldrv.typedindent + 21.25 : dldrv.typedindent;
      // Rounds half to even: a label list without notes, indented 1.25 inches, gives 36 + 12.5 =
      // 48.5 and so column 48; with notes it is 72.5 and column 72.
      R.rightcolumn = static_cast<std::int32_t>(core::roundhalfeven((R.labellistnonotes ? 36 : 60) + R.labelindent));
    } else {
      R.leftmargincolumns = gs.parmsline394 * 10;
      R.rightcolumn = static_cast<std::int32_t>(core::roundhalfeven(76 + R.leftmargincolumns));
    }
    return;
  }
  L.notescolumn = 82;
  R.rightcolumn = c.isbendingdetails ? 100 : 105;
  if (gs.parmsline32d) R.rightcolumn = 135;  // in groups of dllinesperpage85x14 lines
  if (gs.parmsline32c) {
    R.rightcolumn = 165;
    // A setting of 0 or above 32 is replaced by 32 in the shared settings, so later readers get
    // the corrected number.
    if (gs.parmsline248 == 0 || gs.parmsline248 > 32) gs.parmsline248 = 32;
  }
  // The later tests override the earlier ones, so the Iron List's 56 rows stand last. It depends
  // on dlsetvariants having run.
  L.pagerows = 58;
  if (gs.parmsline32b) L.pagerows = 50;
  if (gs.parmsline32c) L.pagerows = 66;
  if (R.isironlist) L.pagerows = 56;
}

void dlsettoprow() {
  const auto& gs = settings::gs;
  const auto& c = dlchoices;
  // The Iron List is tested first because it also carries the landscape flag and would otherwise
  // get 13 rows. The special lists come next, so their short heading of 4 rows holds even when a
  // wide style flag is set.
  if (dlrun.isironlist) dlrun.toprow = 23;
  else if (c.isbendingdetails || c.islabellist || c.isvarystrbarslist) dlrun.toprow = 4;
  else if (gs.parmsline32d) dlrun.toprow = 11;
  else if (gs.parmsline32b || gs.parmsline32c) dlrun.toprow = 7;
  else dlrun.toprow = 13;
}

// --- questions ---

void dlsetvariants() {
  const auto& gs = settings::gs;
  dlrun.isironlist = core::toflag(gs.parmsline302 && gs.parmsline32a);
  dlloc.ispiecemarktags = core::toflag(gs.parmsline302 && !gs.parmsline32a);
}

namespace {

bool yes(const std::string& prompt, int style, const std::string& title) {
  return platform::msgbox(prompt, style, title) == platform::resyes;
}

// A blank setting gives a space, which counts as neither "Y" nor "A", so the column it stands for
// is left out without a question.
char firstchar(const std::string& setting) {
  const std::string t = core::ucase(core::trimvariant(setting));
  return t.empty() ? ' ' : t[0];
}

// "Y" prints a column outright and "A" asks the user first; both mean the column is a candidate.
bool asks(char c) { return c == 'Y' || c == 'A'; }

bool listquestions() {
  auto& c = dlchoices;
  auto& L = dlloc;
  // These lists carry no totals page, whatever dlinitialchoices or the dialog chose.
  c.includetotalspage = 0;
  if (c.islabellist) {
    L.labeltitle = platform::inputbox("Enter Label List Title (can be changed or erased) ", "Label List Heading",
                                      "LABEL LIST");
    const platform::msgboxresult r = platform::msgbox("Print Release # in Label List Heading",
                                                      platform::yesnocancel + platform::defaultbutton2, "LABEL LIST");
    if (r == platform::rescancel) return false;
    if (r == platform::resyes) L.labelreleasetext = "Release " + L.releasenumbertext;
  }
  L.headingword = core::isblanktext(L.labeltitle) ? "Sub-Heading" : "Heading";
  if (c.isvarystrbarslist) return true;
  // The "Bent" run gets the heading on every page without being asked.
  L.headingeverypage = L.tfbendingdetailsnoask
                           ? core::flag{-1}
                           : core::toflag(yes("Do you want a " + L.headingword + " on Every Page",
                                              platform::yesno, "Bending Details/ Label List Printout"));
  if (!c.islabellist) return true;
  dlrun.labellistnonotes =
      core::toflag(!yes("Do you want to Include Notes ", platform::yesno, "Label List Printout"));
  if (dlrun.labellistnonotes)
    L.labelindent2125 =
        core::toflag(yes("Do you want to Indent Label List 2.125 inches ", platform::yesno, "Label List Printout Indent"));
  if (!L.labelindent2125) {
    L.typedindent = platform::inputbox("Enter Label List indent left inches, example 1.25 ", "Label List Indent", "");
    // Inches become tenths, so 1.25 is kept as 12.5. More than 4 inches falls back to no indent
    // instead of being cut to 4.
    dldrv.typedindent = core::val(L.typedindent) * 10;
    if (dldrv.typedindent > 40) dldrv.typedindent = 0;
  }
  return true;
}

bool placementtitle() {
  auto& gs = settings::gs;
  if (!gs.parmsline54 || !(gs.parmsline32a || gs.parmsline32b || dlisportraitstyle())) return true;
  const std::string answer = platform::inputbox("Enter Placement List Title", "Placement List Heading", gs.parmsline8);
  if (core::isblanktext(answer)) return false;
  dlloc.placementtitle = answer;
  gs.parmsline8 = answer;
  dlsetlayoutflags();
  return true;
}

// At most one of the three extra columns is switched on. The shape competes with the other two
// through the menu, and REL and weight exclude each other further down.
void lineextras() {
  const auto& gs = settings::gs;
  if (!(gs.parmsline32b || gs.parmsline32c || gs.parmsline32d) || dlrun.isironlist) return;
  const char shape = firstchar(gs.parmsline551), rel = firstchar(gs.parmsline579), weight = firstchar(gs.parmsline580);
  if (asks(shape) && (asks(rel) || asks(weight))) {
    const std::string crlf = "\r\n";
    const std::string prompt = "Print either the picture of the Bend Shape on each line" + crlf + "<<OR>>" + crlf +
                               "Print the REL (Fab) Field on each line" + crlf + "<<OR>>" + crlf +
                               "Print the Line weight on each line" + crlf + crlf + crlf +
                               "1) Print the picture of the Bend Shape" + crlf + crlf + "2) Print the REL (Fab) Field" +
                               crlf + crlf + "3) Print the Line Weight on each line" + crlf + crlf +
                               "4) Print NONE of the above" + crlf + crlf + crlf +
                               "Please enter your choice below (1-4)" + crlf;
    double choice = 0;
    while (true) {
      // The answer is rounded half to even, so 2.5 counts as 2. Anything outside 1 to 4 sounds the
      // error and asks again; 4 leaves the loop and sets no column.
      choice = core::roundhalfeven(core::val(
          platform::inputbox(prompt, "Print Bend Shape OR REL Field OR Line Weight?", "1")));
      if (choice >= 1 && choice <= 4) break;
      core::playerrorsound();
    }
    if (choice == 1) dlrun.printshapecolumn = -1;
    if (choice == 2) dlrun.printrelcolumn = -1;
    if (choice == 3) dlrun.printweightcolumn = -1;
    return;
  }
  const int no = platform::yesno + platform::defaultbutton2;
  if (shape == 'Y') dlrun.printshapecolumn = -1;
  else if (shape == 'A' &&
           yes("Do you want to print the bent bar shape on each line?", no, "Placement List Print Shapes?"))
    dlrun.printshapecolumn = -1;
  // The weight is considered when REL is neither "Y" nor "A". Answering No to the REL question
  // does not lead on to the weight question.
  if (rel == 'Y') dlrun.printrelcolumn = -1;
  else if (rel == 'A') {
    if (yes("Do you want to print the F (REL) column on each line?", no, "Placement List F/REL Column?"))
      dlrun.printrelcolumn = -1;
  } else if (weight == 'Y') dlrun.printweightcolumn = -1;
  else if (weight == 'A' &&
           yes("Do you want to print the Line Weight column on each line?", no, "Placement List Line Weight Column?"))
    dlrun.printweightcolumn = -1;
}

}  // namespace

bool dlaskquestions() {
  const auto& c = dlchoices;
  if (c.isbendingdetails || c.islabellist || c.isvarystrbarslist) {
    if (!listquestions()) return false;
  } else if (!placementtitle()) {
    return false;
  }
  // Asked for the special lists as well as the placing lists. It has no way to cancel, so just the
  // questions before it can end the run.
  lineextras();
  return true;
}

// --- the run ---

void dlfinishprintout() {
  auto& L = dlloc;
  // Reached after a completed, a cancelled and a failed run alike. The bend types sheet is left
  // out after a cancel, and it comes before enddoc, while the document can still take it.
  closetextcopy();
  if (!dlrun.isironlist && !L.ispiecemarktags && !L.runcancelled) {
    const auto& gs = settings::gs;
    printbendtypesforlines(dlchoices.printbendtypes, L.printlines, 1, upperbound(L.printlines), L.companyheading[1],
                           prs.printcopies, gs.parmsline32c, gs.parmsline32d);
  }
  VSPrinter& v = vsprinter();
  v.enddoc();  // shows the document, or prints it with the preview switch off
  v.setfontitalic(false);
  printpreviewsettings(false);
}

void printdetailinglist(const std::vector<store::barline>& sourcelines, const std::string& jobnumbertext,
                        const std::string& releasenumbertext, const std::string& customertext,
                        const std::string& jobnametext, const std::string& materialusagetext,
                        const std::string& dwgnotext, const std::string& matcodetext,
                        const std::string& releasegradetext, core::flag tfbendingdetailsnoask) {
  const auto& gs = settings::gs;
  auto& c = dlchoices;
  auto& L = dlloc;
  auto& R = dlrun;
  // The run's state is shared by the printing routines, so it is renewed here to keep values of
  // the last printout out. dlchoices is not renewed, because the caller has filled it with the
  // screen's choices.
  L = detailinglistlocals{};
  dldrv = dldriverlocals{};
  dllp = dlloopstate{};
  L.jobnumbertext = jobnumbertext;
  L.releasenumbertext = releasenumbertext;
  L.customertext = customertext;
  L.jobnametext = jobnametext;
  L.materialusagetext = materialusagetext;
  L.dwgnotext = dwgnotext;
  L.matcodetext = matcodetext;
  L.releasegradetext = releasegradetext;
  L.tfbendingdetailsnoask = tfbendingdetailsnoask ? -1 : 0;
  L.printlines.assign(2, store::barline{});
  bool busy = false;  // the hourglass is on while the pages are laid out

  // Being a lambda, the run can return from any step and still come to the single finish at the
  // end.
  auto run = [&] {
    // 1-2. The extras of the placing list are asked anew; the lines are the run's own copy.
    R.printshapecolumn = R.printrelcolumn = R.printweightcolumn = 0;
    L.worklines = sourcelines;
    if (L.worklines.empty()) L.worklines.resize(1);
    // A count left at 0 is taken as 1. This happens before the ranges are sorted, so sorting works
    // on the filled-in counts, and on the copy, so the screen's lines keep their 0.
    for (std::size_t i = 1; i < L.worklines.size(); ++i) {
      if (L.worklines[i].req == 0) L.worklines[i].req = 1;
      if (L.worklines[i].times == 0) L.worklines[i].times = 1;
    }
    // 3. Ranges to sort and accumulate for this printout only.
    if (gs.parmsline550) dlsortranges();
    // 4-5.
    R.customerpuj = core::toflag(settings::iscustomerpuj());
    L.haslabels = 0;
    L.runcancelled = 0;
    R.labelindent = 0;
    R.leftmargincolumns = 0;
    dlresettotals();
    // The line printers' and footers' own run locals start afresh with every printout.
    resetdllines();
    resetdlfoot();
    // 6. The choices.
    if (!dlinitialchoices()) {
      L.runcancelled = -1;
      return;
    }
    // 7-9. The "Bent" button's run chose no style: it clears the remembered one for its own
    // run and puts it back afterwards, so writing its bending details over setup line 32 as
    // "N" would lose the style the user chose last (and re-deriving from the file now would
    // bring that style into this run).
    if (!L.tfbendingdetailsnoask) dlrememberstyle();
    // Follows the choices and the remembered style, since it reads both the dialog's units and the
    // legal style flag.
    dlsetunits();
    opentextcopy();
    // 10-11. The printer and the copies.
    if (!dlprinterdialog()) {
      L.runcancelled = -1;
      return;
    }
    printpreviewsettings(true);
    printcopiesset(prs.printcopies);
    // 12-14.
    dlsetlayoutflags();
    dlsetorientation();
    dlsetvariants();
    if (!dlaskquestions()) {
      L.runcancelled = -1;
      return;
    }
    // 15-17.
    dlsetuppage();
    dlsetpagegeometry();
    dlselectlines();
    R.pagecounter = 0;
    dlsettoprow();
    // 18-19. Totals before the list.
    const bool totalsfirst = gs.parmsline32b && gs.parmsline39 && !c.totalspageonly;
    if (totalsfirst) {
      dlcomputetotals();
      dlprinttotalspage();
      dlnewpage();
    }
    // Ends here without the list or the page number footer. The test above excludes this choice,
    // so the totals are not printed twice.
    if (c.totalspageonly) {
      dlcomputetotals();
      dlprinttotalspage();
      return;
    }
    // 20-22. The list.
    L.noweights = c.hideweights;
    L.nototalspage = core::toflag(!c.includetotalspage || R.isironlist);
    dlasktotalsonpageone();
    // Taken after dlselectlines, because the selected lines and not the working copy set how far
    // the print loop goes.
    L.printlast = upperbound(L.printlines);
    L.linevalues.fill(0);
    L.linedims.fill(0);
    platform::ui().hourglass(true);
    // Tells the handler below whether the hourglass is on, so a fault during other steps does not
    // switch off one that this run never started.
    busy = true;
    dlprintlist();
    platform::ui().hourglass(false);
    busy = false;
    // 23. After the list.
    if (L.ispiecemarktags) return;
    if (c.isbendingdetails || c.islabellist || c.isvarystrbarslist) {
      if (c.isbendingdetails && gs.iscustomerflinmar) {
        // The approval line stands three rows below the last printed row, and currow moves with
        // it.
        L.currow = static_cast<std::int16_t>(L.currow + 3);
        dltextcell("APPROVED BY _____________________________      DATE ___________________", 8, L.currow, false);
      }
      return;
    }
    if (!totalsfirst) {
      dlcomputetotals();
      dlprinttotalspage();
    }
    dlpagenumber();
  };
  try {
    run();
  } catch (...) {
    // The document is ended and the preview settings put back before the fault goes on.
    if (busy) platform::ui().hourglass(false);
    dlfinishprintout();
    throw;
  }
  dlfinishprintout();
}

}  // namespace printing
