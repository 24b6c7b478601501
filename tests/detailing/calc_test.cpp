// The calculators: the quantity and length calculator windows (driven as the keyboard and the
// focus drive them), the stock quantity calculator, the scale calculator, the other-unit view.
#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/calculators.h"
#include "detailing/calculatorskeys.h"
#include "detailing/calculatorsscale.h"
#include "detailing/editing/codeqty.h"
#include "detailing/gridactions.h"
#include "detailing/programhooks.h"
#include "functions/inputs/inputslots.h"
#include "detailing/edit_support.h"
#include "platform/os.h"
#include "settings/remembered.h"
#include "support/tempdrive.h"
#include "units/lengths.h"

namespace {

using detailing::cq;
using detailing::lc;

class calcs : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    detailing::resetcalculatorhooks();
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    settings::gs.isimperialsizes = -1;
    settings::gs.parmsline442 = 0.5;
    drive.write("C:\\SOUNDS\\ERROR.WAV", "RIFF");  // so the error sound is heard (and recorded)
    settings::gs.errorsoundfile = "C:\\SOUNDS\\ERROR.WAV";
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    detailing::resetcalculatorhooks();
    detailing::qtycalcflags = {};
    detailing::lc = {};
  }
  // Types a box and leaves it (as Tab would).
  static void enter(detailing::calcwindow& w, const std::string& name, const std::string& text, int next) {
    w.setfocus(w.find(name)->tabindex);
    w.type(name, text);
    w.setfocus(next);
  }
};

// --- quantity calculator ---

TEST_F(calcs, quantityCountsItemsOverTheArea) {
  struct cas {
    std::string length, width, spacing, clearance;
    bool firstdefault;  // else the first-item boxes emptied
    std::string total;
  };
  for (const cas& c : {cas{"20", "10", "4", "0-03", true, "15"},  // 5 by 3 (first items 2 feet)
                       cas{"8", "8", "8", "", false, "4"},        // clear runs of exactly one spacing: 2 by 2
                       cas{"6", "6", "8", "", false, "1"},        // shorter than one spacing: 1 item
                       cas{"4", "4", "4", "2-00", false, "1"}}) { // a clear run of 0 or below: 1 item
    cq.qtycalctotalquantity = 3;
    detailing::qtycalcmodel m;
    m.load();
    m.activate();
    EXPECT_EQ(m.text("txtTotalquantity"), "3");
    enter(m, "txtLength", c.length, 1);
    enter(m, "txtWidth", c.width, 2);
    enter(m, "txtLenspacing", c.spacing, 3);
    enter(m, "txtWidspacing", c.spacing, 4);
    enter(m, "txtClrlengthwise", c.clearance, 5);
    enter(m, "txtClrwidthwise", c.clearance, 6);
    if (!c.firstdefault) {
      enter(m, "txtClrfirstlengthwise", "", 7);
      enter(m, "txtClrfirstwidthwise", "", 8);
    }
    EXPECT_EQ(m.text("txtLength"), core::trimvariant(core::formatlength(core::parselength(c.length))));
    EXPECT_EQ(m.text("txtTotalquantity"), c.total) << c.length << " " << c.spacing;
    m.close();
    EXPECT_EQ(cq.qtycalctotalquantity, std::stoi(c.total));
  }
}

