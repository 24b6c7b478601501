// The check list text (BLREP.TXT) and its printout.
#include "core/clock.h"
#include "printing/barlist/checklist.h"

#include <array>
#include <cstdio>

#include "bending/checks/linetext.h"
#include "bending/types/bendtypes.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "printing/surface.h"
#include "store/barlistfiles.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Sequential text output: items go at the current position; a tab to column n (from 1) fills
// with blanks, or ends the line first when the position is already past n.
class textwriter {
 public:
  // The writer appends to the caller's string and keeps a reference to it, so the string must
  // outlive the writer. Columns are counted from the string's length at this moment.
  explicit textwriter(std::string& out) : out_(out), linestart_(out.size()) {}
  // The column is the position the next character will take, counted from 1: after three
  // characters on a line it is 4.
  std::size_t column() const { return out_.size() - linestart_ + 1; }
  void put(const std::string& s) { out_ += s; }
  void tab(long n) {
    if (n < 1) n = 1;
    const auto target = static_cast<std::size_t>(n);
    // At column 10, a tab to 5 ends the line and puts four blanks on the next. Being exactly at
    // the target adds nothing. Callers rely on this when a long text has run past its field.
    if (column() > target) endline();
    while (column() < target) out_ += ' ';
  }
  void endline() {
    out_ += "\r\n";
    linestart_ = out_.size();
  }

 private:
  std::string& out_;
  std::size_t linestart_;
};

// Dimension k has letter k - 1 of this string. The order is not alphabetical: dimensions 8, 9 and
// 10 are J, O and H.
const char* const dimensionletters = "ABCDEFGJOHKR";

// The run's text: what BLREP.TXT will hold when it is next written.
std::string runtext;
bool runpending = false;  // an every-release run holds text not yet written and printed
// A copy of the lines of the last release held back, because the bend types sheet needs them if
// finishchecklistrun has to print after the caller's own list is gone.
std::vector<store::barline> runlastlines{1};
std::string runlastrelease;

