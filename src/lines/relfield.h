#pragma once
// The F field of a bar line, or its release number in release-number mode (the REL number takes
// the place of the F field in grids, prompts and printouts).
#include <string>

#include "core/text.h"
#include "data/records.h"
#include "data/settingsstate.h"

namespace lines {

inline bool relmode() { return settings::gs.cadproductmode && settings::gs.isrelfieldmode; }

inline std::string relorftext(const store::barline& l) {
  if (relmode()) return l.relindex == 0 ? "" : core::decodecharcodes(l.relindex);
  return l.fab;
}

inline bool relorfempty(const store::barline& l) {
  if (relmode()) return l.relindex == 0;
  return core::isblanktext(l.fab) != 0;
}

// A text that names the F field, reworded for release-number mode.
inline std::string ftorelfieldtext(const std::string& text) {
  if (!relmode()) return text;
  return core::replaceall(core::replaceall(text, "F Field", "REL Field"), "F field", "REL Field");
}

}  // namespace lines
