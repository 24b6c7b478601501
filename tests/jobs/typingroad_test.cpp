// A detailer who knows the program types a whole step in one go, the answers of the boxes it
// will raise included, without looking up: at 30, 60 and 150 ms a key, and at one key a second.
// Each step is one stream of keys from the keyboard: under a real display (Xvfb with openbox)
// the X server's own keyboard types it (xdotool), so each key goes where the window system
// sends it (a box that has gone, a window still losing the keyboard); offscreen each key is
// posted into the program's event queue to the window the window system has focused as it is
// typed. Every file the step writes is the same, byte for byte, at all four speeds, and holds
// what the keys meant.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/linehooks_standin.h"
#include "detailing/nodrawing.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/functiongridview.h"
#include "detailing/menus/bulksort.h"
#include "detailing/menus/menus.h"
#include "detailing/ui/frmSortoptions.h"
#include "functions/engine/sort.h"
#include "functions/inputs/inputslots.h"
#include "support/jobfiles.h"
#include "support/kept.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/ui/frmzBLinputs.h"
#include "printing/pages.h"
#include "printing/ui/FVSP.h"
#include "jobs/ui/frmRelmaster.h"
#include "jobs/ui/screenlinks.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/typeahead.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"
#include "support/typing.h"

namespace {

using namespace typingroad;

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// The keys step `step` of the README's "Your first bar list" gives, in its order, up to and with
// the text `upto`: each key in backticks (`Enter` the Enter key, `Escape` Escape, `Down` Down,
// any other its characters). The roads type the README's own keys, so the two cannot differ.
std::string readmekeys(int step, const std::string& upto) {
  std::ifstream in(TRILK_README);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t road = text.find("## Your first bar list");
  const std::size_t start = text.find("\n" + std::to_string(step) + ". ", road);
  EXPECT_TRUE(road != std::string::npos && start != std::string::npos) << "no step " << step << " in " << TRILK_README;
  if (road == std::string::npos || start == std::string::npos) return "";
  std::string said = text.substr(start, text.find("\n" + std::to_string(step + 1) + ". ", start) - start);
  const std::size_t end = said.find(upto);
  EXPECT_NE(end, std::string::npos) << "step " << step << " no longer says " << upto;
  if (end == std::string::npos) return "";
  said.resize(end + upto.size());
  std::string keys;
  for (std::size_t open = said.find('`'); open != std::string::npos; open = said.find('`', open + 1)) {
    const std::size_t close = said.find('`', open + 1);
    if (close == std::string::npos) break;
    const std::string key = said.substr(open + 1, close - open - 1);
    keys += key == "Enter" ? "\n" : key == "Escape" ? "\x1b" : key == "Down" ? "\x02" : key;
    open = close;
  }
  return keys;
}

void clickcell(QAbstractItemView* view, int row, int col) {
  const QRect r = view->visualRect(view->model()->index(row - 1, col - 1));
  ASSERT_TRUE(r.isValid()) << "cell " << row << "," << col << " is not shown";
  const QPointF at = r.center();
  view->setFocus(Qt::MouseFocusReason);
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &release);
}

// The releases screen of job 1 with `releases`, a detailer typing at `speed` ms a key.
struct releasesday {
  releasesday(int speed, const std::vector<std::string>& releases) : keys(speed) {
    screenroad::writejob("1", releases);
    std::vector<store::releaserecord> rels;
    EXPECT_TRUE(store::readreleasefile("1", rels).ok);
    for (std::size_t i = 1; i < rels.size(); ++i) rels[i].materialusage = core::padright("Caps", 30);
    EXPECT_TRUE(store::writereleasefile("1", rels).ok);
    form.start();
    form.show();
    form.activateWindow();
    EXPECT_TRUE(testsupport::waitforexposed(&form));
    EXPECT_TRUE(testsupport::waitfor([&] { return form.isActiveWindow(); }));
  }
  ~releasesday() { form.reject(); }
  // A click on Rel # of line `row`, and the keys typed straight after it.
  void clickandtype(int row, const std::string& typed, const std::string& step) {
    // The click may raise a box whose loop runs while the keys come: they are typed first.
    keys.type(typed);
    clickcell(form.grid(), row, 2);
    typeall(keys, "", step, &form);
  }
  const store::releaserecord& rel(int index) { return form.screen().rellst[static_cast<std::size_t>(index)]; }
  // The release file as the screen writes it.
  std::string saved() {
    form.screen().saverellst();
    return drive.read(store::releasefilepath("1"));
  }

  bool app = (testsupport::qtapp(), true);  // before the keyboard's timer
  testsupport::tempdrive drive;
  qtboxes boxes;
  jobs::frmRelmaster form;
  keyboard keys;
  boxlog seen;
};

