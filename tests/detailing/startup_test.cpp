// The start-up check: once the program has installed its hooks and every screen has installed
// itself, each hook a built facility relies on is set. The hooks deliberately left at their
// defaults, until the facility behind them is built, are listed here with that facility; the
// test fails when one of them gets installed, so the list stays true.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "bending/lengths/arcsplit.h"
#include "bending/checks/bartexts.h"
#include "bending/lengths/hookshorthand.h"
#include "units/bendseqfields.h"
#include "core/files.h"
#include "detailing/programhooks.h"
#include "detailing/shutdown.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "data/materialsstate.h"
#include "platform/files.h"
#include "materials/ui/frmMaterial.h"
#include "printing/pages.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"
#include "settings/ui/folderdialog.h"
#include "store/datafile.h"
#include "cad/drawing/cadprefs.h"
#include "cad/connect/connection.h"
#include "detailing/gridactions.h"
#include "detailing/screenhooks.h"
#include "links/jobtracker.h"
#include "store/dbmirror/install.h"
#include "store/hooks.h"
#include "store/incoming.h"
#include "data/settingsstate.h"
#include "support/kept.h"
#include "support/tempdrive.h"

namespace {

// A hook is installed when it holds a function other than its declared default (an empty one,
// or the default lambda of its struct).
template <class fn>
bool installed(const fn& hook, const fn& declared) {
  return static_cast<bool>(hook) && (!declared || hook.target_type() != declared.target_type());
}

struct hookstate {
  std::string name;
  bool set;
  bool later = false;  // left at its default until its facility is built
};

class startup : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  // The drawing's fillings go with the test.
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  testsupport::kept<detailing::screenhookset> screen{detailing::screenhooks};

  // The program's own order: app/main.cpp. The Qt-only pieces that main fills itself (the
  // loaded-forms list and the closing of the screens) are exercised by the app_start test.
  void SetUp() override {
    detailing::installprogramhooks();
    store::dbmirror::installdbmirror();
    settings::installfolderdialog();
    materials::installmaterialscreens();
    printing::installsettingshooks();
    printing::installprintpreview();
    links::installjobtracker();
    cad::installcadprefs();
    cad::installcadconnection();
  }
  // Hooks whose declared default is what their reset installs.
  template <class hookset, class fn>
  static bool changed(hookset& set, void (*reset)(), fn hookset::*member) {
    const hookset installedset = set;
    reset();
    const hookset defaults = set;
    set = installedset;
    return installed(set.*member, defaults.*member);
  }
  void TearDown() override { detailing::resetshutdownhooks(); }