std::string checklistdate() {
  const std::tm tm = core::localnow();
  std::string text = headingdatetext(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  if (settings::gs.parmsline529 == 0) {
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
    text += std::string(" ") + buf;
  }
  return text;
}

// Mid$ on a fixed line: the text written over what stands from column `column`, never longer.
void overwrite(std::string& line, std::size_t column, const std::string& text) {
  // Columns count from 1, so column must be at least 1: 0 would wrap round in the unsigned
  // subtraction.
  for (std::size_t i = 0; i < text.size() && column - 1 + i < line.size(); ++i)
    line[column - 1 + i] = text[i];
}

// Job and release details come from the current records, so these must already be those of the
// release being listed. Each header also advances the shared page count, which checklisttext tests
// to recognise the first page.
void pageheader(textwriter& w, bool formfeed, const std::string& releasename) {
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  if (formfeed) {
    w.put("\f");
    w.endline();
  }
  ++bls.printpagecount;
  w.put(" Page" + core::numstr(bls.printpagecount) + "  Checklist Printout " + "Release " +
        store::filenamewithoutdat(releasename));
  const std::string date = checklistdate();
  // The date ends in column 80: 16 characters start at column 65. If the text on the left already
  // reaches beyond that start, the tab moves the date to the next line.
  w.tab(81 - static_cast<long>(date.size()));
  w.put(date);
  w.endline();
  w.put(core::padright(core::left("       Job Name: " + core::trimvariant(job.jobname), 80), 80));
  w.endline();
  std::string line = core::padright(
      core::left("       Material: " + materials::coatingnamefromcode(rel.matcode) + "   Grade: " +
                     core::padright(core::left(rel.grade, 4), 4),
                 80),
      80);
  overwrite(line, 36, core::trimvariant(rel.materialusage));
  // From column 68 an 80-character line has 13 positions left, exactly the 10 of "Detailer: " and
  // the 3 of the initials.
  overwrite(line, 68, "Detailer: " + core::padright(core::left(rel.inputby, 3), 3));
  w.put(line);
  w.endline();
  w.endline();
  w.put("LIN  QTY SZ/GR   LENGTH CUTLEN    MARK   TYP ----------- DIMENSIONS ------------");
  w.endline();
  w.put(std::string(80, '*'));
  w.endline();
  w.endline();
}

// Lengths print as imperial either when the job is imperial and they are not converted, or when it
// is metric and they are.
bool printedlengthsimperial() {
  const settings::settingsglobals& g = settings::gs;
  return (g.isimperiallengths && !bls.lengthsconverted) || (g.ismetriclengths && bls.lengthsconverted);
}

std::string dimensionitem(const store::barline& l, std::int16_t k) {
  std::string t = core::formatlength(l.dim[static_cast<std::size_t>(k)]);
  t = bending::turnsarcstext(t, l.dim, k, l.typ);
  bending::appendholdcritmark(t, k, l.holddims, -1);
  if (settings::gs.parmsline143 && printedlengthsimperial()) t = core::quarterdigittofraction(t);
  const std::string letter(1, dimensionletters[k - 1]);
  // Both forms are 9 characters wide, so four items fill columns 46 to 81. A text with "FB" or
  // "CR" gives up the colon and the closing blank to get 8 characters instead of 6.
  if (t.find("FB") == std::string::npos && t.find("CR") == std::string::npos)
    return letter + ":" + core::padright(core::left(t, 6), 6) + " ";
  return letter + core::padright(core::left(t, 8), 8);
}

void weightsummary(textwriter& w, std::vector<store::barline>& lines) {
  // totalalllines takes a list it may change, so it works on a copy and the caller's lines stay as
  // they are.
  std::vector<store::barline> copy = lines;
  lines::weighttotals t;
  lines::totalalllines(copy, t, false);
  applyscraptototals(t);
  // This chooses only the heading's wording. The figures are scaled by bls.weightfactor further
  // down, and the two must agree.
  const bool kilograms = weightsinkilograms();
  w.endline();
  w.put(std::string(23, ' ') +
        (kilograms ? "METRIC WEIGHT SUMMARY (KG)" : "IMPERIAL WEIGHT SUMMARY (LBS)"));
  w.endline();
  w.endline();
  static const char* const titles[] = {"  TOTAL", "  STRAIGHT", " LIGHT BENT", " HEAVY BENT"};
  for (int j = 1; j <= 4; ++j) {
    w.tab(18 + 14 * (j - 1));
    w.put(titles[j - 1]);
  }
  w.endline();
  w.put("SIZE");
  for (int j = 1; j <= 4; ++j)
    for (int m = 1; m <= 2; ++m) {
      // The heads end where the figures below end: "   Qty" covers columns 16 to 21 and "Weight"
      // 23 to 28, over seven-wide figures that start at 15 and 22. Each further group stands 14
      // columns to the right.
      w.tab(16 + 14 * (j - 1) + 7 * (m - 1));
      w.put(m == 1 ? "   Qty" : "Weight");
    }
  w.endline();
  w.put(std::string(80, '*'));
  w.endline();
  w.endline();
  static const std::int32_t kinds[] = {lines::groupall, lines::groupstraight, lines::grouplight,
                                       lines::groupheavy};
  const std::int32_t count = materials::mg.materialcount;
  const std::string grade = core::trimvariant(store::stg.currelease.grade);
  for (std::int32_t i = 1; i <= count; ++i) {
    // Materials without pieces get no row. The entry at index count is the totals row, set off by
    // an extra blank line and named without a material lookup.
    if (!(t(i, lines::groupall, lines::qtypieces, 1, 1) > 0)) continue;
    w.endline();
    if (i == count) w.endline();
    std::string name = "TOTALS";
    if (i != count) {
      const materials::materialrecord& r = materials::mg.materials[static_cast<std::size_t>(i)];
      std::string size, longname, gradeout;
      materials::materialdescription(r.mat6, grade, size, longname, gradeout);
      if (core::trimvariant(r.category) == "R" &&
          core::ucase(longname).find('G') != std::string::npos)
        name = core::sizetextbothunitsprint(size) + " Gr " + gradeout;
      else
        name = longname;
    }
    // A name of up to 14 characters shares its row with the first figure at column 15. A longer
    // one pushes the figures to the next line.
    w.put(name);
    for (int j = 1; j <= 4; ++j)
      for (int m = 1; m <= 2; ++m) {
        const double v =
            m == 1 ? t(i, kinds[j - 1], lines::qtypieces, 1, 1)
                   : bls.weightfactor * t(i, kinds[j - 1], lines::qtyweight, 1, 1);
        // The test is made on the rounded value, so a weight of 0.4 leaves its place blank instead
        // of printing 0.
        const double rounded = core::roundhalfeven(v);
        if (rounded > 0) {
          w.tab(15 + 14 * (j - 1) + 7 * (m - 1));
          w.put(core::formatnumberwidth(rounded, 7));
        }
      }
  }
}

std::string sizetext(const store::barline& l) {
  std::string s = core::trimvariant(l.szgr);
  std::string size, description, grade;
  materials::materialdescription(l.szgr, core::trimvariant(store::stg.currelease.grade), size,
                                 description, grade);
  // The size text prints as the line holds it. The grade looked up with the release's grade serves
  // only to decide on the "FX" mark, given to grade 100.
  if (core::trimvariant(grade) == "100") s += " FX";
  return s;
}

std::string laborsuffix(const store::barline& l) { return lines::laborcodesuffix(l); }

// The whole run text is written to disk first, because the printing step is given the file's path
// and not the text. If writing fails, the user is told and nothing is printed.
bool writeandprint(const std::vector<store::barline>& lines, flag start,
                   const std::string& releasename) {
  const std::string path = settings::gs.miscfolder + "BLREP.TXT";
  const platform::fileresult r = platform::writeall(path, runtext);
  if (!r) {
    platform::msgbox("The check list could not be written, so it was not printed:\r\n" + r.error,
                     platform::okonly + platform::exclamation, "Check List Printout");
    return false;
  }
  const std::string title = "Printing For Checklist";
  if (bls.options.printbendtypes) {
    printloadlistpage(0, path, title, start, 9999, -1);
    if (prs.printdialogcancelled) {
      // The cancel flag is cleared here so that it does not linger for a later printout. The bend
      // types sheet is skipped, but the result is still true because the file was written.
      prs.printdialogcancelled = 0;
      return true;
    }
    const std::string sheettitle =
        "Bend Types in Release " + releasename + "  " +
        store::barlistmaterialusage(store::barlistfullpath(releasename));
    printbendtypesforlines(-1, lines, 1, static_cast<std::int32_t>(lines.size()) - 1, sheettitle,
                           0, 0, 0);
    vsprinter().enddoc();
  } else {
    printloadlistpage(0, path, title, start, 9999, 0);
  }
  return true;
}

}  // namespace