// A release renamed with its question answered in the same stream, and a new release added
// through the offer on the empty line, its answer, number and name typed straight on: the Yes
// answers the rename and the name stays; the offer's Yes puts the prefix in, the number
// completes it and the name goes in the column after it.
TEST(typingroad, aRenameAndANewReleaseTypedWithTheirAnswers) {
  std::string first;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    releasesday day(speed, {"1-1", "1-2"});
    day.clickandtype(2, "1-5\ny\n", "the rename");
    day.clickandtype(3, "y3\nWalls\n", "the new release");
    if (speed == 60) shot(&day.form, "releases");
    if (std::getenv("TRILK_TYPINGLOG")) {
      auto& g = day.form.grid()->grid();
      for (int r = 1; r <= 4; ++r) {
        std::string row;
        for (int c = 1; c <= 8; ++c) row += "[" + g.celltext(r, c) + "]";
        std::fprintf(stderr, "row %d: %s\n", r, row.c_str());
      }
      std::fprintf(stderr, "cell %d,%d\n", g.activerow(), g.activecol());
    }
    EXPECT_EQ(trimmed(day.rel(2).releasenumber), "1-5");
    EXPECT_EQ(trimmed(day.rel(2).materialusage), "Caps") << "a key of the rename's answer reached the list";
    ASSERT_GE(day.form.screen().rellst.size(), 4u);
    EXPECT_EQ(trimmed(day.rel(3).releasenumber), "1-3");
    EXPECT_EQ(trimmed(day.rel(3).materialusage), "Walls");
    sameasfirst(first, day.saved(), "the release file", speed);
  }
}

// The README's step 4: the releases screen of a job without releases, opened with the keys of
// its first release typed straight on after the click: the offer's Yes, the number after the
// prefix and the release's name each land, at every speed.
TEST(typingroad, theReadmesFirstReleaseTypedStraightOnAfterTheClick) {
  const std::string typed = readmekeys(4, "`Walls` `Enter`");
  ASSERT_EQ(typed, "y1\nWalls\n");
  std::string first;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    testsupport::qtapp();
    testsupport::tempdrive drive;
    qtboxes boxes;
    screenroad::writejob("1", {});
    keyboard keys(speed);
    boxlog seen;
    QWidget jobs;  // the jobs screen the click was made on
    jobs.setWindowTitle("JOBMASTER Screen");
    jobs.resize(600, 400);
    jobs.show();
    jobs.activateWindow();
    ASSERT_TRUE(testsupport::waitforexposed(&jobs));
    ASSERT_TRUE(testsupport::waitfor([&] { return jobs.isActiveWindow(); }));
    // As the jobs screen's Releases button opens it: the first offer comes as the screen is
    // set up, before it shows modally. Once every key is in, what the screen holds is noted and
    // the screen closed.
    store::releaserecord rel;
    keys.type(typed);
    QTimer::singleShot(0, &jobs, [&] {
      jobs::frmRelmaster form;
      QTimer done;
      int quiet = 0;
      QObject::connect(&done, &QTimer::timeout, [&] {
        const bool still = keys.typed() && !platform::qt::keystypedahead() && QApplication::activeModalWidget() == &form;
        if (!still) quiet = 0;
        else if (++quiet == 5) {
          if (form.screen().rellst.size() >= 2) rel = form.screen().rellst[1];
          form.reject();
        }
      });
      done.start(40);
      form.start();
      form.exec();
    });
    typeall(keys, "", "the first release");
    EXPECT_EQ(seen.titles.empty() ? "" : seen.titles.front(), "Add New Release 1-   (At Line1)");
    EXPECT_EQ(trimmed(rel.releasenumber), "1-1");
    EXPECT_EQ(trimmed(rel.materialusage), "Walls") << "the name typed after the number was lost";
    sameasfirst(first, drive.read(store::releasefilepath("1")), "the release file", speed);
  }
}