TEST_F(calcs, quantityFirstItemDefaultsAndTypedValues) {
  detailing::qtycalcmodel m;
  m.load();
  m.activate();
  enter(m, "txtLenspacing", "4", 3);
  EXPECT_EQ(m.text("txtClrfirstlengthwise"), "2-00");
  settings::gs.iscustomerfenwisto = -1;  // a quarter of the spacing, whatever line 442 says
  enter(m, "txtLenspacing", "8", 3);
  EXPECT_EQ(m.text("txtClrfirstlengthwise"), "2-00");
  settings::gs.iscustomerfenwisto = 0;

  // A digit typed in the box keeps it from then on, also in the next opening; "-" brings the
  // default back.
  m.setfocus(6);
  EXPECT_FALSE(m.keypress('1'));
  m.type("txtClrfirstlengthwise", "1");
  m.setfocus(2);
  EXPECT_EQ(m.text("txtClrfirstlengthwise"), "1-00");
  m.type("txtLenspacing", "6");
  m.setfocus(3);
  EXPECT_EQ(m.text("txtClrfirstlengthwise"), "1-00");
  m.close();
  detailing::qtycalcmodel again;
  again.load();
  again.activate();
  enter(again, "txtLenspacing", "6", 3);
  EXPECT_EQ(again.text("txtClrfirstlengthwise"), "");
  enter(again, "txtClrfirstlengthwise", "-", 7);
  EXPECT_EQ(again.text("txtClrfirstlengthwise"), "3-00");
  enter(again, "txtWidspacing", "6", 4);  // the other direction still follows its spacing
  EXPECT_EQ(again.text("txtClrfirstwidthwise"), "3-00");
}

TEST_F(calcs, quantityHandsBackWhatTheTotalBoxSays) {
  struct cas {
    std::string typed;  // empty: closed at once
    std::int32_t result;
  };
  for (const cas& c : {cas{"", 12}, cas{"25", 25}, cas{"many", 0}, cas{"2.5", 2}}) {
    cq.qtycalctotalquantity = 12;
    detailing::qtycalcmodel m;
    m.load();
    m.activate();
    if (!c.typed.empty()) m.type("txtTotalquantity", c.typed);
    m.close();
    EXPECT_EQ(cq.qtycalctotalquantity, c.result) << c.typed;
  }
}

TEST_F(calcs, enterAndArrowsWalkTheTabOrder) {
  detailing::qtycalcmodel m;
  m.load();
  m.activate();
  m.setfocus(8);
  EXPECT_FALSE(m.keydown(40));  // Down in the total box passes on
  EXPECT_EQ(m.focus, 8);
  EXPECT_TRUE(m.keydown(38));
  EXPECT_EQ(m.focus, 7);
  m.setfocus(8);
  EXPECT_TRUE(m.keypress(13));
  EXPECT_EQ(m.focus, 9);  // Close
  EXPECT_TRUE(m.keypress(13));
  EXPECT_EQ(m.focus, 9);  // the notes box cannot take the focus

  // A picked area fills the boxes and the focus goes to the lengthwise spacing.
  cq.qtycalcpickedlength = 960;
  cq.qtycalcpickedwidth = 480;
  detailing::qtycalcmodel picked;
  picked.load();
  picked.activate();
  EXPECT_EQ(picked.text("txtLength"), "20-00");
  EXPECT_EQ(picked.text("txtWidth"), "10-00");
  EXPECT_EQ(picked.focus, 2);
}

// --- length calculator ---

TEST_F(calcs, lengthCalculatorTotals) {
  struct cas {
    bool imperial;
    std::string length, e1, e2, clr1, clr2, factor;
    std::int32_t result;
  };
  for (const cas& c : {
           cas{true, "20-00", "", "", "0-03", "[0-06]", "", 972},
           cas{true, "20-00", "", "", "0-03", "[0-06]", "1.5", 1458},
           cas{true, "", "1234.85", "1232.75", "", "", "", 101},
           cas{true, "", "100.5", "98-6", "", "", "", 120},
           cas{true, "", "6780-0", "6789-6", "", "", "", 456},
           cas{false, "", "12.5", "10.0", "", "", "", 2500},  // metric: lengths (metres with a point)
           cas{true, "10", "", "", "[]", "", "", 480},
           cas{true, "1-00", "", "", "2-00", "", "", -48},  // the opener takes 0
           cas{true, "1-00", "", "", "0-03", "", "", 36},
       }) {
    settings::gs.isimperiallengths = c.imperial ? -1 : 0;
    settings::gs.ismetriclengths = c.imperial ? 0 : -1;
    lc.lencalcinitiallength = 0;
    detailing::lencalcmodel m;
    m.load();
    EXPECT_TRUE(lc.lencalcisopen);
    m.activate();
    enter(m, "txtLength", c.length, 1);
    enter(m, "txtElevation1", c.e1, 2);
    enter(m, "txtElevation2", c.e2, 3);
    enter(m, "txtClr1", c.clr1, 4);
    enter(m, "txtClr2", c.clr2, 5);
    enter(m, "txtFactor", c.factor, 6);
    m.type("txtTotallength", "999");  // typing over the total changes nothing
    m.close();
    EXPECT_EQ(lc.lencalcresult, c.result) << c.length << c.e1 << c.clr1;
    EXPECT_FALSE(lc.lencalcisopen);
  }
}

