// The setup preferences in SetupPrompts and UsersSetupPref, and the preference reader's turn to
// the database, on every engine.
#include <gtest/gtest.h>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/prefs.h"

namespace {

using namespace store::dbmirror;
using platform::db::value;

std::string prefline(const std::string& prompt, const std::string& value) {
  return core::padright(core::padright(prompt, 40) + value, 100);
}

class prefs : public testsupport::mirrortest {
 protected:
  void fill() {
    for (int n = 1; n <= 800; ++n)
      settings::gs.parmslines[n] = prefline("Prompt " + std::to_string(n), "value " + std::to_string(n));
  }
  std::string value(int n) { return settings::gs.parmslines[n].substr(40); }
};

TEST_P(prefs, valuesAndPromptsRoundTrip) {
  fill();
  const std::string long55 = "ABCDEFGHIJ0123456789abcdefghij0123456789KLMNOPQRST01234";
  ASSERT_EQ(long55.size(), 55u);
  settings::gs.parmslines[7] = prefline("Seven", long55);
  settings::gs.parmslines[8] = std::string("Short prompt");  // shorter than its prompt columns
  settings::gs.parmslines[9] = prefline("A prompt that runs on past forty columns!", "v9").substr(0, 100);
  settings::gs.parmslines[468] = prefline("Database", "EDBUSING");
  settings::gs.parmslines[469] = prefline("One-time create", "XEDBONETIMECREATE");
  settings::gs.parmslines[12] = prefline("Inch mark", "12\" O.C. 'x' 5%_;--");
  EDBputparmsprompts();
  EDBputparms("STATION1");
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE name = ?", {std::string("STATION1")}), 800);
  EXPECT_EQ(countrows("SELECT * FROM SetupPrompts"), 800);

  for (int n = 1; n <= 800; ++n) settings::gs.parmslines[n] = std::string(100, ' ');
  EDBgetparms("STATION1");
  std::vector<std::string> prompts(801);
  EDBgetparmsprompts(prompts);
  EXPECT_EQ(value(1), core::padright("value 1", 60));
  EXPECT_EQ(value(7), long55.substr(0, 40) + std::string(20, ' '));
  EXPECT_EQ(value(12), core::padright("12\" O.C. 'x' 5%_;--", 60)) << "quotes and marks kept";
  EXPECT_EQ(value(468), std::string(60, ' '));
  EXPECT_EQ(value(469), std::string(60, ' '));
  EXPECT_EQ(value(800), core::padright("value 800", 60));
  EXPECT_EQ(prompts[1], core::padright("Prompt 1", 40));
  EXPECT_EQ(prompts[8], core::padright("Short prompt", 40));
  EXPECT_EQ(prompts[9], "A prompt that runs on past forty columns");
  EXPECT_EQ(prompts[800], core::padright("Prompt 800", 40));
  EXPECT_EQ(prompts[0], "") << "element 0 unused";
}

TEST_P(prefs, otherUsersRowsAreNeitherReplacedNorRead) {
  fill();
  EDBputparms("OTHER");
  settings::gs.parmslines[5] = prefline("Five", "mine");
  EDBputparms("STATION1");
  EDBputparms("STATION1");
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE name = ?", {std::string("OTHER")}), 800);
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref"), 1600) << "a second put replaces, never adds";
  settings::gs.parmslines[5] = prefline("Five", "");
  EDBgetparms("OTHER");
  EXPECT_EQ(value(5), core::padright("value 5", 60));
  EDBgetparms("STATION1");
  EXPECT_EQ(value(5), core::padright("mine", 60));
}

TEST_P(prefs, aBlankNameStoresNothing) {
  fill();
  for (const char* name : {"", "   "}) EDBputparms(name);
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref"), 0);
}

TEST_P(prefs, rowsStoredInScrambledOrderComeBackByTheirLine) {
  auto db = connect();
  ASSERT_TRUE(db);
  for (int n : {800, 3, 1, 400, 2}) {
    ASSERT_TRUE(db->exec("INSERT INTO UsersSetupPref (name, line, parmsline) VALUES (?, ?, ?)",
                         {std::string("STATION1"), std::int32_t{n}, "v" + std::to_string(n)}))
        << db->error();
    ASSERT_TRUE(db->exec("INSERT INTO SetupPrompts (line, prompt) VALUES (?, ?)", {std::int32_t{n}, "p" + std::to_string(n)}));
  }
  fill();
  dialogs->expectmsgbox("Error during EDBgetparms. Continue anyway? ", platform::resyes)
      .expectmsgbox("Error during EDBgetparmsprompts. Continue anyway? ", platform::resyes);
  EDBgetparms("STATION1");
  std::vector<std::string> prompts(801, "kept");
  EDBgetparmsprompts(prompts);
  for (int n : {1, 2, 3, 400, 800}) {
    EXPECT_EQ(value(n), core::padright("v" + std::to_string(n), 60)) << n;
    EXPECT_EQ(prompts[n], core::padright("p" + std::to_string(n), 40)) << n;
  }
  EXPECT_EQ(value(4), core::padright("value 4", 60)) << "a line without a row keeps its value";
  EXPECT_EQ(prompts[4], "kept");
}

TEST_P(prefs, fewerRowsThanLinesAskOnceAndNoStopsThere) {
  auto db = connect();
  ASSERT_TRUE(db);
  for (int n = 1; n <= 10; ++n)
    ASSERT_TRUE(db->exec("INSERT INTO UsersSetupPref (name, line, parmsline) VALUES (?, ?, ?)",
                         {std::string("STATION1"), std::int32_t{n}, "db" + std::to_string(n)}));
  ASSERT_TRUE(db->exec("INSERT INTO UsersSetupPref (name, line, parmsline) VALUES (?, ?, ?)",
                       {std::string("STATION1"), std::int32_t{20}, std::string("db20")}));
  for (platform::msgboxresult answer : {platform::resyes, platform::resno}) {
    fill();
    dialogs->expectmsgbox("Error during EDBgetparms. Continue anyway? ", answer);
    EDBgetparms("STATION1");
    EXPECT_EQ(value(10), core::padright("db10", 60));
    EXPECT_EQ(value(11), core::padright("value 11", 60));
    EXPECT_EQ(value(20), core::padright(answer == platform::resyes ? "db20" : "value 20", 60));
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
}

// A row the database refuses midway: No keeps the rows stored before, Yes stores all others.
TEST_P(prefs, aWriteThatFailsMidwayIsRolledBackOnNoAndSkipsTheRowOnYes) {
  // A value is stored as its first 40 characters.
  auto stored = [](const std::string& v) { return platform::db::value(core::padright(v, 40)); };
  fill();
  EDBputparms("STATION1");
  sql("CREATE UNIQUE INDEX onlyonedup ON UsersSetupPref (parmsline) WHERE parmsline = '" + core::padright("dup", 40) +
      "'");
  settings::gs.parmslines[5] = prefline("Five", "dup");
  settings::gs.parmslines[6] = prefline("Six", "dup");
  settings::gs.parmslines[7] = prefline("Seven", "new 7");
  const std::string count = "SELECT * FROM UsersSetupPref WHERE parmsline = ?";
  dialogs->expectmsgbox("Error during EDBputparms. Continue anyway? ", platform::resno);
  EDBputparms("STATION1");
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE name = ?", {std::string("STATION1")}), 800);
  EXPECT_EQ(countrows(count, {stored("value 7")}), 1) << "the old rows stay";
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  dialogs->expectmsgbox("Error during EDBputparms. Continue anyway? ", platform::resyes);
  EDBputparms("STATION1");
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE name = ?", {std::string("STATION1")}), 799);
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE line = 6"), 0) << "the refused row alone is skipped";
  EXPECT_EQ(countrows(count, {stored("new 7")}), 1);
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE line = 800"), 1);
}

TEST_P(prefs, theFirstStartWithTheMirrorOnKeepsTheFilesPreferencesAndStoresThem) {
  installdbmirror();
  settings::ps.edbsetupprefname = "STATION1";
  ASSERT_TRUE(settings::writedefaultparmsfile());
  std::vector<std::string> file;
  ASSERT_TRUE(platform::readlines(settings::parmsfilepath(), file));
  file[4] = prefline("Fifth", "from the file").substr(0, 60);
  ASSERT_TRUE(platform::writelines(settings::parmsfilepath(), file));

  settings::readparmsfile();
  EXPECT_EQ(value(5), core::padright("from the file", 60)) << "the preferences are not blanked";
  EXPECT_FALSE(core::isblanktext(value(1)));
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref WHERE name = ?", {std::string("STATION1")}), 800)
      << "and they are stored for the next start";
  EXPECT_EQ(countrows("SELECT * FROM SetupPrompts"), 800);

  // The next start reads the database: a value changed there is what the program sees.
  sql("UPDATE UsersSetupPref SET parmsline = ? WHERE name = ? AND line = 5",
      {std::string("from the database"), std::string("STATION1")});
  settings::readparmsfile();
  EXPECT_EQ(value(5), core::padright("from the database", 60));
  EXPECT_EQ(settings::gs.parmslines[5].substr(0, 40), core::padright("Fifth", 40)) << "its prompt from SetupPrompts";
}

TEST_P(prefs, aLineStoreThatWasNeverLoadedIsNotStored) {
  installdbmirror();
  settings::ps.edbsetupprefname = "STATION1";
  for (int n = 1; n <= 800; ++n) settings::gs.parmslines[n] = std::string(100, ' ');
  settings::writeparmsfile();
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref"), 0);
}

TRILK_MIRROR_BACKENDS(prefs);

}  // namespace
