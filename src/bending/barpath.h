#pragma once
// The drawing path of a bar and the helpers its rules share.
#include <cstdint>
#include <string>
#include <vector>

namespace bending {

// Writes a worked-out length into the dimension text of a letter in a bar's field array (the
// entry dimletterindexab gives) and returns the text that stood there, so the caller can put it
// back. With imperial field texts (core::savedimperiallengths) the new text is the letter, the
// feet in 3 digits, the inches in 2 and the quarter in 1 ("R001062" for 74 quarter-inches);
// otherwise the letter and the millimetres in 6 digits ("R001500"). A letter without an entry
// changes nothing and gives the empty text.
std::string quarterstocode(const std::string& letter, const std::int16_t& length,
                           std::vector<std::string>& fields);

}  // namespace bending
