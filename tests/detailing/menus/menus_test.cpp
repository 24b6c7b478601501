// The detailing screen's menus without widgets: the multipurpose dialog's layouts, line
// ranges, Enter walk and file functions; the misc and setup menus; the printout starts; the
// ASA file dialogue; the running total and the truck warning.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridactions.h"
#include "store/hooks.h"
#include "detailing/gridstate.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/customdialog.h"
#include "detailing/menus/menus.h"
#include "detailing/leavingfixture.h"
#include "settings/parms.h"
#include "settings/remembered.h"

namespace {

using detailing::customdialog;
using detailing::menuhooks;
using leavingtest::bar;

// Shared ground for the menu tests: fresh hooks around each test, a way to drive the multipurpose
// dialog from a lambda, and a quick list of numbered marks.
class menus : public leavingtest::leavingfixture {
 protected:
  void SetUp() override {
    leavingfixture::SetUp();
    detailing::resetmenuhooks();
    // The group operations move the cursor across the lines they touch; the mark check on
    // leaving a line is not what these dialogs are about.
    settings::gs.parmsline186 = 0;
  }
  // The hooks go first, because the lambdas in them may refer to locals of the test that has just
  // ended.
  void TearDown() override {
    detailing::resetmenuhooks();
    leavingfixture::TearDown();
  }
  // Opens a dialog function; the script types and presses through the hook.
  void run(std::int16_t fn, std::function<void(customdialog&)> user) {
    // The hook must be in place before main() runs, since main() reaches the user's part through
    // it. The lambda keeps its own copy of the script.
    menuhooks.showcustomdialog = [user](customdialog& d) { user(d); };
    customdialog d;
    d.main(fn);
  }
  // Lines 1..n with marks M1, M2, ...
  static void marked(int n) {
    // Quantity and mark both follow the line number, so after a deletion the mark still tells
    // which line moved where. No placeholder is added here; setlines takes the real lines alone.
    std::vector<store::barline> v;
    for (int i = 1; i <= n; ++i) v.push_back(bar(i, "5", 48, "", "M" + std::to_string(i)));
    setlines(v);
  }
};

TEST_F(menus, dialogHeightsByFunction) {
  struct c {
    std::int16_t fn;
    double height;
  };
  // Functions 3, 4, 7 and 10 share one height, while the width is the same for all seven. A new
  // dialog per case keeps one layout from influencing the next.
  for (const c& k : {c{2, 4095}, c{3, 4815}, c{4, 4815}, c{7, 4815}, c{10, 4815}, c{1, 5535}, c{5, 3375}}) {
    customdialog d;
    d.layout(k.fn);
    EXPECT_EQ(d.height, k.height) << k.fn;
    EXPECT_EQ(d.width, 5310);
  }
}

TEST_F(menus, lineNumbersAsTheDialogReadsThem) {
  struct c {
    std::string text;
    std::int16_t value;
  };
  // Reading stops at the first letter, and blanks between digits are skipped, so " 1 2" is 12.
  // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. 32001 would fit in 16 bits and
  // still comes back as 0, as does an empty text.
  for (const c& k : {c{"12abc", 12}, c{"2.5", 2}, c{"3.5", 4}, c{"32001", 0}, c{" 1 2", 12}, c{"", 0}}) {
    // Starting at -1 shows that a 0 was really written by the call and not left over.
    std::int16_t v = -1;
    EXPECT_TRUE(detailing::readlinenumber(k.text, v));
    EXPECT_EQ(v, k.value) << k.text;
  }
}

TEST_F(menus, deleteRangeIsCheckedAndTheDialogStaysOpenOnABadOne) {
  marked(6);
  (*dialogs)->expectmsgbox("Invalid Line Numbers").expectmsgbox("Invalid Line Numbers");
  (*dialogs)->expectmsgbox("Are you SURE", platform::resyes);
  // Three presses of Okay in one session: an empty start, a reversed range 5 to 4, and the valid
  // range 5 to 5. The two bad ones use up the two scripted refusals, and the last one leads to the
  // confirmation.
  run(2, [](customdialog& d) {
    d.cmdOkay_Click();  // empty start
    EXPECT_FALSE(d.closed);
    d.settext("Text1", "5");
    d.settext("Text2", "4");
    d.cmdOkay_Click();
    EXPECT_FALSE(d.closed);
    EXPECT_EQ(d.c("Text1").text, "5") << "as typed";
    d.settext("Text2", "5");
    d.cmdOkay_Click();
    EXPECT_TRUE(d.closed);
  });
  // Line 5 alone went.
  ASSERT_EQ(detailing::dg.n(), 5);
  EXPECT_EQ(core::trimvariant(at(5).mark), "M6");
}

TEST_F(menus, factorIsRoundedAndOneBeyond16BitsIsRefused) {
  marked(3);
  // The group operation asks first, naming the lines and the rounded factor.
  (*dialogs)->expectmsgbox("Are you SURE", platform::resno);
  run(3, [](customdialog& d) {
    d.settext("Text1", "1");
    d.settext("Text2", "3");
    d.settext("Text3", "2.5");
    d.cmdOkay_Click();
  });
  // Kept as a copy, because its length later marks where the second run's part of the transcript
  // begins.
  const std::string asked = (*dialogs)->transcripttext();
  EXPECT_NE(asked.find("1 thru 3"), std::string::npos) << asked;
  // 2.5 is halfway and goes to the even 2, so the confirmation names 2 and not 3.
  EXPECT_NE(asked.find("by 2]"), std::string::npos) << asked;
  (*dialogs)->expectmsgbox("Invalid Factor. Must Cancel.");
  run(3, [](customdialog& d) {
    d.settext("Text1", "1");
    d.settext("Text2", "3");
    // 40000 is above 32767, the largest signed 16-bit value, so it has to be refused before it is
    // narrowed.
    d.settext("Text3", "40000");
    d.cmdOkay_Click();
  });
  // Searching from the end of the first transcript leaves out the question of the first run, which
  // would otherwise be found.
  EXPECT_EQ((*dialogs)->transcripttext().find("Are you SURE", asked.size()), std::string::npos) << "nothing handed over";
}

TEST_F(menus, enterWalksTheVisibleBoxesThenOkayThenCancelAndStops) {
  customdialog d;
  d.layout(2);
  EXPECT_EQ(d.focused(), "Text1");
  std::vector<std::string> walk;
  // Four presses for three stops: the last one finds the focus on Cancel and leaves it there
  // instead of wrapping round to Text1.
  for (int i = 0; i < 4; ++i) {
    d.enterkey();
    walk.push_back(d.focused());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"Text2", "cmdOkay", "cmdCancel", "cmdCancel"}));
}

