/*
 * Copies the current callout choices into the table entry of a call number, and searches that same
 * table, ca.callouts, by entity handle. The table index is the call number itself, so the loops
 * that act on entries start at 1. recordflags reads the slots that storecalloutrecord fills, so
 * their index lists must change together. structuretextsscope notes the table's state on
 * construction and compares against it on destruction.
 */
#include "cad/drawing/calloutrecord.h"

#include <cmath>

#include "cad/drawing/cadlink.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/text.h"

namespace cad {

calloutrecordflags recordflags(const calloutrecord& r) {
  calloutrecordflags f;
  f.drawboxes = r.choiceflags[1];
  f.sortlines = r.choiceflags[2];
  f.includenotes = r.choiceflags[3];
  f.includecommentlines = r.choiceflags[4];
  f.includebentbars = r.choiceflags[5];
  f.includestraightbars = r.choiceflags[6];
  f.includemarklines = r.choiceflags2[1];
  f.includeweight = r.choiceflags2[2];
  f.includetimesfield = r.choiceflags2[3];
  f.includetimesinqty = r.choiceflags2[4];
  return f;
}

void storecalloutrecord(std::int32_t callno, core::flag newpoint, double x, double y, core::flag withheading,
                        core::flag force, double boxoffset, double boxwidth) {
  if (callno < 1) return;
  auto& callouts = ca.callouts;
  const auto at = static_cast<std::size_t>(callno);
  // Index 0 exists as well, so call 5 needs six entries. Growing comes before r is bound because
  // resize can move the entries.
  if (callouts.size() <= at) callouts.resize(at + 1);
  calloutrecord& r = callouts[at];
  const calloutchoicesrecord& ch = cs.calloutchoices;
  if (cs.calloutformat != 11) {
    // An entry without a position takes the given one even when neither newpoint nor force is set.
    const bool keep = r.hasplacement != 0 && newpoint == 0 && force == 0;
    if (!keep) {
      r.hasplacement = -1;
      r.placex = x;
      if (ch.drawboxes != 0 && withheading == 0) {
        r.placey = y + boxoffset;
        r.extraoffset = boxwidth;
      } else {
        r.placey = y;
      }
    }
  }
  r.calloutformat = cs.calloutformat;
  r.callouttext = core::padright(core::left(withheading != 0 ? ch.heading : std::string(), 80), 80);
  r.choiceflags[1] = ch.drawboxes;
  r.choiceflags[2] = ch.sortlines;
  r.choiceflags[3] = ch.includenotes;
  r.choiceflags[4] = ch.includecommentlines;
  r.choiceflags[5] = ch.includebentbars;
  r.choiceflags[6] = ch.includestraightbars;
  r.choiceflags2[1] = ch.includemarklines;
  r.choiceflags2[2] = ch.includeweight;
  r.choiceflags2[3] = ch.includetimesfield;
  r.choiceflags2[4] = ch.includetimesinqty;
}

structuretextsscope::structuretextsscope() {
  unnamed_.reserve(ca.callouts.size());
  for (const calloutrecord& r : ca.callouts) unnamed_.push_back(core::isblanktext(r.handle2));
}

structuretextsscope::~structuretextsscope() {
  auto& callouts = ca.callouts;
  for (std::size_t c = 1; c < callouts.size(); ++c) {
    calloutrecord& r = callouts[c];
    // Entries added during the scope lie past the end of unnamed_ and count as unnamed at the
    // start, so they are cleared too.
    if ((c < unnamed_.size() && !unnamed_[c]) || core::isblanktext(r.handle2)) continue;
    r.handle2 = std::string(8, '\0');
    r.textdx = r.textdy = 0;
  }
}

std::int32_t Coval(const entity* xobj, std::string& rethandle) {
  rethandle.clear();
  if (!xobj) return 0;
  std::string value;
  cadreadcalloutxdata(xobj, value, rethandle);
  const double v = core::val(value);
  // The range is checked before the cast, since a larger value would not fit 32 bits.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return static_cast<std::int32_t>(std::llround(v));
}

void zcallnolistfromzobj(const entity* zobj, std::vector<std::int32_t>& zcallnolist) {
  if (!zobj) return;
  const std::string h = core::ucase(core::trimvariant(zobj->handle));
  // A blank handle would match every entry whose handle1 is blank.
  if (h.empty()) return;
  if (zcallnolist.empty()) zcallnolist.push_back(0);
  const auto& callouts = ca.callouts;
  for (std::size_t c = 1; c < callouts.size(); ++c) {
    if (core::ucase(core::trimvariant(callouts[c].handle1)) != h) continue;
    // A 0 at the end is a free slot: matches 3 and 7 take the list from {0} to {3}, {3, 0} and {3,
    // 7}.
    if (zcallnolist.back() != 0) zcallnolist.push_back(0);
    zcallnolist.back() = static_cast<std::int32_t>(c);
  }
}

}  // namespace cad
