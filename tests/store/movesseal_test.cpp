// The keyed digest that seals what a workstation writes for its moves (read against the
// published test vectors here; against Qt's own HMAC in tests/jobs/movessealqt_test.cpp), and
// the workstation's key.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "platform/keyeddigest.h"
#include "store/moves/movesparts.h"
#include "support/tempdrive.h"

namespace {

std::string unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST(movesseal, TheKeyedDigestIsHmacSha256) {
  // RFC 4231, test cases 1, 2, 3, 4, 6 and 7 (a key longer than a block is hashed first).
  const struct {
    std::string key, data, mac;
  } vectors[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {unhex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& v : vectors) EXPECT_EQ(platform::keyeddigest(v.key, v.data), v.mac) << v.data;
}

// The key is made once, readable by this workstation's user alone, in its own folder; a second
// ask finds the same key, and what it seals no other key proves.
TEST(movesseal, TheKeyIsMadeOnceAndKeptToThisWorkstation) {
  testsupport::tempdrive drive;
  namespace mp = store::moveparts;
  EXPECT_EQ(mp::workstationkey(false), "");
  EXPECT_EQ(mp::sealof("JOURNAL", "x"), "");
  const std::string key = mp::workstationkey(true);
  ASSERT_EQ(key.size(), 64u);
  EXPECT_EQ(mp::workstationkey(true), key);
  struct stat st {};
  ASSERT_EQ(::stat((mp::workstationfolder() + "KEY").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(mp::workstationfolder().rfind(drive.root() + "/", 0), std::string::npos) << "never under the drives";
  const std::string body = "TRILKMOVE\t5\r\nID\tM1\r\n";
  const std::string sealed = mp::sealed("JOURNAL", body) + "END\r\n";
  EXPECT_TRUE(mp::sealproves("JOURNAL", sealed, "END\r\n"));
  EXPECT_FALSE(mp::sealproves("RECORD", sealed, "END\r\n")) << "a seal proves only what it was made for";
  std::string altered = sealed;
  altered[body.size() - 3] = '2';
  EXPECT_FALSE(mp::sealproves("JOURNAL", altered, "END\r\n"));
  std::remove((mp::workstationfolder() + "KEY").c_str());
  ASSERT_EQ(mp::workstationkey(true).size(), 64u);
  EXPECT_NE(mp::workstationkey(false), key);
  EXPECT_FALSE(mp::sealproves("JOURNAL", sealed, "END\r\n")) << "a new key proves nothing the lost one sealed";
}

}  // namespace