TEST_F(menus, copyLinesDefaultsAndAnUnsafeNameIsRefused) {
  // The job number is stored padded to eight characters. The dialog trims it and adds a dash,
  // giving "1234-", and position 5 puts the cursor right behind the dash.
  store::stg.curjob.jobnumber = "1234    ";
  customdialog d;
  d.layout(1);
  EXPECT_EQ(d.c("Text1").text, "1234-");
  EXPECT_EQ(d.c("Text1").selstart, 5);
  EXPECT_EQ(d.c("Text2").text, "1");
  EXPECT_EQ(d.c("Text3").text, "1");
  EXPECT_EQ(d.c("Text4").text, "9999");
  // All four characters of 9999 are selected, so typing replaces the proposed last line.
  EXPECT_EQ(d.c("Text4").sellength, 4);
  (*dialogs)->expectmsgbox("cannot be used as a file name");
  // A name that climbs out of its folder is refused before the copy is tried, and the dialog
  // closes all the same.
  d.settext("Text1", "..\\OTHER");
  d.cmdOkay_Click();  // the operation would say " - File Not Found": no box beyond the refusal
  EXPECT_TRUE(d.closed);
}

TEST_F(menus, copyToDriveRemembersTheEntry) {
  customdialog first;
  first.layout(5);
  EXPECT_EQ(first.c("Text1").text, "F");
  EXPECT_TRUE(first.c("Command1").visible);
  EXPECT_TRUE(first.c("Check1").value);
  (*dialogs)->expectmsgbox("Insert USB Flash Drive into Drive E").expectmsgbox("cannot be reached");
  // The blanks around the letter are trimmed for the message and for the remembered entry alike.
  first.settext("Text1", " E ");
  first.cmdOkay_Click();
  // A second dialog object shows the E, so the entry is kept outside the dialog, and it is kept
  // although the drive could not be reached.
  customdialog again;
  again.layout(5);
  EXPECT_EQ(again.c("Text1").text, "E");
  customdialog other;
  other.layout(2);
  EXPECT_FALSE(other.c("Command1").visible) << "every use starts from the design state";
}