// A day on the detailing screen: job 1's release 1-1, a new list of one empty line, shown with
// the keyboard in the grid and the program's own boxes on screen, and a detailer typing at
// `speed` ms a key.
struct detailingday {
  explicit detailingday(int speed) : keys(speed) {
    screen = screenroad::openemptyrelease(dialogs, "1", "1-1");
    boxes = std::make_unique<qtboxes>();
  }
  ~detailingday() {
    boxes.reset();
    settings::gs.parmsline617 = 0;
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(detailing::formqueryunload());
      }
      delete screen;
    }
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  // The list as saved, byte for byte.
  std::string savedlist() {
    screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    return drive.read(store::barlistfullpath("1-1"));
  }
  const store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  // What the lines hold, for a look at a road being written (TRILK_TYPINGLOG).
  void showlines() {
    if (!std::getenv("TRILK_TYPINGLOG")) return;
    for (int i = 1; i <= detailing::dg.n(); ++i) {
      const store::barline& l = line(i);
      std::string dims;
      for (int k = 1; k <= 12; ++k) dims += " " + std::to_string(l.dim[static_cast<std::size_t>(k)]);
      std::fprintf(stderr, "line %d: code[%s] qty %d sz[%s] tag %d cut %d mark[%s] typ[%s] note[%s] dims%s lbs %d\n", i,
                   trimmed(l.code).c_str(), l.qty, trimmed(l.szgr).c_str(), l.taglen, l.cutlen, trimmed(l.mark).c_str(),
                   trimmed(l.typ).c_str(), trimmed(l.comment).c_str(), dims.c_str(), l.lineweightlbs);
    }
    std::fprintf(stderr, "total: %s, cell %d,%d\n", detailing::dg.controls["txtTotalweight"].caption.c_str(),
                 detailing::dg.zgrid.activerow(), detailing::dg.zgrid.activecol());
  }
  // The keyboard in line `row`'s cell of column `col`.
  void at(int col, int row = 1) {
    detailing::zactivaterowcol(row, col);
    screen->refreshfromstate();
  }

  bool app = (testsupport::qtapp(), true);  // before the keyboard's timer
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  std::unique_ptr<qtboxes> boxes;
  keyboard keys;
  keyboard quick{30};  // what a step needs before the keys it times
  boxlog seen;
};

// The day's lines, each step in one stream with the answers of the boxes it raises: a straight
// line; a comment, the question about copying fields past it (No) and the note that says so,
// and the bar line after it; a LINE whose size box takes the whole size typed straight on,
// "5DD" (size 5, as typed at the box slowly), and Escape out of the function grid that opens
// after it. Each box takes its answer,
// each cell its keys, and the list and the setup preferences are the same at every speed.
TEST(typingroaddetailing, theDaysLinesTypedStraightOnWithTheAnswersOfTheirBoxes) {
  std::string first, firstsetup;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    ASSERT_EQ(settings::parmstext(581), "");
    day.at(15);
    typeall(day.keys, "1\n5\n10-00\n", "the straight line", day.screen);
    day.at(11, 2);
    typeall(day.keys,
            "C\nedge\n"
            "n"    // Copy Fields from prior barline: No
            "\n"   // Setup Preference 581 has just been set for you
            "\n2\n5\n8-00\n",
            "the comment and the line after it", day.screen);
    day.at(11, 4);
    typeall(day.keys,
            "LINE\n"
            "5DD\n"  // Detailing Function: LINE, its size
            "\x1b",  // out of the function grid
            "the LINE", day.screen);
    day.showlines();
    if (speed == 60) shot(day.screen, "day");
    EXPECT_EQ(day.seen.titles,
              (std::vector<std::string>{"Copy Fields from prior barline", "Setup Preference 581 has just been set for you",
                                        "Detailing Function: LINE"}));
    EXPECT_EQ(day.line(1).taglen, 10 * 48);
    EXPECT_EQ(trimmed(day.line(1).code), "") << "a key reached the bar line above the comment";
    EXPECT_EQ(trimmed(day.line(2).code), "C");
    EXPECT_EQ(day.line(3).qty, 2);
    EXPECT_EQ(trimmed(day.line(3).szgr), "5");
    EXPECT_EQ(day.line(3).taglen, 8 * 48);
    EXPECT_EQ(settings::parmstext(581), "N") << "the answer typed for the question";
    EXPECT_EQ(trimmed(day.line(4).code), "LINE");
    EXPECT_EQ(trimmed(day.line(4).szgr), "5") << "the size box took the whole size";
    sameasfirst(first, day.savedlist(), "the list", speed);
    sameasfirst(firstsetup, day.drive.read(settings::parmsfilepath()), "the setup preferences", speed);
  }
}

