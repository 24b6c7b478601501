// The printer dialog's model, the page and font helpers, the text-file printouts and the viewers.
#include "printing/helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "data/settingsstate.h"
#include "printing/ui/FVSP.h"
#include "printing/ui/frmPrinterdialogbox.h"
#include "printing/ui/frmViewfile.h"
#include "printing/dialogcheck.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace {

using namespace printing;

class printouttest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    testsupport::headlessprinting();
  }
  void TearDown() override {
    showviewer = [](QDialog& d) { d.exec(); };
  }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
};

TEST_F(printouttest, printerdialogcopiesorientationcancelandcaption) {
  printhooks.printers = [] { return std::vector<std::string>{"HP LaserJet", "Shop"}; };
  struct row {
    std::string typed;
    std::int16_t stored;
  };
  for (const row& r : {row{"0", 1}, row{"1", 1}, row{"9", 9}, row{"10", 1}, row{"x", 1}}) {
    printoption3 = -1;
    printcopies = 4;
    printerdialogbox box;
    EXPECT_EQ(box.copiestext, "4");
    box.copiestext = r.typed;
    box.leavecopies();
    EXPECT_EQ(printcopies, r.stored) << r.typed;
    EXPECT_EQ(box.copiestext, std::to_string(r.stored));
  }
  // Okay: the chosen printer goes on the surface, the orientation answer is written.
  printoption1 = -1;
  printoption2 = -1;
  printhooks.printerdialog = [](printerdialogbox& box) {
    box.clickprinter(1);
    box.portrait = false;
    box.okay();
  };
  EXPECT_TRUE(showprinterdialog());
  EXPECT_EQ(printername, "Shop");
  EXPECT_EQ(vsprinter().device(), "Shop");
  EXPECT_EQ(printoption2, 0);
  // Without the choice shown the answer is left alone.
  printoption1 = 0;
  printoption2 = -1;
  EXPECT_TRUE(showprinterdialog());
  EXPECT_EQ(printoption2, -1);
  printhooks.printerdialog = [](printerdialogbox& box) { box.cancel(); };
  EXPECT_FALSE(showprinterdialog());
  EXPECT_EQ(printdialogcancelled, -1);
  // A dialog closed without a button counts as cancelled.
  printhooks.printerdialog = [](printerdialogbox&) {};
  EXPECT_FALSE(showprinterdialog());
  printheading2 = "Bar List";
  EXPECT_EQ(printerdialogbox().caption(), "Bar List - Printer Dialog Box");
  printheading2 = "  ";
  EXPECT_EQ(printerdialogbox().caption(), "Printer Dialog Box");
}

