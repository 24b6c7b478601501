// The preferences a new drive starts with: a readable prompt on every line the decoder reads,
// and default values that decode to what empty lines give.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/basic.h"
#include "core/text.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

// Values that move at least one setting of nearly every kind of line away from its default.
const char* const probes[] = {"Y",       "N",        "B",        "A",       "2",         "20",
                              "101",     "-1",       "0.25",     "5-1",     "L3",        "4-00",
                              "YES G=60", "EDBUSING", "XEDBONETIMECREATE", "EDBDUALWRITEMODE",
                              "EDBREADFROMFLATFILES", "JTMUSING", "DEBUGEDB", "ERASEDUPLICATES",
                              "D:",      "J-1",      "ABCDEFGJOHKR", "255,0,0"};

// The settings the lines give, decoded afresh (the lines themselves left out).
settings::settingsglobals decoded(const std::vector<std::string>& lines) {
  settings::resetsettings();
  gs.parmslines = lines;
  settings::flag changed = 0;
  settings::decodeparmslines(changed);
  settings::settingsglobals out = gs;
  out.parmslines.clear();
  return out;
}

std::string withvalue(const std::string& line, const std::string& value) {
  return core::padright(core::left(core::padright(line, 40), 40) + value, 100);
}

class defaultprefs : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override { dialogs->allowunscripted(); }
};

TEST_F(defaultprefs, anewdrivesfiledecodestothedefaultsandnameseveryreadline) {
  settings::readparmsfile();
  EXPECT_EQ(settings::ps.drivemadenew, core::flagtrue);
  // Every default was in the file: the decoder had nothing to write back.
  EXPECT_EQ(settings::ps.parmschanged, 0);
  std::vector<std::string> file;
  ASSERT_TRUE(platform::readlines(settings::parmsfilepath(), file));
  ASSERT_EQ(file.size(), 800u);
  std::vector<std::string> lines(801);
  for (std::size_t n = 1; n <= 800; ++n) {
    ASSERT_EQ(file[n - 1].size(), 100u) << n;
    lines[n] = file[n - 1];
  }

  // The same prompts with every value empty decode to the same settings.
  std::vector<std::string> empty(801);
  for (std::size_t n = 1; n <= 800; ++n) empty[n] = withvalue(lines[n], "");
  const settings::settingsglobals base = decoded(lines);
  EXPECT_TRUE(decoded(empty) == base);
  for (std::size_t n = 1; n <= 800; ++n) {
    std::vector<std::string> one = lines;
    one[n] = withvalue(lines[n], "");
    EXPECT_TRUE(decoded(one) == base) << "line " << n << " empty decodes otherwise";
  }

  // A line whose value moves a setting is read; it must say what it is for.
  std::vector<int> unnamed;
  int read = 0;
  for (int n = 1; n <= 800; ++n) {
    bool isread = false;
    for (const char* p : probes) {
      std::vector<std::string> probe = lines;
      probe[static_cast<std::size_t>(n)] = withvalue(lines[static_cast<std::size_t>(n)], p);
      if (!(decoded(probe) == base)) {
        isread = true;
        break;
      }
    }
    if (!isread) continue;
    ++read;
    if (core::isblanktext(core::left(lines[static_cast<std::size_t>(n)], 40))) unnamed.push_back(n);
  }
  EXPECT_GT(read, 300);
  std::string list;
  for (int n : unnamed) list += " " + std::to_string(n);
  EXPECT_TRUE(unnamed.empty()) << "read lines without a prompt:" << list;

  // Each prompt tells its line apart from every other: two lines saying the same leave the user
  // guessing which one does what.
  std::map<std::string, int> firstline;
  std::string repeats;
  for (int n = 1; n <= 800; ++n) {
    const std::string prompt = core::trimvariant(core::left(lines[static_cast<std::size_t>(n)], 40));
    if (prompt.empty()) continue;
    const auto [at, isnew] = firstline.emplace(prompt, n);
    if (!isnew) repeats += " " + std::to_string(at->second) + "=" + std::to_string(n);
  }
  EXPECT_TRUE(repeats.empty()) << "lines with the same prompt:" << repeats;

  for (const settings::defaultprefline& d : settings::defaultparmslines()) {
    EXPECT_LE(std::string(d.prompt).size(), 40u) << d.line;
    EXPECT_FALSE(core::isblanktext(d.prompt)) << d.line;
    EXPECT_LE(std::string(d.value).size(), 40u) << d.line;  // what the screen lets one type
  }
}

TEST_F(defaultprefs, anexistingfileleavesthedriveasknown) {
  drive.write(settings::parmsfilepath(), core::padright("Program drive", 40) + "C:\r\n");
  settings::readparmsfile();
  EXPECT_EQ(settings::ps.drivemadenew, 0);
}

}  // namespace
