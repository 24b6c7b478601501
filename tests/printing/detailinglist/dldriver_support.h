#pragma once
// The fixture of the detailing list driver's tests: a fresh drive with the setup preferences
// folder, the standard materials, and readers of what the run laid out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/menus/menus.h"
#include "materials/materials.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "printing/surface.h"
#include "settings/parms.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace dltestsupport {

inline store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen, const std::string& typ,
                          const std::string& mark, const std::string& note = "") {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.typ = typ;
  l.mark = mark;
  l.comment = note;
  return l;
}

inline store::barline commentline(const std::string& text) {
  store::barline l;
  l.code = "C";
  l.commentexpanded = core::padright(text, 50);
  return l;
}

class dlfixture : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  std::vector<std::string> calls;

  void SetUp() override {
    resetall();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    drive.write("C:\\TRILK97\\SYSTEM\\PARMS.TXT", "");
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\keep.txt", "");
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::refreshparmsettings();
    testsupport::headlessprinting();
  }
  void TearDown() override { resetall(); }

  static void resetall() {
    detailing::resetmenuhooks();
    detailing::dlc = detailing::detaillistchoices{};
    // The choices dialog answers Okay with the choices as they stand.
    printing::dlinputshook = [](printing::dlinputsform& f) {
      if (!f.cmdOkay_Click()) f.cmdOkay_Click();
    };
  }

  // A setup line as the file holds it, decoded again.
  static void line(int n, const std::string& value) {
    settings::setparmsvalue(n, value);
    settings::refreshparmsettings();
  }

  // The marks of the lines printed on each page of a document, top to bottom, as "line i" of the
  // print lines; a page that prints none of them is "page".
  static std::vector<std::vector<std::string>> printedlines(const printing::document& d) {
    std::vector<std::vector<std::string>> pages;
    const auto& lines = printing::dlloc.printlines;
    for (const printing::page& p : d.pages) {
      std::vector<std::pair<double, std::string>> found;
      for (const printing::textitem& t : p.texts) {
        const std::string text = core::trimvariant(t.text);
        for (std::size_t i = 1; i < lines.size(); ++i)
          if (!core::isblanktext(lines[i].mark) && text == core::trimvariant(lines[i].mark))
            found.emplace_back(t.y, "line " + std::to_string(i));
      }
      std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<std::string> names;
      for (const auto& f : found) names.push_back(f.second);
      pages.push_back(names);
    }
    return pages;
  }
  // What the last run laid out: "page" for each page of its document, then the lines printed
  // on it and "totals" when it holds the totals; then anything the test noted in calls.
  std::string joined() const {
    std::string s;
    auto add = [&s](const std::string& w) { s += (s.empty() ? "" : "|") + w; };
    const auto pages = printedlines(printing::lastdocument);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      add("page");
      for (const std::string& l : pages[p]) add(l);
      for (const printing::textitem& t : printing::lastdocument.pages[p].texts)
        if (core::trimvariant(t.text) == "TOTAL") {
          add("totals");
          break;
        }
    }
    for (const std::string& c : calls) add(c);
    return s;
  }

  void run(const std::vector<store::barline>& lines, core::flag noask = 0) {
    printing::printdetailinglist(lines, "J1", "AB_123", "CUSTOMER", "JOB NAME", "WALLS", "D-1", "MC", "60",
                                 noask);
  }
};

}  // namespace dltestsupport
