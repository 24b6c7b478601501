/*
 * Shows text files in modal windows: a plain text box for the scratch file, and a grid of one to
 * three columns laid out by the prs globals. The text box goes through showfile, which reads the
 * file, fills the window and hands it to showviewer. The grid window reads its file in its
 * constructor, so showviewfilebig() asks ok() before showing it. The overload with settings puts
 * them into prs around that call, because the window reads prs both while it is built and while it
 * is open. Both kinds are placed through insidedesktop.
 */
#include "printing/ui/frmViewfile.h"

#include "platform/qt/fonts.h"

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "printing/helpers.h"
#include "printing/surface.h"

namespace printing {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

// The screen's size and the pixels of a length in twips.
QRect screenrect() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}
double pixelspertwip() {
  QScreen* s = QGuiApplication::primaryScreen();
  // An inch has 1440 twips, so at 96 dots per inch a pixel is 15 twips.
  return (s ? s->logicalDotsPerInch() : 96.0) / 1440.0;
}

// The frame the window manager draws about a window, as a window of the program already shown
// has it; where none shows one yet, a usual title bar and borders.
QMargins windowframe() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && !(w->windowFlags() & Qt::FramelessWindowHint)) {
      const QRect outer = w->frameGeometry(), inner = w->geometry();
      // Each margin is the distance between the outer and inner edge: a frame starting at 100
      // around a client area starting at 104 gives 4.
      const QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
      // Margins of all zeros tell nothing about a frame, so the next window is tried.
      if (!m.isNull()) return m;
    }
  return {4, 30, 4, 4};
}

// The window's place moved and cut so the window with its frame stands inside the desktop's
// free area.
QRect insidedesktop(const QRect& wanted) {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return wanted;
  const QMargins m = windowframe();
  // setGeometry places the client area without its frame, so the free area is made smaller by the
  // frame first.
  const QRect free = s->availableGeometry().adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  // The size is cut before any move, so the window fits and pushing it in from one side cannot
  // push it out at the other.
  QRect r(wanted.topLeft(), wanted.size().boundedTo(free.size()));
  if (r.right() > free.right()) r.moveRight(free.right());
  if (r.left() < free.left()) r.moveLeft(free.left());
  if (r.top() < free.top()) r.moveTop(free.top());
  // A window placed below a row keeps its top and is cut at the desktop's foot; only where
  // little of it would be left does it move up.
  if (r.bottom() > free.bottom()) {
    // QRect's bottom is the last row inside, hence the + 1. With the free area ending at row 999
    // and a height of 600, a top of 700 leaves 300 rows and the window is cut to them; a top of
    // 950 leaves only 50, so it keeps its height and moves up to 400. A window of 100 rows or less
    // is never cut, only moved.
    if (free.bottom() - r.top() + 1 >= std::min(r.height(), 100))
      r.setBottom(free.bottom());
    else
      r.moveBottom(free.bottom());
  }
  return r;
}

QFont courier975() {
  return platform::qt::fixedfont(9.75);
}

void showfile(const std::string& path, const QRect& geometry) {
  std::vector<std::string> lines;
  if (platform::fileresult r = platform::readlines(path, lines); !r.ok) {
    // Every failed read is reported as a missing file, with the reader's own error below it when
    // there is one; no window is made.
    platform::msgbox(path + "\r\n\r\nfile missing" + (r.error.empty() ? std::string() : "\r\n" + r.error),
                     platform::okonly + platform::exclamation, "View File");
    return;
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  frmViewfile viewer;
  viewer.Text1->setPlainText(qs(text));
  viewer.Text1->setReadOnly(true);
  viewer.setGeometry(insidedesktop(geometry));
  showviewer(viewer);
}

}  // namespace

frmViewfile::frmViewfile(QWidget* parent) : QDialog(parent) {
  setObjectName("frmViewfile");
  setWindowTitle("View File - Click on X to Exit");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // showfile keeps the viewer on the stack, so Qt must not delete it on closing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setFont(courier975());
  // Without wrapping, columns made with spaces stay lined up.
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(Text1);
}

