#pragma once
// The program's texts are Windows-1252 bytes, as its files hold them. Conversion to and from
// Unicode happens only where text meets the screen or another Unicode peer.
#include <string>

namespace platform {

std::string cp1252toutf8(const std::string& bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string utf8tocp1252(const std::string& utf8);

}  // namespace platform
