// The company table, the default heading and the customer identity tests.
#include "settings/company.h"

#include <gtest/gtest.h>

#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

// Every test shares the global settings in gs and the current job in store::stg, so both hooks
// reset them and no test sees what another left behind. Test names and order therefore don't
// matter, as long as a test puts its own files on the drive.
class company : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  // Only the first two heading lines vary; the last three are filler that makes up a heading of
  // five lines. The folder is taken from gs.miscfolder at the moment of the call, so a reset of
  // the settings has to come before this call, not after it.
  void defaultheading(const std::string& line1, const std::string& line2 = "") {
    drive.write(gs.miscfolder + "comp.TXT", line1 + "\r\n" + line2 + "\r\nStreet\r\nTown\r\nPhone\r\n");
  }
  // As a member it is made before SetUp and removed after TearDown, so the drive stands during
  // both resets.
  testsupport::tempdrive drive;
};

TEST_F(company, tablefillsfivelinesacompanyinfileorder) {
  std::string file;
  for (int k = 1; k <= 12; ++k) file += "L" + std::to_string(k) + "\r\n";
  drive.write("C:\\TRILK97\\DATA\\MISC\\companyx.TXT", file);
  settings::loadcompanytable();
  EXPECT_EQ(gs.companylines[1][1], "L1");
  EXPECT_EQ(gs.companylines[2][5], "L10");
  EXPECT_EQ(gs.companylines[3][2], "L12");
  EXPECT_EQ(gs.companylines[3][3], "");
  EXPECT_EQ(gs.companylines[200][1], "");
}

TEST_F(company, systemmiscfileandthedefaultheadingstandin) {
  defaultheading("Default Firm");
  settings::loadcompanytable();  // no companyx.TXT anywhere
  EXPECT_EQ(gs.companylines[1][1], "Default Firm");
  EXPECT_EQ(gs.companylines[2][1], "");
  drive.write(gs.miscfolder + "companyx.TXT", "Misc Firm\r\n");
  settings::loadcompanytable();
  EXPECT_EQ(gs.companylines[1][1], "Misc Firm");
}

TEST_F(company, numbersoutsidethetablegivethedefaultheading) {
  drive.write("C:\\TRILK97\\DATA\\MISC\\companyx.TXT", std::string(995, '\n') + "Last\r\n\r\n\r\n\r\nBox 1 ! night line\r\n");
  defaultheading("Default Firm");
  settings::loadcompanytable();
  // 0 and -1 lie below the table and 201 just above it; none of them may index it.
  for (std::int16_t n : {0, 201, -1}) {
    settings::companyheading h{};
    settings::getcompanylines(h, n, 0);
    EXPECT_EQ(h[1], "Default Firm") << n;
  }
  settings::companyheading h{};
  // The third argument decides about the "!": 0 cuts the line there, -1 gives it whole, as the
  // second call for the same company shows.
  settings::getcompanylines(h, 200, 0);
  EXPECT_EQ(h[1], "Last");
  EXPECT_EQ(h[5], "Box 1 ");  // cut before the "!", the blank kept
  settings::getcompanylines(h, 200, -1);
  EXPECT_EQ(h[5], "Box 1 ! night line");
}

TEST_F(company, emptyheadingwithoutcompfile) {
  settings::companyheading h{"", "keep"};
  settings::getdefaultcompanylines(h);
  EXPECT_EQ(h[1], "keep");  // a missing file leaves the caller's lines
  settings::setallcustomerflags();
  EXPECT_EQ(gs.iscustomerfelzor, 0);
}

// Each "*" becomes the current job's company number, without padding, however many there are; a
// text without one comes back unchanged.
TEST_F(company, substitutecompanynumber) {
  store::stg.curjob.companyindex = 12;
  EXPECT_EQ(settings::substitutecompanynumber("C:\\LOGO*.BMP"), "C:\\LOGO12.BMP");
  EXPECT_EQ(settings::substitutecompanynumber("*x*"), "12x12");
  EXPECT_EQ(settings::substitutecompanynumber("plain"), "plain");
}

// Each company name with the flags it must set (every other flag stays clear).
struct namecase {
  const char* line1;
  const char* line2;
  // Pointers to members, read from the settings as gs.*f. An empty list says that the name must
  // set no flag at all.
  std::vector<settings::flag settings::settingsglobals::*> flags;
};

using G = settings::settingsglobals;