// A tie whose first hook is left out, its dimensions typed in the bend-dimension popup that the
// Note's Enter opens (Enter on through the letters, the missing hook's row left empty, `-` for
// the standard hook in G and Enter on the last letter, which leaves the popup and the line),
// the answers of the boxes the line's check raises typed straight on (Enter for "Line 2
// WARNING!", `y` for "Short Hook Length") and the next line after them: the tie stays as typed,
// the next line gets its keys, the warning is turned off, at every speed.
TEST(typingroaddetailing, aTieWithoutItsHookTheAnswersOfItsWarningsAndTheNextLine) {
  std::string first, firstsetup;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    ASSERT_EQ(settings::gs.parmsline617, 0);
    day.at(15);
    typeall(day.quick, "1\n5\n10-00\n", "the straight line", day.screen);
    // The tie up to its bend type, typed quickly: only the road from its Note on is timed.
    day.at(15, 2);
    typeall(day.quick, "2\n4\n\n\n401\nT1\n", "the tie's cells", day.screen);
    typeall(day.keys,
            "\n"              // the Note, empty: the bend-dimension popup
            "\n1\n2\n1\n2\n"  // A (the hook left out), B, C, D, E
            "-\n\n"           // G, the standard hook; H, the last letter: the popup and the line left
            "\n"              // Line 2 WARNING!
            "y"               // Turn off warnings for lines with a Short Hook Length?
            "\n6\n4\n5\n",    // the next line from its Code
            "the tie's dimensions, its warnings and the next line", day.screen);
    day.showlines();
    if (speed == 60) shot(day.screen, "tie");
    EXPECT_EQ(day.seen.titles, (std::vector<std::string>{"Line 2 WARNING!", "Short Hook Length"}));
    const store::barline& tie = day.line(2);
    EXPECT_EQ(tie.qty, 2);
    EXPECT_EQ(trimmed(tie.szgr), "4");
    EXPECT_EQ(trimmed(tie.mark), "401");
    EXPECT_EQ(trimmed(tie.typ), "T1");
    EXPECT_EQ(trimmed(tie.comment), "");
    EXPECT_EQ(tie.dim[1], 0) << "the hook left out";
    EXPECT_EQ((std::vector<int>{tie.dim[2], tie.dim[3], tie.dim[4], tie.dim[5]}), (std::vector<int>{48, 96, 48, 96}));
    EXPECT_GT(tie.dim[7], 0) << "G's standard hook";
    const store::barline& next = day.line(3);
    EXPECT_EQ(next.qty, 6);
    EXPECT_EQ(trimmed(next.szgr), "4");
    EXPECT_EQ(next.taglen, 5 * 48);
    EXPECT_EQ(trimmed(next.mark), "");
    EXPECT_EQ(trimmed(next.typ), "");
    EXPECT_NE(settings::gs.parmsline617, 0) << "the y answered the question";
    sameasfirst(first, day.savedlist(), "the list", speed);
    sameasfirst(firstsetup, day.drive.read(settings::parmsfilepath()), "the setup preferences", speed);
  }
}

// A bar of 70 feet over the stock length left with Down, the split question declined with
// Escape and the length warning taken with Enter, the next line typed on after them, and Insert
// on each empty line after it repeating the line above: the long line stays whole, the next line
// gets its keys and the repeats are its copies, at every speed.
TEST(typingroaddetailing, aLineOverStockItsAnswersTheNextLineAndInsertRepeats) {
  std::string first;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    day.at(15);
    typeall(day.keys,
            "1\n5\n70-00\x02"  // the long bar, left with Down
            "\x1b"             // the split question: No
            "\n"               // Line 1 WARNING!
            "\n4\n5\n15-00\x02"
            "\x01\x02\x01",  // Insert repeats the line above, Down, and again
            "the long line, its answers, the next line and its repeats", day.screen);
    day.showlines();
    if (speed == 60) shot(day.screen, "overstock");
    EXPECT_EQ(day.seen.titles, (std::vector<std::string>{"Line 1", "Line 1 WARNING!"}));
    EXPECT_EQ(day.line(1).qty, 1);
    EXPECT_EQ(day.line(1).taglen, 70 * 48) << "the declined split leaves the line as typed";
    ASSERT_GE(detailing::dg.n(), 4);
    for (int i = 2; i <= 4; ++i) {
      SCOPED_TRACE("line " + std::to_string(i));
      EXPECT_EQ(day.line(i).qty, 4);
      EXPECT_EQ(trimmed(day.line(i).szgr), "5");
      EXPECT_EQ(day.line(i).taglen, 15 * 48);
    }
    sameasfirst(first, day.savedlist(), "the list", speed);
  }
}

// Types `typed` one key at a time: each key goes once the program has taken the one before it
// (into the window, or into a box it raised), as fast as it takes them; then waits until no box
// is left up. The keys go from a timer, so a box's own loop sends them on while it is up.
void typeonebyone(keyboard& keys, const std::string& typed, const std::string& step, QWidget* screen) {
  std::deque<char> left(typed.begin(), typed.end());
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (left.empty() || !keys.typed() || platform::qt::keystypedahead()) return;
    keys.type(std::string(1, left.front()));
    left.pop_front();
  });
  tick.start();
  if (!testsupport::waitfor([&] { return left.empty(); }, 30000 + static_cast<int>(typed.size()) * 200))
    ADD_FAILURE() << step << ": the keys were not all taken";
  tick.stop();
  typeall(keys, "", step, screen);
}

