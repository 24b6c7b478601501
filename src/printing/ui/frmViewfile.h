#pragma once
// The text viewers. frmViewfile: one read-only Courier 9.75 text box with both scroll bars; the
// caller fills Text1, places the window, sets the caption and shows it modally; a fresh window
// each time. frmViewfilebig: the lines of prs.viewfilepath in a grid of one, two or three columns,
// placed by the viewer settings of printing/helpers.h.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>
#include <cstdint>

#include "platform/seam.h"
#include "platform/state.h"

class QPlainTextEdit;
class QTableWidget;

namespace printing {

// How the viewers are shown modally; tests replace it to look at the window instead.
inline platform::seam<void(QDialog&)> showviewer{"printing::showviewer", [](auto& d) { d.exec(); }};
// Back to the modal run (tests).
inline void resetshowviewer() { showviewer = [](auto& d) { d.exec(); }; }
inline const int showviewerreset = platform::registerstatereset(&resetshowviewer);

class frmViewfile : public QDialog {
  Q_OBJECT
 public:
  explicit frmViewfile(QWidget* parent = nullptr);
  QPlainTextEdit* Text1;
  // The entry tips, written to the scratch file and shown 1/8 of the screen from the left and
  // 1/16 from the top, 3/4 of the screen wide and 7/8 high.
  static void entrytips();
  // The scratch file shown at the top of the screen, centred, 1.03 times half the screen wide
  // and the full screen high.
  static void totals20displaytoscreen();
};

// The fixed text of the entry tips, one line an element.
const std::vector<std::string>& entrytipslines();

class frmViewfilebig : public QDialog {
  Q_OBJECT
 public:
  // Reads prs.viewfilepath and the viewer settings; ok() is false when the file is missing.
  explicit frmViewfilebig(QWidget* parent = nullptr);
  bool ok() const { return ok_; }
  QTableWidget* grid() const { return grid_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void cmdPrintscreen_Click();
  QTableWidget* grid_ = nullptr;
  bool ok_ = false;
};

// Shows the large viewer modally; a missing file says "file missing" and shows nothing.
void showviewfilebig();

// One showing's viewer settings (the viewer globals of printing/helpers.h): what the file is,
// its caption, and how the viewer is laid out.
struct viewfilesettings {
  std::string path, title;
  std::int16_t width = 0, option = 0, colwidth = 0;
  std::int16_t pressenter = 0, pressenter2 = 0, option1 = 0;
  double left = 0, top = 0, widthtwips = 0;  // twips
};
// Shows the large viewer with these settings; the viewer globals are as before once it closes.
void showviewfilebig(const viewfilesettings& settings);

}  // namespace printing
