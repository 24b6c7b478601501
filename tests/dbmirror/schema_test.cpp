// The tables' columns come from the records' field tables: a database made before keeps
// exactly the columns (names and types) it has always had.
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "store/dbmirror/rowfields.h"
#include "store/dbmirror/schema.h"

namespace {

using namespace store::dbmirror;

// Every table's columns as the program made them when they were listed by hand: "name/type",
// the type's number in coltype (0 text, 1 int16, 2 int32, 3 float32, 4 float64, 5 fixed4,
// 6 datetime).
const std::map<std::string, std::string> former = {
      {"Jobs",
       "id/2 line/2 barest/2 jobactive/1 Jobnumber/0 Jobname/0 szish/0 lenim/0 customer/0 "
       "contracttons/2 startdate/0 biddate/0 location1/0 location2/0 Citystzip/0 pojobno/0 "
       "phoneno/0 dot/0 idno/0 inspectedby/0 contact/0 fabrule/0 enotes1/0 enotes2/0 enotes3/0 "
       "enotes4/0 enotes5/0 enotes6/0 enotes7/0 enotes8/0 enotes9/0 enotes10/0 customerjobno/0 "
       "highestloadnumber/1 loadcolor/0 companyindex/1 jobcolor/0 muswitch/0 mtrrequired/0 "
       "jobscrap/0 roundtaglenroundcu/0 jobcomparetothises/0 totals11/2 totals12/2 totals13/2 "
       "totals14/2 totals21/2 totals22/2 totals23/2 totals24/2 totals31/2 totals32/2 totals33/2 "
       "totals34/2 totals41/2 totals42/2 totals43/2 totals44/2 totals51/2 totals52/2 totals53/2 "
       "totals54/2 totals61/2 totals62/2 totals63/2 totals64/2 totals71/2 totals72/2 totals73/2 "
       "totals74/2 totals81/2 totals82/2 totals83/2 totals84/2 totals91/2 totals92/2 totals93/2 "
       "totals94/2 totals101/2 totals102/2 totals103/2 totals104/2 totals111/2 totals112/2 "
       "totals113/2 totals114/2 totals121/2 totals122/2 totals123/2 totals124/2 totals131/2 "
       "totals132/2 totals133/2 totals134/2 totals141/2 totals142/2 totals143/2 totals144/2 "
       "totals151/2 totals152/2 totals153/2 totals154/2 totals161/2 totals162/2 totals163/2 "
       "totals164/2 totals171/2 totals172/2 totals173/2 totals174/2 totals181/2 totals182/2 "
       "totals183/2 totals184/2 totals191/2 totals192/2 totals193/2 totals194/2 totals201/2 "
       "totals202/2 totals203/2 totals204/2 "},
      {"Releases",
       "id/2 line/2 jobnumber/0 Releasenumber/0 Materialusage/0 Matcode/0 grade/0 datetagged/0 "
       "dwgno/0 revision/0 orderno/0 dateordered/0 datetodeliver/0 datetofab/0 fablocation/0 "
       "fabinfo/0 inputby/0 note1/0 note2/0 note3/0 note4/0 note5/0 note6/0 note7/0 note8/0 "
       "note9/0 note10/0 relcolor/0 shipperno/0 relsymbol/0 shipperloadno/0 lasttagnumber/1 "
       "reldescriptor/0 relbiditem/0 lightbenttotallbs/2 epoxytotallbs/2 epoxytotallbsshipp/2 "
       "totals201/2 totals202/2 totals203/2 totals204/2 totals11/2 totals12/2 totals13/2 "
       "totals14/2 totals21/2 totals22/2 totals23/2 totals24/2 totals31/2 totals32/2 totals33/2 "
       "totals34/2 totals41/2 totals42/2 totals43/2 totals44/2 totals51/2 totals52/2 totals53/2 "
       "totals54/2 totals61/2 totals62/2 totals63/2 totals64/2 totals71/2 totals72/2 totals73/2 "
       "totals74/2 totals81/2 totals82/2 totals83/2 totals84/2 totals91/2 totals92/2 totals93/2 "
       "totals94/2 totals101/2 totals102/2 totals103/2 totals104/2 totals111/2 totals112/2 "
       "totals113/2 totals114/2 totals121/2 totals122/2 totals123/2 totals124/2 totals131/2 "
       "totals132/2 totals133/2 totals134/2 totals141/2 totals142/2 totals143/2 totals144/2 "
       "totals151/2 totals152/2 totals153/2 totals154/2 totals161/2 totals162/2 totals163/2 "
       "totals164/2 totals171/2 totals172/2 totals173/2 totals174/2 totals181/2 totals182/2 "
       "totals183/2 totals184/2 totals191/2 totals192/2 totals193/2 totals194/2 "},
      {"Barlines",
       "id/2 bardetest/2 backupnumber/1 releasenumber/0 fab/0 lab/0 ep/0 adde/0 structure/0 "
       "req/2 line/2 code/0 plusminus/0 times/2 qty/2 szgr/0 taglen/2 cutlen/2 mark/0 typ/0 "
       "comment/0 dim1/2 dim2/2 dim3/2 dim4/2 dim5/2 dim6/2 dim7/2 dim8/2 dim9/2 dim10/2 "
       "dim11/2 dim12/2 markexists/0 varygroup/2 k9/2 rccode/0 rcshoplen/2 lineweightlbs/2 "
       "dfinputs1/2 dfinputs2/2 dfinputs3/2 dfinputs4/2 dfinputs5/2 dfinputs6/2 dfinputs7/2 "
       "dfinputs8/2 dfinputs9/2 dfinputs10/2 dfinputs11/2 dfinputs12/2 dfinputs13/2 "
       "dfinputs14/2 dfinputs15/2 dfinputs16/2 dfinputs17/2 dfinputs18/2 dfinputs19/2 "
       "dfinputs20/2 dfinputs21/2 dfinputs22/2 dfinputs23/2 dfinputs24/2 dfinputs25/2 "
       "dfinputs26/2 dfinputs27/2 dfinputs28/2 dfinputs29/2 dfinputs30/2 dfinputs31/2 "
       "dfinputs32/2 dfinputs33/2 dfinputs34/2 dfinputs35/2 dfinputs36/2 dfinputs37/2 "
       "dfinputs38/2 dfinputs39/2 dfinputs40/2 dfinputs41/2 dfinputs42/2 dfinputs43/2 "
       "dfinputs44/2 dfinputs45/2 dfinputs46/2 dfinputs47/2 dfinputs48/2 dfinputs49/2 "
       "noteonnextline/1 taglenentered/1 cutlenentered/1 callno/1 functiongroup/1 "
       "calloutondrawing/1 acclbs/2 accunits/0 accdesc/0 cadentityhandle/0 cadautolabelfcnco/0 "
       "estmult/3 detlabel/0 commentexpanded/0 relindex/2 "},
      {"Materials",
       "id/2 line/2 category/0 ish/0 mat6/0 mat12/0 wtfactor/0 lbsperunit/4 priceunits/0 "
       "price1/5 price2/5 price3/5 fabcode/0 keycode/0 tagsizetoprint/0 taggradetoprint/0 "
       "millcerttoprint/0 sqftper/2 mathashcode/2 qtyperbag/2 tagqtyperbundle/2 qbiitemname/0 "},
      {"SetupPrompts",
       "id/2 line/2 prompt/0 "},
      {"UsersSetupPref",
       "id/2 name/0 line/2 parmsline/0 "},
      {"Filelocks",
       "id/2 name/0 locktablename/0 locktablenamerelno/0 locksetbyprocess/0 datetimelockset/6 "},
};

// Splits a column list at its blanks into a set, so two lists can be compared whatever their
// order: "id/2 line/2 " and "line/2 id/2" give the same two words. A set also swallows repeats, so
// a column listed twice can't be noticed from the result; the caller has to look for that itself.
std::set<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::set<std::string> out;
  // Extraction skips any run of white space and fails when no word is left, so the blank that ends
  // each list adds no empty word.
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

// Builds the same "name/type" text from today's column specifications and compares it with the
// lists above, table by table. A column added, dropped, renamed or given another type makes the
// two sets differ: "qty/2" turned into "qty/1" is both a missing word and an unknown one. Whoever
// changes a table on purpose must change its list too, and bear in mind that databases already
// made have the former columns.
TEST(schema, theTablesKeepTheColumnsTheyAlwaysHad) {
  // The loop below only asks whether each table of the schema is known. The equal count is what
  // reveals a table that has gone missing.
  ASSERT_EQ(schematables().size(), former.size());
  for (const tablespec& t : schematables()) {
    // Adds the table's name to each failure reported inside the loop, since the checks themselves
    // don't mention it.
    SCOPED_TRACE(t.name);
    // Has to stop the test and not just note a failure: at() further down throws for a name the
    // map doesn't hold.
    ASSERT_TRUE(former.count(t.name));
    std::string now;
    std::set<std::string> seen;
    for (const columnspec& c : t.columns) {
      // The second part of insert's result is false when the name is already there. Names are
      // compared in upper case because SQL ignores case in names without quotes, so "Qty" and
      // "qty" would be one column twice. This check must look at the columns themselves, as the
      // sets compared below would hide a repeat.
      EXPECT_TRUE(seen.insert(uppername(c.name)).second) << c.name << " twice";
      // The type goes in as its number, so the order of the values in coltype counts as well:
      // inserting one in the middle would shift those after it and fail here.
      now += c.name + "/" + std::to_string(static_cast<int>(c.type)) + " ";
    }
    // Order is left free but the spelling of a name isn't: "jobname/0" would not match
    // "Jobname/0".
    EXPECT_EQ(words(now), words(former.at(t.name)));
    // Sets say nothing about places, so the one place that matters in each table is checked
    // separately.
    EXPECT_EQ(t.columns.front().name, "id");
  }
  // The classic bar line columns keep their places; the REL number, a column other tables may
  // lack, comes last.
  const std::string text = createtabletext(*schematable("Barlines"), "postgresql");
  // Searching backwards from position 0 can only match at the very start, so the result is 0 when
  // the text begins this way and npos otherwise. The text also shows how types are spelled for
  // this engine: bardetest of type 2 becomes INTEGER, backupnumber of type 1 SMALLINT and
  // releasenumber of type 0 TEXT, while id gets a type of its own that numbers the rows.
  EXPECT_EQ(text.rfind("CREATE TABLE Barlines (id BIGSERIAL PRIMARY KEY, bardetest INTEGER, backupnumber SMALLINT, "
                       "releasenumber TEXT, fab TEXT, lab TEXT,", 0),
            0u)
      << text;
  // The closing parenthesis is part of the searched text: it pins relindex as the last column, and
  // a column added after it would fail here.
  EXPECT_NE(text.find("commentexpanded TEXT, relindex INTEGER)"), std::string::npos) << text;
}

}  // namespace
