// The page model, the text-file printout and the preview's PDF output.
#include "printing/pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "printing/helpers.h"
#include "printing/ui/FVSP.h"
#include "settings/prefscreens.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

QApplication& app() { return testsupport::qtapp(); }

std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

TEST(textfilelayout, sixlinestotheinchandfullpagesgoon) {
  auto doc = layouttextlines(numbered(130), "t", false, false, 1, 9999);
  // Ten printable inches a page: 60 lines.
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(doc.pages[0].texts.size(), 60u);
  EXPECT_EQ(doc.pages[2].texts.size(), 10u);
  EXPECT_DOUBLE_EQ(doc.pages[0].texts[6].y - doc.pages[0].texts[0].y, 1.0);
  EXPECT_EQ(doc.pages[1].texts[0].text, "line 61");
}

TEST(textfilelayout, formfeedstartsapagebeforethenextprintedline) {
  std::vector<std::string> lines = {"a", "b", "\f", "", "c", "d\f", "e", "\f"};
  auto doc = layouttextlines(lines, "t", false, false, 1, 9999);
  EXPECT_EQ(doc.textdump(), "--- page 1 ---\na\nb\n--- page 2 ---\nc\nd\n--- page 3 ---\ne\n");
  // The page limit stops the printout.
  EXPECT_EQ(layouttextlines(lines, "t", false, false, 1, 2).pages.size(), 2u);
}

TEST(textfilelayout, bandsfromthefirstshadedlineoneverypage) {
  std::vector<std::string> lines = numbered(9);
  lines.insert(lines.begin() + 5, "\f");
  auto doc = layouttextlines(lines, "t", false, true, 3, 9999);
  ASSERT_EQ(doc.pages.size(), 2u);
  // Page 1 holds lines 1..5: bands on its lines 3 and 5; page 2 lines 6..9: band on its 3.
  ASSERT_EQ(doc.pages[0].boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(doc.pages[0].boxes[0].y, doc.pages[0].texts[2].y);
  EXPECT_DOUBLE_EQ(doc.pages[0].boxes[1].y, doc.pages[0].texts[4].y);
  EXPECT_EQ(doc.pages[1].boxes.size(), 1u);
  EXPECT_TRUE(layouttextlines(lines, "t", false, false, 3, 9999).pages[0].boxes.empty());
}

TEST(textfileprintout, cancelledprinterdialogprintsnothing) {
  testsupport::tempdrive drive;
  resetprinthooks();
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "one\r\ntwo\r\n");
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Do you want to continue ?", platform::resyes)
      .expectmsgbox("Do you want to continue ?", platform::resyes)
      .expectmsgbox("Do you want to continue ?", platform::resyes);
  std::vector<std::string> shown;
  printhooks.printerdialog = [](printerdialogbox& box) { box.cancel(); };
  printhooks.showpreview = [&](const document& d) { shown.push_back(d.title); };
  printtextfile(false, -1, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Printout Setup File", 9999);
  EXPECT_TRUE(shown.empty());
  printhooks.printerdialog = [](printerdialogbox& box) { box.okay(); };
  printtextfile(false, -1, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Printout Setup File", 9999);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(lastdocument.textdump(), "--- page 1 ---\none\ntwo\n");
  // The preference screens reach the same printout once it is installed for them.
  installsettingshooks();
  settings::prefscreenhooks.printtextfile(false, 0, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Again", 9999);
  EXPECT_EQ(shown.back(), "Again");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  settings::resetprefscreenhooks();
  resetprinthooks();
}

TEST(printpreview, savespagesaspdfthattextcanbereadfrom) {
  app();
  testsupport::tempdrive drive;
  auto doc = layouttextlines({"SETUP FILE PRINTOUT", "\f", "second page text"}, "Printout Setup File",
                             false, true, 1, 9999);
  FVSP preview(doc);
  EXPECT_NE(preview.findChild<QPushButton*>("cmdSavepdf"), nullptr);
  preview.showpage(2);
  EXPECT_EQ(preview.currentpage(), 2);
  const std::string pdf = drive.root() + "/out.pdf";
  ASSERT_TRUE(savepdf(doc, pdf));
  const std::string txt = drive.root() + "/out.txt";
  if (std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "pdftotext not available";
  std::ifstream in(txt);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_NE(s.str().find("SETUP FILE PRINTOUT"), std::string::npos);
  EXPECT_NE(s.str().find("\f"), std::string::npos);  // two pages
  EXPECT_NE(s.str().find("second page text"), std::string::npos);
}

}  // namespace