// Built at the first call and returned by reference, so the loops over it don't copy it. Beside
// the plain matches it holds near misses, such as "Pellan" without "& Derwick" or a doubled blank,
// and a name that sets two flags, "South Zelmora Steel".
const std::vector<namecase>& namecases() {
  static const std::vector<namecase> c = {
      {"Orla Viste XWB", "", {&G::iscustomerorlaviste}},
      {"ORLA VISTE XWR Inc", "", {&G::iscustomerorlaviste}},
      {"Orla  Viste XWB", "", {}},  // the form keeps the blanks
      {"Lumardy State Steel", "", {&G::iscustomerlumardy}},
      {"T & W Reinforcing", "", {&G::iscustomertelworrin}},
      {"Fenwisto", "", {&G::iscustomerfenwisto}},
      {"RJT Rebar Fabricators", "", {&G::iscustomerrjt}},
      {"Meridox", "", {&G::iscustomermeridox}},
      {"Pellan & Derwick", "", {&G::iscustomerpellan}},
      {"Pellan", "", {}},
      {"Morvantel Steel Workers", "", {&G::iscustomermorvantel}},
      {"Zirkovan Steel", "", {&G::iscustomerzirkovan}},
      {"South Zelmora Steel", "", {&G::iscustomersouthzelmora, &G::iscustomerzelmora}},
      {"Sol-Qua Rebar", "", {&G::iscustomersolqua}},
      {"Salvirent", "", {&G::iscustomersalvirent}},
      {"Garvik Construction Supply", "", {&G::iscustomergarvik}},
      {"Drumovax West", "", {&G::iscustomerdrumovax}},
      {"Felzor", "", {&G::iscustomerfelzor}},
      {"Quintor Rebar", "", {&G::iscustomerquintor}},
      {"Yarvolin", "", {&G::iscustomeryarvolin}},
      {"Quarme Loft Ltd.", "", {&G::iscustomerquarme}},
      {"QZJ Reinforcing", "", {&G::iscustomerqzj}},
      {"Miran-Dole", "", {&G::iscustomermirandole}},
      {"Elmskara", "", {&G::iscustomerelmskara}},
      {"Nestorvale", "c/o Brandik Yard", {&G::iscustomernestorvale, &G::iscustomerbrandik}},
      {"Nestorvale", "", {&G::iscustomernestorvale}},
      {"Other Firm", "Brandik", {}},
      {"Grellik Iron Works", "", {&G::iscustomergrellik}},
      {"Tavish Rebar Services", "", {&G::iscustomertavish}},
      {"Ulvan Steel", "", {&G::iscustomerulvan}},
      {"Peloqua Trambolix Inc", "", {&G::iscustomerpeloqua}},
      {"Trambolix", "", {&G::iscustomertrambolix}},
      {"Oberlan Pip", "", {&G::iscustomeroberlan}},
      {"Flinmar Supply", "", {&G::iscustomerflinmar}},
      {"Gorvental", "", {&G::iscustomergorvental}},
      {"Hobravik", "", {&G::iscustomerhobravik}},
      {"Bextool", "", {&G::iscustomerbextool}},
      {"Kestravon", "", {&G::iscustomerkestravon}},
      {"Dorimvale", "", {&G::iscustomerdorimvale}},
      {"Vasken Steel", "", {&G::iscustomervasken}},
      {"V&T Steel Service", "", {&G::iscustomervt}},
      {"Glavor Steel", "", {&G::iscustomerglavcon}},
      {"Telsimore", "", {&G::iscustomerglavcon}},
      {"Fennik Steel Fab", "", {&G::iscustomerfennik}},
      {"Greva", "", {&G::iscustomergreva}},
      {"Kestolvane", "", {&G::iscustomerkestolvane}},
      {"Torvis Supply", "", {&G::iscustomertorvis}},
      {"Yoskebro", "", {&G::iscustomeryoskebro}},
      {"Welkan-Rebar", "", {&G::iscustomerwelkan}},
      {"Polvetris", "", {&G::iscustomerpolvetris}},
      {"Tambrex Supply Company", "", {&G::iscustomertambrex}},
      {"Pentravis", "", {&G::iscustomerpentravis}},
      {"Dusk&aven", "", {&G::iscustomerduskaven}},
      {"K.V. Brandal", "", {&G::iscustomerkvbrandal}},
      {"Orstan-Rebar", "", {&G::iscustomerorstan}},
      {"South-Veran Steel", "", {&G::iscustomersouthveran}},
      {"Zori-Metals", "", {&G::iscustomerpalvor}},
      {"XJQ&Steel", "", {&G::iscustomerxjq}},
      {"Kalven-Rebar", "", {&G::iscustomerkalven}},
      {"Kalven&Rebar", "", {&G::iscustomerkalven}},
      {"Morqua Cable", "", {&G::iscustomermorquacable}},
      {"X.Q.F. Supply", "", {&G::iscustomerxqf}},
      {"Zep-taco", "", {&G::iscustomerzeptaco}},
      {"Brodelmar Steel", "", {&G::iscustomerbrodelmar}},
      {"Quen-tiva", "", {&G::iscustomerquentiva}},
      {"Pravellon", "", {&G::iscustomerpravellon}},
      {"Novrik Supply", "", {&G::iscustomernovrik}},
      {"Wessendra", "", {&G::iscustomerwessendra}},
      {"Z.J.V. Steel", "", {&G::iscustomerzjv}},
      {"Quor.bel", "", {&G::iscustomerquorbel}},
      {"Truble Supply", "", {&G::iscustomertruble}},
      {"Zelmora Steel", "", {&G::iscustomerzelmora}},
      {"Fennik Cage", "", {&G::iscustomerfennikcage}},
      {"Frin-dal", "", {&G::iscustomerfrindal}},
      {"Osklemar", "", {&G::iscustomerosklemar}},
      {"Tanis Works", "", {&G::iscustomertanisorel}},
      {"Orel-Works", "", {&G::iscustomertanisorel}},
      {"Holm-Wirk", "", {&G::iscustomertanisorel}},
      {"", "", {}},
  };
  return c;
}

