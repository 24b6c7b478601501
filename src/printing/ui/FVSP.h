#pragma once
// The print preview: shows a document's pages one at a time ("Page n of m") and prints a page
// range or saves a PDF file. renderpage draws one page on any paint device (screen, printer,
// PDF) so all three look alike; it draws every item of the page model, metafile pictures
// through the small player in platform/qt/wmfplayer.h.
#include <QDialog>
#include <QFont>
#include <QPageLayout>
#include <string>
#include <vector>

#include "printing/pages.h"

class QLabel;
class QWidget;
class QPainter;
class QPrinter;

namespace printing {

// Draws the page to a painter whose device has that many dots per inch (the painter's origin is
// the paper's top left corner), its origin at that place on the paper: for a document's pages
// the place printedorigins gives, so every device prints them alike.
void renderpage(QPainter& painter, const page& p, double dpi, paperpoint origin);
// A page alone, at printedorigin(p).
void renderpage(QPainter& painter, const page& p, double dpi);
// The paper of a page as the devices take it (its size and orientation, no margins), and the
// font a text is drawn in (design metrics, kerning off, as the page model measures it).
QPageLayout pagelayoutfor(const page& p);
QFont printfontfor(const textitem& t);
// Writes every page to a PDF file, each on its own paper and orientation, one page at a time;
// false when it cannot be written.
bool savepdf(const document& doc, const std::string& hostpath);
// Asks for a PDF file's name (the dialog "savepdfdialog") and writes the document there; a file
// that cannot be written is said. False when nothing was written.
bool savepdfas(const document& doc, QWidget* parent);
// The file name "Save PDF..." offers: the current release and the printout ("4711-1 Bar
// List.pdf"), or the printout alone without a release.
std::string suggestedpdfname(const document& doc);
// Prints every page, or the pages of the printer's page range, on the printer, each on its own
// paper and orientation.
bool printdocument(const document& doc, QPrinter& printer);

class FVSP : public QDialog {
  Q_OBJECT
 public:
  explicit FVSP(const document& doc, QWidget* parent = nullptr);
  int currentpage() const { return page_; }  // from 1
  void showpage(int n);
  const document& doc() const { return doc_; }
  QString pagetext() const;  // "Page n of m"

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void cmdPrint_Click();
  void cmdSavepdf_Click();
  document doc_;
  std::vector<paperpoint> origins_;
  int page_ = 1;
  QLabel* view_;
  QLabel* pagelabel_;
};

// Fills printing::printhooks: the printer dialog, the preview, printing straight to a printer, the
// printer list and the clipboard's picture.
void installprintpreview();

}  // namespace printing
