#pragma once
// A keyed digest (HMAC-SHA256) of bytes, for what only the holder of a key may vouch for, and
// random bytes for such a key. Plain C++: the layers below the toolkit use it too.
#include <string>

namespace platform {

// SHA-256 of the bytes, as 32 raw bytes.
std::string sha256(const std::string& bytes);
// HMAC-SHA256 of the bytes under the key, as 64 lower-case hex digits.
std::string keyeddigest(const std::string& key, const std::string& bytes);
// Whether two texts are equal, looking at every byte whatever the first difference.
bool sameinfull(const std::string& a, const std::string& b);
// Bytes from the system's random source (empty when it cannot be read).
std::string randombytes(std::size_t count);

}  // namespace platform