// What a line holds, field by field, to compare two lines whole.
std::string fieldsof(const store::barline& l) {
  const auto text = [](const std::string& s) { return "[" + trimmed(std::string(s.c_str())) + "]"; };
  std::string dims;
  for (std::size_t k = 1; k < l.dim.size(); ++k) dims += " " + std::to_string(l.dim[k]);
  return "code" + text(l.code) + " qty " + std::to_string(l.qty) + " sz" + text(l.szgr) + " tag " +
         std::to_string(l.taglen) + " cut " + std::to_string(l.cutlen) + " mark" + text(l.mark) + " typ" + text(l.typ) +
         " note" + text(l.comment) + " ep" + text(l.ep) + " fab" + text(l.fab) + " req " + std::to_string(l.req) +
         " times " + std::to_string(l.times) + " group " + std::to_string(l.functiongroup) + " call " +
         std::to_string(l.callno) + " lbs " + std::to_string(l.lineweightlbs) + " dims" + dims;
}

// A box that inserts or splits lines, answered, and the next line typed straight on after it:
// the lines the program made stand whole (every field as the same keys make them with no line
// typed after), and the typed line goes in after them, at 30 ms a key and one key at a time.
// The 60-feet split of a bar left with Down (Enter takes the offered stock and lap; the short
// piece is a line of its own), at the list's end, before a line typed earlier and on the last
// row of a page; a LINE function's generated lines after its Y; the varying set that "V" in the
// Qty under two lines makes of them.
TEST(typingroaddetailing, theLinesABoxMadeStandUnderTheNextLineTypedOn) {
  namespace in = functions::inputs;
  const auto bar = [](int qty, const char* size, int feet, const char* mark = "") {
    store::barline l;
    l.qty = static_cast<std::int16_t>(qty);
    l.szgr = core::padright(size, 12);
    l.taglen = feet * 48;
    l.mark = core::padright(mark, 8);
    return l;
  };
  struct insertion {
    std::string name;
    std::vector<store::barline> list;  // the lines already there (1..)
    int at;  // the line the box comes at (0: the last row of the first page)
    int col;  // the cell the keys start in
    int above;  // lines above it that the box's lines replace
    std::string keys;  // up to the box's answers
    std::string title;  // the box's first (empty: "Line " and the line)
    std::string next = "\n4\n5\n15-00\x02";  // the line typed on after, from where the keys are
  };
  std::string function = "LINE\n5\n100-00\n10-00\n1-00\n40-00\n";
  for (int q = in::line::lap; q < in::line::questions; ++q) function += "\n";
  function += "Y\n";
  const std::string split = "\n2\n5\n70-00\x02\n";  // from Code, left with Down, Enter at the box
  const int rows = 25;
  std::vector<store::barline> page(static_cast<std::size_t>(rows) - 1, bar(4, "4", 5));
  const std::vector<insertion> cases = {
      {"the split at the list's end", {}, 1, 11, 0, split, ""},
      {"the split above a line", {store::barline{}, bar(3, "6", 9)}, 1, 11, 0, split, ""},
      {"the split on a page's last row", page, 0, 11, 0, split, ""},
      {"a function's generated lines", {}, 1, 11, 0, function, "Detailing Function: LINE"},
      // The Enter that hands in the V moves on a cell once the set is made: the keys go on in Qty.
      {"a varying set", {bar(2, "5", 10, "5A"), bar(2, "5", 20)}, 3, 15, 2, "V\n5\ny", "Varied Lengths Function",
       "4\n5\n15-00\x02"},
  };
  for (const insertion& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> made;  // the lines the box made, with no line typed after
    int first = 0, last = 0;
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE(way == 0 ? "no line after" : way == 1 ? "a key every 30 ms" : "one key at a time");
      detailingday day(30);
      ASSERT_NE(day.screen, nullptr);
      detailingtest::linesasgenerated();
      struct back {
        ~back() { detailingtest::linehooksback(); }
      } hooksback;
      const int at = c.at > 0 ? c.at : detailing::dg.rowsperpage;
      ASSERT_LE(at, rows + 1);
      const int below = std::max(0, static_cast<int>(c.list.size()) - at);  // lines typed before under it
      if (!c.list.empty()) {
        auto& list = detailing::dg.linearray;
        list.assign(1, store::barline{});
        for (const store::barline& l : c.list) list.push_back(l);
        list.resize(static_cast<std::size_t>(std::max(at, static_cast<int>(c.list.size()))) + 1);
        for (std::size_t i = 1; i < list.size(); ++i) list[i].line = static_cast<std::int16_t>(i);
        detailing::showgridpageofindex(1);
      }
      day.at(c.col, at);
      const std::string keys = c.keys + (way == 0 ? "" : c.next);
      if (way == 2) typeonebyone(day.keys, keys, c.name, day.screen);
      else typeall(day.keys, keys, c.name, day.screen);
      day.showlines();
      ASSERT_FALSE(day.seen.titles.empty());
      EXPECT_EQ(day.seen.titles.front(), c.title.empty() ? "Line " + std::to_string(at) : c.title);
      if (way == 0) {
        first = at - c.above;
        last = detailing::dg.n() - below;
        while (last > first && store::islineblank(day.line(last))) --last;
        for (int i = first; i <= last; ++i) made.push_back(fieldsof(day.line(i)));
        ASSERT_GE(made.size(), 2u) << "the box made no line";
        continue;
      }
      for (int i = first; i <= last; ++i)
        EXPECT_EQ(fieldsof(day.line(i)), made[static_cast<std::size_t>(i - first)]) << "line " << i;
      ASSERT_GE(detailing::dg.n(), last + 1);
      EXPECT_EQ(day.line(last + 1).qty, 4) << "line " << last + 1;
      EXPECT_EQ(trimmed(day.line(last + 1).szgr), "5") << "line " << last + 1;
      EXPECT_EQ(day.line(last + 1).taglen, 15 * 48) << "line " << last + 1;
    }
  }
}