const std::vector<std::string>& entrytipslines() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> lines = {
      "Entry Tips:",
      "",
      "In most screens, the plus key takes you to the start of the next line.",
      "Use the HOME key to take you to the first line on the screen.",
      "Press the HOME key twice to go to the first line of the file.",
      "The END key takes you to the bottom of the screen.",
      "Press the END key twice to go to the last line of the file.",
      "",
      "Press the PAGE DOWN key to go the next screen of lines.",
      "Press the PAGE UP key to go the previous screen of lines.",
      "The 4 arrow keys will let you navigate around the cells of many screens.",
      "In Estimating/Standalone Detailing, the F12 key jumps to the Note field.",
      "In Estimating/Standalone Detailing, the F10 key jumps to the Code field.",
      "In Estimating/Detailing, the F9 key displays the generated barlines for a function.",
      "In Estimating/Detailing, right-click on the Note field for a text search in notes,comments.",
      "",
      "In most cases, to edit a pre-existing entry, press SPACEBAR then back-",
      "arrow to edit; or, start typing to append to the current text.",
      "",
      "The field prompts provide advice & shortcuts on entering data; these can",
      "be found in the white box at the bottom of some entry screens.",
      "",
      "Use 'Copy and Paste' to duplicate, or 'Cut and Paste' to move an entry",
      "Hold the control key (Ctrl key) down and press the C key to 'COPY'",
      "Then, move to a different field, and use Ctrl-V to paste this entry",
      "Use Ctrl-C followed by Ctrl-V if you want to 'Copy and Paste'",
      "Use Ctrl-X followed by Ctrl-V if you want to 'Cut and Paste'",
      "",
      "Use - in a hook field (A,G,J,H dimensions) to bring in the standard hook",
      "Use - in a detailing function hook field to bring in the standard hook",
      "For hooks, type for example S90 /90 S135 S180. You can use 30D or 36D, etc. for lengths.",
      "(Square Root) In any length field, you can type, for example, 49-0SQ and get 7-0",
      "Use = in an h or k field with a 45 degree angle, and it is computed",
      "Type 60< (or any angle followed by <) in h or k field to compute h & k",
      "Use - in b,c,d,e, or f for types T1 T2 T6 25 26 to copy opposite side",
      "",
      "Double Click any length in the Barlist screen to show metric/imperial",
      "During barline entry, you can type .. to copy the value from the line above",
      "Add the letter H to 'hold' (FB=Field Bend) a dimension, ex 2-3H (it turns red on the screen).",
      "Add the letter K for a critical dimension (CR), ex 2-3K (it turns blue-green on the screen).",
      "",
  };
  return lines;
}

void frmViewfile::entrytips() {
  // The tips replace whatever the scratch file held, and totals20displaytoscreen shows that same
  // file.
  const std::string path = settings::gs.tempfilepath;
  if (!platform::writelines(path, entrytipslines())) {
    platform::msgbox("The file " + path + " could not be written.", platform::okonly, "Entry Tips");
    return;
  }
  const QRect s = screenrect();
  // On a 1920 by 1080 screen this asks for left 240, top 67, width 1440 and height 945; showfile
  // then fits it to the desktop.
  showfile(path, QRect(s.x() + s.width() / 8, s.y() + s.height() / 16, s.width() * 3 / 4, s.height() * 7 / 8));
}

// Writes nothing itself: the scratch file must already hold the text to show.
void frmViewfile::totals20displaytoscreen() {
  const QRect s = screenrect();
  // A screen 1920 wide gives 988, which leaves 466 pixels at the left.
  const int w = static_cast<int>(1.03 * s.width() / 2);
  showfile(settings::gs.tempfilepath, QRect(s.x() + (s.width() - w) / 2, s.y(), w, s.height()));
}