TEST_F(menus, takeoffSelectionCodesAndTheAppendSetting) {
  struct c {
    std::string code;
    bool passes;
  };
  // A digit with a letter, an empty box and a negative number pass; a blank inside the code or a
  // decimal point does not.
  for (const c& k : {c{"1a", true}, c{"1 A", false}, c{"1.5", false}, c{"", true}, c{"-2", true}}) {
    customdialog d;
    d.layout(10);
    d.setfocus("Text3");
    d.settext("Text3", k.code);
    if (!k.passes) (*dialogs)->expectmsgbox(" is not a valid entry! Please try again.");
    // The check runs when the focus leaves Text3. A bad code shows the box and sends the focus
    // back, with the text left as typed so that it can be corrected.
    d.setfocus("cmdOkay");
    EXPECT_EQ(d.focused(), k.passes ? "cmdOkay" : "Text3") << k.code;
    EXPECT_EQ(d.c("Text3").text, k.code);
  }
  customdialog blank;
  blank.layout(10);
  EXPECT_EQ(blank.c("Text1").text, "-") << "no current job";
  EXPECT_TRUE(blank.c("Option1").value);
  // The first 40 characters of a preferences line are its description and the value sits at index
  // 40, so this Y switches the default from Option1 to Option2.
  settings::gs.parmslines[573] = std::string(40, ' ') + "Y";
  customdialog append;
  append.layout(10);
  EXPECT_TRUE(append.c("Option2").value);
}

// --- misc menu ---

TEST_F(menus, miscMenuPlacementByTheTaskBarAndTheRelCaptions) {
  detailing::dg.screenwidth = 19200;
  std::string side = "B";
  // Captures side by reference, so changing the string below moves the task bar without installing
  // the hook again.
  menuhooks.taskbarside = [&] { return side; };
  detailing::miscmenuload();
  const double top = detailing::mst.miscmenurect.top, left = detailing::mst.miscmenurect.left;
  EXPECT_EQ(top, 240);
  // The menu sits at the right edge: 19200 - 3375 - 144 = 15681. A task bar at the top pushes it
  // down by 576, to 816, and one at the right pushes it left by 1008, to 14673.
  EXPECT_EQ(left, 19200 - 3375 - 144);
  side = "T";
  detailing::miscmenuload();
  EXPECT_EQ(detailing::mst.miscmenurect.top, top + 576);
  side = "R";
  detailing::miscmenuload();
  EXPECT_EQ(detailing::mst.miscmenurect.left, left - 1008);

  detailing::miscmenuactivate();
  EXPECT_EQ(detailing::mst.miscmenucaptions["cmdApplyremoveSorT"], "Set F col for Selective Takeoff ");
  settings::gs.isrelfieldmode = -1;
  // Activated twice on purpose: the captions must come out the same when REL wording is applied to
  // captions that already have it.
  detailing::miscmenuactivate();
  detailing::miscmenuactivate();
  auto& c = detailing::mst.miscmenucaptions;
  EXPECT_EQ(c["cmdSelectonscreenshowcallslinesandfvals"], "Dwg Sel Show Call# Line# Rel");
  EXPECT_EQ(c["cmdSetfcolfromcadscreen"], "Set REL by Select on Dwg Scr");
  EXPECT_EQ(c["cmdApplyremoveSorT"], "Set REL for Selective Takeoff ");
}