// A bent line whose mark does not match its size: the mark box's answer typed straight on, a
// capital with Shift, then the bend type and Down with the line check's warning taken with
// Enter: the box takes its whole answer and the bend type lands after the mark, at every speed.
TEST(typingroaddetailing, theMarkBoxTakesItsAnswerTypedOn) {
  std::string first;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    settings::gs.parmsline14 = -1;  // marks are checked against the size
    day.at(15);
    typeall(day.quick, "2\n5\n", "the quantity and size", day.screen);
    day.at(20);
    typeall(day.keys,
            "601\n"
            "M\n"      // Mark does not match size: the size's mark
            "17\x02"   // the bend type, and Down
            "\n",      // Line 1 WARNING!
            "the mark, its box, the bend type and the warning", day.screen);
    settings::gs.parmsline14 = 0;
    day.showlines();
    EXPECT_EQ(day.seen.titles, (std::vector<std::string>{"Mark does not match size", "Line 1 WARNING!"}));
    EXPECT_EQ(trimmed(day.line(1).mark), "501");
    EXPECT_EQ(trimmed(day.line(1).typ), "17");
    EXPECT_EQ(trimmed(day.line(1).comment), "");
    sameasfirst(first, day.savedlist(), "the list", speed);
  }
}

// A function code typed in Code, its size box's answer (capitals and all) and Escape out of the
// function grid typed straight on: the box takes the whole size and none of its keys reaches
// the grid, at every speed.
TEST(typingroaddetailing, theFunctionSizeBoxesTakeTheirAnswerTypedOn) {
  struct function {
    std::string code, size;
  };
  for (const function& f : {function{"CIRC", "5"}, function{"MESH", "SW2.1"}}) {
    std::string first;
    for (int speed : speedstotype()) {
      SCOPED_TRACE(f.code + ", a key every " + std::to_string(speed) + " ms");
      detailingday day(speed);
      ASSERT_NE(day.screen, nullptr);
      day.at(11);
      typeall(day.keys, f.code + "\n" + f.size + "\n\x1b", "the function, its size and Escape", day.screen);
      day.showlines();
      EXPECT_EQ(day.seen.titles, std::vector<std::string>{"Detailing Function: " + f.code});
      EXPECT_EQ(trimmed(day.line(1).code), f.code);
      EXPECT_EQ(trimmed(day.line(1).szgr), f.size) << "the size box took the whole size";
      EXPECT_FALSE(day.screen->functionview()->grid()->isVisible()) << "Escape left the function grid";
      sameasfirst(first, day.savedlist(), "the list", speed);
    }
  }
}

// The Release button and the next release's number with the line for its list typed straight
// after the click: the release box takes the number, the list being left keeps its line as it
// was, and the line lands in the new release's list once it is up, at every speed.
TEST(typingroaddetailing, aReleaseSwitchWithTheFirstLineOfTheNextListTypedOn) {
  std::string firstleft, firstnew;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    screenroad::writejob("1", {"1-1", "1-2"});
    day.at(15);
    typeall(day.quick, "1\n5\n10-00\n", "the line of the list left", day.screen);
    QPushButton* release = nullptr;
    for (auto* b : day.screen->findChildren<QPushButton*>())
      if (b->text() == "Release") release = b;
    ASSERT_NE(release, nullptr);
    day.keys.type("1-2\n"            // Enter Release Number
                  "\n3\n4\n6-00\n");  // the new list's first line, from its Code
    QTimer::singleShot(0, release, [release] { release->click(); });
    typeall(day.keys, "", "the release and the line after it", day.screen);
    day.showlines();
    EXPECT_EQ(day.seen.titles, std::vector<std::string>{"Enter Release Number"});
    EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "1-2");
    std::vector<store::barline> left(2);
    ASSERT_TRUE(store::readbarlistlines("1-1", left).ok);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left[1].qty, 1);
    EXPECT_EQ(trimmed(left[1].szgr), "5");
    EXPECT_EQ(left[1].taglen, 10 * 48) << "the list left was changed";
    EXPECT_EQ(day.line(1).qty, 3);
    EXPECT_EQ(trimmed(day.line(1).szgr), "4");
    EXPECT_EQ(day.line(1).taglen, 6 * 48);
    sameasfirst(firstleft, day.drive.read(store::barlistfullpath("1-1")), "the list left", speed);
    day.screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    sameasfirst(firstnew, day.drive.read(store::barlistfullpath("1-2")), "the new release's list", speed);
  }
}