// Every flag the tests can set, to check that no other one was.
std::vector<settings::flag G::*> allflags() {
  // Gathered from the rows themselves, so a flag that no row names isn't checked, and a new one
  // needs a row above. A flag named in several rows comes up several times, which merely repeats
  // its check.
  std::vector<settings::flag G::*> all;
  for (const auto& c : namecases())
    for (auto f : c.flags) all.push_back(f);
  return all;
}

TEST_F(company, customerflagsfromthedefaultheading) {
  for (const auto& c : namecases()) {
    // Flags set by the row before would otherwise count against this one. The reset comes first
    // because defaultheading takes its folder from the settings.
    settings::resetsettings();
    defaultheading(c.line1, c.line2);
    settings::setallcustomerflags();
    for (auto f : allflags()) {
      // A flag holds -1 for yes and 0 for no. Those in the row's list must be -1 and all others
      // gathered must be 0, so a name that matches too much fails as well.
      bool expected = std::find(c.flags.begin(), c.flags.end(), f) != c.flags.end();
      EXPECT_EQ(gs.*f, expected ? -1 : 0) << "\"" << c.line1 << "\"";
    }
  }
}

// The second call must see the new heading although nothing was reset between them, so the answer
// can't be one held from the first call.
TEST_F(company, listtestreportswhetheritfoundafirm) {
  defaultheading("Nobody Known");
  EXPECT_FALSE(settings::findlistedcustomer());
  defaultheading("Greva");
  EXPECT_TRUE(settings::findlistedcustomer());
}

TEST_F(company, ondemandtestsfollowthecurrentjob) {
  drive.write("C:\\TRILK97\\DATA\\MISC\\companyx.TXT",
              "Morneva Steel\r\n\r\n\r\n\r\n\r\nP.U.J. Supply\r\n\r\n\r\n\r\n\r\n"
              "Planterox Fabricators\r\n\r\n\r\n\r\n\r\nTuvo\r\n");
  settings::loadcompanytable();
  defaultheading("Nobody");
  EXPECT_FALSE(settings::iscustomermorneva());
  // From here only the job's company number changes. The table isn't loaded again, so each test
  // has to look up the current job anew.
  store::stg.curjob.companyindex = 1;
  EXPECT_TRUE(settings::iscustomermorneva());
  store::stg.curjob.companyindex = 2;
  EXPECT_TRUE(settings::iscustomerpuj());
  store::stg.curjob.companyindex = 3;
  EXPECT_TRUE(settings::iscustomerplanterox());
  // Tuvo is in the table, but as company 4; being listed isn't enough while the job belongs to
  // company 3.
  EXPECT_FALSE(settings::iscustomertuvo());
  store::stg.curjob.companyindex = 4;
  EXPECT_TRUE(settings::iscustomertuvo());
}

}  // namespace