frmViewfilebig::frmViewfilebig(QWidget* parent) : QDialog(parent) {
  setObjectName("frmViewfilebig");
  std::vector<std::string> lines;
  // Leaves the window without layout or grid, so grid() is null and ok() false; callers must check
  // ok() before using it.
  if (!platform::readlines(prs.viewfilepath, lines)) return;
  ok_ = true;
  setWindowTitle(qs(prs.viewfiletitle + (prs.viewerpressenter != 0 ? "  --  View File, then Press ENTER KEY to Exit"
                                                           : "  --  View File, then Click on X to Exit")));
  auto* layout = new QVBoxLayout(this);
  if (prs.viewerpressenter != 0 || prs.viewerpressenter2 != 0) {
    auto* buttons = new QVBoxLayout;
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(buttons);
    if (prs.viewerpressenter != 0) {
      auto* enter = new QPushButton("Press Enter", this);
      enter->setObjectName("cmdPressenter");
      enter->setDefault(true);
      connect(enter, &QPushButton::clicked, this, &QDialog::accept);
      buttons->addWidget(enter);
    }
    if (prs.viewerpressenter2 != 0) {
      auto* print = new QPushButton("Print Screen", this);
      print->setObjectName("cmdPrintscreen");
      connect(print, &QPushButton::clicked, this, &frmViewfilebig::cmdPrintscreen_Click);
      buttons->addWidget(print);
    }
    layout->addLayout(row);
  }
  // The columns: the whole line, or split after prs.viewfilewidth and again after prs.viewfileoption.
  const std::size_t first = prs.viewfilewidth > 0 ? static_cast<std::size_t>(prs.viewfilewidth) : 0;
  // Both cuts count from the start of the line. A width of 10 and an option of 25 give characters
  // 0 to 9, 10 to 24, and the rest; an option not above the width gives two columns, and a width
  // of 0 or less gives one whatever the option is.
  const std::size_t second = first > 0 && prs.viewfileoption > prs.viewfilewidth ? static_cast<std::size_t>(prs.viewfileoption) : 0;
  const int columns = first == 0 ? 1 : second == 0 ? 2 : 3;
  grid_ = new QTableWidget(static_cast<int>(lines.size()), columns, this);
  grid_->setObjectName("grdView");
  grid_->setFont(courier975());
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setVisible(false);
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(courier975()).height() + 2);
  grid_->setShowGrid(false);
  std::size_t widest[3] = {0, 0, 0};
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::string& l = lines[r];
    std::string cells[3];
    if (columns == 1) cells[0] = l;
    else {
      cells[0] = l.substr(0, std::min(first, l.size()));
      // substr throws when it starts beyond the end of the string, so lines too short for a column
      // get an empty cell. The cuts are made before the change to Unicode, while a character is
      // still one byte.
      if (columns == 2) cells[1] = l.size() > first ? l.substr(first) : "";
      else {
        cells[1] = l.size() > first ? l.substr(first, second - first) : "";
        cells[2] = l.size() > second ? l.substr(second) : "";
      }
    }
    for (int c = 0; c < columns; ++c) {
      grid_->setItem(static_cast<int>(r), c, new QTableWidgetItem(qs(cells[c])));
      widest[c] = std::max(widest[c], cells[c].size());
    }
  }
  // The font has a fixed pitch, so the width of one digit serves for every character.
  const int charwidth = QFontMetrics(courier975()).horizontalAdvance('0');
  const std::size_t colchars = prs.viewfilecolwidth >= 1 ? static_cast<std::size_t>(prs.viewfilecolwidth) : 81;
  for (int c = 0; c < columns; ++c) {
    // A single column takes the set width, or 81 without one, and grows to its longest line.
    // Columns that end at a cut are as wide as their piece, and the last of several fits its
    // longest text. One character is added as room: cuts at 10 and 25 give 11 and 16 characters.
    const std::size_t chars = c == 0 && columns == 1 ? std::max(colchars, widest[0])
                              : c == 0                ? first
                              : c == 1 && columns == 3 ? second - first
                                                       : std::max<std::size_t>(widest[c], 1);
    grid_->setColumnWidth(c, static_cast<int>(chars + 1) * charwidth);
  }
  layout->addWidget(grid_, 1);
  grid_->setFocus();
  // Placement in twips: each setting for its own side.
  const QRect s = screenrect();
  const double ppt = pixelspertwip();
  const int swidthtwips = static_cast<int>(s.width() / ppt);
  const int left = static_cast<int>(prs.viewerleft * ppt), top = static_cast<int>(prs.viewertop * ppt);
  // A width of zero, below zero, or not less than the screen's means the full screen width.
  const int width = prs.viewerwidth > 0 && prs.viewerwidth < swidthtwips ? static_cast<int>(prs.viewerwidth * ppt) : s.width();
  int height = s.height() - top;
  // The height follows the number of lines: 20 lines give (39.6 + 6.5) * 144 = 6638.4 twips, about
  // 442 pixels at 96 dots per inch. Without this option the window reaches from its top to the
  // foot of the screen.
  if (prs.vieweroption1 != 0) height = static_cast<int>((static_cast<double>(lines.size()) * 1.98 + 6.5) * 144 * ppt);
  // The height is held between 100 pixels and the screen's height before the desktop's free area
  // is applied.
  setGeometry(insidedesktop(QRect(s.x() + left, s.y() + top, width, std::max(100, std::min(height, s.height())))));
}