// New Release from a release that has no list file yet, its line typed: the offer's Yes, the new
// release's number and name, Escape out of the releases screen and Yes to the first list of the
// new release, typed straight on after the click. No list is made under the open release, its
// line is saved in its own list as it is left, and the new release opens, at every speed.
TEST(typingroaddetailing, aNewReleaseAnsweredAndEscapedFromAReleaseWithoutAListYet) {
  std::string firstleft;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    testsupport::kept links(detailing::screenhooks);
    jobs::installscreenlinks();
    screenroad::writejob("1", {"1-1", "1-2"});
    ASSERT_TRUE(detailing::leavingreleasesub());
    ASSERT_TRUE(detailing::openrelease("1", "1-2"));
    ASSERT_EQ(trimmed(store::stg.currelease.releasenumber), "1-2");
    const std::string open = store::barlistfullpath("1-2");
    ASSERT_FALSE(platform::fileexists(open));
    day.at(15);
    typeall(day.quick, "5\n4\n12-00\n", "the open release's line", day.screen);
    QPushButton* newrelease = nullptr;
    for (auto* b : day.screen->findChildren<QPushButton*>())
      if (b->text() == "New Release") newrelease = b;
    ASSERT_NE(newrelease, nullptr);
    day.keys.type("y"            // Add New Release 1-   (At Line3)
                  "3\nFootings\n"  // its number after the prefix, and its name
                  "\x1b"         // out of the releases screen
                  "y");          // Create Detailing (.det) file for: 1-3?
    // A box the keys left waiting fails the step instead of holding it for ever.
    QTimer watchdog;
    watchdog.setInterval(1000);
    int waited = 0;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      if (++waited < 60) return;
      if (QWidget* box = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "still waiting in " << box->windowTitle().toStdString();
        box->close();
      }
    });
    watchdog.start();
    QTimer::singleShot(0, newrelease, [newrelease] { newrelease->click(); });
    typeall(day.keys, "", "the new release, Escape and its first list", day.screen);
    watchdog.stop();
    day.showlines();
    EXPECT_EQ(day.seen.titles,
              (std::vector<std::string>{"Add New Release 1-   (At Line3)", "Job 1 RELEASES Screen -  (TrilkCAD)",
                                        "Create Detailing (.det) file for: 1-3?"}));
    EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "1-3") << "the new release did not open";
    std::vector<store::barline> left(2);
    ASSERT_TRUE(store::readbarlistlines("1-2", left, true).ok);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left[1].qty, 5) << "the open release's line was not saved in its list";
    EXPECT_EQ(left[1].taglen, 12 * 48);
    const std::vector<std::string> releases = testsupport::releasenumbersof("1");
    EXPECT_EQ(releases, (std::vector<std::string>{"1-1", "1-2", "1-3"}));
    sameasfirst(firstleft, day.drive.read(open), "the list left", speed);
  }
}

// The keys typed right after a box's answer while the window manager is too busy to hand the
// keyboard on (held still here): they reach the window the box came over, not the desktop
// under the pointer or no window at all.
TEST(typingroad, theKeysAfterABoxsAnswerReachTheWindowUnderItWhileTheWindowManagerIsBusy) {
  testsupport::qtapp();
  const char* wm = std::getenv("TRILK_WM_PID");
  if (!realdisplay() || !wm || std::atoi(wm) <= 0) GTEST_SKIP() << "typed under a real display with its window manager";
  const pid_t wmpid = static_cast<pid_t>(std::atoi(wm));
  qtboxes boxes;
  QWidget screen;
  screen.setWindowTitle("Screen");
  auto* field = new QLineEdit(&screen);
  // Away from the pointer, which goes to a corner no window covers: a key the window server
  // sends where the pointer is would reach no window of the program's.
  screen.setGeometry(20, 60, 320, 120);
  field->setGeometry(10, 10, 300, 30);
  (void)std::system("xdotool mousemove 1360 760 >/dev/null 2>&1");
  screen.show();
  screen.activateWindow();
  field->setFocus();
  ASSERT_TRUE(testsupport::waitfor([&] { return QGuiApplication::focusWindow() == screen.windowHandle(); }));
  struct held {
    pid_t pid;
    explicit held(pid_t p) : pid(p) { ::kill(pid, SIGSTOP); }
    ~held() { ::kill(pid, SIGCONT); }
  };
  std::optional<held> still;
  keyboard keys(30);
  // Once the box has the keyboard the window manager is held and the answer typed, with the
  // keys after it.
  QTimer watch;
  watch.setInterval(10);
  int looks = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || QGuiApplication::focusWindow() != box->windowHandle()) {
      // A box that never gets the keyboard is closed, so the step fails instead of waiting.
      if (box && ++looks == 2000) {
        ADD_FAILURE() << "the box never got the keyboard";
        box->close();
      }
      return;
    }
    watch.stop();
    still.emplace(wmpid);
    keys.type("\nabc");
  });
  watch.start();
  std::string answer = "none";
  QTimer::singleShot(0, &screen, [&] { answer = platform::ui().inputbox("A note", "Enter Note Line", "kept"); });
  EXPECT_TRUE(testsupport::waitfor(
      [&] { return answer != "none" && keys.typed() && !platform::qt::keystypedahead(); }, 10000));
  testsupport::waitfor([] { return false; }, 100);
  still.reset();
  EXPECT_EQ(answer, "kept");
  EXPECT_EQ(field->text().toStdString(), "abc") << "the keys after the box's answer were lost";
}

}  // namespace

