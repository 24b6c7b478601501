#pragma once
// Conversion rules shared by the two halves of the preference decoder. A conversion that does
// not fit leaves its setting as it was.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "core/text.h"
#include "settings/parms.h"
#include "data/settingsstate.h"

namespace settings::detail {

// A preference line whose value decodes to one flag of the settings table.
struct flagline {
  int line;
  flag settingsglobals::*setting;
};

// The trimmed value of a line.
inline std::string tv(int line) { return parmstext(line); }
inline std::string utv(int line) { return core::ucase(tv(line)); }
inline flag isy(int line) { return core::sametextignorecase(parmsvalue(line), "Y"); }
inline flag isn(int line) { return core::sametextignorecase(parmsvalue(line), "N"); }
inline flag notn(int line) { return core::toflag(isn(line) == 0); }
// The character in column 41 alone, trimmed ("" when it is a blank). A value that starts with a
// blank therefore reads as blank here, whatever follows.
inline std::string column41(int line) { return core::trimvariant(core::left(parmsvalue(line), 1)); }
// The same in upper case.
inline std::string first(int line) { return core::ucase(column41(line)); }

inline void setlong(int line, std::int32_t& target) {
  std::int32_t v;
  if (core::tryint32(core::val(tv(line)), v)) target = v;
}
inline void setint(int line, std::int16_t& target) {
  std::int16_t v;
  if (core::tryint16(core::val(tv(line)), v)) target = v;
}
inline void setdouble(int line, double& target) { target = core::val(tv(line)); }
// A character from its code 0..255; anything else keeps the setting.
inline void setchar(int line, std::string& target) {
  std::int32_t v;
  if (core::tryint32(core::val(tv(line)), v) && v >= 0 && v <= 255)
    target = std::string(1, static_cast<char>(static_cast<unsigned char>(v)));
}

// Writes a default over the value of a line and records the change. The rest of the old value
// is blanked so that a longer old value ("0000") cannot run on behind the default.
inline void writeback(int line, const std::string& text, flag& changed) {
  std::string cur = parmsvalue(line);
  setparmsvalue(line, core::padright(text, std::max(cur.size(), text.size())));
  changed = -1;
}

}  // namespace settings::detail
