// Whole-file reads across many blocks come back byte for byte.
#include <gtest/gtest.h>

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

}  // namespace