// With no printer installed the dialog still names where the printout goes: the preview by
// default, or a PDF file; each then takes the ended document.
TEST_F(printouttest, pdfandpreviewofferedbyname) {
  installprintpreview();
  const bool noprinter = QPrinterInfo::availablePrinterNames().isEmpty();
  std::vector<std::string> names = vsprinter().devices();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], pdfprinter);
  EXPECT_EQ(names.back(), previewprinter);
  if (noprinter) {
    EXPECT_EQ(vsprinter().device(), previewprinter);
  }
  // The font text names the font in force and the printout's own size for a blank setting.
  EXPECT_EQ(printfonttext("", 0, 7.2), "Arial   7.2 Point");
  EXPECT_EQ(printfonttext(" Courier ", 10, 7.2), "Courier   10 Point");

  printername = vsprinter().device();
  printtitle = printfonttext("", 0, 7.2);
  printoption3 = printoption4 = -1;
  printheading2 = "Bar List Printout";
  {
    printerdialogbox box;
    frmPrinterdialogbox dialog(box);
    dialog.show();
    auto* selected = dialog.findChild<QLineEdit*>("txtPrinter");
    auto* list = dialog.findChild<QListWidget*>("lstPrinters");
    ASSERT_TRUE(selected && list);
    if (noprinter) {
      EXPECT_EQ(selected->text().toStdString(), previewprinter);
      ASSERT_EQ(list->count(), 2);
      EXPECT_EQ(list->currentRow(), 1);
    }
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtFont")->text().toStdString(), "Arial   7.2 Point");
    EXPECT_EQ(dialogcheck::clipped(dialog), "");
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
      dialog.grab().save(QString(dir) + "/frmPrinterdialogbox.png");
    }
    list->setCurrentRow(list->count() - 2);
    EXPECT_EQ(selected->text().toStdString(), pdfprinter);
    dialog.findChild<QPushButton*>("cmdOkay")->click();
  }
  EXPECT_EQ(vsprinter().device(), pdfprinter);

  // The preview switch off: the PDF file's name is asked for and the document written there.
  int previews = 0;
  printhooks.showpreview = [&](const document&) { ++previews; };
  VSPrinter& v = vsprinter();
  v.setpreview(false);
  const std::string path = drive.root() + "/list.pdf";
  QTimer::singleShot(0, [&path] {
    auto* ask = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->objectName(), "savepdfdialog");
    ask->selectFile(QString::fromStdString(path));
    QMetaObject::invokeMethod(ask, "accept");
  });
  v.startdoc();
  v.printtext("QTY");
  v.enddoc();
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(previews, 0);
  // The preview by name shows the document whatever the switch says.
  v.setdevice(previewprinter);
  v.startdoc();
  v.printtext("QTY");
  v.enddoc();
  EXPECT_EQ(previews, 1);
}

TEST_F(printouttest, qtprinterdialogwritesthroughitsmodel) {
  printhooks.printers = [] { return std::vector<std::string>{"HP LaserJet", "Shop"}; };
  printoption1 = printoption3 = printoption4 = -1;
  printtitle = "Arial 7.2";
  printheading2 = "Cut Sheet";
  printerdialogbox box;
  frmPrinterdialogbox dialog(box);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Cut Sheet - Printer Dialog Box");
  auto* copies = dialog.findChild<QLineEdit*>("txtCopies");
  ASSERT_NE(copies, nullptr);
  copies->setText("3");
  dialog.findChild<QPushButton*>("cmdOkay")->click();
  EXPECT_EQ(printcopies, 3);
  EXPECT_TRUE(box.closed());
}

TEST_F(printouttest, previewsettingsrestoreonlywhatisset) {
  VSPrinter& v = vsprinter();
  v.setfontname("Arial");
  v.setfontsize(7.2);
  v.setcopies(2);
  printpaperlegal();
  EXPECT_EQ(printpreviewsettings(true), 2);
  v.setfontname("courier");
  v.setfontsize(12);
  v.setcopies(5);
  printpaperletter();
  printpreviewsettings(false);
  EXPECT_EQ(v.fontname(), "Arial");
  EXPECT_DOUBLE_EQ(v.fontsize(), 7.2);
  EXPECT_EQ(v.copies(), 2);
  EXPECT_EQ(v.papersize(), paperlegal);
  // Nothing saved yet: nothing is put back.
  resetprinthooks();
  v.setfontname("courier");
  v.setcopies(5);
  printpreviewsettings(false);
  EXPECT_EQ(v.fontname(), "courier");
  EXPECT_EQ(v.copies(), 5);
}

