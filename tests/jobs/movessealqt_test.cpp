// The keyed digest that seals a workstation's moves, read by Qt's own HMAC over generated keys
// and bytes of every length about the hash's block.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <random>
#include <string>

#include "platform/keyeddigest.h"

namespace {

TEST(movessealqt, TheKeyedDigestReadsAsQtsHmacSha256) {
  std::mt19937 draw(7);
  for (std::size_t n : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 1000u})
    for (std::size_t k : {0u, 1u, 32u, 63u, 64u, 65u, 200u}) {
      std::string data(n, '\0'), key(k, '\0');
      for (char& c : data) c = static_cast<char>(draw());
      for (char& c : key) c = static_cast<char>(draw());
      const QByteArray qt = QMessageAuthenticationCode::hash(QByteArray(data.data(), static_cast<qsizetype>(data.size())),
                                                             QByteArray(key.data(), static_cast<qsizetype>(key.size())),
                                                             QCryptographicHash::Sha256)
                                .toHex();
      EXPECT_EQ(platform::keyeddigest(key, data), qt.toStdString()) << n << " bytes, key of " << k;
    }
}


}  // namespace
