/*
 * Shows a table of numbered preference lines as a two-column grid and writes the typed values back
 * to the file. The constructor loads the lines and fills the grid; from then on edits live in the
 * grid until Saveandrefresh copies them into lines(), which happens on closing and before
 * printing. Searching reads lines(), not the grid. The twin record picks the setup or the CAD
 * preferences, and with them the table, the hooks, the texts and the number of lines.
 */
#include "settings/ui/frmGetparms.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "settings/filesteps.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"

namespace settings {

namespace {

// Positions are kept in the twips the layout is given in; 15 twips to a pixel on a 96 dpi screen.
int px(int twips) { return twips / 15; }

// Without a primary screen a size of 1280 by 1024 is assumed, so the sizing in Form_Load still has
// numbers to work with.
QRect screenrect() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
}

const char* searchtitle = "Parameters Search";

}  // namespace

preferencesscreen::preferencesscreen(const twin& t, QWidget* parent) : QDialog(parent), twin_(t) {
  print_ = new QPushButton("Print Hardcopy", this);
  print_->setObjectName("cmdPrintfile");
  find_ = new QPushButton("Find", this);
  find_->setObjectName("cmdFind");
  grid_ = new platform::qt::qtgrid(this);
  grid_->setObjectName("vaSpread1");
  // The buttons above the grid, Esc to Exit at the grid's right edge; the grid takes the rest of
  // the window and scrolls its lines, so the screen fits any desktop.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(print_);
  buttons->addWidget(find_);
  buttons->addStretch(1);
  // The CAD screen has no exit button: exit_ stays null there, and the loop below has to test for
  // it.
  if (!t.cad) {
    exit_ = new QPushButton("Esc to Exit", this);
    exit_->setObjectName("cmdExit");
    buttons->addWidget(exit_);
    connect(exit_, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Tab goes along the buttons' row as it reads, then into the lines.
    setTabOrder(find_, exit_);
    setTabOrder(exit_, grid_);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(grid_, 1);
  for (QPushButton* b : {print_, find_, exit_})
    if (b) {
      // Buttons in a QDialog are auto-default, so Enter could otherwise press one of them.
      b->setAutoDefault(false);
      // 1215 twips are 81 pixels; a longer caption widens its button.
      b->setMinimumWidth(std::max(px(1215), b->sizeHint().width()));
    }
  connect(find_, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
  connect(print_, &QPushButton::clicked, this, [this] { cmdPrintfile_Click(); });
  Form_Load();
}

// Returns the live table by reference, so what Saveandrefresh stores in it is what gets written.
std::vector<std::string>& preferencesscreen::lines() {
  return twin_.cad ? prefscreenhooks.cadparmslines() : gs.parmslines;
}

void preferencesscreen::Form_Load() {
  setWindowTitle(twin_.caption);
  if (twin_.cad) {
    setWindowFlags(Qt::Window);
  } else {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  }

  // The lines must be read before setupgrid, which copies them into the cells.
  if (twin_.cad) prefscreenhooks.loadcadprefs();
  else readparmsfile();
  setupgrid();

  // As wide as the two columns need, as tall as the screen leaves room for (the title bar and
  // the task bar included), never more than the screen.
  const QRect screen = screenrect();
  int gridwidth = grid_->verticalHeader()->sizeHint().width() + 2 * grid_->frameWidth() +
                  grid_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < grid_->model()->columnCount(); ++c) gridwidth += grid_->columnWidth(c);
  const QMargins m = layout()->contentsMargins();
  const int framewidth = 16, frameheight = 40;
  const int width = std::min(gridwidth + m.left() + m.right(), screen.width() - framewidth);
  // With 1040 pixels available this gives 1040 - 40 - 24 = 976. With 320 the minimum of 300 wins
  // here, and resize below cuts it to 280.
  const int height = std::max(300, screen.height() - frameheight - px(360));
  resize(width, std::min(height, screen.height() - frameheight));
  // Centred across the screen; the lower bound of 0 keeps the left edge visible.
  move(screen.left() + std::max(0, (screen.width() - this->width()) / 2), screen.top());
  grid_->setFocus();
}

void preferencesscreen::setupgrid() {
  auto& g = grid_->grid();
  auto& l = lines();
  g.setfont("courier", 9.75, false);
  g.setmaxcols(2);
  g.setmaxrows(twin_.upper);
  g.setcolumnwidth(1, 42);
  g.setcolumnlocked(1, true);
  g.setcolumnheader(1, twin_.promptheading);
  g.setmaxeditlength(2, 40);
  g.setcolumnwidth(2, 42);
  g.setcolumnheader(2, twin_.inputheading);
  for (int n = 1; n <= twin_.upper; ++n) {
    // Row n shows line n, element 0 being unused; a table shorter than the grid shows blank rows.
    const std::string line = static_cast<std::size_t>(n) < l.size() ? l[static_cast<std::size_t>(n)] : "";
    g.setcelltext(n, 1, prefprompt(line));
    g.setcelltext(n, 2, prefvalue(line));
  }
  g.setactivecell(1, 2);
}

void preferencesscreen::Saveandrefresh() {
  auto& g = grid_->grid();
  auto& l = lines();
  // Lines count from 1, so 800 of them need 801 elements.
  if (l.size() <= static_cast<std::size_t>(twin_.upper)) l.resize(static_cast<std::size_t>(twin_.upper) + 1);
  // Only the value column is taken back; the prompt column is locked.
  for (int n = 1; n <= twin_.upper; ++n) storeprefvalue(l[static_cast<std::size_t>(n)], g.celltext(n, 2));
  if (twin_.cad) {
    prefscreenhooks.savecadprefs();
    core::waitseconds(0.1f);
    // Reading the file back makes the CAD table match what was written.
    prefscreenhooks.loadcadprefs();
    core::waitseconds(0.5f);
  } else {
    writeparmsfile();
    // The decoded settings change only here, after the file is written.
    refreshparmsettings();
    core::waitseconds(0.5f);
  }
}

// Nothing is discarded: QDialog::reject ends in done, which saves first, and Esc takes the same
// way.
void preferencesscreen::cmdExit_Click() { reject(); }

void preferencesscreen::Form_QueryUnload() {
  if (saved_) return;
  // Set before saving, so a second call during the same closing returns at once; Form_Unload
  // clears it for the next showing.
  saved_ = true;
  Saveandrefresh();
}

void preferencesscreen::Form_Unload() {
  searchtext_.clear();
  lastsearch_.clear();
  match_ = 0;
  find_->setText("Find");
  saved_ = false;
}

// Saves while the grid is still up, then closes, then resets the search state.
void preferencesscreen::done(int result) {
  Form_QueryUnload();
  QDialog::done(result);
  Form_Unload();
}

// searchtext_ must already be upper case, since it is compared with the upper-cased line, prompt
// and value together. Only Cancel on a match gives true; an empty range goes straight to the
// closing message.
bool preferencesscreen::searchrange(int a, int b) {
  auto& l = lines();
  for (int n = a; n <= b; ++n) {
    const std::string line = static_cast<std::size_t>(n) < l.size() ? l[static_cast<std::size_t>(n)] : "";
    if (core::ucase(line).find(searchtext_) == std::string::npos) continue;
    core::playdonesound();
    grid_->grid().setactivecell(n, 2);
    find_->setText(QString::fromStdString("Searching for '" + searchtext_ + "'"));
    match_ = n;
    const auto answer = platform::msgbox(searchtext_ + " found on Line" + core::numstr(n) + "\r\n\r\n" +
                                             "Continue Searching for : " + searchtext_,
                                         platform::okcancel, searchtitle);
    if (answer == platform::rescancel) return true;
  }
  core::playerrorsound();
  std::string note = searchtext_ + ": No more occurrences found";
  if (a > 1) note += "\r\n\r\n(search started on line" + core::numstr(a) + ")";
  platform::msgbox(note, platform::okonly, "");
  return false;
}

// lastsearch_ is kept, so the next Find offers the same text again.
void preferencesscreen::finishfind() {
  searchtext_.clear();
  match_ = 0;
  find_->setText("Find");
  grid_->grid().setfocus();
}

void preferencesscreen::cmdFind_Click() {
  // match_ is nonzero only between a hit and finishfind; the text in use is then kept without
  // asking.
  if (match_ == 0) {
    const std::string def = core::isblanktext(searchtext_) ? lastsearch_ : searchtext_;
    searchtext_ = core::ucase(core::trimvariant(platform::inputbox("Enter search string", "Search the Parameters", def)));
  }
  if (core::isblanktext(searchtext_)) {
    core::playerrorsound();
    finishfind();
    return;
  }
  lastsearch_ = searchtext_;
  // Taken before the search moves the active cell. From row 10 the first pass covers 11 to the
  // end, and the second, if wanted, 1 to 10, so each line is visited once.
  const int r = grid_->grid().activerow();
  if (r <= 1) {
    searchrange(1, twin_.upper);
  } else if (!searchrange(r + 1, twin_.upper)) {
    const auto answer = platform::msgbox("Continue Searching for " + searchtext_ + " on LINE 1",
                                         platform::okcancel, searchtitle);
    if (answer != platform::rescancel) searchrange(1, r);
  }
  finishfind();
}

void preferencesscreen::cmdPrintfile_Click() {
  // Saving first puts values just typed into the printout.
  Saveandrefresh();
  auto& l = lines();
  int first = core::textint16upto32000(platform::inputbox("Starting Line Number", "", "1"));
  const int lastused = lastnonblankprefline(l, twin_.upper);
  int last = core::textint16upto32000(platform::inputbox("Ending Line Number", "", std::to_string(lastused)));
  // An answer outside the table falls back to its end of the range: on the setup screen a start of
  // 0 or 900 becomes 1, an end of 900 becomes 800.
  if (first < 1 || first > twin_.upper) first = 1;
  if (last < 1 || last > twin_.upper) last = twin_.upper;
  // The print hook is given this file's path, so the lines must be written before it is called.
  filesteps::writelines(gs.tempfilepath, prefsprintoutlines(l, first, last, twin_.printtitle),
                        filesteps::onfailure::repeat);
  prefscreenhooks.printtextfile(false, gs.parmsline35, 6, gs.tempfilepath, "Printout Setup File", 9999);
  grid_->grid().setfocus();
}

frmGetparms::frmGetparms(QWidget* parent)
    : preferencesscreen({false, "TRILK 97 Preferences Entry Screen", "TRILK 97 Preference Prompt",
                         "TRILK 97 Preference Input", "SETUP FILE PRINTOUT", 800},
                        parent) {
  setObjectName("frmGetparms");
}

// The true flag sends loading, saving and lines() through prefscreenhooks, so those hooks must be
// set before the screen is built.
CADfrmGetparms::CADfrmGetparms(QWidget* parent)
    : preferencesscreen({true, "TrilkCAD Preferences Entry Screen", "TrilkCAD Preference Prompt",
                         "TrilkCAD Preference Input", "TRILKCAD SETUP FILE", 400},
                        parent) {
  setObjectName("CADfrmGetparms");
}

}  // namespace settings