// The bar list printout started with the keys of its boxes typed straight on: Enter for the F
// value (all lines), `n` for "Sort & Accumulate", Enter for the printout's choices, the printer
// box and the note line, Escape out of the preview and `n` for the ASA file's "File Creation":
// each box takes its own answer, the list prints as it stands, unsorted, and no sort options are
// written, at every speed.
TEST(typingroaddetailing, aPrintoutWithTheAnswersOfItsBoxesTypedOn) {
  testsupport::qtapp();
  // The preview is a window of its own that the offscreen platform may never give the
  // keyboard to: the printout is typed from the X keyboard only.
  if (!realdisplay()) GTEST_SKIP() << "typed under a real display";
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed);
    ASSERT_NE(day.screen, nullptr);
    // A key lost on the way leaves a box waiting for it: the step fails instead of waiting
    // for ever.
    QTimer watchdog;
    watchdog.setInterval(1000);
    int waited = 0;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      if (++waited < 120) return;
      if (QWidget* box = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "still waiting in " << box->windowTitle().toStdString();
        box->close();
      }
    });
    watchdog.start();
    printing::installsettingshooks();
    printing::installprintpreview();
    detailing::installmenus();
    printing::installbarlistdialog();
    printing::installbarlistmenu();
    // A Yes to the sort would bring the sort options, whose Okay writes them.
    testsupport::kept sorts(functions::sorthooks);
    detailing::installsortoptionsdialog();
    std::vector<std::string> printed;  // the sizes of the lines printed, in order
    const auto print = detailing::menuhooks.printbarlist;
    detailing::menuhooks.printbarlist = [&](std::vector<store::barline>& lines, const detailing::printheadings& h,
                                            core::flag a, core::flag b, const store::jobrecord& job,
                                            const store::releaserecord& rel) {
      for (std::size_t i = 1; i < lines.size(); ++i) printed.push_back(trimmed(lines[i].szgr));
      return print(lines, h, a, b, job, rel);
    };
    // Sorted, the #8 bars would come first.
    day.at(15);
    typeall(day.quick, "1\n4\n10-00\n", "the first line", day.screen);
    day.at(15, 2);
    typeall(day.quick, "2\n8\n20-00\n", "the second line", day.screen);
    detailing::dg.linearray[1].fab = "A";  // an F field: the printout asks which lines
    const std::string sortoptions = settings::gs.systemfolder + "parmsort.TXT";
    ASSERT_FALSE(core::fileexists(sortoptions));
    // The keys typed at once after the menu's button, as a detailer types on after the click:
    // the README's own. Enter for the F value (all lines), n for the sort, Enter for the
    // printout's choices, the printer box and no note line, Escape out of the preview and n
    // for the ASA file.
    const std::string typed = readmekeys(9, "ASA file (`n`)");
    ASSERT_EQ(typed, "\nn\n\n\n\x1bn");
    day.keys.type(typed);
    QTimer::singleShot(0, [] { detailing::miscmenuclick("cmdPrintbarlist"); });
    typeall(day.keys, "", "the printout", day.screen);
    EXPECT_EQ(day.seen.titles,
              (std::vector<std::string>{"Barlist Printout", "Sort & Accumulate", "Barlist Printout Choices",
                                        "Bar List Printout - Printer Dialog Box", "Enter Note Line", "Bar List",
                                        "File Creation"}));
    EXPECT_EQ(printed, (std::vector<std::string>{"4", "8"})) << "the list printed as it stands";
    EXPECT_FALSE(core::fileexists(sortoptions)) << "the sort options were written";
    EXPECT_EQ(detailing::dg.n(), 2);
    detailing::resetmenuhooks();
    detailing::resetsortoptionsdialog();
  }
}