TEST_F(calcs, lengthCalculatorBoxesAreTidied) {
  detailing::lencalcmodel m;
  m.load();
  m.activate();
  for (const auto* f : {"0", "-2", "abc"}) {
    enter(m, "txtFactor", f, 6);
    EXPECT_EQ(m.text("txtFactor"), "") << f;
  }
  enter(m, "txtFactor", "2.00", 6);
  EXPECT_EQ(m.text("txtFactor"), "2");
  enter(m, "txtClr1", " [4-6] ", 4);
  EXPECT_EQ(m.text("txtClr1"), "[4-06]");
  enter(m, "txtClr2", "[]", 5);
  EXPECT_EQ(m.text("txtClr2"), "[]");
  m.setfocus(6);
  EXPECT_TRUE(m.keypress(13));
  EXPECT_EQ(m.focus, 7);  // total to Close
  EXPECT_TRUE(m.keydown(40));
  EXPECT_EQ(m.focus, 7);  // the disabled notes box
}

// A typed length is read in the job's unit on the screen itself: no drawing is needed, and a
// function input reads the same way once the program is installed.
TEST_F(calcs, typedLengthsAreReadInTheJobsUnit) {
  struct row {
    const char* text;
    bool imperial;
    core::flag line158, line180, estimating101;
    std::int32_t length;
  };
  const row cases[] = {
      {"7-11", true, 0, 0, 0, 380},    {"7-113", true, 0, 0, 0, 383},  {"7.5", true, 0, 0, 0, 356},
      {"7.5", true, -1, 0, 0, 360},    {"7+11", true, 0, -1, 0, 380},  {"SQ64", true, 0, 0, 0, 384},
      {"1.25", false, 0, 0, 0, 1250},  {"1250", false, 0, 0, 0, 1250}, {"12", false, 0, 0, 0, 12},
      {"12", false, 0, 0, -1, 12000},  {"SQ2.5", false, 0, 0, 0, 50},
  };
  detailing::installprogramhooks();
  for (const row& c : cases) {
    SCOPED_TRACE(c.text);
    settings::gs.isimperiallengths = c.imperial ? -1 : 0;
    settings::gs.parmsline158 = c.line158;
    settings::gs.parmsline180 = c.line180;
    settings::gs.isvariant101 = c.estimating101;
    settings::gs.isestimatingmode = c.estimating101;
    std::string cell = c.text, input = c.text;
    EXPECT_EQ(detailing::lengthcalcwrap(cell), c.length);
    EXPECT_EQ(functions::inputs::lengthcalcwrap(input), c.length);
  }
  settings::gs.isimperiallengths = -1;
  settings::gs.parmsline158 = settings::gs.parmsline180 = settings::gs.isvariant101 = settings::gs.isestimatingmode = 0;
  // An exponent letter is refused with the error sound.
  std::string bad = "2E";
  EXPECT_EQ(detailing::lengthcalcwrap(bad), 0);
  EXPECT_EQ(bad, "0");
  EXPECT_EQ(platform::recordedcalls().back(), "sound:error");
  functions::inputs::resetinputhooks();
}

