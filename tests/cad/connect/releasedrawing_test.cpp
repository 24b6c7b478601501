// The release's drawing made current: taken when open, opened from its file, copied from a
// prototype, made new; view-only and read-only drawings; the set-up of the window and texts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "connectfixture.h"
#include "core/files.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// The tests connect with cadconnectifneeded, call setDDtoactivedocument for a release, and compare
// three results: the current document, the .DXF file on the test drive and the transcript of the
// dialogs. Answers to message boxes are scripted before the call that raises them, because that
// call runs through all its questions before it returns. Where a test starts over within its body,
// it resets both the application and the connection so that no open document carries over. The
// last test instead opens the drawing through the fixture and checks thisdwgfinishsetup.
class releasedrawing : public testsupport::connectfixture {
 protected:
  const std::string path = "C:\\TRILK97\\DATA\\CADDWGS\\1234-1.DXF";
  const std::string protofolder = "C:\\TRILK97\\DATA\\CADDWGS\\DWGPROTO";
  // The browse form picks this file of the prototype folder ("" picks nothing).
  void browsepicks(const std::string& file) {
    // The form is shown later, from inside setDDtoactivedocument, when the argument of browsepicks
    // is long gone; so the file name is captured by value.
    detailing::showwinseekform = [this, file](detailing::winseekmodel& m) {
      EXPECT_EQ(detailing::browse.browsetitle, "Browse for TrilkCAD Prototype Drawing");
      EXPECT_EQ(detailing::browse.browsepattern, "*.DXF");
      EXPECT_EQ(detailing::browse.browsedrive, "C:");
      EXPECT_EQ(detailing::browse.browsefolder, "\\TRILK97\\DATA\\CADDWGS\\DWGPROTO");
      EXPECT_EQ(m.caption, "Browse for TrilkCAD Prototype Drawing");
      EXPECT_TRUE(core::fileexists(protofolder)) << "made for the browse";
      // Name and folder are handed back separately. With an empty name the folder is still filled
      // in, and the pick must count as nothing chosen.
      m.selectedfile = file;
      m.filepath = protofolder;
    };
  }
};

TEST_F(releasedrawing, aMissingDrawingRefusedAPrototypeIsMadeNewUnderItsName) {
  cad::cadconnectifneeded();
  // The question comes only when the prototype folder holds a drawing; without this file the
  // scripted box would never be raised.
  writedrawing(protofolder + "\\PLAN.DXF", 4);  // a prototype to browse for
  dialogs->expectmsgbox("Browse for Prototype Drawing?", platform::resno);
  // The blanks around the number must be dropped: the file and the box title below both carry
  // plain 1234-1.
  cad::setDDtoactivedocument(" 1234-1 ");
  auto doc = cad::cadcurrentdoc();
  ASSERT_TRUE(doc);
  EXPECT_EQ(platform::cad::app().active, doc);
  EXPECT_EQ(doc->count(), 0u);
  EXPECT_TRUE(platform::fileexists(path)) << "saved under its name at once";
  EXPECT_EQ(entitiesin(path), 0);
  EXPECT_EQ(dialogs->transcript().back(), "msgbox[1234-1: TrilkCAD Drawing Not Found]: Browse for Prototype Drawing? -> No");
  const auto& apps = doc->registeredapps;
  EXPECT_NE(std::find(apps.begin(), apps.end(), "TrilkCAD"), apps.end());
  // The value is fetched by its exact type, so a variable stored as anything but a 32-bit integer
  // throws here and fails the test.
  EXPECT_EQ(std::get<std::int32_t>(*doc->getvariable("PLINETYPE")), 2);
  EXPECT_EQ(std::get<std::int32_t>(*doc->getvariable("PLINEGEN")), 1);
  EXPECT_EQ(std::get<std::int32_t>(*doc->getvariable("PELLIPSE")), 1);
  EXPECT_TRUE(platform::cad::app().visible) << "shown again after the question";
  // AutoCAD: the same new drawing, the detailing screen in front for the question, no
  // ellipse variable.
  platform::cad::resetapp();
  // The saved file has to go along with the open document and the connection, or the second half
  // would open the drawing made by the first instead of asking about a prototype.
  cad::resetconnection();
  (void)platform::deletefile(path);
  cad::cg.isintellicadhost = 0;
  bool shown = false;
  // Each call overwrites the flag, so it ends true only if the last request was to show the
  // screen.
  detailing::actionhooks.hidescreen = [&](bool hidden) { shown = !hidden; };
  cad::cadconnectifneeded();
  dialogs->expectmsgbox("Browse for Prototype Drawing?", platform::resno);
  cad::setDDtoactivedocument("1234-1");
  ASSERT_TRUE(cad::cn.acaddoc);
  EXPECT_EQ(cad::cn.acaddoc->name, "1234-1.DXF");
  EXPECT_TRUE(shown);
  EXPECT_EQ(entitiesin(path), 0);
  // An empty result means the variable was never set, which is not the same as being set to 0.
  EXPECT_FALSE(cad::cn.acaddoc->getvariable("PELLIPSE"));
}

