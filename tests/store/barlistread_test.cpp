// Reading a bar list into an array that already holds lines gives the file's lines alone.
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "support/tempdrive.h"

namespace {

TEST(barlistread, anarrayinuseholdsexactlythefileslinesafterward) {
  testsupport::tempdrive drive;
  store::datafilehooks.waitseconds = [](double) {};
  const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\7-1.DAT";
  std::vector<store::barline> written(3);
  written[1].qty = 4;
  written[1].szgr = "5";
  written[1].comment = "SHORT";
  written[2].qty = 9;
  written[2].typ = "17";
  written[2].dim[3] = 96;
  ASSERT_TRUE(store::writebarlistfile(path, written));

  std::vector<store::barline> lines(6);
  for (auto& l : lines) {
    l.comment = "A LONGER COMMENT THAN THE FILE HOLDS";
    l.qty = 77;
    l.dim[3] = 5;
    l.commentexpanded = "LEFT OVER";
  }
  ASSERT_TRUE(store::readbarlistlines(path, lines));
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Element 0 is cleared; the others are the lines as the file holds them (texts padded).
    const store::barline expected =
        i == 0 ? store::barline{} : store::unpackbarline(store::packbarline(written[i]));
    EXPECT_EQ(store::packbarline(lines[i]), store::packbarline(expected)) << i;
    EXPECT_EQ(lines[i].comment, expected.comment) << i;
  }
}

// Reads keep reusing the arrays they replaced: lists read in turn into the same arrays, longer
// and shorter, with lines edited in code between the reads, each come back as the file holds
// them, with no line or text left over from an earlier list.
TEST(barlistread, listsreadinturnintothesamearrayseachcomebackwhole) {
  testsupport::tempdrive drive;
  store::datafilehooks.waitseconds = [](double) {};
  const auto list = [](std::size_t n, const std::string& tag) {
    std::vector<store::barline> v(n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
      v[i].line = static_cast<std::int32_t>(i);
      v[i].mark = tag + std::to_string(i);
      v[i].comment = i % 2 ? tag + " COMMENT" : "";
      v[i].dim[2] = static_cast<std::int32_t>(i * 3);
    }
    return v;
  };
  const std::string longer = "C:\\TRILK97\\DATA\\BARLISTS\\7-1.DAT";
  const std::string shorter = "C:\\TRILK97\\DATA\\BARLISTS\\7-2.DAT";
  const auto big = list(2500, "L");  // over a block of lines
  const auto small = list(3, "S");
  store::stg.curjob.jobname = "LONG JOB";
  ASSERT_TRUE(store::writebarlistfile(longer, big));
  store::stg.curjob.jobname = "SHORT JOB";
  ASSERT_TRUE(store::writebarlistfile(shorter, small));

  const auto same = [](const std::vector<store::barline>& got, const std::vector<store::barline>& file) {
    ASSERT_EQ(got.size(), file.size());
    EXPECT_EQ(store::packbarline(got[0]), store::packbarline(store::barline{}));
    for (std::size_t i = 1; i < file.size(); ++i)
      ASSERT_EQ(store::packbarline(got[i]), store::packbarline(file[i])) << i;
  };
  std::vector<store::barline> a(2), b(2);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(store::readbarlistlines(longer, a));
    same(a, big);
    for (auto& l : a) l.comment = "X";  // edited in code: texts shorter than their fields
    ASSERT_TRUE(store::readbarlistwithheader(shorter, a));
    same(a, small);
    EXPECT_EQ(store::stg.curjob.jobname.substr(0, 9), "SHORT JOB");
    ASSERT_TRUE(store::readbarlistwithheader(longer, b));
    same(b, big);
    EXPECT_EQ(store::stg.curjob.jobname.substr(0, 8), "LONG JOB");
    ASSERT_TRUE(store::readbarlistlines(longer, a));
    same(a, big);
    ASSERT_TRUE(store::readbarlistlines(shorter, b));
    same(b, small);
  }
}

// A list read again into the same array is read over its lines in place, with no second
// array kept beside it, and a much shorter list gives the longer one's memory back.
TEST(barlistread, arraysarereusedinplaceandalonglistsmemoryisgivenback) {
  testsupport::tempdrive drive;
  store::datafilehooks.waitseconds = [](double) {};
  const auto list = [](std::size_t n) {
    std::vector<store::barline> v(n + 1);
    for (std::size_t i = 1; i <= n; ++i) v[i].line = static_cast<std::int32_t>(i);
    return v;
  };
  const std::string longer = "C:\\TRILK97\\DATA\\BARLISTS\\7-1.DAT";
  const std::string shorter = "C:\\TRILK97\\DATA\\BARLISTS\\7-2.DAT";
  ASSERT_TRUE(store::writebarlistfile(longer, list(3000)));
  ASSERT_TRUE(store::writebarlistfile(shorter, list(10)));

  std::vector<store::barline> lines(2);
  ASSERT_TRUE(store::readbarlistlines(longer, lines));
  const store::barline* storage = lines.data();
  const char* comment = lines[2999].comment.data();
  ASSERT_TRUE(store::readbarlistlines(longer, lines));
  EXPECT_EQ(lines.data(), storage);                // the same array
  EXPECT_EQ(lines[2999].comment.data(), comment);  // and the same texts, read over
  EXPECT_EQ(lines[3000].line, 3000);

  ASSERT_TRUE(store::readbarlistlines(shorter, lines));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[10].line, 10);
  EXPECT_LT(lines.capacity(), 3001u);

  ASSERT_TRUE(store::readbarlistlines(longer, lines));
  ASSERT_EQ(lines.size(), 3001u);
  EXPECT_EQ(lines[3000].line, 3000);
}

}  // namespace
