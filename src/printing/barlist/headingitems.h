#pragma once
// The heading items a site adds to its bar list and shipping list headings: up to nine titles
// with a field code each (setup lines 101 to 119). A code is "J" or "R" and a number, naming a
// field of the current job or release.
#include <cstdint>
#include <string>

namespace printing {

// With the items switched on (setup line 101 "Y") and k in 1..9, text becomes item k's title
// (followed by ":" unless the title is blank) or, without the title flag, its field's value.
// Otherwise text is left as it was.
void headingitemtext(std::int16_t k, std::int16_t title, std::string& text);
// The code upper-cased and trimmed in place; the trimmed text of the field it names, or "" for
// a code that names none.
std::string headingitemvalue(std::string& code);

}  // namespace printing