TEST_F(releasedrawing, withNoPrototypeToBrowseForNothingIsAsked) {
  // The folder exists and is not empty, but holds no .DXF, so the presence of the folder alone
  // must not raise the question.
  drive.write(protofolder + "\\NOTES.TXT", "not a drawing");
  cad::cadconnectifneeded();
  cad::setDDtoactivedocument("1234-1");
  ASSERT_TRUE(cad::cadcurrentdoc());
  EXPECT_EQ(cad::cadcurrentdoc()->count(), 0u);
  EXPECT_EQ(entitiesin(path), 0);
  EXPECT_EQ(dialogs->transcripttext().find("Prototype"), std::string::npos) << dialogs->transcripttext();
}

TEST_F(releasedrawing, anOpenDrawingIsTakenWithoutReadingTheFile) {
  writedrawing(path, 3);
  cad::cg.isintellicadhost = 0;  // AutoCAD keeps its open drawings
  cad::cadconnectifneeded();
  // The name is in lower case on purpose: the open drawing has to be matched to 1234-1.DXF
  // regardless of case.
  auto open = platform::cad::app().add("1234-1.dxf");
  open->add(line(0, 0, 1, 1));
  // With a second drawing open, the release's one must be picked by its name and also be the
  // active one afterwards.
  platform::cad::app().add("OTHER.DXF");
  cad::setDDtoactivedocument("1234-1");
  EXPECT_EQ(cad::cadcurrentdoc(), open);
  EXPECT_EQ(platform::cad::app().active, open);
  EXPECT_FALSE(std::get<std::int32_t>(*open->getvariable("PLINETYPE")) != 2);
  EXPECT_FALSE(open->getvariable("PELLIPSE")) << "AutoCAD's ellipses are left alone";
}

TEST_F(releasedrawing, intellicadClosesItsDrawingsSavingThemFirst) {
  cad::cadconnectifneeded();
  auto other = platform::cad::app().add("OTHER.DXF");
  // Nothing has written this file yet, so the one entity counted in it below can only come from
  // the save made while closing.
  other->path = "C:\\TRILK97\\DATA\\CADDWGS\\OTHER.DXF";
  other->add(line(0, 0, 1, 1));
  writedrawing(path, 3);
  cad::setDDtoactivedocument("1234-1");
  ASSERT_TRUE(cad::cadcurrentdoc());
  EXPECT_EQ(cad::cadcurrentdoc()->count(), 3u) << "opened from its file";
  EXPECT_EQ(platform::cad::app().documents.size(), 1u);
  EXPECT_EQ(entitiesin(other->path), 1) << "the closed drawing kept what it held";
  EXPECT_FALSE(cad::cadcurrentdoc()->readonly);
}