// Builds the text of one release and returns it without touching the file or the run text. It does
// advance bls.printpagecount, so page numbers run on from one release to the next unless the count
// is reset in between.
std::string checklisttext(std::vector<store::barline>& lines, flag newfile,
                          const std::string& releasename) {
  const bool rjt = settings::gs.iscustomerrjt != 0;
  std::string out;
  textwriter w(out);
  w.endline();
  // Only the first page of a new file goes without a form feed. A release appended to earlier text
  // starts on a page of its own.
  pageheader(w, !(newfile && bls.printpagecount == 0), releasename);
  int count = 0;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const store::barline& l = lines[n];
    // The count is tested only between bar lines, so one line's dimensions stay together on a
    // page. With 44 counted, a bar with two continuation rows brings it to 47, and the next line
    // opens a new page.
    if (count >= 45) {
      pageheader(w, true, releasename);
      count = 0;
    }
    ++count;
    const std::string number = core::formatnumberwidth(static_cast<double>(n), 3);
    // A deleted line keeps its place and number, so the numbers on the list match the positions in
    // the bar list.
    if (core::isblanktext(l.szgr)) {
      w.put(number + "  ** RECORD DELETED **");
      w.endline();
    } else {
      const std::string s = sizetext(l);
      const std::string head = number + core::formatnumberwidth(l.qty, 5) + " " + s;
      if (materials::isaccessoryline(l)) {
        flag showweight = -1;
        w.put(head + " " + materials::accessoriesweighttext(l, -1, showweight, 0));
        w.endline();
        w.endline();
      } else if (materials::isrebarsize(l)) {
        w.put(head);
        const std::string tag = core::formatlength(l.taglen);
        // Lengths are right-aligned by starting them their own size before a fixed column: a
        // five-character tag length fills columns 20 to 24 and a five-character cut length 27 to
        // 31.
        w.tab(25 - static_cast<long>(tag.size()));
        w.put(tag);
        const std::string cut = core::formatlength(l.cutlen);
        w.tab(32 - static_cast<long>(cut.size()));
        w.put(cut);
        w.put(" " + core::trimvariant(l.mark));
        // The mark starts at column 33 when the fields before it fit, so up to 9 characters leave
        // the type on the same line at column 42. A longer mark sends the type to the next line.
        w.tab(42);
        w.put(core::trimvariant(l.typ) + laborsuffix(l));
        if (bending::linehasbendtype(l)) {
          int c = 0;
          for (std::int16_t k = 1; k <= 12; ++k) {
            // Zero dimensions are passed over and c counts only those printed, so gaps leave no
            // holes and rows fill four across.
            if (l.dim[static_cast<std::size_t>(k)] == 0) continue;
            ++c;
            if (c == 5 || c == 9) {
              ++count;
              if (rjt) {
                w.endline();
                w.endline();
                count += 2;
              }
            }
            // After four items the position is column 82, so the tab to 46 itself ends the line
            // and indents the continuation row.
            if (c == 1 || c == 5 || c == 9) w.tab(46);
            w.put(dimensionitem(l, k));
          }
        }
        w.endline();
      } else {
        w.put(head);
        w.endline();
      }
    }
    if (rjt) {
      w.endline();
      ++count;
    }
  }
  weightsummary(w, lines);
  return out;
}