// "--" in a tag length cell asks for a pick and opens the calculator with what was picked.
TEST_F(calcs, dashesInALengthCellOpenTheCalculator) {
  std::int32_t opened = -1;
  detailing::calculatorhooks.showlencalc = [&] {
    opened = lc.lencalcinitiallength;
    lc.lencalcresult = -5;
  };
  dialogs->expectmsgbox("Pick Length from CAD Drawing?", platform::resno);
  std::string t = "--";
  EXPECT_EQ(detailing::lengthcalcwrap(t), 0);  // a negative result counts as 0
  EXPECT_EQ(t, "");
  EXPECT_EQ(opened, 0);
  detailing::calculatorhooks.showlencalc = [] { lc.lencalcresult = lc.lencalcinitiallength + 4; };
  detailing::editinghooks.cadpicktwopoints = [](std::int32_t& d) {
    d = 96;
    return true;
  };
  cq.pickedfunctioncode = "PD";
  dialogs->expectmsgbox("Pick Length from CAD Drawing?", platform::resyes);
  std::string u = "5--";
  EXPECT_EQ(detailing::lengthcalcwrap(u), 100);
  EXPECT_EQ(cq.pickedfunctioncode, "PD");
  // The function inputs read the other texts themselves (the drawing puts the same "--"
  // opener in front of them).
  std::string plain = "10-06";
  EXPECT_EQ(functions::inputs::lengthcalcwrap(plain), 504);
  std::string square = "SQ100";
  EXPECT_EQ(functions::inputs::lengthcalcwrap(square), 480);
  detailing::reseteditinghooks();
  functions::inputs::resetinputhooks();
}

// --- stock quantity calculator ---

TEST_F(calcs, stockQuantityFromFourValues) {
  struct cas {
    std::string answer;
    std::int32_t result;  // 7: unchanged, with the error sound
  };
  for (const cas& c : {cas{"40-0, 2-6, 10, 100-0", 27}, cas{"40-0, 2-6, 10, 40-0", 10},
                       cas{"40-0, 2-6, 10, 20-0", 5}, cas{"40-0, 2-6, 10", 7}, cas{"40-0,2-6,10,20-0,5", 7},
                       cas{"", 7}, cas{"0, 2-6, 10, 20-0", 7}, cas{"40-0, 2-6, 0, 20-0", 7}}) {
    cq.qtycalctotalquantity = 7;
    platform::recordedcalls().clear();
    dialogs->expectinput("The Stock length (example 40-0)", c.answer);
    store::barline l;
    l.szgr = core::padright("5", 12);
    detailing::stockqtycalc(l);
    EXPECT_EQ(cq.qtycalctotalquantity, c.result) << c.answer;
    const bool sounded = !platform::recordedcalls().empty() && platform::recordedcalls().back() == "sound:error";
    EXPECT_EQ(sounded, c.result == 7) << c.answer;
  }
}

TEST_F(calcs, stockQuantityDefaultsFromTheStockAndLapTable) {
  store::stg.stocklaptable[3] = {0, 1920, 120};     // #4
  store::stg.stocklaptable[15] = {0, 12000, 600};   // 15 mm
  dialogs->allowunscripted();
  struct cas {
    char sizes;
    bool metric;
    std::string defaults;
  };
  for (const cas& c : {cas{'I', false, "\"40-00 , 2-06 , 1 , 9000-0 \""}, cas{'H', true, "\"12000 , 600 , 1 , 9000-0 \""},
                       cas{'S', false, "\"40-00 , 2-06 , 1 , 9000-0 \""}}) {
    settings::gs.isimperialsizes = c.sizes == 'I' ? -1 : 0;
    settings::gs.ishardmetricsizes = c.sizes == 'H' ? -1 : 0;
    settings::gs.issoftmetricsizes = c.sizes == 'S' ? -1 : 0;
    settings::gs.isimperiallengths = c.metric ? 0 : -1;
    settings::gs.ismetriclengths = c.metric ? -1 : 0;
    store::barline blank;
    detailing::stockqtycalc(blank);
    EXPECT_NE(dialogs->transcript().back().find(c.defaults), std::string::npos) << dialogs->transcript().back();
  }
}

TEST_F(calcs, anyDimensionPresent) {
  store::barline l;
  l.dim[0] = 50;
  l.dim[3] = -4;
  EXPECT_FALSE(detailing::anydimensionpresent(l));
  l.dim[12] = 1;
  EXPECT_TRUE(detailing::anydimensionpresent(l));
}