TEST_F(releasedrawing, viewOnlyOpensReadOnlyWithoutWarningAndNeverMakesADrawing) {
  settings::gs.isviewonly = -1;
  writedrawing(path, 2);
  cad::cadconnectifneeded();
  cad::setDDtoactivedocument("1234-1");
  ASSERT_TRUE(cad::cadcurrentdoc());
  EXPECT_TRUE(cad::cadcurrentdoc()->readonly);
  // A read-only warning would add a second entry; the warning belongs to a file that cannot be
  // written, not to view-only mode.
  EXPECT_EQ(dialogs->transcript().size(), 1u) << dialogs->transcripttext();  // the starting box only
  // A missing drawing in view-only mode ends the program.
  dialogs->expectmsgbox("Read Only Mode: Drawing not found, Must now exit TrilkCAD");
  cad::setDDtoactivedocument("1234-2");
  // The exit is only a request recorded in a flag, so the call returns and the checks below can
  // still run.
  EXPECT_TRUE(cad::cn.quitrequested);
  EXPECT_FALSE(platform::cad::app().visible) << "the application stays hidden";
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\CADDWGS\\1234-2.DXF"));
  EXPECT_NE(dialogs->transcripttext().find("[Must Exit TrilkCAD]"), std::string::npos);
}

TEST_F(releasedrawing, aDrawingThatCannotBeWrittenIsWarnedAbout) {
  writedrawing(path, 1);
  ASSERT_EQ(::chmod(platform::hostpath(path).c_str(), 0444), 0);
  cad::cadconnectifneeded();
  dialogs->expectmsgbox("WARNING! This Drawing is Read-Only. Consider Exiting NOW!!");
  cad::setDDtoactivedocument("1234-1");
  EXPECT_NE(dialogs->transcripttext().find("msgbox[1234-1]: WARNING!"), std::string::npos);
  ASSERT_TRUE(cad::cadcurrentdoc());
  EXPECT_EQ(cad::cadcurrentdoc()->count(), 1u) << "work goes on";
}

TEST_F(releasedrawing, aChosenPrototypeIsCopiedIntoPlace) {
  writedrawing(protofolder + "\\PLAN.DXF", 4);
  browsepicks("PLAN.DXF");
  cad::cadconnectifneeded();
  // The browse form runs between the first and second box, through the hook set by browsepicks.
  // The last box is a notice and needs no answer.
  dialogs->expectmsgbox("Browse for Prototype Drawing?", platform::resyes)
      .expectmsgbox("Copy Prototype Drawing to 1234-1.DXF ?", platform::resyes)
      .expectmsgbox(protofolder + "\\PLAN.DXF: Prototype drawing successfully copied");
  cad::setDDtoactivedocument("1234-1");
  ASSERT_TRUE(cad::cadcurrentdoc());
  EXPECT_EQ(cad::cadcurrentdoc()->count(), 4u);
  EXPECT_EQ(entitiesin(path), 4);
  EXPECT_NE(dialogs->transcripttext().find("[Successful Copy]"), std::string::npos);
}

TEST_F(releasedrawing, aPrototypeNotCopiedGivesAnEmptyDrawing) {
  // Each way the copy does not happen: nothing picked and no second try, a file that is not
  // there, the copy question refused.
  struct row {
    std::string pick;
    // True writes the picked file into the prototype folder; false leaves the pick empty or
    // pointing at a file that is not there.
    bool writeit;
    // The boxes raised after the browse question and before the closing notice, in order. GONE.DXF
    // has none: a missing file goes straight to the notice, without the copy question.
    std::vector<std::pair<std::string, platform::msgboxresult>> boxes;
  };
  const std::vector<row> rows = {
      {"", false, {{"You did not click to choose a particular Prototype Drawing.\r\n\r\nTry again?", platform::resno}}},
      {"GONE.DXF", false, {}},
      {"PLAN.DXF", true, {{"Copy Prototype Drawing to 1234-1.DXF ?", platform::resno}}},
  };
  for (const row& r : rows) {
    // Every pass ends with an empty 1234-1.DXF open and on disk. Left in place, it would be found
    // by the next pass and no prototype would be offered.
    platform::cad::resetapp();
    cad::resetconnection();
    (void)platform::deletefile(path);
    // Some drawing must be in the folder for the browse question to appear, so OTHER.DXF stands in
    // when the pick itself is not written.
    writedrawing(protofolder + "\\" + (r.writeit ? r.pick : std::string("OTHER.DXF")), 4);
    browsepicks(r.pick);
    cad::cadconnectifneeded();
    dialogs->expectmsgbox("Browse for Prototype Drawing?", platform::resyes);
    for (const auto& [text, answer] : r.boxes) dialogs->expectmsgbox(text, answer);
    dialogs->expectmsgbox("Prototype drawing NOT COPIED");
    cad::setDDtoactivedocument("1234-1");
    ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
    ASSERT_TRUE(cad::cadcurrentdoc()) << r.pick;
    EXPECT_EQ(cad::cadcurrentdoc()->count(), 0u) << r.pick;
    EXPECT_EQ(entitiesin(path), 0) << r.pick;
  }
  EXPECT_NE(dialogs->transcripttext().find("[Prototype Drawing NOT Copied]"), std::string::npos);
}

