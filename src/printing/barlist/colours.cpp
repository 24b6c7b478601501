// The colour table of the bar list heading, filled from the bar list file headers.
#include "printing/barlist/colours.h"

#include "core/basic.h"
#include "core/text.h"
#include "data/records.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

constexpr std::size_t tablerows = 30;

// Character n (1-based) of the text, a blank past its end.
std::string charat(const std::string& s, std::size_t n) {
  return n >= 1 && n <= s.size() ? s.substr(n - 1, 1) : std::string(" ");
}
std::string part(const std::string& s, std::size_t from, std::size_t count) {
  return from >= 1 && from <= s.size() ? s.substr(from - 1, count) : std::string();
}
std::string fitted(const std::string& s, std::size_t n) {
  std::string t = s.substr(0, std::min(s.size(), n));
  return t + std::string(n - t.size(), ' ');
}
std::int32_t whole(const std::string& t) {
  return static_cast<std::int32_t>(core::roundhalfeven(core::val(core::trimvariant(t))));
}

}  // namespace

void ensurecolourtable() {
  if (colourtable.size() < tablerows + 1) colourtable.resize(tablerows + 1);
}

void barlistheadercolours(std::int16_t load, std::int16_t /*row*/) {
  if (!settings::gs.parmsline587 || !load) return;
  for (std::size_t i = 1; i < colourtable.size(); ++i) {
    colourrow& r = colourtable[i];
    if (core::isblanktext(r[1])) continue;
    store::jobrecord job;
    store::releaserecord rel;
    // A missing or unreadable file leaves the fresh records: blank notes, no colours, so the
    // row never shows another release's colours.
    if (!store::readbarlistheader(core::trimvariant(r[1]), job, rel).ok) rel = {};
    const std::string s = fitted(rel.note[9], 15);
    r[4] = materials::codevalue(charat(s, 1));
    r[3] = materials::colorindexbyname(part(s, 2, 6));
    r[6] = materials::codevalue(charat(s, 9));
    r[5] = materials::colorindexbyname(part(s, 10, 6));
    if (settings::gs.customernumber == 38) {
      const std::string t = fitted(rel.note[8], 15);
      r[8] = materials::codevalue(charat(t, 1));
      r[7] = materials::colorindexbyname(part(t, 2, 6));
      if (core::val(r[7]) < 1) {
        r[7].clear();
        r[8].clear();
      }
    }
  }
}

void colourrowtosettings(std::int16_t row, std::array<std::string, 101>& settings) {
  ensurecolourtable();
  if (row < 1 || static_cast<std::size_t>(row) >= colourtable.size()) return;
  const colourrow& r = colourtable[static_cast<std::size_t>(row)];
  settings[61] = materials::colornamebyindex(whole(r[3]));
  settings[62] = materials::indexdigitchar(whole(r[4]));
  settings[63] = materials::colornamebyindex(whole(r[5]));
  settings[64] = materials::indexdigitchar(whole(r[6]));
  settings[95] = materials::colornamebyindex(whole(r[7]));
  settings[96] = materials::indexdigitchar(whole(r[8]));
}

}  // namespace printing