TEST_F(printouttest, findsprintersandkeepsfontstates) {
  printhooks.printers = [] { return std::vector<std::string>{"Office Copier", "HP LaserJet"}; };
  EXPECT_EQ(findprinterbyname(" hp laserjet "), "HP LaserJet");
  EXPECT_EQ(findprinterbyname("HP DeskJet"), "");
  EXPECT_EQ(findprinterbyname(""), "");
  VSPrinter& v = vsprinter();
  v.setfontname("Arial");
  v.settextangle(900);
  v.setfontunderline(true);
  previewfontstate(true);
  printfontcourier();
  v.settextangle(0);
  EXPECT_EQ(v.fontname(), "courier");
  EXPECT_DOUBLE_EQ(v.fontsize(), 12);
  previewfontstate(false);
  EXPECT_EQ(v.fontname(), "Arial");
  EXPECT_EQ(v.textangle(), 900);
  EXPECT_TRUE(v.fontunderline());
  settings::gs.parmsline34 = 9;
  printfontroman8();
  EXPECT_EQ(v.fontname(), "roman-8");
  EXPECT_DOUBLE_EQ(v.fontsize(), 9);
  EXPECT_FALSE(v.fontitalic());
  // printtextcell and printtextbox place the top left; printtextcell returns to Courier.
  v.startdoc();
  printtextcell("CELL", 10, 20, 14, 255);
  const textitem& t = v.doc().pages[0].texts.back();
  EXPECT_DOUBLE_EQ(t.x, 1.0);
  EXPECT_DOUBLE_EQ(t.y, 2.0);
  EXPECT_TRUE(t.bold);
  EXPECT_EQ(t.color, 255);
  EXPECT_EQ(v.fontname(), "courier");
  printnewpage(0);
  EXPECT_EQ(v.pagecount(), 1);
  printnewpage(1);
  EXPECT_EQ(v.pagecount(), 2);
}

TEST_F(printouttest, textfileprintoutaskspreviewsandsaves) {
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "first\r\nsecond\f\r\nthird\r\n");
  std::vector<document> shown;
  printhooks.showpreview = [&](const document& d) { shown.push_back(d); };
  dialogs->expectmsgbox("Click YES below to proceed with:\r\n\r\nSetup", platform::resno)
      .expectmsgbox("Do you want to continue ?", platform::resyes);
  printtextfile(false, 0, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Setup", 9999);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(printdialogcancelled, -1);
  std::string heading;
  printhooks.printerdialog = [&](printerdialogbox& b) {
    heading = b.caption();
    b.okay();
  };
  printtextfile(false, 0, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Setup", 9999);
  EXPECT_EQ(heading, "Portrait Printout - Printer Dialog Box");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].textdump(), "--- page 1 ---\nfirst\nsecond\n--- page 2 ---\nthird\n");
  EXPECT_TRUE(savepdf(shown[0], drive.root() + "/textfile.pdf"));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(printouttest, fittedprintoutspreadscharactersinlandscape) {
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "ABCDEFGHIJ\r\n");
  dialogs->allowunscripted();
  std::string heading;
  printhooks.printerdialog = [&](printerdialogbox& b) {
    heading = b.caption();
    b.okay();
  };
  printtextfilefitted("C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Report", 9999, 10, 0, 0, 5, -1);
  EXPECT_EQ(heading, "Landscape Printout - Printer Dialog Box");
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  const page& p = lastdocument.pages[0];
  EXPECT_EQ(p.orientation, 1);
  EXPECT_DOUBLE_EQ(p.paperwidth, 11);
  EXPECT_DOUBLE_EQ(p.texts[0].points, 9.75);
  EXPECT_DOUBLE_EQ(p.texts[0].charstep, 0.5);  // ten characters over five inches
  EXPECT_EQ(lastdocument.textdump(), "--- page 1 ---\n[paper 11 x 8.5 landscape]\nABCDEFGHIJ\n");
  const std::string pdf = drive.root() + "/fitted.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  if (std::system("pdfinfo -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  FILE* in = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r");
  char buf[4096] = {0};
  fread(buf, 1, sizeof buf - 1, in);
  pclose(in);
  // Spread out, the letters no longer make one word.
  EXPECT_EQ(std::string(buf).find("ABCDEFGHIJ"), std::string::npos) << buf;
  EXPECT_NE(std::string(buf).find("A"), std::string::npos);
}