TEST_F(releasedrawing, anUnreadableDrawingIsNeverReplaced) {
  // The file exists but cannot be read as a drawing, which must not be treated like a missing one:
  // making a new drawing would overwrite it.
  drive.write(path, "this is no drawing");
  cad::cadconnectifneeded();
  dialogs->expectmsgbox("no new drawing is made in its place");
  cad::setDDtoactivedocument("1234-1");
  EXPECT_FALSE(cad::cadcurrentdoc());
  EXPECT_EQ(drive.read(path), "this is no drawing");
  // There is no current document here, so saving and closing with backups has to cope with none
  // and leave the file alone.
  cad::ddsaveandmaybeclose(true, true);  // leaving writes nothing over it either
  EXPECT_EQ(drive.read(path), "this is no drawing");
}

TEST_F(releasedrawing, setupPlacesTheWindowAndPreparesUnitsAndTexts) {
  struct row {
    bool imperial;
    double line99;
    core::flag narrow;
    double ratio;
    int width;
  };
  // The first and third rows differ only in the narrow layout flag, which takes the width from 750
  // to 1500 at the same ratio of 0.5. The second row is the only metric one.
  for (const row& r : {row{true, 0, 0, 0.5, 750}, row{false, 1.5, 0, 0, 900}, row{true, 0, -1, 0.5, 1500},
                       row{true, 0.29, -1, 0.8, 965}}) {
    platform::cad::resetapp();
    cad::resetconnection();
    settings::gs.isimperiallengths = r.imperial ? -1 : 0;
    cad::cg.cadprefline99 = r.line99;
    detailing::dg.narrowscreenlayout = r.narrow;
    detailing::dg.formscreenratio = r.ratio;
    // The height is held as text in the first setting and must arrive on the style as the number
    // 6, so it is set before the set-up runs.
    detailing::dg.dwgsettings[1] = "6";
    cad::cg.cadtextstyle = "ROMANS";
    cad::cg.cadtextfont = "romans.shx";
    opendrawing("1234-1");
    cad::thisdwgfinishsetup();
    auto doc = cad::cadcurrentdoc();
    const auto& a = platform::cad::app();
    EXPECT_EQ(a.windowwidth, r.width) << r.line99 << " " << r.ratio;
    EXPECT_EQ(a.windowleft, 0);
    EXPECT_EQ(a.windowtop, 0);
    // This is a plain pointer to the document itself, good only while that document lives; each
    // pass resets the connection before opening another.
    EXPECT_EQ(cad::cn.icadmodelspace, doc.get());
    // Only imperial lengths set the variable; the metric row must leave it absent.
    EXPECT_EQ(doc->getvariable("LUNITS").has_value(), r.imperial);
    EXPECT_EQ(doc->activestyle, "ROMANS");
    ASSERT_TRUE(doc->style("ROMANS"));
    EXPECT_EQ(doc->style("ROMANS")->font, "romans.shx");
    EXPECT_EQ(doc->style("ROMANS")->height, 6) << "the drawing settings' height on the active style";
  }
  // Checked after all four passes, so a single hourglass raised and not lowered again would show
  // as a depth above 0.
  EXPECT_EQ(dialogs->hourglassdepth(), 0);
}

}  // namespace