TEST_F(menus, countEntitiesWithoutADrawingAndThePrintoutThatKeepsTheMenuOpen) {
  // The drawing's count, as it answers with no drawing open.
  menuhooks.cadcountentities = [](const std::string&, std::string&, std::int32_t&) { return false; };
  (*dialogs)->expectinput("(Optional) Enter String or Block Name to Match Below:", "").expectmsgbox("No drawing is open");
  EXPECT_TRUE(detailing::miscmenuclick("cmdCountentities"));
  setlines({bar(1, "4", 480)});
  std::vector<store::barline> printed;
  menuhooks.printbarlist = [&](std::vector<store::barline>& l, const detailing::printheadings&, detailing::flag,
                               detailing::flag, const store::jobrecord&, const store::releaserecord&) {
    printed = l;
    return true;
  };
  (*dialogs)->expectmsgbox("Do you want to Sort this Barlist?", platform::resno);
  (*dialogs)->expectmsgbox("Create asa barlist file", platform::resno);
  // False keeps the menu open, unlike the count above, which returns true. The two scripted
  // questions, sorting and the asa file, are both declined.
  EXPECT_FALSE(detailing::miscmenuclick("cmdPrintbarlist"));
  // One bar line plus the placeholder at element 0.
  EXPECT_EQ(printed.size(), 2u);
}

TEST_F(menus, recomputeReportAndScanReport) {
  // The single line is a straight bar, so there is nothing to recompute and the three counts in
  // the report are 0.
  setlines({bar(1, "4", 480)});
  (*dialogs)->expectmsgbox("Total Bent Lines = 0\r\n\r\nBent Lines with Entered Tag or Cut Length(s) = 0\r\n\r\nBent Lines Recomputed = 0\r\n");
  detailing::miscmenuclick("cmdMassageallbentlines");
}

// --- printout starts ---

TEST_F(menus, barListPrintoutFoldsTheMultipliersAndPutsTheLinesBack) {
  // Quantity 3, req 2 and times 4 are three separate multipliers. The printout gets them folded
  // into one quantity, 3 x 2 x 4 = 24, with req and times cleared.
  store::barline folded = bar(3, "4", 480);
  folded.req = 2;
  folded.times = 4;
  store::barline comment = bar(0, "", 0);
  comment.comment = core::padright("a note", 30);
  setlines({folded, comment});
  std::vector<store::barline> printed;
  menuhooks.printbarlist = [&](std::vector<store::barline>& l, const detailing::printheadings&, detailing::flag a,
                               detailing::flag b, const store::jobrecord&, const store::releaserecord&) {
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, 0);
    // Copied inside the hook, because the list arrives by reference and the checks run after the
    // printout has returned.
    printed = l;
    return true;
  };
  // Every F field empty: no F question, only the offer to sort (declined).
  (*dialogs)->expectmsgbox("Do you want to Sort this Barlist?", platform::resno);
  detailing::wrapalaserfrokudra();
  ASSERT_EQ(printed.size(), 2u) << "the line without a known size stays out";
  EXPECT_EQ(printed[1].qty, 24);
  EXPECT_EQ(printed[1].req, 0);
  EXPECT_EQ(printed[1].times, 0);
  // The folding is for the printout alone: the screen's line has its three multipliers back, and
  // the comment line that was left out is there again.
  EXPECT_EQ(at(1).qty, 3);
  EXPECT_EQ(at(1).req, 2);
  EXPECT_EQ(at(1).times, 4);
  EXPECT_EQ(detailing::dg.n(), 2);

  // A writer that throws in the middle of the printout. The exception has to reach the caller, and
  // the lines must be restored on that way out too, or the release would keep the folded
  // quantities.
  menuhooks.printbarlist = [](std::vector<store::barline>&, const detailing::printheadings&, detailing::flag,
                              detailing::flag, const store::jobrecord&, const store::releaserecord&) -> bool {
    throw std::runtime_error("printer gone");
  };
  (*dialogs)->expectmsgbox("Do you want to Sort this Barlist?", platform::resno);
  EXPECT_THROW(detailing::wrapalaserfrokudra(), std::runtime_error);
  EXPECT_EQ(detailing::dg.n(), 2);
  EXPECT_EQ(at(1).req, 2) << "the release's own lines back after a failed printout";
}