// --- scale calculator ---

class scalecalc : public calcs {
 protected:
  // A fresh form: loaded and activated, as each showing is.
  static void open(detailing::scalecalcmodel& m) {
    m.load();
    m.activate();
  }
  static void set(detailing::scalecalcmodel& m, const std::string& name, const std::string& text) {
    m.setfocus(m.find(name)->tabindex);
    m.type(name, text);
    m.setfocus(m.find(name)->tabindex == 0 ? 1 : 0);
  }
};

TEST_F(scalecalc, extentsAtAScale) {
  settings::gs.isimperiallengths = 0;  // the form works in feet and inches whatever the job says
  settings::gs.ismetriclengths = -1;
  detailing::scalecalcmodel m;
  open(m);
  EXPECT_TRUE(settings::gs.isimperiallengths);
  m.pickpapersize(4);  // ARCH D
  set(m, "txtMarginleftandright", ".5");
  set(m, "txtMargintopandbottom", ".5");
  set(m, "txtTitleblockwidthinches", "2.5");
  set(m, "txtScalefactor", "48");
  m.recalculate();
  EXPECT_EQ(m.text("txtFullscaledrawingdimensions"),
            "130'-0\" Horizontal x 92'-0\" Vertical  (43891 x 29261 mm)");
  m.clickoption("optPortrait");
  EXPECT_EQ(m.text("txtFullscaledrawingdimensions"), "");
  m.clickoption("chkViewportignoremargins");
  set(m, "txtScalefactor", "96");
  m.recalculate();
  EXPECT_EQ(m.text("txtFullscaledrawingdimensions"),
            "192'-0\" Horizontal x 288'-0\" Vertical  (58522 x 87782 mm)   Margins Ignored");
  set(m, "txtScalefactor", "960");  // 1000 feet and more in full
  m.recalculate();
  EXPECT_EQ(m.text("txtFullscaledrawingdimensions").substr(0, 20), "1920'-0\" Horizontal ");
  set(m, "txtScalefactor", "1e9");  // beyond a 32-bit length: refused
  platform::recordedcalls().clear();
  m.recalculate();
  EXPECT_EQ(m.text("txtFullscaledrawingdimensions"), "");
  EXPECT_EQ(platform::recordedcalls().back(), "sound:error");
  m.queryunload();
  EXPECT_FALSE(settings::gs.isimperiallengths);
  EXPECT_TRUE(settings::gs.ismetriclengths);
}

TEST_F(scalecalc, nominalScaleAndFactor) {
  struct cas {
    std::string box, typed, factor, nominal;
  };
  for (const cas& c : {cas{"txtScalenominal", "2/8\"", "48", "1/4\""}, cas{"txtScalefactor", "12", "12", "1\""},
                       cas{"txtScalefactor", "128", "128", "3/32\""}, cas{"txtScalefactor", "11", "11", ""},
                       cas{"txtScalefactor", "120", "120", "1/2\""}, cas{"txtScalenominal", "3\"", "24", "3\""}}) {
    detailing::scalecalcmodel m;
    open(m);
    m.type("txtScalefactor", "24");  // nominal 1/2"
    set(m, c.box, c.typed);
    EXPECT_EQ(m.text("txtScalefactor"), c.factor) << c.typed;
    EXPECT_EQ(m.text("txtScalenominal"), c.nominal) << c.typed;
  }
}