TEST_F(printouttest, loadlistpagekeepsopenandreadsthesymbolmarker) {
  drive.write("C:\\LOADS\\ONE.TXT", "LOAD 1\r\n~~LLLC X, RED ,BLUE\r\nbundle\r\n");
  drive.write("C:\\LOADS\\TWO.TXT", "LOAD 2\r\n");
  settings::gs.parmsline168 = -1;
  int shown = 0;
  printhooks.showpreview = [&](const document&) { ++shown; };
  dialogs->expectmsgbox("Do you want to continue ?", platform::resyes);
  printloadlistpage(0, "C:\\LOADS\\ONE.TXT", "Load List", -1, 9999, -1);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(vsprinter().isdocopen());
  EXPECT_EQ(loadsymbol, "X");
  EXPECT_EQ(loadsymbolcolor1, "RED");
  EXPECT_EQ(loadsymbolcolor2, "BLUE");
  printloadlistpage(0, "C:\\LOADS\\TWO.TXT", "Load List", 0, 9999, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lastdocument.textdump(), "--- page 1 ---\nLOAD 1\nbundle\n--- page 2 ---\nLOAD 2\n");
  EXPECT_TRUE(savepdf(lastdocument, drive.root() + "/loads.pdf"));
  // Answered No: cancelled, nothing printed; a continuation with nothing open prints nothing.
  dialogs->expectmsgbox("Do you want to continue ?", platform::resno);
  printloadlistpage(0, "C:\\LOADS\\ONE.TXT", "Load List", -1, 9999, 0);
  EXPECT_EQ(printdialogcancelled, -1);
  printloadlistpage(0, "C:\\LOADS\\TWO.TXT", "Load List", 0, 9999, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(printouttest, viewersopenwiththeircaptionscolumnsandmissingfiles) {
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\VIEW.TXT", "ABCDEFGHIJKL\r\nshort\r\n");
  std::vector<std::string> captions;
  std::vector<int> columns;
  showviewer = [&](QDialog& d) {
    captions.push_back(d.windowTitle().toStdString());
    if (auto* g = d.findChild<QTableWidget*>("grdView")) {
      columns.push_back(g->columnCount());
      if (g->columnCount() == 3) {
        EXPECT_EQ(g->item(0, 1)->text().toStdString(), "EFGH");
        EXPECT_EQ(g->item(0, 2)->text().toStdString(), "IJKL");
        EXPECT_EQ(g->item(1, 1)->text().toStdString(), "t");
      }
    }
    if (auto* t = d.findChild<QPlainTextEdit*>("Text1")) {
      EXPECT_TRUE(t->isReadOnly());
    }
  };
  viewfilepath = "C:\\TRILK97\\SYSTEM\\misc\\VIEW.TXT";
  viewfiletitle = "Totals";
  showviewfilebig();
  viewfilewidth = 4;
  viewerpressenter = -1;
  showviewfilebig();
  viewfileoption = 8;
  viewerpressenter2 = -1;
  showviewfilebig();
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(captions[0], "Totals  --  View File, then Click on X to Exit");
  EXPECT_EQ(captions[1], "Totals  --  View File, then Press ENTER KEY to Exit");
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 3}));
  viewfilepath = "C:\\TRILK97\\SYSTEM\\misc\\NONE.TXT";
  dialogs->expectmsgbox("file missing");
  showviewfilebig();
  EXPECT_EQ(captions.size(), 3u);
  frmViewfile::entrytips();
  ASSERT_EQ(captions.size(), 4u);
  EXPECT_EQ(captions[3], "View File - Click on X to Exit");
  EXPECT_EQ(drive.read(settings::gs.tempfilepath).substr(0, 13), "Entry Tips:\r\n");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(printouttest, previewpagesforwardandback) {
  VSPrinter& v = vsprinter();
  v.startdoc();
  v.printtext("one");
  v.newpage();
  v.printtext("two");
  v.enddoc();
  FVSP preview(lastdocument);
  EXPECT_EQ(preview.pagetext().toStdString(), "Page 1 of 2");
  preview.findChild<QPushButton*>("cmdNext")->click();
  EXPECT_EQ(preview.pagetext().toStdString(), "Page 2 of 2");
  preview.findChild<QPushButton*>("cmdNext")->click();
  EXPECT_EQ(preview.currentpage(), 2);
  preview.findChild<QPushButton*>("cmdPrevious")->click();
  EXPECT_EQ(preview.currentpage(), 1);
}

}  // namespace