TEST_F(menus, fValueQuestionByMode) {
  store::barline a = bar(1, "4", 480), b = bar(2, "5", 480);
  // Just the first of the two lines gets an F value, so a filter on 1 must print one line.
  detailing::setrelorffield(a, "1");
  setlines({a, b});
  std::size_t printedcount = 0;
  menuhooks.printbarlist = [&](std::vector<store::barline>& l, const detailing::printheadings&, detailing::flag,
                               detailing::flag, const store::jobrecord&, const store::releaserecord&) {
    // Less one for the placeholder, so this counts real lines.
    printedcount = l.size() - 1;
    return true;
  };
  (*dialogs)->expectinput("enter the F field value below:", "abc").expectinput("F field value", " 1 ");
  (*dialogs)->expectmsgbox("Do you want to Sort this Barlist?", platform::resno);
  // The first answer, "abc", is not accepted and the question comes again; " 1 " is trimmed and
  // matches the line marked 1.
  detailing::wrapalaserfrokudra();
  EXPECT_EQ(printedcount, 1u);
  settings::gs.cadproductmode = -1;
  settings::gs.isrelfieldmode = -1;
  // In REL mode the field holds four characters. The five of "ABCDE" bring the question back, and
  // "abcd" matches ABCD regardless of case.
  detailing::setrelorffield(at(1), "ABCD");
  (*dialogs)->expectinput("REL Field value", "ABCDE").expectinput("REL Field", "abcd");
  (*dialogs)->expectmsgbox("Do you want to Sort this Barlist?", platform::resno);
  detailing::wrapalaserfrokudra();
  EXPECT_EQ(printedcount, 1u);
}

TEST_F(menus, bentRestoresEveryKeptChoice) {
  setlines({bar(1, "4", 480), bar(1, "5", 480)});
  // The settings and choices get values that differ from what the bending printout uses, so a
  // choice that is not put back shows up in the checks at the end.
  settings::gs.parmsline32a = -1;
  settings::gs.parmsline32c = -1;
  detailing::dlc.islabellist = -1;
  detailing::dlc.firstprintline = 7;
  detailing::dlc.lastprintline = 9;
  detailing::detaillistchoices during;
  // Neither starting value is the expected one, so the checks below also prove that the hook ran.
  detailing::flag landscape = 1, noask = 0;
  menuhooks.printdetailinglist = [&](std::vector<store::barline>&, const detailing::printheadings&, detailing::flag n) {
    // A snapshot taken while printing, since the choices are back to their old values once the
    // click returns.
    during = detailing::dlc;
    landscape = settings::gs.parmsline32a;
    noask = n;
  };
  (*dialogs)->expectmsgbox("Print Bend Shapes with Bend Dimensions Overlaid", platform::resyes);
  detailing::cmdzBendingdetails_Click();
  EXPECT_EQ(during.isbendingdetails, -1);
  EXPECT_EQ(during.islabellist, 0);
  EXPECT_EQ(during.firstprintline, 1);
  // The range covers the whole list of two lines, not the 7 to 9 kept from before.
  EXPECT_EQ(during.lastprintline, 2);
  EXPECT_EQ(during.bendshapesoverlaid, -1);
  EXPECT_EQ(landscape, 0);
  EXPECT_EQ(noask, -1);
  // From here on the checks compare with the values set before the click, including the two that
  // were 0 and were turned on for the printout.
  EXPECT_EQ(settings::gs.parmsline32a, -1);
  EXPECT_EQ(settings::gs.parmsline32c, -1);
  EXPECT_EQ(detailing::dlc.islabellist, -1);
  EXPECT_EQ(detailing::dlc.isbendingdetails, 0);
  EXPECT_EQ(detailing::dlc.firstprintline, 7);
  EXPECT_EQ(detailing::dlc.lastprintline, 9);
  EXPECT_EQ(detailing::dlc.bendshapesoverlaid, 0);
}

// --- ASA file ---

class asafile : public menus {
 protected:
  // The base SetUp resets the menu hooks, so the writer is installed after it; the other way round
  // it would be lost.
  void SetUp() override {
    menus::SetUp();
    store::stg.curjob.jobnumber = "1234    ";
    store::stg.currelease.releasenumber = "1234-01     ";
    detailing::ag.menubarlistpath = "D:\\TRILK97\\DATA\\BARLISTS\\1234-01.DET";
    menuhooks.writeasabarlistfile = [this](const std::string&, const std::string& name, const std::string& job,
                                           const std::string& rel, const std::string& code, const store::jobrecord&,
                                           const store::releaserecord&) {
      // Records the call instead of writing a file. The parts are joined by bars, so one string
      // comparison covers name, job, release and control code.
      written.push_back(name + "|" + job + "|" + rel + "|" + code);
      return true;
    };
  }
  // One entry per call of the writer; an empty list or an unchanged size therefore means no file
  // was asked for.
  std::vector<std::string> written;
};

