/*
 * Converts text between Windows-1252 and UTF-8. Both directions share one table for 0x80 to 0x9F,
 * where the code page departs from Unicode; other byte values equal their code points.
 */
#include "platform/text.h"

#include <cstdint>

namespace platform {

namespace {
// Windows-1252 code points of 0x80..0x9F; 0 where the code page has no character.
const std::uint16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Writes at most three bytes, enough for the callers' code points, which fit in 16 bits: 0x20AC
// becomes E2 82 AC.
void put(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string cp1252toutf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c >= 0x80 && c < 0xA0) {
      std::uint16_t cp = high[c - 0x80];
      // An undefined byte keeps its number, so 0x81 becomes U+0081 and utf8tocp1252 can return it.
      put(out, cp ? cp : c);
    } else {
      put(out, c);
    }
  }
  return out;
}

std::string utf8tocp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp = 0;
    // A lead byte that is invalid or cut off by the end of the text becomes one '?' and moves on
    // one byte. A four-byte character gets 0x10000, which the table does not hold, so it too ends
    // as a single '?'.
    std::size_t n = 1;
    if (c < 0x80) cp = c;
    else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) { cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F); n = 2; }
    else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) { cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F); n = 3; }
    else if ((c & 0xF8) == 0xF0 && i + 3 < utf8.size()) { cp = 0x10000; n = 4; }
    else { cp = '?'; }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += static_cast<char>(cp); continue; }
    char mapped = '?';
    // The five bytes Windows-1252 leaves undefined travel as the control characters of the
    // same number (as Windows itself maps them), so they come back as they went.
    if (cp >= 0x80 && cp < 0xA0 && high[cp - 0x80] == 0) mapped = static_cast<char>(cp);
    else for (int k = 0; k < 32; ++k)
      if (high[k] == cp) { mapped = static_cast<char>(0x80 + k); break; }
    out += mapped;
  }
  return out;
}

}  // namespace platform
