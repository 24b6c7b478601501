#pragma once
// A line's bend type as the lengths code reads it, and the one way its rules ask whether a type
// is one of the names they list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"

namespace bending {

class shapesindex;

// What core::isblanktext answers, without its copies: NULs then blanks trimmed from each end
// leave nothing but NULs.
inline bool isblanktype(const std::string& t) {
  return core::textdetail::trimmedview(t).find_first_not_of('\0') == std::string_view::npos;
}

// What core::trimvariant answers (NULs then blanks trimmed from the left, then from the
// right), made as one string instead of two.
inline std::string trimmedtypetext(const std::string& t) { return std::string(core::textdetail::trimmedview(t)); }

// The text is exactly one of the names (case and blanks count), as isoneof(t, "3A", "3B").
// The names are written out at the call, so each comparison knows its name's length: the
// rules ask it of every bent line many times.
template <std::size_t... length>
inline bool isoneof(std::string_view text, const char (&... names)[length]) {
  return ((text == std::string_view(names, length - 1)) || ...);
}

// A bend type made once from the text a line holds: the text as it stands, trimmed, and
// trimmed and upper-cased, with the type's record in the shapes table. The solver, the tag
// lengths, the deduction engine and the standard-code look-up each take the form they compare.
struct linetype {
  std::string text;     // as the line holds it (blank padded to three characters)
  std::string trimmed;  // NULs then blanks trimmed from each end, case kept
  std::string upper;    // trimmed once more and upper-cased, as a comparison ignoring case sees it
  std::int32_t shaperecord = 0;  // of trimmed in bs.shapes, 0 when the table has no record

  linetype() = default;
  // The record is looked up in the whole shapes table (bending/types/shapes.h).
  explicit linetype(const std::string& linetext);
  // The record as an index of the table made for a run finds it.
  linetype(const std::string& linetext, const shapesindex& shapes);

  bool blank() const { return trimmed.find_first_not_of('\0') == std::string::npos; }
};

}  // namespace bending