// Bad answers bring the same question back: "a" is too short, "abcde" too long, and LAB.XXX still
// has the placeholder extension. Good answers are trimmed and put in capitals, so " ab " becomes
// AB and lab.abc becomes LAB.ABC.
TEST_F(asafile, firstProposalAndTheLocationCodeKeptForTheRun) {
  (*dialogs)
      ->expectmsgbox("Create asa barlist file", platform::resyes)
      .expectinput("Enter Control Code (2 or 3 or 4 characters): ", "a")
      .expectinput("Enter Control Code", "abcde")
      .expectinput("Enter Control Code", " ab ")
      .expectinput("replace .XXX with the location code", "LAB.XXX")
      .expectinput("replace .XXX with the location code", "lab.abc")
      .expectinput("Enter Job Number", "1234")
      .expectinput("Enter Release Number", "01")
      .expectmsgbox("Scan for errors/adjustments prior to creating asa barlist file?", platform::resno)
      .expectmsgbox("File Successfully Created: LAB.ABC");
  detailing::asafilecreation();
  ASSERT_EQ(written, (std::vector<std::string>{"LAB.ABC|1234|01|AB"}));
  // The extension typed in the first run is kept, and the second run proposes .ABC where the first
  // one proposed .XXX.
  EXPECT_EQ(detailing::mst.asalocationcode, ".ABC");
  EXPECT_EQ(settings::lastcontrolcodeget(), "AB");
  (*dialogs)
      ->expectmsgbox("Create asa barlist file", platform::resyes)
      .expectinput("Note: The most recently entered control code was: AB", "abcd")
      .expectinput("if necessary, replace .ABC with the location code", "");
  (*dialogs)->expectmsgbox("File NOT created");
  // Four characters are still a valid control code, so this run gets as far as the name, where the
  // empty answer counts as a cancel.
  detailing::asafilecreation();
  EXPECT_EQ(written.size(), 1u) << "a cancelled name calls no writer";
}

TEST_F(asafile, aNameWithAFolderIsRefused) {
  (*dialogs)
      ->expectmsgbox("Create asa barlist file", platform::resyes)
      .expectinput("Enter Control Code", "ABC")
      .expectinput("asa file name", "..\\LAB.ABC")
      .expectmsgbox("File NOT created");
  // The folder part ends the dialogue at the name: no job or release question is scripted, and the
  // writer is not called.
  detailing::asafilecreation();
  EXPECT_TRUE(written.empty());
}

// --- weights ---

TEST_F(menus, truckWarningEndsForTheRunAfterYes) {
  setlines({bar(100, "8", 1440)});
  settings::gs.parmsline253 = 0;
  detailing::warniflisttooheavymaybe();  // no limit: nothing shown
  // A limit of 1 is far below the weight of this list, so what keeps the next call silent is
  // estimating mode, not the limit.
  settings::gs.parmsline253 = 1;
  settings::gs.isestimatingmode = -1;
  detailing::warniflisttooheavymaybe();
  settings::gs.isestimatingmode = 0;
  (*dialogs)->expectmsgbox("Release exceeds truck weight").expectmsgbox("end the warnings", platform::resno);
  // Answering no to ending the warnings leaves them on, which is why the refresh below has to show
  // both boxes again. After its yes, the second refresh shows none.
  detailing::warniflisttooheavymaybe();
  (*dialogs)->expectmsgbox("Release exceeds truck weight").expectmsgbox("end the warnings", platform::resyes);
  detailing::cmTotwtrefresh_Click();
  EXPECT_FALSE(detailing::dg.controls["txtTotalweight"].caption.empty());
  detailing::cmTotwtrefresh_Click();  // no warning again
  settings::gs.parmsline253 = 100000000;
  // Warnings are switched back on, so the silence of the last call comes from the very high limit
  // and not from the earlier yes.
  detailing::dg.truckwarningsoff = 0;
  detailing::warniflisttooheavymaybe();
}

