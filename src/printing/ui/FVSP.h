#pragma once
// The print preview: shows a document's pages one at a time and prints them or saves them as a
// PDF file. renderpage draws one page on any paint device (screen, printer, PDF) so all three
// look alike.
#include <QDialog>
#include <string>

#include "printing/pages.h"

class QLabel;
class QPainter;
class QPushButton;
class QPrinter;

namespace printing {

// Draws the page to a painter whose device has that many dots per inch.
void renderpage(QPainter& painter, const page& p, double dpi);
// Writes every page to a PDF file (letter, portrait); false when it cannot be written.
bool savepdf(const document& doc, const std::string& hostpath);
// Prints every page, or the pages of the printer's page range, on the printer.
bool printdocument(const document& doc, QPrinter& printer);

class FVSP : public QDialog {
  Q_OBJECT
 public:
  explicit FVSP(const document& doc, QWidget* parent = nullptr);
  int currentpage() const { return page_; }  // from 1
  void showpage(int n);
  const document& doc() const { return doc_; }

 private:
  void cmdPrint_Click();
  void cmdSavepdf_Click();
  document doc_;
  int page_ = 1;
  QLabel* view_;
  QLabel* pagelabel_;
};

// Fills printing::hooks: the printer dialog and the preview.
void installprintpreview();

}  // namespace printing