// During an every-release run the text only collects in memory. The release marked as last writes
// and prints everything at once, and a single release does so straight away.
void printchecklist(std::vector<store::barline>& lines, flag newfile,
                    const std::string& releasename) {
  if (newfile) {
    runtext.clear();
  } else if (!runpending) {
    // Appending outside a run that holds text: what the file holds comes first.
    std::string old;
    const std::string path = settings::gs.miscfolder + "BLREP.TXT";
    runtext = platform::fileexists(path) && platform::readall(path, old) ? old : std::string();
  }
  // The text is added before the run test, so a held release is already in the run text when the
  // function returns early.
  runtext += checklisttext(lines, newfile, releasename);
  if (bls.printingallreleases && !bls.islastreleaseprinted) {
    runpending = true;
    runlastlines = lines;
    runlastrelease = releasename;
    return;
  }
  // The run is marked as done before anything is written, so finishchecklistrun does not print the
  // same text again, even when the write fails.
  runpending = false;
  runlastlines.assign(1, store::barline{});
  // The check list opens no document before this, so its print starts one unless another
  // printout holds one open for it.
  const flag start = core::toflag(newfile || bls.printingallreleases || !vsprinter().isdocopen());
  writeandprint(lines, start, releasename);
  bls.islastreleaseprinted = 0;
}

void finishchecklistrun() {
  // Calling this after a run whose last release did print does nothing.
  if (!runpending) return;
  runpending = false;
  std::vector<store::barline> lines = std::move(runlastlines);
  // A moved-from vector has no dependable contents, so it is put back to the single unused element
  // that the 1-based lists start with.
  runlastlines.assign(1, store::barline{});
  writeandprint(lines, -1, runlastrelease);
}

// Only the text and lines held in memory go back to their start values. A BLREP.TXT already
// written stays, and a later append outside a run reads it again.
void resetchecklist() {
  runtext.clear();
  runpending = false;
  runlastlines.assign(1, store::barline{});
  runlastrelease.clear();
}

}  // namespace printing
