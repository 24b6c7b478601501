// Whole-file reads across many blocks come back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "support/tempdrive.h"

namespace {

TEST(readall, alargefilewithnulsreadsbackwhole) {
  testsupport::tempdrive drive;
  std::string bytes(300 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) % 251);
  drive.write("C:\\BIG.DAT", bytes);
  std::string back = "left over";
  ASSERT_TRUE(platform::readall("C:\\BIG.DAT", back));
  EXPECT_EQ(back, bytes);
  drive.write("C:\\EMPTY.DAT", "");
  ASSERT_TRUE(platform::readall("C:\\EMPTY.DAT", back));
  EXPECT_TRUE(back.empty());
}

// A buffer the reader gives back as it goes: the file whole, the bytes after what was given back
// still there, and every failure leaves it empty.
TEST(readall, abufferthatgivesbackitsbyteskeepstheresttoread) {
  testsupport::tempdrive drive;
  std::string bytes(5 * 1024 * 1024 + 123, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) % 251);
  drive.write("C:\\BIG.DAT", bytes);
  platform::filebuffer back;
  ASSERT_TRUE(platform::readall("C:\\BIG.DAT", back));
  ASSERT_EQ(back.size(), bytes.size());
  EXPECT_TRUE(back.bytes() == bytes);
  for (const std::size_t upto : {std::size_t{100}, std::size_t{1} << 20, std::size_t{3} << 20, bytes.size()}) {
    back.giveback(upto);
    const std::size_t from = std::min(upto, bytes.size() - 1);
    EXPECT_TRUE(back.bytes().substr(from) == std::string_view(bytes).substr(from)) << upto;
  }
  drive.write("C:\\EMPTY.DAT", "");
  ASSERT_TRUE(platform::readall("C:\\EMPTY.DAT", back));
  EXPECT_EQ(back.size(), 0u);
  ASSERT_TRUE(platform::readall("C:\\BIG.DAT", back));
  EXPECT_FALSE(platform::readall("C:\\NOSUCH.DAT", back));
  EXPECT_EQ(back.size(), 0u);
}

}  // namespace
