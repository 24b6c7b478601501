// A bar list from elsewhere is read only when it has the shape and the texts of a list this
// program writes; what it refuses is named with the file.
#include "store/barlistcheck.h"

#include <gtest/gtest.h>

#include "data/storestate.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "support/tempdrive.h"

namespace {

const std::string path = "C:\\LIB\\X.DET";

class barlistcheck : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
    ASSERT_TRUE(platform::makefolders("C:\\LIB").ok);
  }
  void TearDown() override { testsupport::resetglobals(); }
  static store::barline line(std::int32_t qty, const std::string& mark) {
    store::barline l;
    l.qty = qty;
    l.szgr = "5";
    l.mark = mark;
    return l;
  }
  static std::string written(const std::vector<store::barline>& lines) {
    EXPECT_TRUE(store::writebarlistfile(path, lines).ok);
    std::string bytes;
    EXPECT_TRUE(platform::readall(path, bytes).ok);
    return bytes;
  }
};

TEST_F(barlistcheck, takesalistandrefuseswhatnolistholds) {
  // A list as the program writes it, line ends in a note included, reads whole.
  store::barline noted = line(4, "A1");
  noted.comment = "TOP\r\nEW";
  const std::string good = written({store::barline{}, noted, line(-1, "B1")});
  std::vector<store::barline> lines(2);
  ASSERT_TRUE(store::readcheckedbarlistlines(path, lines).ok);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].mark.substr(0, 2), "A1");
  EXPECT_EQ(lines[2].qty, -1);

  std::string control = good;
  control[3000 + 100] = '\x01';  // inside the first line's texts
  const std::string negative = written({store::barline{}, line(-5, "A1"), store::barline{}});
  store::barline times = line(50000, "A1");
  times.times = 50000;
  const std::string product = written({store::barline{}, times});
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"a line cut short", good.substr(0, good.size() - 1), "not a header and whole bar lines"},
      {"shorter than a header", good.substr(0, 2999), "not a header and whole bar lines"},
      {"no header", std::string(3000, 'x') + good.substr(3000), "does not begin as a bar list"},
      {"a control byte in a text", control, "line 1 holds control characters"},
      {"a quantity below the deleted mark", negative, "line 1 holds a count of pieces"},
      {"pieces past 32 bits", product, "line 1 holds a count of pieces"},
  };
  for (const auto& k : cases) {
    drive.write(path, k.bytes);
    std::vector<store::barline> kept(2);
    kept[1].mark = "KEEP";
    const platform::fileresult r = store::readcheckedbarlistlines(path, kept);
    EXPECT_FALSE(r.ok) << k.what;
    EXPECT_NE(r.error.find(k.why), std::string::npos) << k.what << ": " << r.error;
    EXPECT_NE(r.error.find(path), std::string::npos) << k.what;
    EXPECT_EQ(kept[1].mark, "KEEP") << k.what;  // the array as it was
  }
  EXPECT_FALSE(store::readcheckedbarlistlines("C:\\LIB\\NONE.DET", lines).ok);
}

}  // namespace