  static std::vector<hookstate> hooks() {
    const settings::parmshookset p{};
    // The preference screens' defaults are what their reset installs (the plain PARMSCAD.TXT
    // reader and writer), not an empty function.
    const settings::prefscreenhookset installedprefs = settings::prefscreenhooks;
    settings::resetprefscreenhooks();
    const settings::prefscreenhookset ps = settings::prefscreenhooks;
    settings::prefscreenhooks = installedprefs;
    const store::storehookset s{};
    const store::datafilehookset df{};
    const store::incominghookset in{};
    const materials::materialshookset m{};
    const bending::shorthandhookset sh{};
    const bending::arcsplithookset as{};
    const lines::lineshookset l{};
    const printing::printhookset pr{};
    auto& sp = settings::parmshooks;
    auto& spp = settings::prefscreenhooks;
    auto& st = store::storehooks;
    auto& mh = materials::materialshooks;
    auto& bh = bending::shorthandhooks;
    auto& ah = bending::arcsplithooks;
    auto& lh = lines::lineshooks;
    return {
        {"settings::parmshooks.winseek", installed(sp.winseek, p.winseek)},
        {"settings::parmshooks.iszippedfile", installed(sp.iszippedfile, p.iszippedfile)},
        {"settings::parmshooks.readzippedlines", installed(sp.readzippedlines, p.readzippedlines)},
        {"settings::parmshooks.packworkcopy", installed(sp.packworkcopy, p.packworkcopy)},
        {"settings::parmshooks.deletefileretry", installed(sp.deletefileretry, p.deletefileretry)},
        {"settings::prefscreenhooks.printtextfile", installed(spp.printtextfile, ps.printtextfile)},
        {"store::storehooks.isedbon", installed(st.isedbon, s.isedbon)},
        {"store::storehooks.islineblank", installed(st.islineblank, s.islineblank)},
        {"store::datafilehooks.endprogram", installed(store::datafilehooks.endprogram, df.endprogram)},
        {"materials::materialshooks.showmaterialscreen", installed(mh.showmaterialscreen, m.showmaterialscreen)},
        {"materials::materialshooks.showunitpricingscreen", installed(mh.showunitpricingscreen, m.showunitpricingscreen)},
        {"printing::printhooks.printerdialog", installed(printing::printhooks.printerdialog, pr.printerdialog)},
        {"printing::printhooks.showpreview", installed(printing::printhooks.showpreview, pr.showpreview)},
        // the database mirror (preferences and the jobs lock),
        {"settings::parmshooks.edbgetparms", installed(sp.edbgetparms, p.edbgetparms)},
        {"settings::parmshooks.edbgetparmsprompts", installed(sp.edbgetparmsprompts, p.edbgetparmsprompts)},
        {"settings::parmshooks.edbputparms", installed(sp.edbputparms, p.edbputparms)},
        {"settings::parmshooks.edbputparmsprompts", installed(sp.edbputparmsprompts, p.edbputparmsprompts)},
        {"store::storehooks.edblockjobfilenow", installed(st.edblockjobfilenow, s.edblockjobfilenow)},
        {"store::storehooks.edbjobfilelockis", installed(st.edbjobfilelockis, s.edbjobfilelockis)},
        {"store::storehooks.edbgetbarlist", installed(st.edbgetbarlist, s.edbgetbarlist)},
        {"store::storehooks.edbgetbarlistheader", installed(st.edbgetbarlistheader, s.edbgetbarlistheader)},
        {"store::storehooks.edbputbarlist", installed(st.edbputbarlist, s.edbputbarlist)},
        {"store::storehooks.edbhealbarlist", installed(st.edbhealbarlist, s.edbhealbarlist)},
        {"store::storehooks.edbputbarlistheader", installed(st.edbputbarlistheader, s.edbputbarlistheader)},
        {"store::storehooks.edbgetjobs", installed(st.edbgetjobs, s.edbgetjobs)},
        {"store::storehooks.edbputjobs", installed(st.edbputjobs, s.edbputjobs)},
        {"store::storehooks.edbgetreleases", installed(st.edbgetreleases, s.edbgetreleases)},
        {"store::storehooks.edbputreleases", installed(st.edbputreleases, s.edbputreleases)},
        {"materials::materialshooks.edbgetmaterials", installed(mh.edbgetmaterials, m.edbgetmaterials)},
        {"materials::materialshooks.edbputmaterials", installed(mh.edbputmaterials, m.edbputmaterials)},
        {"store::storehooks.jobtrackerputbarlist", installed(st.jobtrackerputbarlist, s.jobtrackerputbarlist)},
        // the release drawing,
        {"detailing::screenhooks.openreleasedrawing", detailing::screenhooks.openreleasedrawing.filled()},
        {"detailing::screenhooks.savedrawing", detailing::screenhooks.savedrawing.filled()},
        {"detailing::screenhooks.closereleasedrawing", detailing::screenhooks.closereleasedrawing.filled()},
        {"detailing::actionhooks.cmdCadsetfocus_Click", detailing::actionhooks.cmdCadsetfocus_Click.filled()},
        // Left at their defaults until their facility is built:
        // the calculation functions,
        {"store::incominghooks.linehasweight", installed(store::incominghooks.linehasweight, in.linehasweight), false},
        {"materials::materialshooks.linehasfunctioncode", installed(mh.linehasfunctioncode, m.linehasfunctioncode), false},
        {"bending::arcsplithooks.generatefunctionbars", installed(ah.generatefunctionbars, as.generatefunctionbars), false},
        {"bending::arcsplithooks.copyfunctionheader", installed(ah.copyfunctionheader, as.copyfunctionheader), false},
        {"lines::lineshooks.computefunctioncode", installed(lh.computefunctioncode, l.computefunctioncode), false},
        {"lines::lineshooks.linecountsintotals", installed(lh.linecountsintotals, l.linecountsintotals), false},
        {"lines::lineshooks.ismeshline", installed(lh.ismeshline, l.ismeshline), false},
        // laps and macros,
        {"bending::shorthandhooks.islapcode", installed(bh.islapcode, sh.islapcode), false},
        {"bending::shorthandhooks.laplengthfromcode", installed(bh.laplengthfromcode, sh.laplengthfromcode), false},
        {"bending::shorthandhooks.macrocalltext", installed(bh.macrocalltext, sh.macrocalltext), false},
        // the stock rebar weight summary of the longest-bar texts,
        {"bending::stockrebarsummarytexthook", installed(bending::stockrebarsummarytexthook, decltype(bending::stockrebarsummarytexthook){"unfilled"}), false},
        // the CAD preferences, which the drawing library reads:
        {"settings::prefscreenhooks.cadparmslines", installed(spp.cadparmslines, ps.cadparmslines)},
        {"settings::prefscreenhooks.loadcadprefs", installed(spp.loadcadprefs, ps.loadcadprefs)},
        {"settings::prefscreenhooks.savecadprefs", installed(spp.savecadprefs, ps.savecadprefs)},
    };
  }
};