TEST_F(scalecalc, paperSizesAndStoredSettings) {
  const auto rows = detailing::papersizeslistbuild();
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[1], "ARCH A  (9x12) ______ [229x305 mm]");
  EXPECT_EQ(rows[14], "ISO A0  (33.1x46.8) _ [841x1189mm]");
  detailing::scalecalcmodel m;
  open(m);
  m.pickpapersize(9);  // a blank row
  EXPECT_EQ(m.text("txtPaperwidth"), "Paper Width Inches");
  m.queryunload();  // the placeholder is not stored
  EXPECT_FALSE(drive.read("C:\\TRILK97\\SYSTEM\\parmscalecalc.TXT").size());

  detailing::scalecalcmodel a;
  open(a);
  a.pickpapersize(16);
  EXPECT_EQ(a.text("txtPaperwidth"), "16.5");
  EXPECT_EQ(a.text("txtPaperlength"), "23.4");
  a.pickpapersize(10);
  EXPECT_EQ(a.text("txtPaperwidth"), "8.5");
  a.type("txtScalenominal", "1/4\"");
  a.type("txtScalefactor", "96");
  a.clickoption("optTitleblocktopbottom");
  a.queryunload();
  detailing::scalecalcmodel b;
  open(b);  // the stored factor, restored after the nominal, rewrites it
  EXPECT_EQ(b.text("txtPaperwidth"), "8.5");
  EXPECT_EQ(b.text("txtScalefactor"), "96");
  EXPECT_EQ(b.text("txtScalenominal"), "1/8\"");
  EXPECT_TRUE(b.landscape);
  EXPECT_TRUE(b.titletop);
  EXPECT_FALSE(b.titleright);
  EXPECT_EQ(b.focus, 0);
  // Keys: Enter wraps from the factor to the width; arrows skip the option buttons.
  b.setfocus(6);
  EXPECT_TRUE(b.keypress(13));
  EXPECT_EQ(b.focus, 0);
  b.setfocus(7);
  EXPECT_TRUE(b.keypress(13));
  EXPECT_EQ(b.focus, 7);
  EXPECT_TRUE(b.keydown(38));
  EXPECT_EQ(b.focus, 6);
  b.queryunload();
}

TEST_F(scalecalc, printScreenPrintsThePictureOfTheWindow) {
  bool printed = false;
  detailing::calculatorhooks.printclipboardpicture = [&] { printed = true; };
  platform::recordedcalls().clear();
  detailing::scalecalcmodel m;
  open(m);
  m.printthisscreen();
  EXPECT_TRUE(printed);
  EXPECT_EQ(platform::recordedcalls().front(), "picture:window");
  m.queryunload();
}

TEST_F(calcs, sentKeysAreLiteralText) {
  std::string got;
  platform::setsendtext([&](const std::string& t) { got += t; });
  detailing::sendkeyskeeplocks("A+B{1}", -1);
  EXPECT_EQ(got, "A+B{1}");
  EXPECT_FALSE(detailing::capslockison());
  platform::setsendtext(nullptr);
}

// --- the other-unit view ---

TEST_F(calcs, conversionChart) {
  EXPECT_EQ(detailing::conversionchart("5-06, 300"),
            "5-06  =    1676 mm\r\n\r\n 300 mm  =  " + core::formatlengthinunit(47, -1) + "\r\n\r\n");
  EXPECT_EQ(detailing::conversionchart("5-06,,300"), "5-06  =    1676 mm\r\n\r\n");
  std::string many;
  for (int k = 1; k <= 21; ++k) many += (k > 1 ? "," : "") + std::to_string(k * 100);
  const std::string chart = detailing::conversionchart(many);
  EXPECT_NE(chart.find("2000 mm"), std::string::npos);
  EXPECT_EQ(chart.find("2100 mm"), std::string::npos);
}

}  // namespace

