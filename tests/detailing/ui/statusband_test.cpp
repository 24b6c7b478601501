// Whatever note the detailing window's status bar holds (a save's result, a refusal, a wait for
// another workstation's save, a function's count, the drawing's count, the job tracker's word),
// Save, Release, Menu and every row of the grid stand where they stood with no note, at every
// window width from the half screen beside the drawing to the whole small display. A note longer
// than its band is cut with its whole text a hover away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/nodrawing.h"
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/qt/qtgrid.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"
#include "support/typing.h"

namespace {

using detailing::CADfrmBarlst;

// Where the detailer's pointer goes: the three buttons and each row of the grid, in the
// window's own coordinates.
struct layout {
  std::vector<QRect> places;
  std::vector<std::string> names;
  bool operator==(const layout& o) const { return places == o.places; }
};

layout measure(CADfrmBarlst* screen) {
  layout l;
  for (const char* name : {"cmdSavefile", "cmdRelease", "cmdMiscmenu"}) {
    auto* b = screen->findChild<QPushButton*>(name);
    l.places.push_back(b ? QRect(b->mapTo(screen, QPoint(0, 0)), b->size()) : QRect());
    l.names.push_back(name);
  }
  auto* grid = screen->gridview();
  l.places.push_back(QRect(grid->viewport()->mapTo(screen, QPoint(0, 0)), grid->viewport()->size()));
  l.names.push_back("the grid's rows' box");
  for (int r = 0; r < grid->model()->rowCount(); ++r) {
    const QRect row = grid->visualRect(grid->model()->index(r, 0));
    l.places.push_back(QRect(grid->viewport()->mapTo(screen, row.topLeft()), QSize(grid->viewport()->width(), row.height())));
    l.names.push_back("row " + std::to_string(r + 1));
  }
  return l;
}

std::string differences(const layout& was, const layout& now) {
  std::string out;
  for (std::size_t k = 0; k < was.places.size() && k < now.places.size(); ++k) {
    if (was.places[k] == now.places[k]) continue;
    const QRect a = was.places[k], b = now.places[k];
    char line[200];
    std::snprintf(line, sizeof line, "%s: %d,%d %dx%d -> %d,%d %dx%d\n", was.names[k].c_str(), a.x(), a.y(), a.width(),
                  a.height(), b.x(), b.y(), b.width(), b.height());
    out += line;
  }
  return out;
}

void settle() {
  for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
  testsupport::waitfor([] { return false; }, 20);
}

// How a note reaches the bar: as the screen's save and the mirror's word do (the bar's message),
// as a function's or the drawing's count does (the notice the screen shows at its refresh), as a
// wait does (the toolkit's wait note, over the message and given back), or as the job tracker's
// word does (the status line's label beside the note).
enum class way { message, notice, wait, statusline };

struct note {
  std::string kind;
  way how;
  std::string text;
};

const std::string longpath =
    "/srv/shares/detailing/TRILKCAD/JOBS/2027-INTERCHANGE-NORTH-APPROACH-STRUCTURES/RELEASES/"
    "WWWWWWWWWWWW.DET";
const std::string longholder = "administrator on WORKSTATION-DETAILING-12 (process 4194304) since 23:59:59";

// The longest of each note the program writes, with the longest names it can hold.
std::vector<note> programnotes() {
  const std::string name = "WWWWWWWWWWWW.DET";
  return {
      {"a save", way::message, "Saved " + name + " at 23:59:59"},
      {"a save refused", way::message, "NOT saved: " + name},
      {"no release", way::message, "Nothing saved: no release is open"},
      {"view only", way::message, "Not saved: " + name + " is open to view only"},
      {"the mirror's refusal", way::message, std::string("Not saved: ") + detailing::mirrorreadonlytext},
      {"the mirror", way::message, detailing::mirrorreadonlytext},
      {"a refusal", way::message,
       "Saved " + name + " at 23:59:59; its release weights were NOT stored: The file " + longpath +
           " is being saved by " + longholder + ", so nothing was written.; the job's weights were NOT stored: The "
           "file " + longpath + " waits for " + longholder + ", whose save waits its turn at the lock"},
      {"a wait", way::wait, "Waiting for " + longholder + " to finish saving " + longpath + "..."},
      {"a function's count", way::notice, "99999 lines generated for the WWWW function on line 99999."},
      {"a function left without Y", way::notice,
       "No lines generated for the WWWW function on line 99999: \"Act Y/N\" was not answered Y. Its answers are "
       "kept."},
      {"a function that failed", way::notice,
       "No lines generated for the WWWW function on line 99999; the lines it had are kept."},
      {"the drawing's count", way::notice, "1 line generated for the MESH function on line 99999."},
      {"the job tracker", way::statusline, "Job Tracker not answering: changes are kept for the next sync"},
  };
}

// Notes of every length, of words and of one long word, and one of several lines.
std::vector<note> generatednotes() {
  std::vector<note> out;
  std::minstd_rand random(148);
  const char* words[] = {"Saved", "the", "release", "weights", "NOT", "stored:", "WORKSTATION-12", "lock", "a", "is"};
  for (int length = 1; length <= 700; length += 53) {
    std::string text;
    while (static_cast<int>(text.size()) < length) text += std::string(words[random() % 10]) + " ";
    out.push_back({"words, " + std::to_string(length) + " characters", way::message, text});
  }
  out.push_back({"one long word", way::message, std::string(400, 'W')});
  out.push_back({"lines", way::message, "first line\nsecond line\nthird line\nfourth line"});
  return out;
}

class statusband : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    screen = screenroad::openemptyrelease(dialogs, "148", "148-1");
  }
  void TearDown() override {
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(detailing::formqueryunload());
      }
      delete screen;
    }
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  // Shows the note as the program does, checks the places against `was`, and takes the note
  // away again.
  void shownote(const note& n, const layout& was) {
    SCOPED_TRACE(n.kind);
    QStatusBar* bar = screen->statusBar();
    auto* band = bar->findChild<QLabel*>("statusnote");
    ASSERT_NE(band, nullptr);
    const QString whole = QString::fromStdString(n.text);
    std::optional<typingroad::qtboxes> toolkit;
    std::optional<platform::waitingfor> waiting;
    switch (n.how) {
      case way::message: bar->showMessage(whole); break;
      case way::notice:
        detailing::fcg.notice = n.text;
        screen->refreshfromstate();
        break;
      case way::wait:
        toolkit.emplace();
        bar->showMessage("Saved 148-1.DET at 10:00:00");
        waiting.emplace(n.text);
        break;
      case way::statusline:
        toolkit.emplace();
        platform::ui().statusline(n.text);
        break;
    }
    settle();
    const layout now = measure(screen);
    EXPECT_TRUE(now == was) << "moved by the note:\n" << differences(was, now);
    if (n.how != way::statusline) {
      EXPECT_EQ(bar->currentMessage(), whole);
      EXPECT_EQ(band->toolTip(), whole);
      EXPECT_EQ(band->accessibleDescription(), whole);
      // Shown whole, or its beginning and an ellipsis; inside the band either way.
      const QString shown = band->text();
      const QString more(QChar(0x2026));
      if (shown != whole) {
        EXPECT_TRUE(shown.endsWith(more)) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.left(shown.size() - 1).trimmed())) << shown.toStdString();
      }
      const QRect need = band->fontMetrics().boundingRect(QRect(0, 0, band->contentsRect().width(), 100000),
                                                          Qt::TextWordWrap | Qt::AlignLeft, shown);
      EXPECT_LE(need.height(), band->contentsRect().height()) << "the note runs out of its band";
      EXPECT_LE(need.width(), band->contentsRect().width()) << "the note runs out of its band";
      EXPECT_TRUE(bar->rect().contains(band->geometry()));
    }
    if (waiting) {
      waiting.reset();
      EXPECT_EQ(bar->currentMessage().toStdString(), "Saved 148-1.DET at 10:00:00") << "the wait gave back the note";
    }
    if (n.how == way::statusline) platform::ui().statusline("");
    bar->clearMessage();
    toolkit.reset();
    settle();
    EXPECT_TRUE(measure(screen) == was) << "moved once the note went:\n" << differences(was, measure(screen));
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  CADfrmBarlst* screen = nullptr;
};

TEST_F(statusband, noNoteMovesTheButtonsOrTheGridsRowsAtAnyWidth) {
  std::vector<note> notes = programnotes();
  for (const note& n : generatednotes()) notes.push_back(n);
  const int bandheight = screen->statusBar()->findChild<QLabel*>("statusnote")->height();
  for (const int width : {640, 683, 1042, 1366}) {
    SCOPED_TRACE("the window " + std::to_string(width) + " wide");
    screen->resize(width, 700);
    settle();
    ASSERT_EQ(screen->width(), width);
    const layout was = measure(screen);
    for (const note& n : notes) shownote(n, was);
    EXPECT_EQ(screen->statusBar()->findChild<QLabel*>("statusnote")->height(), bandheight)
        << "the band's height follows the width";
  }
}

}  // namespace