TEST_F(startup, everyHookABuiltFacilityReliesOnIsSet) {
  for (const hookstate& h : hooks())
    if (!h.later) {
      EXPECT_TRUE(h.set) << h.name << " is not installed at start-up";
    }
}

TEST_F(startup, hooksLeftForLaterFacilitiesAreStillTheirDefaults) {
  for (const hookstate& h : hooks())
    if (h.later) {
      EXPECT_FALSE(h.set) << h.name << " is installed now: check it with the others";
    }
}

// The start-up's file steps: each failure reaches the user naming its file; only missing
// preferences stop the start.
class startupload : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    detailing::installprogramhooks();
    store::datafilehooks.waitseconds = [](double) {};
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    detailing::resetshutdownhooks();
  }
};

TEST_F(startupload, preferencesThatCannotBeCreatedStopTheStartNamingTheFile) {
  drive.write("C:\\TRILK97\\SYSTEM", "a file where the system folder belongs");
  dialogs->expectmsgbox("Cannot make folder C:\\TRILK97\\SYSTEM\\")
      .expectmsgbox("could not be read")
      .expectmsgbox("The setup preferences file C:\\TRILK97\\SYSTEM\\PARMS.TXT could not be read or created");
  EXPECT_FALSE(detailing::loadprogramdata());
}

TEST_F(startupload, unreadableMaterialsAreReportedAndTheProgramStarts) {
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT"));
  dialogs->expectmsgbox("The materials file C:\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT could not be read");
  EXPECT_TRUE(detailing::loadprogramdata());
  EXPECT_EQ(materials::mg.materialcount, 0);
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\BENDING\\PINSIZES.TXT")) << "the start went on";
}

TEST_F(startupload, aDatabaseSettingWithoutADatabaseIsSaidToBeIgnored) {
  ASSERT_TRUE(detailing::loadprogramdata());
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  settings::setparmsvalue(468, "EDBUSING");
  settings::writeparmsfile();
  testsupport::resetglobals();
  detailing::installprogramhooks();
  dialogs->expectmsgbox("The setting is ignored");
  EXPECT_TRUE(detailing::loadprogramdata());
  EXPECT_NE(settings::gs.isedbusing, 0);
  EXPECT_GT(materials::mg.materialcount, 10) << "the materials file is read";
}

}  // namespace