void frmViewfilebig::keyPressEvent(QKeyEvent* e) {
  // The setting is read from prs at each key press, so it must stay in place for as long as the
  // window is open.
  if (prs.viewerpressenter != 0 && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// The window as a picture on a page of its own.
void frmViewfilebig::cmdPrintscreen_Click() {
  // The picture goes through BMP bytes in memory because decodepicture takes an encoded file's
  // content. Both conversions come before startdoc, so a failure in either starts no print job.
  const QImage img = grab().toImage();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!img.save(&buffer, "BMP")) return;
  auto pic = platform::decodepicture(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!pic) return;
  VSPrinter& v = vsprinter();
  v.startdoc();
  // Widths here are in inches. The picture keeps its own size unless it is wider than the paper
  // less half an inch on each side: on paper 8.5 inches wide, a picture of 10 by 8 is drawn 7.5 by
  // 6. The 720 twips below are the half inch at the left and top.
  const double w = std::min(pic->ownwidth, v.paperwidth() / 1440 - 1);
  v.drawpicture(pic, 720, 720, w * 1440, w / pic->ownwidth * pic->ownheight * 1440);
  v.enddoc();
}

void showviewfilebig() {
  frmViewfilebig viewer(QApplication::activeWindow());
  if (!viewer.ok()) {
    platform::msgbox("file missing", platform::okonly, prs.viewfiletitle);
    return;
  }
  showviewer(viewer);
}

void showviewfilebig(const viewfilesettings& settings) {
  // The values are matched by position, so they must follow the order of the struct's members;
  // neighbours of the same type would swap without a compile error.
  const viewfilesettings before{prs.viewfilepath, prs.viewfiletitle, prs.viewfilewidth, prs.viewfileoption, prs.viewfilecolwidth,
                                prs.viewerpressenter, prs.viewerpressenter2, prs.vieweroption1, prs.viewerleft, prs.viewertop,
                                prs.viewerwidth};
  auto put = [](const viewfilesettings& s) {
    prs.viewfilepath = s.path;
    prs.viewfiletitle = s.title;
    prs.viewfilewidth = s.width;
    prs.viewfileoption = s.option;
    prs.viewfilecolwidth = s.colwidth;
    prs.viewerpressenter = s.pressenter;
    prs.viewerpressenter2 = s.pressenter2;
    prs.vieweroption1 = s.option1;
    prs.viewerleft = s.left;
    prs.viewertop = s.top;
    prs.viewerwidth = s.widthtwips;
  };
  put(settings);
  showviewfilebig();
  // Runs after the modal viewer has returned, since the open window still reads prs; a missing
  // file also comes back here, so the old settings return then too.
  put(before);
}

}  // namespace printing