TEST_F(menus, automaticRefreshGoesOnAcrossMidnight) {
  setlines({bar(1, "4", 480)});
  // A clock that never goes back: a refresh late in the evening, a line left after midnight.
  double now = 86000;
  // Captures now by reference, so the test moves the clock simply by adding seconds.
  menuhooks.monotonicseconds = [&] { return now; };
  detailing::cmTotwtrefresh_Click();
  // A marker text: as long as it stays, no refresh has rewritten the caption.
  detailing::dg.controls["txtTotalweight"].caption = "old";
  now += 30;
  detailing::weightrefreshmaybe(1);
  EXPECT_EQ(detailing::dg.controls["txtTotalweight"].caption, "old") << "within the minute";
  // 630 seconds after the refresh, the clock reads 86630 and has passed the 86400 of a full day.
  // As it does not start again at 0, the elapsed time stays positive and the refresh comes.
  now += 600;
  detailing::weightrefreshmaybe(1);
  EXPECT_NE(detailing::dg.controls["txtTotalweight"].caption, "old");
}

TEST_F(menus, dimensionsToggleTwiceRestoresTheLine) {
  settings::readparmsfile();  // a new drive gets its preferences file
  // Line 281 on lets line 29 decide.
  settings::gs.parmslines[281] = core::padright("Vertical dims allowed", 40) + "Y" + std::string(59, ' ');
  // Forty characters of description, the value at index 40 and 59 blanks make a line of 100
  // characters.
  settings::gs.parmslines[29] = core::padright("Vertical dims", 40) + "N" + std::string(59, ' ');
  settings::writeparmsfile();
  // Writing and reading back derives the flags from the lines just set, so the text and
  // parmsline29 agree before the first toggle.
  settings::readparmsfile();
  const std::string before = settings::gs.parmslines[29];
  const auto flagbefore = settings::gs.parmsline29;
  detailing::setvertdimsonoffcaption();
  EXPECT_EQ(detailing::mst.setupdimscaption, "Click Here for Vertical Bend Dimensions");
  detailing::setupmenuclick("cmdDimsVerticalorHorizontal");
  // The caption names the layout the next click switches to, so it turns to horizontal once the
  // stored value is Y.
  EXPECT_EQ(settings::gs.parmslines[29][40], 'Y');
  EXPECT_EQ(detailing::mst.setupdimscaption, "Click Here For Horizontal (Scrolling) Bend Dimensions");
  detailing::setupmenuclick("cmdDimsVerticalorHorizontal");
  // The whole line is compared, not just its value, so two toggles must also leave the description
  // and the padding as they were.
  EXPECT_EQ(settings::gs.parmslines[29], before);
  EXPECT_EQ(settings::gs.parmsline29, flagbefore);
}

// A list the database mirror shows read only still reaches the setup menu, for its lock cleanup
// alone; view-only mode keeps the menu closed.
TEST_F(menus, theMirrorsReadOnlyListReachesTheLockCleanupOnly) {
  store::storehooks.isedbon = [] { return true; };
  // With the database on and no list path, the grid is locked as read only; Setup stays enabled
  // and the misc menu does not.
  detailing::dg.curbarlistpath.clear();
  detailing::readonlylockgridmaybe();
  EXPECT_TRUE(detailing::dg.controls["cmdSetup"].enabled);
  EXPECT_FALSE(detailing::dg.controls["cmdMiscmenu"].enabled);
  // Goes through the full button list, so a button added to the setup menu is expected to be
  // disabled here unless it is named among these three.
  for (const auto& [control, caption] : detailing::setupmenubuttons())
    EXPECT_EQ(detailing::setupmenubuttonenabled(control),
              control == "cmdClearallfilelocks" || control == "cmdPrintscreen" || control == "cmdExit")
        << control;
  detailing::setupmenuclick("cmdTRILK97Setup");  // refused: no screen, no box
  (*dialogs)->expectmsgbox("No lock is set on the data drive nor in the database.");
  detailing::setupmenuclick("cmdClearallfilelocks");
  // The scripted box has been used up, which shows that the cleanup really ran for the read-only
  // list.
  EXPECT_TRUE((*dialogs)->done()) << shown();
  // View-only mode outranks the exception for the lock cleanup, so the same call now disables
  // Setup as well.
  settings::gs.isviewonly = -1;
  detailing::readonlylockgridmaybe();
  EXPECT_FALSE(detailing::dg.controls["cmdSetup"].enabled);
}

}  // namespace