namespace edittest {

class lengthmode : public editscreen {
 protected:
  void SetUp() override {
    editscreen::SetUp();
    // The drawing's "Please Wait" and "All Done" notes.
    detailing::calculatorhooks.cadstatuspleasewait = [this] { notes.push_back("wait"); };
    detailing::calculatorhooks.cadstatusalldone = [this] { notes.push_back("done"); };
  }
  std::vector<std::string> notes;
  void TearDown() override {
    editscreen::TearDown();
    detailing::resetcalculatorhooks();
  }
};

TEST_F(lengthmode, showsTheOtherUnitAndComesBack) {
  openjob("M");
  line(1).taglen = 1676;
  detailing::showgridpageofindex(1);
  const std::string caption = detailing::dg.caption;
  int redraws = 0;
  detailing::calculatorhooks.switchcallsimperialtofrommetric = [&] { ++redraws; };
  dialogs->expectmsgbox("drawing text callouts from Metric to Imperial?", platform::resno);
  detailing::cmdLenmode_Click();
  EXPECT_TRUE(detailing::dg.lenmodereversed);
  EXPECT_TRUE(detailing::dg.zgrid.celllocked(1, ctag));
  EXPECT_EQ(cell(1, ctag), "5-06");
  EXPECT_EQ(detailing::dg.caption, "You are temporarily in REVERSED LENGTH MODE -- Click on 'Length Mode' to return");
  EXPECT_FALSE(detailing::dg.controls["cmdMiscmenu"].visible);
  EXPECT_TRUE(detailing::dg.controls["cmdConvertIM"].visible);
  detailing::cmdLenmode_Click();
  EXPECT_FALSE(detailing::dg.lenmodereversed);
  EXPECT_EQ(cell(1, ctag), "1676");
  EXPECT_EQ(detailing::dg.caption, caption);
  EXPECT_EQ(redraws, 0);  // the callouts question was answered No

  // Yes redraws the callouts going in and coming out; the size question comes only when the
  // size mode matches the length mode.
  dialogs->expectmsgbox("Length Mode of your", platform::resyes);
  settings::gs.issoftmetricsizes = -1;
  settings::gs.isimperialsizes = 0;
  dialogs->expectmsgbox("Size Mode", platform::resyes);
  detailing::cmdLenmode_Click();
  EXPECT_TRUE(detailing::dg.reversesizemode);
  EXPECT_EQ(redraws, 1);
  // Closing the screen leaves the mode first.
  EXPECT_TRUE(detailing::formqueryunload());
  EXPECT_FALSE(detailing::dg.lenmodereversed);
  EXPECT_FALSE(detailing::dg.reversesizemode);
  EXPECT_EQ(redraws, 2);
  // Each redraw of the callouts is announced; the last one says it is done.
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "done");
}

TEST_F(lengthmode, noQuestionsInViewOnlyOrMixedUnits) {
  openjob("I");
  int redraws = 0;
  detailing::calculatorhooks.switchcallsimperialtofrommetric = [&] { ++redraws; };
  settings::gs.isviewonly = -1;
  detailing::cmdLenmode_Click();  // no callout question
  detailing::cmdLenmode_Click();
  EXPECT_EQ(redraws, 0);
  settings::gs.isviewonly = 0;
  settings::gs.issoftmetricsizes = -1;
  settings::gs.isimperialsizes = 0;
  dialogs->expectmsgbox("Length Mode of your", platform::resyes);  // no size question follows
  detailing::cmdLenmode_Click();
  detailing::cmdLenmode_Click();
  EXPECT_EQ(redraws, 2);
}

// The road of the quantity cell: "Q" opens the calculator, "QS" the stock quantity, "CALC" the
// area popup, with the real calculators installed.
TEST_F(lengthmode, quantityCellCalculators) {
  openjob("I");
  line(1).qty = 4;
  line(1).szgr = core::padright("5", 12);
  line(1).taglen = 480;
  detailing::calculatorhooks.showqtycalc = [] {
    detailing::qtycalcmodel m;
    m.load();
    m.activate();
    m.type("txtTotalquantity", "25");
    m.close();
  };
  dialogs->expectmsgbox("Pick Area from CAD Drawing?", platform::resno);
  type(1, cqty, "Q");
  EXPECT_EQ(line(1).qty, 25);
  dialogs->expectinput("The Stock length", "40-0, 2-6, 10, 20-0");
  type(1, cqty, "qs");
  EXPECT_EQ(line(1).qty, 5);
  dialogs->expectinput("Enter your choice", "2");
  type(1, cqty, "CALC");
  dialogs->expectinput("Enter one or more lengths", "5-06");
  dialogs->expectmsgbox("1676 mm");
  detailing::cmdConvertIM_Click();
}

}  // namespace edittest
